#pragma once
// The sweep of C1 and C2 = C3 over their ranges into the four result grids:
// the window's 50 by 50, or any n by n the grids have room for.

#include "common/state.h"

namespace tuner {

// Fills gridReI, gridImI, gridReZ and gridImZ of state with their trackers,
// kGridSize cells per axis, and leaves c1, c2, c3 and the mesh of state as
// the last setting solved leaves them. Allocates nothing. On a floating-point
// error it throws FloatError with the cells of the settings solved before it
// stored and nothing of the failing one.
void runSweep(TCircuitState& state);

// The same sweep of the network's ranges with n cells per axis (1 to
// kGridRoom; std::out_of_range otherwise) into `grids`, solving in the
// caller's `scratch`: gridSize = n, the steps (range / n) and cells 1..n of
// each axis. With n = kGridSize the cells and trackers are bit for bit those
// of runSweep(state) for the same network.
void runSweep(const TunerNetwork& network, int n, SweepGrids& grids, TMeshSystem& scratch);

}  // namespace tuner
