#pragma once
// Every branch current of the tuner at one capacitor setting, by a full
// solution of the same six equations the sweep reduces for the input current
// alone.

#include <array>
#include <complex>

#include "common/state.h"

namespace tuner {

// x1 .. x6 in the order of the network's unknowns, complex amplitudes in A:
// x1 through L1 and C2, x2 through L2, x3 through L3, x4 through C3, x5 around
// the antenna loop (L4, L5 and the antenna), x6 the input current through C1.
using BranchCurrents = std::array<std::complex<double>, TMeshSystem::kUsed>;

// Fills the system for C1 = c1, C2 = C3 = c2 (farad) with the given winding
// resistances and solves it completely, by elimination with partial pivoting,
// in a system of its own.
// Throws FloatError where filling the system faults (a capacitance or a
// frequency of 0) and, as an invalid operation, where the system is singular
// or its solution not finite.
BranchCurrents solveBranchCurrents(const TunerNetwork& network, double c1, double c2,
                                   const std::array<double, 5>& windingR);

}  // namespace tuner
