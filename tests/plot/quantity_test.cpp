// The vocabulary of the view: the four quantities and their one-character
// codes in the view state, and the fifteen view controls by the names of the
// window's controls.

#include "plot/quantity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "plot/plot.h"
#include "plot/view_state.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

TEST(Quantity, CodesOfTheViewStateAndBack) {
    struct Case {
        Quantity quantity;
        char code;
        int radio;
        const char* tableHeading;  // name and unit, as the copied table writes them
    };
    const Case cases[] = {
        {Quantity::ReI, '1', 1, "Re(I) (A)"},
        {Quantity::ImI, '2', 2, "Im(I) (A)"},
        {Quantity::ReZ, '3', 3, "Re(Z) (Ohm)"},
        {Quantity::ImZ, '4', 4, "Im(Z) (Ohm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QuantityPlot& p = quantityPlot(c.quantity);
        EXPECT_EQ(p.quantity, c.quantity);
        EXPECT_EQ(quantityCode(c.quantity), c.code);
        EXPECT_EQ(quantityOfCode(c.code), c.quantity);
        EXPECT_EQ(p.radioButton, c.radio);
        EXPECT_EQ(std::string(p.name) + " (" + std::string(p.unit) + ")", c.tableHeading);
        TViewState view;
        setPlottedQuantity(view, c.quantity);
        EXPECT_EQ(view.quantity, c.code);
        EXPECT_EQ(plottedQuantity(view), c.quantity);
    }
    for (char none : {'\0', '0', '5', 'a'}) EXPECT_FALSE(quantityOfCode(none).has_value());
    EXPECT_FALSE(plottedQuantity(TViewState{}).has_value());  // before the first run
}

// Only the impedances have a reference plane: Re Z = 50 ohm, Im Z = 0 ohm.
TEST(Quantity, ThePlaneOfTheImpedances) {
    EXPECT_FALSE(quantityPlot(Quantity::ReI).hasPlane);
    EXPECT_FALSE(quantityPlot(Quantity::ImI).hasPlane);
    EXPECT_TRUE(quantityPlot(Quantity::ReZ).hasPlane);
    EXPECT_EQ(quantityPlot(Quantity::ReZ).planeValue, 50.0);
    EXPECT_TRUE(quantityPlot(Quantity::ImZ).hasPlane);
    EXPECT_EQ(quantityPlot(Quantity::ImZ).planeValue, 0.0);
}

TEST(ViewControls, EveryControlOnceByItsWindowName) {
    std::set<std::string> names;
    std::set<ViewControl> controls;
    for (const NamedViewControl& v : kViewControls) {
        names.insert(std::string(v.name));
        controls.insert(v.control);
    }
    EXPECT_EQ(names.size(), kViewControls.size());
    EXPECT_EQ(controls.size(), kViewControls.size());
    for (int b = 2; b <= 12; ++b) EXPECT_TRUE(names.count("Button" + std::to_string(b))) << b;
    // A radio button's press plots the quantity that names it as its chooser.
    for (const NamedViewControl& v : kViewControls) {
        if (!v.name.starts_with("RadioButton")) continue;
        SCOPED_TRACE(std::string(v.name));
        TViewState view;
        RecordingCanvas canvas;
        applyViewControl(v.control, view, canvas);
        const std::optional<Quantity> q = plottedQuantity(view);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ("RadioButton" + std::to_string(quantityPlot(*q).radioButton), v.name);
    }
}

}  // namespace
}  // namespace tuner::test
