#include "run/calculator.h"

#include <numbers>
#include <string>

#include "coils/coils.h"
#include "entry/entry.h"
#include "match/match.h"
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

constexpr int kDragStep = 4;     // pixels of mouse movement per rotation step
constexpr int kWheelStep = 120;  // wheel units per zoom step

}  // namespace

Calculator::Calculator(IControls& controls, ICanvas& canvas)
    : controls_(controls), canvas_(canvas), calcState_(std::make_unique<TCircuitState>()) {}

void Calculator::Button1Click() {
    match_.reset();
    stress_.reset();
    plotIsCurrent_ = false;
    try {
        for (int b = 2; b <= 12; ++b) controls_.showControl("Button" + std::to_string(b));
        for (int r = 1; r <= 4; ++r) controls_.showControl("RadioButton" + std::to_string(r));
        controlsShown_ = true;
        controls_.checkRadioButton(1);

        validare();

        TCircuitState& s = *calcState_;
        computeWindingResistances(s);
        drawWindingResistances(canvas_, s);

        runSweep(s);

        resetView(viewState_);
        viewState_.quantity = '1';
        clearHeading(canvas_);
        desen1();
    } catch (...) {
        if (bandDrawn_) blankMatchReport(canvas_);
        // The run checked RadioButton1 first; the plot may still show another
        // quantity, which the check mark names.
        const char q = viewState_.quantity;
        if (q >= '1' && q <= '4') controls_.checkRadioButton(q - '0');
        throw;
    }
    plotIsCurrent_ = true;
    showMatch();
}

// The answer after a complete run. The search and the currents never end the
// run: a setting the network cannot solve is no candidate, and what cannot be
// computed is not shown.
void Calculator::showMatch() {
    TCircuitState& s = *calcState_;
    const TMatch found = findMatch(s);
    if (!found.solved) {
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    try {
        stress_ = tunerStress(s, found.c1, found.c2);
    } catch (const FloatError&) {
        stress_.reset();
    }
    try {
        drawMatchReport(canvas_, found, stress_ ? &*stress_ : nullptr);
    } catch (const FloatError&) {
        stress_.reset();
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    bandDrawn_ = true;
    match_ = found;
    drawMatchCross(canvas_, s, viewState_, found.c1, found.c2);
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
    // Unit changes divide by nonzero constants: a finite value stays finite
    // (at worst it underflows to zero, which is no error), so they need no check.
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
    if (match_) drawMatchCross(canvas_, *calcState_, viewState_, match_->c1, match_->c2);
}

void Calculator::viewControlPressed(ViewControl control) {
    if (!plotIsCurrent_) return;
    applyViewControl(control, viewState_, canvas_);
    desen1();
}

void Calculator::plotMousePress(int x, int y) {
    dragging_ = controlsShown_ && inPlotFrame(x, y);
    dragX_ = x;
    dragY_ = y;
}

void Calculator::plotMouseMove(int x, int y) {
    if (!dragging_) return;
    // Whole steps of 4 pixels turn the view; the rest waits for more movement.
    // A step that fails ends the drag.
    try {
        turnByDrag(x, y);
    } catch (...) {
        dragging_ = false;
        throw;
    }
}

void Calculator::turnByDrag(int x, int y) {
    while (x - dragX_ >= kDragStep) {
        dragX_ += kDragStep;
        viewControlPressed(ViewControl::RotateRight);
    }
    while (dragX_ - x >= kDragStep) {
        dragX_ -= kDragStep;
        viewControlPressed(ViewControl::RotateLeft);
    }
    while (dragY_ - y >= kDragStep) {
        dragY_ -= kDragStep;
        viewControlPressed(ViewControl::RotateUp);
    }
    while (y - dragY_ >= kDragStep) {
        dragY_ += kDragStep;
        viewControlPressed(ViewControl::RotateDown);
    }
}

void Calculator::plotMouseRelease() {
    dragging_ = false;
}

void Calculator::plotWheel(int x, int y, int angleDelta) {
    if (!controlsShown_ || !inPlotFrame(x, y)) return;
    wheelRest_ += angleDelta;
    while (wheelRest_ >= kWheelStep) {
        wheelRest_ -= kWheelStep;
        viewControlPressed(ViewControl::ZoomIn);
    }
    while (wheelRest_ <= -kWheelStep) {
        wheelRest_ += kWheelStep;
        viewControlPressed(ViewControl::ZoomOut);
    }
}

}  // namespace tuner
