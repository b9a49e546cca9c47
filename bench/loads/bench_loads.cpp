// The workbench's recalculation: the nine default rows in one recalculation
// on the worker engine, against nine single analyses one after another on
// one thread; and one edited row, from submit to its figures.
//
//   bench_loads --benchmark_filter=Nine

#include <benchmark/benchmark.h>

#include <vector>

#include "loads/engine.h"
#include "loads/table.h"
#include "model/analysis.h"

namespace tuner {
namespace {

std::vector<RowJob> defaultJobs() {
    std::vector<RowJob> jobs;
    std::uint64_t id = 1;
    for (const LoadSpec& l : defaultLoads(defaultDesign())) jobs.push_back({id++, l});
    return jobs;
}

// The reference: what nine presses of START CALCULE would analyse.
void BM_NineSingleAnalyses(benchmark::State& state) {
    const TunerDesign design = defaultDesign();
    const std::vector<LoadSpec> loads = defaultLoads(design);
    for (auto _ : state)
        for (const LoadSpec& l : loads) {
            TunerAnalysis a = analyze(design, {l.frequencyMhz, l.antennaR, l.antennaX});
            benchmark::DoNotOptimize(a.result);
        }
}
BENCHMARK(BM_NineSingleAnalyses)->Unit(benchmark::kMillisecond)->UseRealTime();

// One recalculation of the nine rows on an engine of 1 or 2 workers, from
// submit to the last row handed over.
void BM_NineRowsOneRecalculation(benchmark::State& state) {
    const TunerDesign design = defaultDesign();
    LoadEngine engine(static_cast<int>(state.range(0)));
    const std::vector<RowJob> jobs = defaultJobs();
    int delivered = 0;
    for (auto _ : state) {
        engine.submit(design, jobs, [&](std::uint64_t, std::uint64_t, const RowAnalysis& r) {
            benchmark::DoNotOptimize(r.match);
            ++delivered;
        });
        engine.wait();
    }
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_NineRowsOneRecalculation)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same rows through analyzeRows, as `tuner --table` runs them.
void BM_NineRowsAnalyzeRows(benchmark::State& state) {
    const TunerDesign design = defaultDesign();
    const std::vector<LoadSpec> loads = defaultLoads(design);
    for (auto _ : state) {
        auto rows = analyzeRows(design, loads, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_NineRowsAnalyzeRows)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A row edit: one row submitted, until its figures are handed over.
void BM_OneEditedRow(benchmark::State& state) {
    const TunerDesign design = defaultDesign();
    LoadEngine engine(2);
    std::vector<RowJob> one = {defaultJobs()[4]};
    for (auto _ : state) {
        one[0].load.antennaR = one[0].load.antennaR == 200 ? 180 : 200;
        engine.submit(design, one, [](std::uint64_t, std::uint64_t, const RowAnalysis& r) {
            benchmark::DoNotOptimize(r.match);
        });
        engine.wait();
    }
}
BENCHMARK(BM_OneEditedRow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tuner

BENCHMARK_MAIN();
