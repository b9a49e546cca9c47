/*
 * Checks what each view control does to a TViewState and to the canvas when pressed through
 * applyViewControl. Rotations step tilt or turn by 2°, and moves step one shift by 5 pixels.
 * Zoom-out adds 0.1 per press, while zoom-in stops at 0.1. Quantity choices reset the vertical
 * shift and blank a heading, and the initial-view control restores initialView for the current
 * quantity. The fixture view starts at shift (70, -30), zoom 3.0 and quantity '1'; the full-turn
 * test calls the fixture's draw itself to get a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/canvas.h"
#include "plot/plot.h"
#include "plot/view_state.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

using ViewControlTest = PlotFixture;

// The tests compare angles with exact equality, so this must equal the control's step bit for bit.
constexpr double kStep = std::numbers::pi / 90.0;  // 2 deg

// Applies the same control the given number of times in a row; zero times does nothing.
void press(ViewControl control, TViewState& view, ICanvas& canvas, int times = 1) {
    for (int k = 0; k < times; ++k) applyViewControl(control, view, canvas);
}

TEST_F(ViewControlTest, RotateAndMoveControlsChangeOneFieldEach) {
    struct Case {
        ViewControl control;
        double tilt, turn;
        std::int32_t shiftX, shiftY;
    };
    const double tilt = view.tiltAngle, turn = view.turnAngle;
    const Case cases[] = {
        {ViewControl::RotateUp, tilt + kStep, turn, 70, -30},
        {ViewControl::RotateDown, tilt - kStep, turn, 70, -30},
        {ViewControl::RotateRight, tilt, turn + kStep, 70, -30},
        {ViewControl::RotateLeft, tilt, turn - kStep, 70, -30},
        {ViewControl::MoveUp, tilt, turn, 70, -35},
        {ViewControl::MoveDown, tilt, turn, 70, -25},
        {ViewControl::MoveLeft, tilt, turn, 65, -30},
        {ViewControl::MoveRight, tilt, turn, 75, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "control " << static_cast<int>(c.control));
        // Each case starts from a copy of the fixture view, so presses do not accumulate across
        // cases.
        TViewState v = view;
        canvas.clear();
        press(c.control, v, canvas);
        EXPECT_EQ(v.tiltAngle, c.tilt);
        EXPECT_EQ(v.turnAngle, c.turn);
        EXPECT_EQ(v.shiftX, c.shiftX);
        EXPECT_EQ(v.shiftY, c.shiftY);
        EXPECT_EQ(v.zoom, 3.0);
        EXPECT_EQ(v.quantity, '1');
        // The canvas was cleared before the press, so an empty canvas shows that rotations and
        // moves draw nothing.
        EXPECT_TRUE(canvas.ops.empty());
    }
}

TEST_F(ViewControlTest, OppositeMovesReturnExactly) {
    const std::pair<ViewControl, ViewControl> pairs[] = {
        {ViewControl::MoveUp, ViewControl::MoveDown},
        {ViewControl::MoveLeft, ViewControl::MoveRight}};
    // Seven presses each way. The shifts are integers, so the return is exact.
    for (const auto& [there, back] : pairs) {
        TViewState v = view;
        press(there, v, canvas, 7);
        press(back, v, canvas, 7);
        EXPECT_EQ(v.shiftX, view.shiftX);
        EXPECT_EQ(v.shiftY, view.shiftY);
    }
}

TEST_F(ViewControlTest, ZoomInStopsAtOneTenth) {
    // From 3.0, 28 steps leave about 0.2, still above 0.15.
    press(ViewControl::ZoomIn, view, canvas, 28);
    EXPECT_GT(view.zoom, 0.15);
    // The 29th step lands just below 0.1 and is raised to 0.1 itself.
    ASSERT_LT(view.zoom - 0.1, 0.1);
    press(ViewControl::ZoomIn, view, canvas);
    EXPECT_EQ(view.zoom, 0.1);
    press(ViewControl::ZoomIn, view, canvas, 5);
    // Further presses at the floor keep exactly 0.1.
    EXPECT_EQ(view.zoom, 0.1);
}

TEST_F(ViewControlTest, ZoomOutHasNoCeiling) {
    press(ViewControl::ZoomOut, view, canvas, 3);
    EXPECT_NEAR(view.zoom, 3.3, 1e-12);
    // A thousand more presses add about 100. The tolerance is wider than before because rounding
    // builds up over the additions.
    press(ViewControl::ZoomOut, view, canvas, 1000);
    EXPECT_NEAR(view.zoom, 103.3, 1e-9);
}

// The quantity choice sets the quantity and the vertical shift, blanks the
// heading, and keeps angles, horizontal shift and zoom; also when the same
// quantity is chosen again.
TEST_F(ViewControlTest, QuantityChoiceSetsShiftAndBlanksTheHeading) {
    struct Case {
        ViewControl control;
        char quantity;
        std::int32_t shiftY;
    };
    // Real parts ('1', '3') get shiftY -30 and imaginary parts ('2', '4') get -160, whatever the
    // shift before.
    const Case cases[] = {{ViewControl::QuantityReI, '1', -30},
                          {ViewControl::QuantityImI, '2', -160},
                          {ViewControl::QuantityReZ, '3', -30},
                          {ViewControl::QuantityImZ, '4', -160}};
    for (const Case& c : cases) {
        for (char before : {'1', c.quantity}) {
            SCOPED_TRACE(::testing::Message() << before << " to " << c.quantity);
            view = initialView(before);
            // Moving, rotating and zooming first lets the checks tell kept fields from reset ones.
            press(ViewControl::MoveUp, view, canvas, 3);
            press(ViewControl::MoveRight, view, canvas);
            press(ViewControl::RotateLeft, view, canvas);
            press(ViewControl::ZoomOut, view, canvas);
            const TViewState moved = view;
            canvas.clear();
            press(c.control, view, canvas);
            EXPECT_EQ(view.quantity, c.quantity);
            EXPECT_EQ(view.shiftY, c.shiftY);
            EXPECT_EQ(view.shiftX, moved.shiftX);
            EXPECT_EQ(view.tiltAngle, moved.tiltAngle);
            EXPECT_EQ(view.turnAngle, moved.turnAngle);
            EXPECT_EQ(view.zoom, moved.zoom);
            // The only drawing is 18 blanks at (190, 280), written over the heading.
            ASSERT_EQ(canvas.ops.size(), 1u);
            EXPECT_EQ(canvas.ops[0].kind, CanvasOp::Text);
            EXPECT_EQ(canvas.ops[0].x, 190);
            EXPECT_EQ(canvas.ops[0].y, 280);
            EXPECT_EQ(canvas.ops[0].text, std::string(18, ' '));
        }
    }
}

TEST_F(ViewControlTest, InitialViewKeepsTheQuantityAndUsesTheRealPartShift) {
    press(ViewControl::QuantityImZ, view, canvas);
    // After this mix of controls, InitialView must give exactly initialView of the current
    // quantity '4' and draw nothing.
    press(ViewControl::RotateUp, view, canvas, 4);
    press(ViewControl::RotateRight, view, canvas, 3);
    press(ViewControl::MoveLeft, view, canvas, 2);
    press(ViewControl::ZoomIn, view, canvas, 5);
    canvas.clear();
    press(ViewControl::InitialView, view, canvas);
    EXPECT_THAT(view, ViewIs(initialView('4')));
    EXPECT_TRUE(canvas.ops.empty());
}

// 180 steps of 2 deg make a full turn: the picture comes back up to rounding.
TEST_F(ViewControlTest, FullTurnGivesTheSamePicture) {
    const ViewControl controls[] = {ViewControl::RotateUp, ViewControl::RotateDown,
                                    ViewControl::RotateRight, ViewControl::RotateLeft};
    for (ViewControl control : controls) {
        SCOPED_TRACE(::testing::Message() << "control " << static_cast<int>(control));
        view = initialView('3');
        draw();
        const std::vector<CanvasOp> before = canvas.ops;
        press(control, view, canvas, 180);
        draw();
        ASSERT_EQ(canvas.ops.size(), before.size());
        // Holds the largest x or y difference over all ops. Kinds, texts and colours must match
        // exactly, and positions within one pixel.
        int worst = 0;
        for (std::size_t k = 0; k < before.size(); ++k) {
            ASSERT_EQ(canvas.ops[k].kind, before[k].kind) << "op " << k;
            EXPECT_EQ(canvas.ops[k].text, before[k].text) << "op " << k;
            EXPECT_EQ(canvas.ops[k].color, before[k].color) << "op " << k;
            worst = std::max({worst, std::abs(canvas.ops[k].x - before[k].x),
                              std::abs(canvas.ops[k].y - before[k].y)});
        }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace tuner::test
