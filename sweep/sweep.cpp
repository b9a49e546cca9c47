#include "sweep/sweep.h"

#include "common/fp.h"
#include "common/grid_axis.h"
#include "common/state.h"
#include "network/network.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tuner {

namespace {

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx")]] void zeroUpperHalves() {
    _mm256_zeroupper();
}
#endif

// The window's drawing code runs 256-bit vector instructions and may return
// with the upper halves of the vector registers in use; on many processors
// every SSE instruction of the sweep would then pay for it. Clearing them
// costs one instruction, on processors that have them (checked at run time,
// so that the same program runs everywhere).
void cleanVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx")) zeroUpperHalves();
#endif
}

void track(TResultGrid& grid, double value) {
    if (value > grid.gridMax) grid.gridMax = value;
    if (value < grid.gridMin) grid.gridMin = value;
}

// Stores a solved setting in its cell of the four grids and updates the
// trackers, in visiting order.
class Results {
  public:
    explicit Results(TCircuitState& state) : state_(state) {}

    void store(int i, int j, const InputQuantities& q) {
        state_.gridReI.cell(i, j) = q.reI;
        state_.gridImI.cell(i, j) = q.imI;
        state_.gridReZ.cell(i, j) = q.reZ;
        state_.gridImZ.cell(i, j) = q.imZ;

        track(state_.gridReI, q.reI);
        track(state_.gridImI, q.imI);
        if (first_) {
            state_.gridReZ.gridMax = state_.gridReZ.gridMin = q.reZ;
            state_.gridImZ.gridMax = state_.gridImZ.gridMin = q.imZ;
            first_ = false;
        } else {
            track(state_.gridReZ, q.reZ);
            track(state_.gridImZ, q.imZ);
        }
    }

  private:
    TCircuitState& state_;
    // The impedance trackers start afresh with every sweep: the first solved
    // setting sets both its maximum and its minimum, so that after a complete
    // sweep they hold exactly the extremes of this sweep's cells. Until then
    // they keep what they held, like the grids themselves: a sweep that fails
    // at its first setting leaves the previous run's grids and extremes
    // together, and the plot drawn from them still has its height scale.
    // They never hold an infinity.
    bool first_ = true;
};

}  // namespace

void runSweep(TCircuitState& state) {
    cleanVectorState();
    state.gridSize = kGridSize;
    const double steps = static_cast<double>(state.gridSize);
    state.c1Step = fp::div(fp::sub(state.c1Max, state.c1Min), steps);
    state.c2Step = fp::div(fp::sub(state.c2Max, state.c2Min), steps);

    state.gridReI.gridMax = -1e6;
    state.gridReI.gridMin = 1e6;
    state.gridImI.gridMax = -1e5;
    state.gridImI.gridMin = 1e5;
    Results results(state);

    // The settings are visited row by row: setting `index` (from 0) is C1
    // value index / n + 1 and C2 value index % n + 1. They are solved
    // kSettingsAtOnce at a time; a batch's results are stored in visiting
    // order up to the first setting that faulted, which is then solved on its
    // own and raises its error, with the settings before it stored. The last
    // settings are solved one by one, so that the sweep leaves the state as
    // the last setting leaves it: its capacitances and its reduced system.
    const int n = state.gridSize;
    const int total = n * n;
    const GridAxis c1Axis = state.c1Axis();
    const GridAxis c2Axis = state.c2Axis();
    auto solveOne = [&](int index) {
        const int i = index / n + 1;
        const int j = index % n + 1;
        state.c1 = c1Axis.valueAt(i);
        state.c2 = c2Axis.valueAt(j);
        state.c3 = state.c2;
        results.store(i, j, solveSetting(state));
    };
    int next = 0;
    for (; total - next > kSettingsAtOnce; next += kSettingsAtOnce) {
        // The capacitances of a batch are formed before any of its settings
        // is solved. That moves no error: with finite steps every value lies
        // between its axis's bounds, so forming one never faults.
        SettingBatch batch;
        for (int k = 0; k < kSettingsAtOnce; ++k) {
            batch.c1[k] = c1Axis.valueAt((next + k) / n + 1);
            batch.c2[k] = c2Axis.valueAt((next + k) % n + 1);
        }
        InputQuantities q[kSettingsAtOnce];
        const int solved = solveSettings(state, batch, q);
        for (int k = 0; k < solved; ++k)
            results.store((next + k) / n + 1, (next + k) % n + 1, q[k]);
        for (int k = solved; k < kSettingsAtOnce; ++k) solveOne(next + k);
    }
    for (; next < total; ++next) solveOne(next);
}

}  // namespace tuner
