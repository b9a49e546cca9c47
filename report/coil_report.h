#pragma once
// The coil model as the window shows it: the captions of the coil labels
// (Label2 .. Label6), the mutual inductances and the winding resistances
// drawn beside them. Only formats what coils/ computed; every number is a
// formatFixed text, and a value that cannot be shown raises FloatError
// before anything of its group is drawn.

#include <string>

#include "common/canvas.h"
#include "common/state.h"

namespace tuner {

// The row label of coil k (1..5): Label2 .. Label6.
constexpr int coilLabel(int k) {
    return k + 1;
}

// The caption of the row label of coil k (1..5) for the inductance in henry.
std::string inductanceCaption(int k, double inductance);

// The heading and six lines of mutual inductances at (355, 90), (380, 110..185).
// Each line first gives back to the background what a longer line of an
// earlier run left beyond it, up to the plot's frame.
void drawMutualInductances(ICanvas& canvas, const TCircuitState& state);

// "R1=   6.40 miliOhm" and so on for coil k (1..5), resistance in ohm.
std::string resistanceText(int k, double resistance);

// The five resistance lines at (255, 60), (255, 108) ... (255, 252). Each
// first gives back to the background what a longer line of an earlier run
// left, up to the mutual inductances' column or the plot's frame.
void drawWindingResistances(ICanvas& canvas, const TCircuitState& state);

}  // namespace tuner
