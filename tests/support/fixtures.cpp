/*
 * Builds the states that tests start from: the default design run through the geometry step and
 * the operating point, with fixed coil values then written over it, or a hand-worked state set
 * number by number. The solve helpers write a setting into the passed state and then fill, factor
 * and read its mesh.
 */
#include "tests/support/fixtures.h"

#include <array>

#include "model/analysis.h"
#include "model/design.h"
#include "model/entries.h"

namespace tuner::test {

void setDefaultGeometry(TCircuitState& state) {
    runSteps(state, defaultDesign(), AnalysisStep::Geometry);
}

void setDefaultRanges(TCircuitState& state) {
    const TunerDesign d = defaultDesign();
    // The design keeps picofarads and the state keeps farads: 50 pF / 1e12 gives 5e-11 F.
    state.c1Min = d.c1MinPf / 1e12;
    state.c1Max = d.c1MaxPf / 1e12;
    state.c2Min = d.c2MinPf / 1e12;
    state.c2Max = d.c2MaxPf / 1e12;
}

std::unique_ptr<TCircuitState> defaultEntriesState() {
    auto s = std::make_unique<TCircuitState>();
    // Geometry, frequency, ranges and antenna as a run reads the default
    // entries; the coil model's values as they are shown.
    runSteps(*s, defaultDesign(), AnalysisStep::Geometry);
    setOperatingPoint(*s, defaultDesign());
    // These overwrite any inductances the geometry step set. The fifth coil gets zero inductance
    // here, and windingR below gives it zero resistance.
    const double L[5] = {0.7954, 0.5211, 1.7348, 0.7661, 0.0};
    for (int k = 1; k <= 5; ++k) s->coil(k).inductance = L[k - 1] * kMicroHenry;
    s->M12 = 0.2092 * kMicroHenry;
    s->M13 = 0.08863 * kMicroHenry;
    s->M14 = 0.1050 * kMicroHenry;
    s->M23 = 0.2467 * kMicroHenry;
    s->M24 = 0.1280 * kMicroHenry;
    s->M34 = 1.1529 * kMicroHenry;
    s->windingR = {6.4e-3, 4.8e-3, 11.2e-3, 7.68e-3, 0.0};
    return s;
}

std::unique_ptr<TCircuitState> workedExampleState() {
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

std::unique_ptr<TCircuitState> atSetting(std::unique_ptr<TCircuitState> state, double c1,
                                         double c2) {
    state->c1 = c1;
    // C3 is tied to C2, as in the two-argument solveAt.
    state->c2 = state->c3 = c2;
    return state;
}

InputQuantities solveAt(TCircuitState& state, double c1, double c2, double c3) {
    state.c1 = c1;
    state.c2 = c2;
    state.c3 = c3;
    // The mesh must be filled before it is factored, and inputQuantities reads the factored mesh,
    // so these calls keep this order.
    fillMeshSystem(state, state.windingR);
    factorizare(state.mesh);
    return inputQuantities(state.mesh);
}

InputQuantities solveAt(TCircuitState& state, double c1, double c2) {
    return solveAt(state, c1, c2, c2);
}

TViewState initialView(char quantity) {
    TViewState view;
    // Angles are in radians; the comments give degrees.
    view.tiltAngle = 1.2217304763960306;   // 70 deg
    view.turnAngle = -1.8151424220741028;  // -104 deg
    view.shiftX = 70;
    view.shiftY = -30;
    view.zoom = 3.0;
    view.quantity = quantity;
    return view;
}

TMeshSystem unitSystem() {
    TMeshSystem a{};
    // Indices run 1..6. With an identity matrix, the solution is x6 = 70 and the other unknowns
    // are 0.
    for (int k = 1; k <= 6; ++k) a.re(k, k) = 1.0;
    a.bRe(6) = 70.0;
    return a;
}

const std::map<int, std::string>& defaultEntryTexts() {
    // The table is built once, on the first call, and every later call returns the same reference.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> t;
        for (const EntrySpec& e : kEntries) t[e.edit] = std::string(e.defaultText);
        return t;
    }();
    return texts;
}

}  // namespace tuner::test
