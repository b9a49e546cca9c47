#include "run/calculator.h"

#include <optional>

#include "match/match.h"
#include "model/analysis.h"
#include "model/design.h"
#include "model/entries.h"
#include "plot/quantity.h"
#include "report/coil_report.h"
#include "report/match_report.h"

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
    MatchResult found;
    try {
        for (const NamedViewControl& v : kViewControls) controls_.showControl(v.name);
        controlsShown_ = true;
        controls_.checkRadioButton(quantityPlot(Quantity::ReI).radioButton);

        found = validare();
    } catch (...) {
        if (bandDrawn_) blankMatchReport(canvas_);
        // The run checked RadioButton1 first; the plot may still show another
        // quantity, which the check mark names.
        if (const std::optional<Quantity> q = plottedQuantity(viewState_))
            controls_.checkRadioButton(quantityPlot(*q).radioButton);
        throw;
    }
    plotIsCurrent_ = true;
    showMatch(found);
}

// The answer after a complete run (the Match step): the search and the
// currents never end the run, and what cannot be computed is not shown.
void Calculator::showMatch(const MatchResult& found) {
    if (!found.match) {
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    stress_ = found.stress;
    try {
        drawMatchReport(canvas_, *found.match, stress_ ? &*stress_ : nullptr, bandPowerW_,
                        bandCaption_);
    } catch (const FloatError&) {
        stress_.reset();
        if (bandDrawn_) blankMatchReport(canvas_);
        return;
    }
    bandDrawn_ = true;
    drawnCaption_ = bandCaption_;
    match_ = found.match;
    drawMatchCross(canvas_, *calcState_, viewState_, match_->c1, match_->c2);
}

void Calculator::setBandPower(double watts) {
    if (watts == bandPowerW_) return;
    bandPowerW_ = watts;
    if (!match_ || !bandDrawn_) return;
    try {
        drawMatchReport(canvas_, *match_, stress_ ? &*stress_ : nullptr, bandPowerW_,
                        drawnCaption_);
    } catch (const FloatError&) {
        // No band of another power stays.
        blankMatchReport(canvas_);
    }
}

// Normalises every entry in place and reads them into a design (each text
// parsed once), then runs the steps and shows each as it completes: the
// captions after the self-inductances, the mutual inductances and the
// winding resistances after theirs, the plot of Re I after the sweep. A step
// that fails throws its error, with what came before it shown.
MatchResult Calculator::validare() {
    const TunerDesign design = normaliseEntries(controls_);

    class ShowSteps final : public AnalysisObserver {
      public:
        explicit ShowSteps(Calculator& calc) : calc_(calc) {}
        MatchResult found;

        void afterStep(AnalysisStep step, const TCircuitState& s) override {
            switch (step) {
                case AnalysisStep::SelfInductances:
                    for (int k = 1; k <= 5; ++k)
                        calc_.controls_.setLabelCaption(coilLabel(k),
                                                        inductanceCaption(k, s.coil(k).inductance));
                    break;
                case AnalysisStep::MutualInductances:
                    drawMutualInductances(calc_.canvas_, s);
                    break;
                case AnalysisStep::WindingResistances:
                    drawWindingResistances(calc_.canvas_, s);
                    break;
                case AnalysisStep::Sweep:
                    resetView(calc_.viewState_);
                    setPlottedQuantity(calc_.viewState_, Quantity::ReI);
                    clearHeading(calc_.canvas_);
                    calc_.desen1();
                    break;
                default:
                    break;
            }
        }
        void matched(const MatchResult& result) override { found = result; }

      private:
        Calculator& calc_;
    };
    ShowSteps show(*this);
    if (const std::optional<AnalysisFailure> failure =
            runSteps(*calcState_, design, AnalysisStep::Match, &show))
        throw FloatError(failure->error);
    return show.found;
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
