#pragma once
// The tuner's network for one capacitor setting: filling the mesh system,
// eliminating it with the fixed pivot order, and taking the input current and
// impedance from the reduced last row.

#include <array>

#include "common/state.h"

namespace tuner {

struct InputQuantities {
    double reI, imI;  // A
    double reZ, imZ;  // ohm
};

// Clears and fills rows and columns 1..6 of state.mesh from omega, the coil
// and mutual inductances, the antenna and c1, c2, c3 of state.
void fillMeshSystem(TCircuitState& state, const std::array<double, 5>& windingR);

// Forward elimination in place, pivots where they stand.
void factorizare(TMeshSystem& system);

// I = b6 / A66 and Z = 70 / I of the reduced system.
InputQuantities inputQuantities(const TMeshSystem& system);

// The three steps above for the setting c1, c2, c3 of state, with the winding
// resistances of state: the same operations, the same results and the same
// error at the same operation, at the speed of bare arithmetic where nothing
// faults. Allocates nothing.
InputQuantities solveSetting(TCircuitState& state);

}  // namespace tuner
