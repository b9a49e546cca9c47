#pragma once
// The 50 by 50 sweep of C1 and C2 = C3 into the four result grids.

#include "common/state.h"

namespace tuner {

// Fills gridReI, gridImI, gridReZ and gridImZ with their trackers. Allocates
// nothing. On a floating-point error it throws FloatError with the cells of
// the settings solved before it stored and nothing of the failing one.
void runSweep(TCircuitState& state);

}  // namespace tuner
