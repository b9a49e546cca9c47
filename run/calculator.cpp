#include "run/calculator.h"

#include <optional>

#include "coils/coils.h"
#include "match/match.h"
#include "model/analysis.h"
#include "model/design.h"
#include "model/entries.h"
#include "plot/quantity.h"
#include "report/coil_report.h"
#include "report/match_report.h"
#include "sweep/sweep.h"

namespace tuner {

namespace {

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
        for (const NamedViewControl& v : kViewControls) controls_.showControl(v.name);
        controlsShown_ = true;
        controls_.checkRadioButton(quantityPlot(Quantity::ReI).radioButton);

        validare();

        TCircuitState& s = *calcState_;
        computeWindingResistances(s);
        drawWindingResistances(canvas_, s);

        runSweep(s);

        resetView(viewState_);
        setPlottedQuantity(viewState_, Quantity::ReI);
        clearHeading(canvas_);
        desen1();
    } catch (...) {
        if (bandDrawn_) blankMatchReport(canvas_);
        // The run checked RadioButton1 first; the plot may still show another
        // quantity, which the check mark names.
        if (const std::optional<Quantity> q = plottedQuantity(viewState_))
            controls_.checkRadioButton(quantityPlot(*q).radioButton);
        throw;
    }
    plotIsCurrent_ = true;
    showMatch();
}

// The answer after a complete run (matchAndStress): the search and the
// currents never end the run, and what cannot be computed is not shown.
void Calculator::showMatch() {
    const MatchResult found = matchAndStress(*calcState_);
    if (!found.match) {
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    stress_ = found.stress;
    try {
        drawMatchReport(canvas_, *found.match, stress_ ? &*stress_ : nullptr, bandPowerW_);
    } catch (const FloatError&) {
        stress_.reset();
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    bandDrawn_ = true;
    match_ = found.match;
    drawMatchCross(canvas_, *calcState_, viewState_, match_->c1, match_->c2);
}

void Calculator::setBandPower(double watts) {
    if (watts == bandPowerW_) return;
    bandPowerW_ = watts;
    if (!match_ || !bandDrawn_) return;
    try {
        drawMatchReport(canvas_, *match_, stress_ ? &*stress_ : nullptr, bandPowerW_);
    } catch (const FloatError&) {
        // No band of another power stays.
        blankMatchReport(canvas_);
    }
}

// Normalises every entry in place and reads them into a design (each text
// parsed once), then takes the coil model's steps and shows each as it
// comes: the captions after the self-inductances, the mutual inductances
// after theirs. The operating point comes last, as its reading may fail.
void Calculator::validare() {
    const TunerDesign design = normaliseEntries(controls_);
    TCircuitState& s = *calcState_;
    loadGeometry(s, design);

    computeSelfInductances(s);
    for (int k = 1; k <= 5; ++k)
        controls_.setLabelCaption(coilLabel(k), inductanceCaption(k, s.coil(k).inductance));

    computeMutualInductances(s);
    drawMutualInductances(canvas_, s);

    loadOperatingPoint(s, design);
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
