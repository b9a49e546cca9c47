#pragma once
// The surface plot: initial view, projection onto the window, clip window,
// the drawing itself, and what the view controls do to the view.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/canvas.h"
#include "common/state.h"
#include "plot/view_state.h"

namespace tuner {

struct TProjection {
    double horizC1, horizC2, horizZ;
    double vertC1, vertC2, vertZ;
};

struct Pixel {
    std::int32_t x, y;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Tilt 70 deg, turn -104 deg, shift (70, -30), zoom 3; quantity untouched.
void resetView(TViewState& view);

TProjection makeProjection(const TViewState& view);

double nodeHeight(double value, double scaleMax, double c1Max, double zoom);

Pixel projectPoint(const TProjection& projection, const TViewState& view,
                   const TCircuitState& state, double c1, double c2, double z);

bool inClipWindow(std::int32_t x, std::int32_t y);

// The plot's frame, right and bottom exclusive.
struct TFrame {
    int left, top, right, bottom;
};
inline constexpr TFrame kPlotFrame{484, 100, 1010, 700};

// Inside the plot's frame, where the mouse rotates and zooms the view.
bool inPlotFrame(int x, int y);

// The matched setting on the plot: a small cross on the base plane at
// (c1, c2), arms of 4 pixels, drawn only where it lies wholly inside the clip
// window, in kMatchBlue. The pen is black again afterwards.
void drawMatchCross(ICanvas& canvas, const TCircuitState& state, const TViewState& view, double c1,
                    double c2);

// Frame, heading, range lines, axes, plane and surface of view.quantity.
void desen1(ICanvas& canvas, const TCircuitState& state, const TViewState& view);

// The fifteen view controls, Button2 .. Button12 then RadioButton1 .. 4.
enum class ViewControl {
    RotateUp,     // Button2  "Rotire in sus"
    RotateDown,   // Button3  "Rotire in jos"
    RotateRight,  // Button4  "Rotire dreapta"
    RotateLeft,   // Button5  "Rotire stanga"
    MoveUp,       // Button6  "Sus"
    MoveDown,     // Button7  "Jos"
    MoveLeft,     // Button8  "Stanga"
    MoveRight,    // Button9  "Dreapta"
    ZoomIn,       // Button10 "Zoom +"
    ZoomOut,      // Button11 "Zoom -"
    InitialView,  // Button12 "Valorile initiale"
    QuantityReI,  // RadioButton1
    QuantityImI,  // RadioButton2
    QuantityReZ,  // RadioButton3
    QuantityImZ,  // RadioButton4
};

// The fifteen view controls by the names of the window's controls, in the
// order a run shows them.
struct NamedViewControl {
    std::string_view name;
    ViewControl control;
};
inline constexpr std::array<NamedViewControl, 15> kViewControls = {{
    {"Button2", ViewControl::RotateUp},
    {"Button3", ViewControl::RotateDown},
    {"Button4", ViewControl::RotateRight},
    {"Button5", ViewControl::RotateLeft},
    {"Button6", ViewControl::MoveUp},
    {"Button7", ViewControl::MoveDown},
    {"Button8", ViewControl::MoveLeft},
    {"Button9", ViewControl::MoveRight},
    {"Button10", ViewControl::ZoomIn},
    {"Button11", ViewControl::ZoomOut},
    {"Button12", ViewControl::InitialView},
    {"RadioButton1", ViewControl::QuantityReI},
    {"RadioButton2", ViewControl::QuantityImI},
    {"RadioButton3", ViewControl::QuantityReZ},
    {"RadioButton4", ViewControl::QuantityImZ},
}};

// Applies one press of a view control to the view (a quantity choice also
// blanks the heading on the canvas). The caller redraws with desen1 after it.
void applyViewControl(ViewControl control, TViewState& view, ICanvas& canvas);

// Gives the heading's place at (190, 280) back to the background, up to the
// range lines: what the 18 blanks of a quantity control, or a wider earlier
// heading, left beyond the next heading would otherwise stay. A run does
// this before its drawing.
void clearHeading(ICanvas& canvas);

}  // namespace tuner
