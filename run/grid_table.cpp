#include "run/grid_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/grid_axis.h"
#include "common/number_text.h"
#include "plot/quantity.h"

namespace tuner {

namespace {

void appendNumber(std::string& out, double value) {
    out += numberText(value);
}

// A capacitance of an axis with at most 10 significant digits: the steps are
// sums of decimal values, and 42.699999999999996 pF means 42.7 pF.
constexpr int kAxisDigits = 10;
void appendAxisValue(std::string& out, double value) {
    out += numberText(value, kAxisDigits);
}

// Where the sweep put step k of an axis, in pF.
double stepPf(const GridAxis& axis, int k) {
    return axis.valueAt<BareArithmetic>(k) * 1e12;
}

}  // namespace

std::string plottedGridTable(const TCircuitState& state, const TViewState& view) {
    const std::optional<Quantity> quantity = plottedQuantity(view);
    if (!quantity) return {};
    const QuantityPlot& plotted = quantityPlot(*quantity);
    const TResultGrid& grid = state.*plotted.grid;
    const int n = state.cellsPerAxis();
    std::string out;
    out.reserve(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1) * 24);
    out += "C1 (pF) \\ C2=C3 (pF): ";
    out += plotted.name;
    out += " (";
    out += plotted.unit;
    out += ')';
    for (int j = 1; j <= n; ++j) {
        out += '\t';
        appendAxisValue(out, stepPf(state.c2Axis(), j));
    }
    out += '\n';
    for (int i = 1; i <= n; ++i) {
        appendAxisValue(out, stepPf(state.c1Axis(), i));
        for (int j = 1; j <= n; ++j) {
            out += '\t';
            appendNumber(out, grid.cell(i, j));
        }
        out += '\n';
    }
    return out;
}

}  // namespace tuner
