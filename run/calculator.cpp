#include "run/calculator.h"

#include <numbers>
#include <string>

#include "coils/coils.h"
#include "entry/entry.h"
#include "sweep/sweep.h"

namespace tuner {

namespace {

// Entries in the order in which a run normalises them. 14 and 15 take the
// text of 6 (D2 = D3 = D1), 21 that of 20 (l4 = l3), without being read.
constexpr int kNormaliseOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 6};
constexpr int kNormaliseAfterTies[] = {16, 17, 18, 19, 20};

constexpr int kTurnsEntry[5] = {1, 2, 3, 4, 5};
constexpr int kLengthEntry[5] = {18, 19, 20, 21, 22};
constexpr int kDiameterEntry[5] = {6, 14, 15, 16, 17};

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

Calculator::Calculator(IControls& controls, ICanvas& canvas)
    : controls_(controls), canvas_(canvas), calcState_(std::make_unique<TCircuitState>()) {}

void Calculator::Button1Click() {
    for (int b = 2; b <= 12; ++b) controls_.showControl("Button" + std::to_string(b));
    for (int r = 1; r <= 4; ++r) controls_.showControl("RadioButton" + std::to_string(r));
    controls_.checkRadioButton(1);

    validare();

    TCircuitState& s = *calcState_;
    computeWindingResistances(s);
    drawWindingResistances(canvas_, s);

    runSweep(s);

    resetView(viewState_);
    viewState_.quantity = '1';
    desen1();
}

void Calculator::validare() {
    auto normalise = [this](int edit) {
        controls_.setEntryText(edit, conversie(controls_.entryText(edit)));
    };
    for (int edit : kNormaliseOrder) normalise(edit);
    const std::string diameter1 = controls_.entryText(6);
    controls_.setEntryText(14, diameter1);
    controls_.setEntryText(15, diameter1);
    for (int edit : kNormaliseAfterTies) normalise(edit);
    controls_.setEntryText(21, controls_.entryText(20));
    normalise(22);

    auto value = [this](int edit) { return entryValue(controls_.entryText(edit)); };
    TCircuitState& s = *calcState_;
    for (int k = 1; k <= 5; ++k) s.coil(k).turns = value(kTurnsEntry[k - 1]);
    for (int k = 1; k <= 5; ++k) s.coil(k).coilLength = value(kLengthEntry[k - 1]) / 10.0;
    for (int k = 1; k <= 5; ++k) s.coil(k).diameter = value(kDiameterEntry[k - 1]) / 10.0;

    computeSelfInductances(s);
    for (int k = 1; k <= 5; ++k)
        controls_.setLabelCaption(k + 1, inductanceCaption(k, s.coil(k).inductance));

    computeMutualInductances(s);
    drawMutualInductances(canvas_, s);

    s.freq = fp::mul(value(7), 1e6);
    s.omega = fp::mul(kTwoPi, s.freq);
    s.c1Min = value(8) / 1e12;
    s.c1Max = value(9) / 1e12;
    s.c2Min = value(10) / 1e12;
    s.c2Max = value(11) / 1e12;
    s.antennaR = value(12);
    s.antennaX = value(13);
}

void Calculator::desen1() {
    tuner::desen1(canvas_, *calcState_, viewState_);
}

void Calculator::viewControlPressed(ViewControl control) {
    applyViewControl(control, viewState_, canvas_);
    desen1();
}

}  // namespace tuner
