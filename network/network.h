#pragma once
// The tuner's network for one capacitor setting: filling the mesh system,
// eliminating it with the fixed pivot order, and taking the input current and
// impedance from the reduced last row.

#include <array>
#include <complex>

#include "common/state.h"

namespace tuner {

struct InputQuantities {
    double reI, imI;  // A
    double reZ, imZ;  // ohm
};

// Clears and fills rows and columns 1..6 of mesh from omega, the coil and
// mutual inductances and the antenna of the network, the given winding
// resistances and the setting c1, c2, c3 (farad).
void fillMeshSystem(const TunerNetwork& network, double c1, double c2, double c3,
                    const std::array<double, 5>& windingR, TMeshSystem& mesh);
// The same into state.mesh, for the setting c1, c2, c3 of state.
void fillMeshSystem(TCircuitState& state, const std::array<double, 5>& windingR);

// Forward elimination in place, pivots where they stand.
void factorizare(TMeshSystem& system);

// I = b6 / A66 and Z = 70 / I of the reduced system.
InputQuantities inputQuantities(const TMeshSystem& system);

// The three steps above for the setting c1, c2, c3 with the winding
// resistances of the network, in the caller's system `scratch` (which it
// leaves reduced): the same operations, the same results and the same error
// at the same operation, at the speed of bare arithmetic where nothing
// faults. Allocates nothing.
InputQuantities solveSetting(const TunerNetwork& network, double c1, double c2, double c3,
                             TMeshSystem& scratch);
// The same for the setting c1, c2, c3 of state, in state.mesh.
InputQuantities solveSetting(TCircuitState& state);

// The setting C1 = c1, C2 = C3 = c2 with the element values and winding
// resistances of the network, solved as solveSetting solves it, into a system
// of its own: true with q bit for bit what solveSetting returns where nothing
// faults, false (and no error) where solveSetting would raise. For searches
// that only need to know whether a setting can be solved.
bool trySolveSetting(const TunerNetwork& network, double c1, double c2, InputQuantities& q);

// Settings solved side by side: C1 = c1[k] and C2 = C3 = c2[k].
constexpr int kSettingsAtOnce = 4;
struct SettingBatch {
    double c1[kSettingsAtOnce];
    double c2[kSettingsAtOnce];
};

// The settings of the batch with the element values and winding resistances
// of the network, solved at once with the vector instructions the processor
// offers. Returns how many settings from the front of the batch solved
// without fault; for those, q holds bit for bit what solveSetting returns.
// The first setting that faulted, if any, is left to solveSetting, which
// raises its error. Allocates nothing.
int solveSettings(const TunerNetwork& network, const SettingBatch& batch,
                  InputQuantities (&q)[kSettingsAtOnce]);

// The input impedance as a function of the capacitors. C1 is in series with
// the rest of the network, and C2 = C3 enter it only through their reactance
// y = 1/(omega C2), in two entries of column 1 and two of column 4 of the
// mesh system, and C1 only through x = 1/(omega C1) in entry (6, 6). By
// Cramer's rule the input current is 70 V times the minor of (6, 6) over the
// determinant, and the determinant is linear in entry (6, 6), so
//     Zin(x, y) = N(y) / D(y) - j x,
// where N is the determinant with entry (6, 6) set to zero and D the minor of
// (6, 6): both are polynomials of degree two in y, since each picks at most
// one entry of column 1 and one of column 4. The coefficients are those of
// the variable t along y = y0 + t (y1 - y0), taken exactly from the
// polynomials' values at t = 0, 1/2 and 1 (each a determinant by Gaussian
// elimination with partial pivoting), all scaled by one common factor.
struct InputPolynomials {
    std::array<std::complex<double>, 3> n{}, d{};  // coefficients of 1, t, t^2
};

// The polynomials of the element values and winding resistances of the
// network (omega, the coils, the mutual inductances, the antenna), for
// C2 = C3 with reactances from y0 to y1 (ohm). False where omega is not
// positive and finite or a value is not finite. Allocates nothing.
bool inputPolynomials(const TunerNetwork& network, double y0, double y1, InputPolynomials& out);

}  // namespace tuner
