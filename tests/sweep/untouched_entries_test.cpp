// The mesh system is a 10 x 10 record of which a setting uses the first six
// rows and columns: neither the fill nor a whole sweep may touch the rest.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/state.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"

namespace tuner::test {
namespace {

// Rows and columns 7 to 10 are neither written nor read: a NaN placed there
// survives untouched and does not reach any result.
TEST(MeshFill, EntriesBeyondTheSixthAreNeverTouched) {
    auto s = defaultEntriesState();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto outside = [](int r, int c) { return r > 6 || c > 6; };
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c)
            if (outside(r, c)) s->mesh.re(r, c) = s->mesh.im(r, c) = nan;
        if (r > 6) s->mesh.bRe(r) = s->mesh.bIm(r) = nan;
    }
    auto reference = defaultEntriesState();
    const InputQuantities expected = solveAt(*reference, 250 * kPicoFarad, 80 * kPicoFarad);
    const InputQuantities q = solveAt(*s, 250 * kPicoFarad, 80 * kPicoFarad);
    EXPECT_EQ(q.reI, expected.reI);
    EXPECT_EQ(q.imZ, expected.imZ);
    // A whole sweep reads and writes them no more than one setting does.
    EXPECT_NO_THROW(runSweep(*s));
    runSweep(*reference);
    EXPECT_EQ(s->gridReZ.cell(50, 50), reference->gridReZ.cell(50, 50));
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c)
            if (outside(r, c)) {
                EXPECT_TRUE(std::isnan(s->mesh.re(r, c))) << r << "," << c;
                EXPECT_TRUE(std::isnan(s->mesh.im(r, c))) << r << "," << c;
            }
        if (r > 6) {
            EXPECT_TRUE(std::isnan(s->mesh.bRe(r)) && std::isnan(s->mesh.bIm(r))) << r;
        }
    }
}

}  // namespace
}  // namespace tuner::test
