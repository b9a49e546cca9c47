// A whole press of "START CALCULE" on any typed texts, then a few view
// controls and mouse steps on the plot. The input is the 22 entry texts
// separated by the byte 0x1F (any other bytes, UTF-8 or not, empty texts
// included; missing texts are empty), then optionally 0x1E and one byte per
// view action.
//
// After every input, either the run completed: every cell of the four grids
// is finite and lies within its grid's extremes, the plot frame was drawn,
// and the matched setting lies inside the typed ranges with an SWR of at
// least 1; or it ended with exactly one of the three error texts and left
// behind what a failing step leaves: no match, the grids finite, the view as
// before the run unless the drawing itself failed. View actions end only with
// those three texts, too.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "common/canvas.h"
#include "common/controls.h"
#include "common/fp.h"
#include "common/state.h"
#include "run/calculator.h"

namespace {

using namespace tuner;

[[noreturn]] void fail() {
    std::abort();
}

class Controls final : public IControls {
  public:
    std::string entryText(int edit) const override {
        if (edit < 1 || edit > 22) fail();
        return texts[edit];
    }
    void setEntryText(int edit, std::string_view text) override {
        if (edit < 1 || edit > 22) fail();
        texts[edit] = std::string(text);
    }
    void setLabelCaption(int label, std::string_view) override {
        if (label < 1 || label > 14 || label == 7) fail();
    }
    void showControl(std::string_view) override {}
    void checkRadioButton(int radio) override {
        if (radio < 1 || radio > 4) fail();
    }
    std::string texts[23];
};

// Counts what matters and checks every operation's arguments.
class Canvas final : public ICanvas {
  public:
    void rectangle(int left, int top, int right, int bottom) override {
        if (left == 484 && top == 100 && right == 1010 && bottom == 700) ++frames;
    }
    void textOut(int, int, std::string_view text) override {
        if (text.size() > 4096) fail();
    }
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void setPenColor(ColorNumber) override {}
    int textWidth(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
    int textHeight() override { return 13; }
    void clearArea(int, int, int, int) override {}
    int frames = 0;
};

bool isErrorText(std::string_view text) {
    for (FloatError::Kind kind :
         {FloatError::Kind::DivisionByZero, FloatError::Kind::Overflow, FloatError::Kind::Invalid})
        if (text == FloatError(kind).what()) return true;
    return false;
}

void checkGridsFinite(const TCircuitState& s) {
    for (const TResultGrid* g : {&s.gridReI, &s.gridImI, &s.gridReZ, &s.gridImZ}) {
        if (!std::isfinite(g->gridMax) || !std::isfinite(g->gridMin)) fail();
        for (int i = 1; i <= kGridRoom; ++i)
            for (int j = 1; j <= kGridRoom; ++j)
                if (!std::isfinite(g->cell(i, j))) fail();
    }
}

void checkCompleteRun(const Calculator& calc, const Canvas& canvas) {
    const TCircuitState& s = calc.calcState();
    checkGridsFinite(s);
    for (const TResultGrid* g : {&s.gridReI, &s.gridImI, &s.gridReZ, &s.gridImZ})
        for (int i = 1; i <= kGridSize; ++i)
            for (int j = 1; j <= kGridSize; ++j)
                if (g->cell(i, j) < g->gridMin || g->cell(i, j) > g->gridMax) fail();
    if (canvas.frames != 1) fail();
    const TViewState& v = calc.viewState();
    if (v.quantity != '1' || v.zoom != 3.0 || v.shiftX != 70 || v.shiftY != -30) fail();
    if (calc.match()) {
        const TMatch& m = *calc.match();
        auto inside = [](double c, double a, double b) {
            return std::min(a, b) <= c && c <= std::max(a, b);
        };
        if (!inside(m.c1, s.c1Min, s.c1Max) || !inside(m.c2, s.c2Min, s.c2Max)) fail();
        if (!(m.swr >= 1.0)) fail();
        if (m.matched != (m.swr < kMatchSwr)) fail();
    }
    if (calc.stress()) {
        const TStress& t = *calc.stress();
        if (!(t.inputPower > 0.0) || !std::isfinite(t.efficiencyDc)) fail();
    }
}

void checkFailedRun(const Calculator& calc, const TViewState& before) {
    if (calc.match() || calc.stress()) fail();
    checkGridsFinite(calc.calcState());
    const TViewState& v = calc.viewState();
    const bool viewUnchanged = v.tiltAngle == before.tiltAngle && v.turnAngle == before.turnAngle &&
                               v.shiftX == before.shiftX && v.shiftY == before.shiftY &&
                               v.zoom == before.zoom && v.quantity == before.quantity;
    const bool initialView =
        v.quantity == '1' && v.zoom == 3.0 && v.shiftX == 70 && v.shiftY == -30;
    // Only the drawing, the last step, fails after the view was set.
    if (!viewUnchanged && !initialView) fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t actionsAt = input.find('\x1E');
    const std::string_view entries = input.substr(0, actionsAt);
    const std::string_view actions =
        actionsAt == std::string_view::npos ? std::string_view{} : input.substr(actionsAt + 1);

    Controls controls;
    std::size_t from = 0;
    for (int edit = 1; edit <= 22 && from <= entries.size(); ++edit) {
        const std::size_t end = std::min(entries.find('\x1F', from), entries.size());
        controls.texts[edit] = std::string(entries.substr(from, end - from));
        from = end + 1;
    }

    Canvas canvas;
    Calculator calc(controls, canvas);
    const TViewState before = calc.viewState();
    try {
        calc.Button1Click();
        checkCompleteRun(calc, canvas);
    } catch (const FloatError& e) {
        if (!isErrorText(e.what())) fail();
        checkFailedRun(calc, before);
    }

    for (const char a : actions.substr(0, 32)) {
        const auto byte = static_cast<unsigned char>(a);
        try {
            if (byte < 15 * 8) {
                calc.viewControlPressed(static_cast<ViewControl>(byte % 15));
            } else if (byte < 240) {
                // A drag inside the plot frame by a few pixels, or a wheel step.
                const int d = (byte % 16) - 8;
                if (byte & 16) {
                    calc.plotMousePress(700, 400);
                    calc.plotMouseMove(700 + 3 * d, 400 - 2 * d);
                    calc.plotMouseRelease();
                } else {
                    calc.plotWheel(700, 400, 30 * d);
                }
            } else {
                // A redraw from whatever the grids hold, as the run's last
                // step draws: the plot, then the cross of a match.
                desen1(canvas, calc.calcState(), calc.viewState());
                if (const auto& m = calc.match())
                    drawMatchCross(canvas, calc.calcState(), calc.viewState(), m->c1, m->c2);
            }
        } catch (const FloatError& e) {
            if (!isErrorText(e.what())) fail();
        }
        checkGridsFinite(calc.calcState());
    }
    return 0;
}
