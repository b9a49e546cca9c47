// The coverage map of the default design (goal: 0.3 s with both cores) and
// the link suggestion for the nine band centres, beside what it is measured
// against: the nine rows' own analyses, split over both cores as the
// workbench's table recalculates them. Wall-clock times (UseRealTime), since
// the work runs on threads.

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "coverage/coverage.h"
#include "coverage/link.h"
#include "model/analysis.h"

namespace {

using namespace tuner;

constexpr double kBandCentres[] = {1.9, 3.65, 7.1, 10.125, 14.175, 18.118, 21.225, 24.94, 28.5};

void BM_CoverageMap(benchmark::State& st) {
    CoverageOptions options;
    options.threads = static_cast<int>(st.range(0));
    int matched = 0;
    for (auto _ : st) {
        const CoverageResult r = computeCoverage(defaultDesign(), 14.25, {}, {}, options);
        matched = r.map.matchedCount;
        benchmark::DoNotOptimize(matched);
    }
    st.counters["matched_points"] = matched;
}
BENCHMARK(BM_CoverageMap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<LinkLoad> nineRows() {
    std::vector<LinkLoad> loads;
    for (double f : kBandCentres) loads.push_back({f, 200.0, 0.0});
    return loads;
}

void BM_LinkSuggestionNineRows(benchmark::State& st) {
    CoverageOptions options;
    options.threads = static_cast<int>(st.range(0));
    const std::vector<LinkLoad> loads = nineRows();
    for (auto _ : st)
        benchmark::DoNotOptimize(suggestLinkTurns(defaultDesign(), loads, {}, {}, options));
}
BENCHMARK(BM_LinkSuggestionNineRows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the nine rows analysed once each, on two threads.
void BM_NineAnalysesTwoThreads(benchmark::State& st) {
    const std::vector<LinkLoad> loads = nineRows();
    for (auto _ : st) {
        auto half = [&](std::size_t first) {
            for (std::size_t k = first; k < loads.size(); k += 2)
                benchmark::DoNotOptimize(
                    analyze(defaultDesign(), {loads[k].frequencyMhz, loads[k].r, loads[k].x}));
        };
        std::thread other(half, 1);
        half(0);
        other.join();
    }
}
BENCHMARK(BM_NineAnalysesTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
