#include "sweep/sweep.h"

#include <stdexcept>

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
    explicit Results(SweepGrids& grids) : grids_(grids) {}

    void store(int i, int j, const InputQuantities& q) {
        grids_.gridReI.cell(i, j) = q.reI;
        grids_.gridImI.cell(i, j) = q.imI;
        grids_.gridReZ.cell(i, j) = q.reZ;
        grids_.gridImZ.cell(i, j) = q.imZ;

        track(grids_.gridReI, q.reI);
        track(grids_.gridImI, q.imI);
        if (first_) {
            grids_.gridReZ.gridMax = grids_.gridReZ.gridMin = q.reZ;
            grids_.gridImZ.gridMax = grids_.gridImZ.gridMin = q.imZ;
            first_ = false;
        } else {
            track(grids_.gridReZ, q.reZ);
            track(grids_.gridImZ, q.imZ);
        }
    }

  private:
    SweepGrids& grids_;
    // The impedance trackers start afresh with every sweep: the first solved
    // setting sets both its maximum and its minimum, so that after a complete
    // sweep they hold exactly the extremes of this sweep's cells. Until then
    // they keep what they held, like the grids themselves: a sweep that fails
    // at its first setting leaves the previous run's grids and extremes
    // together, and the plot drawn from them still has its height scale.
    // They never hold an infinity.
    bool first_ = true;
};

// The sweep with n cells per axis; c1, c2, c3 and mesh are where each setting
// solved alone is solved, and keep the last one.
void sweep(const TunerNetwork& network, int n, SweepGrids& grids, double& c1, double& c2,
           double& c3, TMeshSystem& mesh) {
    cleanVectorState();
    grids.gridSize = n;
    const double steps = static_cast<double>(grids.gridSize);
    grids.c1Step = fp::div(fp::sub(network.c1Max, network.c1Min), steps);
    grids.c2Step = fp::div(fp::sub(network.c2Max, network.c2Min), steps);

    grids.gridReI.gridMax = -1e6;
    grids.gridReI.gridMin = 1e6;
    grids.gridImI.gridMax = -1e5;
    grids.gridImI.gridMin = 1e5;
    Results results(grids);

    // The settings are visited row by row: setting `index` (from 0) is C1
    // value index / n + 1 and C2 value index % n + 1. They are solved
    // kSettingsAtOnce at a time; a batch's results are stored in visiting
    // order up to the first setting that faulted, which is then solved on its
    // own and raises its error, with the settings before it stored. The last
    // settings are solved one by one, so that the sweep leaves c1, c2, c3 and
    // the mesh as the last setting leaves them.
    const int total = n * n;
    const GridAxis c1Axis{network.c1Min, grids.c1Step};
    const GridAxis c2Axis{network.c2Min, grids.c2Step};
    auto solveOne = [&](int index) {
        const int i = index / n + 1;
        const int j = index % n + 1;
        c1 = c1Axis.valueAt(i);
        c2 = c2Axis.valueAt(j);
        c3 = c2;
        results.store(i, j, solveSetting(network, c1, c2, c3, mesh));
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
        const int solved = solveSettings(network, batch, q);
        for (int k = 0; k < solved; ++k)
            results.store((next + k) / n + 1, (next + k) % n + 1, q[k]);
        for (int k = solved; k < kSettingsAtOnce; ++k) solveOne(next + k);
    }
    for (; next < total; ++next) solveOne(next);
}

}  // namespace

void runSweep(TCircuitState& state) {
    sweep(state, kGridSize, state, state.c1, state.c2, state.c3, state.mesh);
}

void runSweep(const TunerNetwork& network, int n, SweepGrids& grids, TMeshSystem& scratch) {
    if (n < 1 || n > kGridRoom) throw std::out_of_range("runSweep: n outside 1 .. kGridRoom");
    double c1 = 0.0, c2 = 0.0, c3 = 0.0;
    sweep(network, n, grids, c1, c2, c3, scratch);
}

}  // namespace tuner
