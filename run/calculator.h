#pragma once
// The window's behaviour without the window: the calculation run behind
// "START CALCULE" and the fifteen view controls, working on the controls and
// the drawing surface only through IControls and ICanvas. The Qt window owns
// one Calculator and forwards its events here; tests drive it with fakes.

#include <memory>

#include "common/canvas.h"
#include "common/controls.h"
#include "common/state.h"
#include "plot/plot.h"
#include "plot/view_state.h"

namespace tuner {

class Calculator {
  public:
    Calculator(IControls& controls, ICanvas& canvas);

    // One press of "START CALCULE". Throws FloatError where a step fails;
    // what was done before the failure stays done.
    void Button1Click();

    // One mouse press on a view control: changes the view, then redraws.
    void viewControlPressed(ViewControl control);

    // Steps of the run, in their order.
    void validare();
    void desen1();

    const TCircuitState& calcState() const { return *calcState_; }
    TCircuitState& calcState() { return *calcState_; }
    const TViewState& viewState() const { return viewState_; }
    TViewState& viewState() { return viewState_; }

  private:
    IControls& controls_;
    ICanvas& canvas_;
    std::unique_ptr<TCircuitState> calcState_;  // allocated once, all zero
    TViewState viewState_{};
};

}  // namespace tuner
