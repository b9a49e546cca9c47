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

// A setting is an exact match where its reflection is at most this
// (SWR 1.0000002): a zero of the reflection, up to rounding.
inline constexpr double kExactReflection = 1e-7;
// The most exact matches one decision holds apart (Re Zb = 50 is a
// polynomial of degree four in C2's reactance).
inline constexpr int kMostExactMatches = 8;

// The setting shown for a load, the one rule of the program: where the
// closed rectangle holds exact matches (every zero of the reflection, found
// as the match decision finds them), the one with the least loss in the
// tuner, i.e. the highest efficiency with the skin effect (tunerStress's
// efficiencyRf; the loss is P (1 - efficiency), so the choice is the same at
// every power); where it holds none, the lowest SWR (lowestSwrSetting).
// TMatch::exactMatches says how many exact matches there were. The ratings
// are judged at this setting only. Allocates nothing.
TMatch settingShown(const TunerNetwork& network);

// Whether a setting counts as matched against an SWR target.
inline bool reachesTarget(const TMatch& m, double swrTarget) {
    return m.solved && m.swr <= swrTarget;
}

}  // namespace tuner
