/*
 * Checks how a view maps circuit points (C1, C2 and a height) to screen pixels through
 * makeProjection and projectPoint, which pixels inClipWindow accepts, and how nodeHeight scales a
 * value into a height. Each fixture test builds a projection from the fixture's view and then
 * projects with that same view and state. Changing view fields after makeProjection therefore
 * shows what projectPoint still reads from the view at each call. Floating-point faults are
 * expected as FloatError exceptions of a given kind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

#include "common/fp.h"
#include "plot/plot.h"
#include "plot/view_state.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"

namespace tuner::test {
namespace {

using ProjectionTest = PlotFixture;

TEST_F(ProjectionTest, InitialViewPlacesOriginAndAxisTips) {
    struct Case {
        const char* point;
        double c1, c2, z;
        Pixel expected;
    };
    // Copied before the table so the tips follow whatever axis maxima the fixture state holds.
    const double c1Max = state->c1Max, c2Max = state->c2Max;
    // The origin's horizontal fraction is -21.05 and its vertical one -23.7:
    // truncation towards zero gives (559, 383), a floor would give (558, 384).
    const Case cases[] = {
        {"origin", 0.0, 0.0, 0.0, {559, 383}},
        {"C1 tip", c1Max, 0.0, 0.0, {967, 462}},
        {"C2 tip", 0.0, c2Max, 0.0, {527, 484}},
        {"height tip", 0.0, 0.0, c2Max / 2.5, {559, 270}},
    };
    // One projection serves all four cases because the view does not change between them.
    const TProjection projection = makeProjection(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        const Pixel p = projectPoint(projection, view, *state, c.c1, c.c2, c.z);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(ProjectionTest, ShiftsMoveEveryPixelByWholePixels) {
    // The projection is built before the shifts change, so the expected pixel shows projectPoint
    // adds the view's current shift at each call, in whole pixels and unscaled: (559, 383) becomes
    // (682, 306).
    const TProjection projection = makeProjection(view);
    view.shiftX += 123;
    view.shiftY -= 77;
    const Pixel p = projectPoint(projection, view, *state, 0.0, 0.0, 0.0);
    EXPECT_EQ(p, (Pixel{559 + 123, 383 - 77}));
}

TEST_F(ProjectionTest, HeightMovesPointsOnlyVertically) {
    struct Case {
        double tilt, turn;
        bool heightShows;
    };
    const TViewState initial = initialView('1');
    // With tilt 0 the height adds nothing on screen. With the other two tilts it moves the point
    // up, to a smaller y. In no case does it move the point sideways.
    const Case cases[] = {{initial.tiltAngle, initial.turnAngle, true},
                          {0.4, 2.5, true},
                          {0.0, -1.0, false},
                          {0.0, 0.3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tilt " << c.tilt << " turn " << c.turn);
        view.tiltAngle = c.tilt;
        view.turnAngle = c.turn;
        // Rebuilt for each case because the angles changed.
        const TProjection projection = makeProjection(view);
        const Pixel flat = projectPoint(projection, view, *state, 400e-12, 100e-12, 0.0);
        const Pixel raised = projectPoint(projection, view, *state, 400e-12, 100e-12, 100e-12);
        EXPECT_EQ(raised.x, flat.x);
        if (c.heightShows) {
            EXPECT_LT(raised.y, flat.y);
        } else {
            EXPECT_EQ(raised.y, flat.y);
        }
    }
}

TEST(ClipWindowTest, AllFourEdgesAreOutside) {
    struct Case {
        std::int32_t x, y;
        bool inside;
    };
    // Inside means strictly between the edges, x 501..999 and y 101..699. Points on x 500 or 1000,
    // or on y 100 or 700, are outside, and so are far negative and 32-bit extreme coordinates.
    const Case cases[] = {
        {501, 101, true},
        {999, 699, true},
        {750, 400, true},
        {500, 400, false},
        {1000, 400, false},
        {750, 100, false},
        {750, 700, false},
        {499, 400, false},
        {750, 701, false},
        {-750, -400, false},
        {std::numeric_limits<std::int32_t>::max(), 400, false},
        {750, std::numeric_limits<std::int32_t>::min(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inClipWindow(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(ProjectionTest, HalvingZoomDoublesHeightsButNotTheAxes) {
    // z is taken at the fixture's zoom. heightOf is evaluated again after the zoom halves and must
    // come out doubled.
    const double z = heightOf(0.9, kReIMax);
    const TProjection projection = makeProjection(view);
    const Pixel c1TipBefore = projectPoint(projection, view, *state, state->c1Max, 0.0, 0.0);
    view.zoom /= 2.0;
    EXPECT_DOUBLE_EQ(heightOf(0.9, kReIMax), 2.0 * z);
    // The projection made before the zoom change still puts the C1 tip on the same pixel, so zoom
    // scales heights only.
    EXPECT_EQ(projectPoint(projection, view, *state, state->c1Max, 0.0, 0.0), c1TipBefore);
}

TEST(NodeHeightTest, ScalesByC1MaxOverScaleMaxAndZoom) {
    // Worked: 0.75 × 1000e-12 = 750e-12, divided by 1.5 gives 500e-12, divided by 3 gives about
    // 166.7e-12. Second: -2 × 1e-9 / 4 / 0.5 = -1e-9.
    EXPECT_DOUBLE_EQ(nodeHeight(0.75, 1.5, 1000e-12, 3.0), 0.75 * 1000e-12 / 1.5 / 3.0);
    EXPECT_DOUBLE_EQ(nodeHeight(-2.0, 4.0, 1e-9, 0.5), -1e-9);
}

TEST(NodeHeightTest, FaultsRaiseTheirFloatErrors) {
    struct Case {
        const char* what;
        double value, scaleMax, c1Max, zoom;
        FloatError::Kind kind;
    };
    const double huge = std::numeric_limits<double>::max();
    // A nonzero value over a zero scale is DivisionByZero and 0/0 is Invalid. A huge value times
    // 10 overflows the product. 1e20 × 1e-9 = 1e11, divided by 1e-300, gives 1e311, beyond the
    // double range.
    const Case cases[] = {
        {"scale maximum 0", 1.5, 0.0, 1e-9, 3.0, FloatError::Kind::DivisionByZero},
        {"zero value over zero scale", 0.0, 0.0, 1e-9, 3.0, FloatError::Kind::Invalid},
        {"value times c1Max too large", huge, 1.0, 10.0, 3.0, FloatError::Kind::Overflow},
        {"division by a tiny scale", 1e20, 1e-300, 1e-9, 3.0, FloatError::Kind::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT([&] { nodeHeight(c.value, c.scaleMax, c.c1Max, c.zoom); },
                    ThrowsFloatError(c.kind));
    }
}

TEST_F(ProjectionTest, ZeroWidthRangesDivideByZero) {
    struct Case {
        const char* what;
        double c1Min, c1Max, c2Min, c2Max;
        FloatError::Kind kind;
    };
    const Case cases[] = {
        {"C1 range of zero width", 50e-12, 50e-12, 25e-12, 320e-12,
         FloatError::Kind::DivisionByZero},
        {"C2 range of zero width", 50e-12, 1000e-12, 25e-12, 25e-12,
         FloatError::Kind::DivisionByZero},
        {"C1 range 0..0 at the origin", 0.0, 0.0, 25e-12, 320e-12, FloatError::Kind::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all four range fields, so no case depends on the one before it.
        state->c1Min = c.c1Min;
        state->c1Max = c.c1Max;
        state->c2Min = c.c2Min;
        state->c2Max = c.c2Max;
        // makeProjection also runs inside the lambda, so a fault raised there counts as well.
        EXPECT_THAT([&] { projectPoint(makeProjection(view), view, *state, 0.0, 0.0, 0.0); },
                    ThrowsFloatError(c.kind));
    }
}

// Positions beyond the 32-bit range become the nearest 32-bit limit, which is
// outside the clip window, whatever the shift: the shift is added in 64 bits
// before the limit is applied.
TEST_F(ProjectionTest, FarPointsSaturateOutsideTheClipWindow) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        double c1, z;
        std::int32_t shiftX, shiftY;
        Pixel expected;
    };
    // Seen from the side (tilt 90 deg, turn -90 deg) the horizontal position
    // follows c1 and the vertical one z; a point at z = 0 sits at y 413.
    const Case cases[] = {
        {"c1 of 1 F", 1.0, 0.0, 0, 0, {kMax, 413}},
        {"c1 of -1 F", -1.0, 0.0, 0, 0, {kMin, 413}},
        {"c1 of 1 F, shifted far left", 1.0, 0.0, kMin, 0, {kMax, 413}},
        {"c1 of 1e200 F", 1e200, 0.0, 0, 0, {kMax, kMin}},
        {"height of 1 F", 50e-12, 1.0, 0, 0, {510, kMin}},
        {"height of -1e200 F, shifted far up", 50e-12, -1e200, 0, kMin, {510, kMax}},
    };
    // A side view at tilt 90° and turn -90°, so the expected pixels follow c1 horizontally and z
    // vertically.
    view.tiltAngle = std::numbers::pi / 2.0;
    view.turnAngle = -std::numbers::pi / 2.0;
    const TProjection projection = makeProjection(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.shiftX = c.shiftX;
        view.shiftY = c.shiftY;
        const Pixel p = projectPoint(projection, view, *state, c.c1, 0.0, c.z);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        // Every saturated result, on either axis, must fail the clip test.
        EXPECT_FALSE(inClipWindow(p.x, p.y));
    }
}

}  // namespace
}  // namespace tuner::test
