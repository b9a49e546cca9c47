#pragma once
// The four quantities the plot can show, and what each plots: its grid, the
// heading and range lines above the plot, its name and unit, and the green
// reference plane of the impedances. The plot, the copied table and the
// window all read this one table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/state.h"
#include "plot/view_state.h"

namespace tuner {

enum class Quantity { ReI, ImI, ReZ, ImZ };

struct QuantityPlot {
    Quantity quantity;
    char code;                              // TViewState::quantity: '1' .. '4'
    int radioButton;                        // RadioButtonN chooses it
    std::string_view name;                  // "Re(I)": the height axis, the table's corner
    std::string_view unit;                  // "A" or "Ohm"
    TResultGrid TCircuitState::*grid;       // the grid plotted
    std::string_view heading;               // at (190, 280)
    TResultGrid TCircuitState::*realRange;  // grid behind "Partea reala="
    TResultGrid TCircuitState::*imagRange;  // grid behind "Partea imag.="
    TResultGrid TCircuitState::*scale;      // its gridMax scales every height
    bool hasPlane;                          // the reference plane, in green
    double planeValue;
    std::string_view planeNote;
    int firstNode;        // surface nodes firstNode .. gridSize + 1 - firstNode
    std::int32_t shiftY;  // the vertical shift a choice of it sets
};

inline constexpr std::array<QuantityPlot, 4> kQuantityPlots = {{
    {Quantity::ReI, '1', 1, "Re(I)", "A", &TCircuitState::gridReI,
     "Curentul  I:", &TCircuitState::gridReI, &TCircuitState::gridImI, &TCircuitState::gridReI,
     false, 0.0, "", 2, -30},
    {Quantity::ImI, '2', 2, "Im(I)", "A", &TCircuitState::gridImI,
     "Curentul  I:", &TCircuitState::gridReI, &TCircuitState::gridImI, &TCircuitState::gridReI,
     false, 0.0, "", 2, -160},
    {Quantity::ReZ, '3', 3, "Re(Z)", "Ohm", &TCircuitState::gridReZ,
     "      Z are:", &TCircuitState::gridReZ, &TCircuitState::gridImZ, &TCircuitState::gridReZ,
     true, 50.0, "Verde este planul Re(Z)=50 Ohm", 1, -30},
    {Quantity::ImZ, '4', 4, "Im(Z)", "Ohm", &TCircuitState::gridImZ,
     "      Z are:", &TCircuitState::gridReZ, &TCircuitState::gridImZ, &TCircuitState::gridReZ,
     true, 0.0, "Verde este planul Im(Z)=0 Ohm", 1, -160},
}};

constexpr const QuantityPlot& quantityPlot(Quantity q) {
    return kQuantityPlots[static_cast<std::size_t>(q)];
}

// The view state keeps the quantity as the window's record has it: one
// character, '\0' until the first run chooses one.
constexpr char quantityCode(Quantity q) {
    return quantityPlot(q).code;
}
constexpr std::optional<Quantity> quantityOfCode(char code) {
    for (const QuantityPlot& p : kQuantityPlots)
        if (p.code == code) return p.quantity;
    return std::nullopt;
}
constexpr std::optional<Quantity> plottedQuantity(const TViewState& view) {
    return quantityOfCode(view.quantity);
}
constexpr void setPlottedQuantity(TViewState& view, Quantity q) {
    view.quantity = quantityCode(q);
}

}  // namespace tuner
