// The whole 50 by 50 sweep with the default entries, against the same
// computation written plainly with bare doubles and no error checks, and
// against solving every setting through the checked public calls.

#include <benchmark/benchmark.h>

#include "bench/network/sweep_bench_support.h"
#include "common/state.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"

namespace {

using tuner::bench::Plain;
using tuner::bench::plainSweep;
using tuner::test::defaultEntriesState;

void BM_RunSweep(benchmark::State& st) {
    auto s = defaultEntriesState();
    for (auto _ : st) {
        tuner::runSweep(*s);
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 2500);
}
BENCHMARK(BM_RunSweep);

void BM_PlainUncheckedBaseline(benchmark::State& st) {
    auto s = defaultEntriesState();
    Plain a{};
    for (auto _ : st) {
        plainSweep(*s, a);
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 2500);

    // The baseline is only a fair one if it computes the same cells.
    auto swept = defaultEntriesState();
    tuner::runSweep(*swept);
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j)
            if (swept->gridReZ.cell(i, j) != s->gridReZ.cell(i, j) ||
                swept->gridImI.cell(i, j) != s->gridImI.cell(i, j)) {
                st.SkipWithError("the plain baseline computes other values than runSweep");
                return;
            }
}
BENCHMARK(BM_PlainUncheckedBaseline);

// --- For comparison: every operation checked ------------------------------

void BM_EverySettingThroughCheckedCalls(benchmark::State& st) {
    auto s = defaultEntriesState();
    for (auto _ : st) {
        const double c1Step = (s->c1Max - s->c1Min) / 50.0;
        const double c2Step = (s->c2Max - s->c2Min) / 50.0;
        for (int i = 1; i <= 50; ++i)
            for (int j = 1; j <= 50; ++j) {
                const tuner::InputQuantities q = tuner::test::solveAt(
                    *s, s->c1Min + (i - 1) * c1Step, s->c2Min + (j - 1) * c2Step);
                s->gridReI.cell(i, j) = q.reI;
                s->gridImI.cell(i, j) = q.imI;
                s->gridReZ.cell(i, j) = q.reZ;
                s->gridImZ.cell(i, j) = q.imZ;
            }
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 2500);
}
BENCHMARK(BM_EverySettingThroughCheckedCalls);

}  // namespace
