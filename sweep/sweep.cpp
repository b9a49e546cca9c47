#include "sweep/sweep.h"

#include "common/fp.h"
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
    // The impedance trackers start afresh with every sweep: the first solved
    // setting sets both its maximum and its minimum, so that after a complete
    // sweep they hold exactly the extremes of this sweep's cells. Until then
    // they keep what they held, like the grids themselves: a sweep that fails
    // at its first setting leaves the previous run's grids and extremes
    // together, and the plot drawn from them still has its height scale.
    // They never hold an infinity.
    bool first = true;

    for (int i = 1; i <= state.gridSize; ++i) {
        state.c1 = fp::add(state.c1Min, fp::mul(static_cast<double>(i - 1), state.c1Step));
        for (int j = 1; j <= state.gridSize; ++j) {
            state.c2 = fp::add(state.c2Min, fp::mul(static_cast<double>(j - 1), state.c2Step));
            state.c3 = state.c2;

            const InputQuantities q = solveSetting(state);

            state.gridReI.cell(i, j) = q.reI;
            state.gridImI.cell(i, j) = q.imI;
            state.gridReZ.cell(i, j) = q.reZ;
            state.gridImZ.cell(i, j) = q.imZ;

            track(state.gridReI, q.reI);
            track(state.gridImI, q.imI);
            if (first) {
                state.gridReZ.gridMax = state.gridReZ.gridMin = q.reZ;
                state.gridImZ.gridMax = state.gridImZ.gridMin = q.imZ;
                first = false;
            } else {
                track(state.gridReZ, q.reZ);
                track(state.gridImZ, q.imZ);
            }
        }
    }
}

}  // namespace tuner
