// The skin effect's factor on the winding resistance of the coils' wire.

#include <gtest/gtest.h>

#include "match/match.h"

namespace tuner::test {
namespace {

TEST(SkinEffect, FactorOnTheWindingResistance) {
    struct Case {
        double frequency, factor, tolerance;
    };
    const Case cases[] = {
        {14.25e6, 21.21, 0.01},  // delta = 17.9 um on the 1.5 mm wire
        {1.0e6, 5.80, 0.01},
        {1.0, 1.0, 0.0},  // below a few kHz the whole wire conducts
        {0.0, 1.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(skinEffectFactor(c.frequency), c.factor, c.tolerance);
}

}  // namespace
}  // namespace tuner::test
