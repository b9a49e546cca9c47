#pragma once
// The plotted quantity's grid as text for a spreadsheet: tab-separated, one
// row per C1 step, a header row of the C2 = C3 steps, capacitances in pF.
// Every value of the grid is the shortest text that reads back to the same
// double; the capacitances of the axes have at most 10 significant digits.
// "." is the decimal separator, whatever the locale.

#include <string>

#include "common/state.h"
#include "plot/view_state.h"

namespace tuner {

// The grid of the plotted quantity (plot/quantity.h), gridSize by gridSize
// cells; empty when no quantity is chosen yet. The first cell names the axes
// and the quantity, e.g. "C1 (pF) \ C2=C3 (pF): Re(I) (A)".
std::string plottedGridTable(const TCircuitState& state, const TViewState& view);

}  // namespace tuner
