// One match decision against one whole analysis of the same row (the sweep,
// the search and the stress), for a load that can be matched and one that
// cannot. The decision is what the link suggestion, the coverage map and the
// design search pay per (design, load).

#include <benchmark/benchmark.h>

#include <memory>

#include "match/decision.h"
#include "model/analysis.h"

namespace {

using namespace tuner;

struct Row {
    double frequencyMhz, r, x;
};
constexpr Row kMatchable{14.25, 200.0, 0.0};
constexpr Row kUnmatchable{14.25, 5000.0, 0.0};

void BM_Decision(benchmark::State& st, Row row) {
    auto s = std::make_unique<TCircuitState>();
    if (prepareState(*s, defaultDesign(), row.frequencyMhz)) st.SkipWithError("not prepared");
    s->antennaR = row.r;
    s->antennaX = row.x;
    for (auto _ : st) benchmark::DoNotOptimize(lowestSwrSetting(*s));
}
BENCHMARK_CAPTURE(BM_Decision, matchable, kMatchable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decision, unmatchable, kUnmatchable)->Unit(benchmark::kMicrosecond);

// The element values prepared and the decision: what a new (design, load) costs.
void BM_PreparedDecision(benchmark::State& st, Row row) {
    auto s = std::make_unique<TCircuitState>();
    for (auto _ : st) {
        if (prepareState(*s, defaultDesign(), row.frequencyMhz)) st.SkipWithError("not prepared");
        s->antennaR = row.r;
        s->antennaX = row.x;
        benchmark::DoNotOptimize(lowestSwrSetting(*s));
    }
}
BENCHMARK_CAPTURE(BM_PreparedDecision, matchable, kMatchable)->Unit(benchmark::kMicrosecond);

void BM_Analyze(benchmark::State& st, Row row) {
    for (auto _ : st)
        benchmark::DoNotOptimize(analyze(defaultDesign(), {row.frequencyMhz, row.r, row.x}));
}
BENCHMARK_CAPTURE(BM_Analyze, matchable, kMatchable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Analyze, unmatchable, kUnmatchable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
