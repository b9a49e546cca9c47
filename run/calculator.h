#pragma once
// The window's behaviour without the window: the calculation run behind
// "START CALCULE" and the fifteen view controls, working on the controls and
// the drawing surface only through IControls and ICanvas. The Qt window owns
// one Calculator and forwards its events here; tests drive it with fakes.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/canvas.h"
#include "common/controls.h"
#include "common/state.h"
#include "match/match.h"
#include "model/analysis.h"
#include "plot/plot.h"
#include "plot/view_state.h"

namespace tuner {

class Calculator {
  public:
    Calculator(IControls& controls, ICanvas& canvas);

    // One press of "START CALCULE". Throws FloatError where a step fails;
    // what was done before the failure stays done. A run that completes then
    // finds the matched setting and shows it beside the plot; one that fails
    // blanks that band, checks the radio button of the quantity still on show
    // again, and leaves the plot as it is until the next complete run.
    void Button1Click();

    // Whether the grids on show come from a run that completed, the last one.
    // Only then do the view controls and the mouse on the plot redraw, and
    // only then does the grid's table describe the entries on show.
    bool plotIsCurrent() const { return plotIsCurrent_; }

    // One mouse press on a view control: changes the view, then redraws.
    // After a run that failed it does nothing: the view controls would draw
    // from grids and trackers that no complete run left.
    void viewControlPressed(ViewControl control);

    // The mouse on the plot, in window pixels, once the view controls are
    // shown: a press inside the plot frame starts a drag; every 4 pixels the
    // left button drags it act as one press of "Rotire dreapta" / "Rotire
    // stanga" (right / left) or "Rotire in sus" / "Rotire in jos" (up /
    // down). Each wheel step (120 units, as the toolkits count) up acts as
    // "Zoom +", down as "Zoom -". Each step redraws at once.
    void plotMousePress(int x, int y);
    void plotMouseMove(int x, int y);
    void plotMouseRelease();
    void plotWheel(int x, int y, int angleDelta);

    // The power the matching band states its figures at: 100 W unless the
    // design says another. A band on show is written again at the new power.
    void setBandPower(double watts);
    double bandPower() const { return bandPowerW_; }

    // What the band of the next runs says it shows beside its verdict (UTF-8;
    // empty: the entries, as they are). The band on show keeps the caption
    // it was drawn with: it describes the run on show.
    void setBandCaption(std::string caption) { bandCaption_ = std::move(caption); }
    const std::string& bandCaption() const { return bandCaption_; }

    // The matched setting and what the parts endure there, while they belong
    // to the grids on show (after a complete run).
    const std::optional<TMatch>& match() const { return match_; }
    const std::optional<TStress>& stress() const { return stress_; }

    const TCircuitState& calcState() const { return *calcState_; }
    TCircuitState& calcState() { return *calcState_; }
    const TViewState& viewState() const { return viewState_; }
    TViewState& viewState() { return viewState_; }

  private:
    // Steps of the run, in their order (docs/architecture.md names them):
    // reading the entries and the analysis's steps, each shown as it
    // completes, then the matched setting with its cross on the plot.
    MatchResult validare();
    void desen1();
    void showMatch(const MatchResult& found);
    void turnByDrag(int x, int y);

    IControls& controls_;
    ICanvas& canvas_;
    std::unique_ptr<TCircuitState> calcState_;  // allocated once, all zero
    TViewState viewState_{};
    std::optional<TMatch> match_;
    std::optional<TStress> stress_;
    bool controlsShown_ = false;
    bool bandDrawn_ = false;  // the matching band has been drawn on the surface
    double bandPowerW_ = kStressPowerW;
    std::string bandCaption_;   // for the next runs
    std::string drawnCaption_;  // of the band on show
    bool plotIsCurrent_ = false;
    // The drag under way: where it last turned the view, and the wheel's
    // units short of a whole step.
    bool dragging_ = false;
    int dragX_ = 0, dragY_ = 0;
    int wheelRest_ = 0;
};

}  // namespace tuner
