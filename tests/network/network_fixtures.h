#pragma once
// Calculation states for the network and sweep tests, set field by field so
// that the tests need neither the entry reading nor the coil model.

#include <memory>

#include "common/state.h"
#include "network/network.h"

namespace tuner::testing {

constexpr double kTwoPi = 6.283185307179586477;
constexpr double kMicroHenry = 1e-6;
constexpr double kPicoFarad = 1e-12;

// A zeroed state (as the window creates it) with the element values of the
// hand-worked example: 14.25 MHz, L1..L5 = 0.5, 0.4, 1.0, 0.49, 0 uH,
// M12..M34 = 0.1, 0.05, 0.08, 0.2, 0.12, 0.7 uH, R1..R5 = 0.02, 0.02, 0.04,
// 0.02, 0 ohm, antenna 200 + j0 ohm.
inline std::unique_ptr<TCircuitState> workedExampleState() {
    auto s = std::make_unique<TCircuitState>();
    s->freq = 14.25e6;
    s->omega = kTwoPi * s->freq;
    const double L[5] = {0.5, 0.4, 1.0, 0.49, 0.0};
    for (int k = 1; k <= 5; ++k) s->coil(k).inductance = L[k - 1] * kMicroHenry;
    s->M12 = 0.1 * kMicroHenry;
    s->M13 = 0.05 * kMicroHenry;
    s->M14 = 0.08 * kMicroHenry;
    s->M23 = 0.2 * kMicroHenry;
    s->M24 = 0.12 * kMicroHenry;
    s->M34 = 0.7 * kMicroHenry;
    s->windingR = {0.02, 0.02, 0.04, 0.02, 0.0};
    s->antennaR = 200.0;
    s->antennaX = 0.0;
    return s;
}

// A zeroed state with the values that the default entries give (coil values
// to the shown precision) and the default ranges C1 50..1000 pF and
// C2 = C3 25..320 pF.
inline std::unique_ptr<TCircuitState> defaultEntriesState() {
    auto s = std::make_unique<TCircuitState>();
    s->freq = 14.25e6;
    s->omega = kTwoPi * s->freq;
    const double L[5] = {0.7954, 0.5211, 1.7348, 0.7661, 0.0};
    for (int k = 1; k <= 5; ++k) s->coil(k).inductance = L[k - 1] * kMicroHenry;
    s->M12 = 0.2092 * kMicroHenry;
    s->M13 = 0.08863 * kMicroHenry;
    s->M14 = 0.1050 * kMicroHenry;
    s->M23 = 0.2467 * kMicroHenry;
    s->M24 = 0.1280 * kMicroHenry;
    s->M34 = 1.1529 * kMicroHenry;
    s->windingR = {6.4e-3, 4.8e-3, 11.2e-3, 7.68e-3, 0.0};
    s->antennaR = 200.0;
    s->antennaX = 0.0;
    s->c1Min = 50.0 / 1e12;
    s->c1Max = 1000.0 / 1e12;
    s->c2Min = 25.0 / 1e12;
    s->c2Max = 320.0 / 1e12;
    return s;
}

// One setting through the public calls, in their order.
inline InputQuantities solveAt(TCircuitState& s, double c1, double c2, double c3) {
    s.c1 = c1;
    s.c2 = c2;
    s.c3 = c3;
    fillMeshSystem(s, s.windingR);
    factorizare(s.mesh);
    return inputQuantities(s.mesh);
}

inline InputQuantities solveAt(TCircuitState& s, double c1, double c2) {
    return solveAt(s, c1, c2, c2);
}

}  // namespace tuner::testing
