#include "run/grid_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace tuner {

namespace {

void appendNumber(std::string& out, double value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec == std::errc{}) out.append(buffer.data(), end);
}

// A capacitance of an axis with at most 10 significant digits: the steps are
// sums of decimal values, and 42.699999999999996 pF means 42.7 pF.
constexpr int kAxisDigits = 10;
void appendAxisValue(std::string& out, double value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, kAxisDigits);
    if (ec == std::errc{}) out.append(buffer.data(), end);
}

// Where the sweep put step k of a range: from + (k - 1) * step, in pF.
double stepPf(double from, double step, int k) {
    return (from + static_cast<double>(k - 1) * step) * 1e12;
}

}  // namespace

std::string plottedGridTable(const TCircuitState& state, const TViewState& view) {
    const TResultGrid* grid = nullptr;
    std::string_view name;
    switch (view.quantity) {
        case '1':
            grid = &state.gridReI;
            name = "Re(I) (A)";
            break;
        case '2':
            grid = &state.gridImI;
            name = "Im(I) (A)";
            break;
        case '3':
            grid = &state.gridReZ;
            name = "Re(Z) (Ohm)";
            break;
        case '4':
            grid = &state.gridImZ;
            name = "Im(Z) (Ohm)";
            break;
        default:
            return {};
    }
    const int n = state.cellsPerAxis();
    std::string out;
    out.reserve(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1) * 24);
    out += "C1 (pF) \\ C2=C3 (pF): ";
    out += name;
    for (int j = 1; j <= n; ++j) {
        out += '\t';
        appendAxisValue(out, stepPf(state.c2Min, state.c2Step, j));
    }
    out += '\n';
    for (int i = 1; i <= n; ++i) {
        appendAxisValue(out, stepPf(state.c1Min, state.c1Step, i));
        for (int j = 1; j <= n; ++j) {
            out += '\t';
            appendNumber(out, grid->cell(i, j));
        }
        out += '\n';
    }
    return out;
}

}  // namespace tuner
