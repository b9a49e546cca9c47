// `tuner --table` as a user runs it, a whole process each time: one row
// against 200 rows of the same design (goal: 200 rows within 4 x one row,
// the link turns column included). The design files are written once into a
// temporary folder; the program's path comes from the build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path designWithRows(int rows) {
    const fs::path path =
        fs::temp_directory_path() / ("bench_table_" + std::to_string(rows) + ".tuner");
    std::ofstream out(path);
    out << R"({"antenna-tuner":1,"coils":{"turns":[4,3,7,4,0],"diameter_mm":[50,50,50,60,25],)"
        << R"("length_mm":[27,20,47,47,0]},"frequency_mhz":14.25,"c1_pf":[50,1000],)"
        << R"("c2_pf":[25,320],"antenna_ohm":[200,0],"loads":[)";
    for (int k = 0; k < rows; ++k) {
        // Rows spread over 1.8 to 30 MHz and 10 ohm to 2 kohm.
        const double f = 1.8 + 28.2 * k / (rows > 1 ? rows - 1 : 1);
        const double r = 10.0 + 1990.0 * ((k * 37) % 101) / 100.0;
        const double x = -500.0 + 1000.0 * ((k * 53) % 97) / 96.0;
        out << (k ? "," : "") << R"({"name":"r)" << k << R"(","frequency_mhz":)" << f
            << R"(,"antenna_ohm":[)" << r << "," << x << "]}";
    }
    out << "]}\n";
    return path;
}

void BM_TableProcess(benchmark::State& st) {
    const fs::path design = designWithRows(static_cast<int>(st.range(0)));
    const std::string command =
        std::string(TUNER_PROGRAM) + " --table '" + design.string() + "' > /dev/null";
    for (auto _ : st)
        if (std::system(command.c_str()) != 0) st.SkipWithError("tuner --table failed");
    fs::remove(design);
}
BENCHMARK(BM_TableProcess)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
