#pragma once
// Calculation states and views that tests and benchmarks start from: the
// default design (model/design.h) converted as a run converts it, and the
// coil model's values as plain numbers, so that a test needs neither the
// entry reading nor the coil model to get them; no GoogleTest, so that the
// benchmarks can use them too.

#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "common/state.h"
#include "network/network.h"
#include "plot/view_state.h"

namespace tuner::test {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kMicroHenry = 1e-6;
inline constexpr double kPicoFarad = 1e-12;

// The coil geometry that the window's default entries give: turns 4, 3, 7,
// 4, 0; diameters 5, 5, 5, 6, 2.5 cm; lengths 2.7, 2, 4.7, 4.7, 0 cm.
void setDefaultGeometry(TCircuitState& state);

// The capacitor ranges of the default entries: C1 50..1000 pF, C2 = C3 25..320 pF.
void setDefaultRanges(TCircuitState& state);

// A zeroed state (as the window creates it) with the values that the default
// entries give: the geometry and the default ranges above, 14.25 MHz, the coil
// values to the shown precision (L1..L5 = 0.7954, 0.5211, 1.7348, 0.7661, 0 uH,
// M12..M34 = 0.2092, 0.08863, 0.1050, 0.2467, 0.1280, 1.1529 uH, R1..R5 = 6.4,
// 4.8, 11.2, 7.68, 0 mohm), antenna 200 + j0 ohm.
std::unique_ptr<TCircuitState> defaultEntriesState();

// A zeroed state with the element values of the hand-worked example:
// 14.25 MHz, L1..L5 = 0.5, 0.4, 1.0, 0.49, 0 uH, M12..M34 = 0.1, 0.05, 0.08,
// 0.2, 0.12, 0.7 uH, R1..R5 = 0.02, 0.02, 0.04, 0.02, 0 ohm, antenna
// 200 + j0 ohm; no ranges.
std::unique_ptr<TCircuitState> workedExampleState();

// `state` at the capacitor setting C1 = c1 and C2 = C3 = c2 (farad):
//   auto s = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
std::unique_ptr<TCircuitState> atSetting(std::unique_ptr<TCircuitState> state, double c1,
                                         double c2);

// One setting through the public calls of the network, in their order.
InputQuantities solveAt(TCircuitState& state, double c1, double c2, double c3);
InputQuantities solveAt(TCircuitState& state, double c1, double c2);

// The view every run starts from, showing `quantity`: tilt 70 deg, turn
// -104 deg, shift (70, -30) pixels, zoom 3.
TViewState initialView(char quantity);

// A reduced-looking system that solves without a fault: unit diagonal,
// b6 = 70, the rest 0.
TMeshSystem unitSystem();

// The texts of the entries Edit1 .. Edit22 as the window starts with them,
// from the table of entries (model/entries.h).
const std::map<int, std::string>& defaultEntryTexts();

}  // namespace tuner::test
