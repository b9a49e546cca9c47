// What the matching adds to a press of "START CALCULE": the whole run with the
// default entries (which ends with the matching), the search alone, the
// currents and powers at the match, and the search where no match exists.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/network/sweep_bench_support.h"
#include "common/canvas.h"
#include "common/controls.h"
#include "match/match.h"
#include "run/calculator.h"
#include "tests/support/fixtures.h"

namespace {

using namespace tuner;

class NullCanvas final : public ICanvas {
  public:
    void rectangle(int, int, int, int) override {}
    void textOut(int, int, std::string_view) override {}
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void setPenColor(ColorNumber) override {}
    int textWidth(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
    int textHeight() override { return 13; }
    void clearArea(int, int, int, int) override {}
};

// The window's entries as it starts, with a different antenna resistance.
class Entries final : public IControls {
  public:
    explicit Entries(const char* antennaR) { texts_[12] = antennaR; }
    std::string entryText(int edit) const override { return texts_.at(edit); }
    void setEntryText(int edit, std::string_view text) override { texts_[edit] = text; }
    void setLabelCaption(int, std::string_view) override {}
    void showControl(std::string_view) override {}
    void checkRadioButton(int) override {}

  private:
    std::map<int, std::string> texts_ = tuner::test::defaultEntryTexts();
};

void BM_WholeRun(benchmark::State& st, const char* antennaR) {
    Entries entries(antennaR);
    NullCanvas canvas;
    Calculator calc(entries, canvas);
    for (auto _ : st) {
        calc.Button1Click();
        benchmark::DoNotOptimize(calc.match());
    }
}
BENCHMARK_CAPTURE(BM_WholeRun, matched, "200")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeRun, no_match, "5000")->Unit(benchmark::kMicrosecond);

void BM_FindMatch(benchmark::State& st, const char* antennaR) {
    Entries entries(antennaR);
    NullCanvas canvas;
    Calculator calc(entries, canvas);
    calc.Button1Click();
    for (auto _ : st) benchmark::DoNotOptimize(findMatch(calc.calcState()));
}
BENCHMARK_CAPTURE(BM_FindMatch, matched, "200")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindMatch, no_match, "5000")->Unit(benchmark::kMicrosecond);

void BM_TunerStress(benchmark::State& st) {
    Entries entries("200");
    NullCanvas canvas;
    Calculator calc(entries, canvas);
    calc.Button1Click();
    const TMatch m = *calc.match();
    for (auto _ : st) benchmark::DoNotOptimize(tunerStress(calc.calcState(), m.c1, m.c2));
}
BENCHMARK(BM_TunerStress)->Unit(benchmark::kMicrosecond);

// The whole sweep written plainly with bare doubles and no checks, in the
// same binary as the whole run it is compared with.
void BM_BareSweep(benchmark::State& st) {
    auto s = tuner::test::defaultEntriesState();
    tuner::bench::Plain plain{};
    for (auto _ : st) {
        tuner::bench::plainSweep(*s, plain);
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareSweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
