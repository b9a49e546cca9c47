// The axis of the grids: the checked and the bare value at a step are the
// same double, the checked one raises where the bare one would leave the
// range of doubles, and the state's axes start at the ranges' first bounds.

#include "common/grid_axis.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "common/fp.h"
#include "common/state.h"
#include "tests/support/matchers.h"

namespace tuner::test {
namespace {

TEST(GridAxis, CheckedAndBareGiveTheSameBits) {
    const GridAxis axes[] = {
        {50e-12, 19e-12}, {25e-12, 5.9e-12}, {1000e-12, -19e-12}, {0.1, 0.3}, {-7.25, 1e-300}};
    for (const GridAxis& a : axes) {
        for (int k = 1; k <= 60; ++k) {
            const double checked = a.valueAt(k);
            const double bare = a.valueAt<BareArithmetic>(k);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(checked), std::bit_cast<std::uint64_t>(bare))
                << a.from << " + " << k - 1 << " x " << a.step;
        }
        EXPECT_EQ(a.valueAt(1), a.from);  // the first cell lies on the first bound
    }
}

TEST(GridAxis, CheckedRaisesWhereTheBareValueLeavesTheDoubles) {
    const GridAxis wide{1e308, 1e308};
    EXPECT_EQ(wide.valueAt(1), 1e308);
    EXPECT_THAT([&] { wide.valueAt(2); }, ThrowsFloatError(FloatError::Kind::Overflow));
    EXPECT_TRUE(std::isinf(wide.valueAt<BareArithmetic>(2)));
}

TEST(GridAxis, TheStatesAxesAreItsRangesInTheirSteps) {
    auto s = std::make_unique<TCircuitState>();
    s->c1Min = 50e-12;
    s->c1Step = 19e-12;
    s->c2Min = 25e-12;
    s->c2Step = 5.9e-12;
    EXPECT_EQ(s->c1Axis().from, s->c1Min);
    EXPECT_EQ(s->c1Axis().step, s->c1Step);
    EXPECT_EQ(s->c2Axis().from, s->c2Min);
    EXPECT_EQ(s->c2Axis().step, s->c2Step);
}

}  // namespace
}  // namespace tuner::test
