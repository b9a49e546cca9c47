#pragma once
// The match decision: for the element values, the load and the capacitor
// ranges of a network, the setting inside the closed ranges with the lowest
// SWR. It is exact up to rounding, never a sample: see decision.cpp for the
// argument.

#include "common/state.h"
#include "match/match.h"

namespace tuner {

// The setting of the closed rectangle of the network's ranges (either bound
// of a range may be the larger; a range may be a single value) with the
// lowest SWR, and the input impedance the network gives there. Reads the
// element values, the winding resistances, the antenna, omega and the
// ranges; needs no sweep. `solved` is false where no setting could be solved
// (a range reaching zero or below, a frequency not above zero, a network
// that faults everywhere the decision looked). Allocates nothing; safe on
// several threads over networks of their own or one shared network.
TMatch lowestSwrSetting(const TunerNetwork& network);

// Whether a setting counts as matched against an SWR target.
inline bool reachesTarget(const TMatch& m, double swrTarget) {
    return m.solved && m.swr <= swrTarget;
}

}  // namespace tuner
