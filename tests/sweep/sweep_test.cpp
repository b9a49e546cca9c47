// The 50 by 50 capacitor sweep: which setting lands in which cell, the
// trackers, and what a failing setting leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/random.h"
#include "tests/support/reference_sweep.h"

namespace tuner::test {
namespace {

constexpr double pF = kPicoFarad;

struct GridsCopy {
    TResultGrid reI, imI, reZ, imZ;
};

std::unique_ptr<GridsCopy> copyGrids(const TCircuitState& s) {
    auto g = std::make_unique<GridsCopy>();
    g->reI = s.gridReI;
    g->imI = s.gridImI;
    g->reZ = s.gridReZ;
    g->imZ = s.gridImZ;
    return g;
}

const TResultGrid* grids(const TCircuitState& s, int q) {
    const TResultGrid* all[4] = {&s.gridReI, &s.gridImI, &s.gridReZ, &s.gridImZ};
    return all[q];
}
const TResultGrid* grids(const GridsCopy& g, int q) {
    const TResultGrid* all[4] = {&g.reI, &g.imI, &g.reZ, &g.imZ};
    return all[q];
}
const char* const kGridNames[4] = {"gridReI", "gridImI", "gridReZ", "gridImZ"};

double quantity(const InputQuantities& v, int q) {
    const double all[4] = {v.reI, v.imI, v.reZ, v.imZ};
    return all[q];
}

void expectCellsBeyondFiftyZero(const TCircuitState& s) {
    for (int q = 0; q < 4; ++q) {
        const TResultGrid& g = *grids(s, q);
        EXPECT_EQ(g.cell(51, 1), 0.0) << kGridNames[q];
        EXPECT_EQ(g.cell(1, 51), 0.0) << kGridNames[q];
        EXPECT_EQ(g.cell(60, 60), 0.0) << kGridNames[q];
        for (int i = 1; i <= 60; ++i)
            for (int j = 1; j <= 60; ++j)
                if (i > 50 || j > 50) {
                    ASSERT_EQ(g.cell(i, j), 0.0) << kGridNames[q] << " " << i << "," << j;
                }
    }
}

// |a - b| within `rel` of the size of the pair's complex quantity.
void expectSettingNear(const TCircuitState& s, int i, int j, const InputQuantities& v, double rel) {
    const double iScale = std::hypot(v.reI, v.imI);
    const double zScale = std::hypot(v.reZ, v.imZ);
    EXPECT_NEAR(s.gridReI.cell(i, j), v.reI, rel * iScale) << i << "," << j;
    EXPECT_NEAR(s.gridImI.cell(i, j), v.imI, rel * iScale) << i << "," << j;
    EXPECT_NEAR(s.gridReZ.cell(i, j), v.reZ, rel * zScale) << i << "," << j;
    EXPECT_NEAR(s.gridImZ.cell(i, j), v.imZ, rel * zScale) << i << "," << j;
}

// --- Which setting lands in which cell ---------------------------------------

TEST(SweepSettings, DefaultRangesRunInFiftyStepsBelowTheUpperBounds) {
    auto s = defaultEntriesState();
    runSweep(*s);
    EXPECT_EQ(s->gridSize, 50);
    EXPECT_NEAR(s->c1Step, 19 * pF, 19 * pF * 1e-12);
    EXPECT_NEAR(s->c2Step, 5.9 * pF, 5.9 * pF * 1e-12);
    // The last setting solved is the 50th of both axes.
    EXPECT_NEAR(s->c1, 981 * pF, 981 * pF * 1e-12);
    EXPECT_NEAR(s->c2, 314.1 * pF, 314.1 * pF * 1e-12);
    EXPECT_EQ(s->c3, s->c2);

    // Cell [i][j]: C1 = 50 + 19 (i - 1) pF, C2 = C3 = 25 + 5.9 (j - 1) pF.
    auto probe = defaultEntriesState();
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j)
            expectSettingNear(
                *s, i, j, solveAt(*probe, (50 + 19.0 * (i - 1)) * pF, (25 + 5.9 * (j - 1)) * pF),
                1e-9);
    expectCellsBeyondFiftyZero(*s);
}

TEST(SweepSettings, ReversedRangeRunsDownwardsFromTheMinimumEntry) {
    auto s = defaultEntriesState();
    std::swap(s->c2Min, s->c2Max);  // 320 .. 25 pF
    runSweep(*s);
    EXPECT_NEAR(s->c2Step, -5.9 * pF, 5.9 * pF * 1e-12);
    auto probe = defaultEntriesState();
    for (int i = 1; i <= 50; ++i) {
        const double c1 = (50 + 19.0 * (i - 1)) * pF;
        expectSettingNear(*s, i, 1, solveAt(*probe, c1, 320 * pF), 1e-9);
        expectSettingNear(*s, i, 50, solveAt(*probe, c1, 30.9 * pF), 1e-9);
    }
}

TEST(SweepSettings, EqualBoundsGiveFiftyEqualRows) {
    auto s = defaultEntriesState();
    s->c1Min = s->c1Max = 220.0 / 1e12;
    runSweep(*s);
    EXPECT_EQ(s->c1Step, 0.0);
    for (int q = 0; q < 4; ++q)
        for (int i = 2; i <= 50; ++i)
            for (int j = 1; j <= 50; ++j)
                ASSERT_EQ(grids(*s, q)->cell(i, j), grids(*s, q)->cell(1, j))
                    << kGridNames[q] << " " << i << "," << j;
}

// --- Trackers -------------------------------------------------------------

struct Extremes {
    double max = -INFINITY, min = INFINITY;
};

// The extremes of the cells solved before the setting (failI, failJ) in
// visiting order; (51, 1) for a complete sweep.
Extremes cellExtremes(const TResultGrid& g, int failI = 51, int failJ = 1) {
    Extremes e;
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j) {
            if (i > failI || (i == failI && j >= failJ)) return e;
            e.max = std::max(e.max, g.cell(i, j));
            e.min = std::min(e.min, g.cell(i, j));
        }
    return e;
}

TEST(SweepTrackers, HoldTheExtremesOfThisRunOnly) {
    auto s = defaultEntriesState();
    runSweep(*s);
    const auto wide = copyGrids(*s);

    // A narrow window around 500 pF / 150 pF spans less in every quantity.
    s->c1Min = 500.0 / 1e12;
    s->c1Max = 520.0 / 1e12;
    s->c2Min = 150.0 / 1e12;
    s->c2Max = 153.0 / 1e12;
    runSweep(*s);
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(kGridNames[q]);
        const TResultGrid& g = *grids(*s, q);
        const Extremes e = cellExtremes(g);
        ASSERT_GT(grids(*wide, q)->gridMax, e.max);
        ASSERT_LT(grids(*wide, q)->gridMin, e.min);
        EXPECT_EQ(g.gridMax, e.max);
        EXPECT_EQ(g.gridMin, e.min);
    }
    EXPECT_NE(s->gridReI.gridMax, -1e6);
    EXPECT_GT(s->gridReZ.gridMin, 0.0);  // every Re Z of the run is positive
    expectCellsBeyondFiftyZero(*s);
}

// --- Failures ---------------------------------------------------------------

struct FirstSettingFailure {
    const char* name;
    std::function<void(TCircuitState&)> change;
};

const FirstSettingFailure kFirstSettingFailures[] = {
    {"C1 minimum 0", [](TCircuitState& s) { s.c1Min = 0.0; }},
    {"C2 minimum 0", [](TCircuitState& s) { s.c2Min = 0.0; }},
    {"frequency 0",
     [](TCircuitState& s) {
         s.freq = 0.0;
         s.omega = 0.0;
     }},
    {"M14 = 0", [](TCircuitState& s) { s.M14 = 0.0; }},
};

TEST(SweepFailure, AtTheFirstSettingNothingIsStored) {
    for (const FirstSettingFailure& f : kFirstSettingFailures) {
        SCOPED_TRACE(f.name);
        auto s = defaultEntriesState();
        runSweep(*s);
        const auto before = copyGrids(*s);
        f.change(*s);
        EXPECT_THAT([&] { runSweep(*s); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
        EXPECT_EQ(s->gridSize, 50);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(std::memcmp(grids(*s, q)->cells, grids(*before, q)->cells,
                                  sizeof(TResultGrid::cells)),
                      0)
                << kGridNames[q];
        EXPECT_EQ(s->gridReI.gridMax, -1e6);
        EXPECT_EQ(s->gridReI.gridMin, 1e6);
        EXPECT_EQ(s->gridImI.gridMax, -1e5);
        EXPECT_EQ(s->gridImI.gridMin, 1e5);
        // With no setting solved the impedance trackers keep the extremes of
        // the previous run, whose cells the grids still hold.
        EXPECT_EQ(s->gridReZ.gridMax, before->reZ.gridMax);
        EXPECT_EQ(s->gridReZ.gridMin, before->reZ.gridMin);
        EXPECT_EQ(s->gridImZ.gridMax, before->imZ.gridMax);
        EXPECT_EQ(s->gridImZ.gridMin, before->imZ.gridMin);
        EXPECT_GT(s->gridReZ.gridMax, 0.0);
        expectCellsBeyondFiftyZero(*s);
    }
}

// Ranges built from a binary step so that one visited value is exactly 0.
struct MidwayFailure {
    const char* name;
    std::function<void(TCircuitState&)> ranges;
    int failI, failJ;
};

const double kStep2 = std::ldexp(1.0, -38);  // about 3.6 pF
const double kStep1 = std::ldexp(1.0, -36);  // about 14.6 pF

const MidwayFailure kMidwayFailures[] = {
    {"C2 crosses 0 at the 21st value",
     [](TCircuitState& s) {
         s.c2Min = -20 * kStep2;
         s.c2Max = 30 * kStep2;
     },
     1, 21},
    {"C1 crosses 0 at the 4th value",
     [](TCircuitState& s) {
         s.c1Min = -3 * kStep1;
         s.c1Max = 47 * kStep1;
     },
     4, 1},
};

TEST(SweepFailure, MidwayKeepsTheSettingsBeforeAndNothingAfter) {
    for (const MidwayFailure& f : kMidwayFailures) {
        SCOPED_TRACE(f.name);
        auto s = workedExampleState();
        setDefaultRanges(*s);
        runSweep(*s);
        const auto before = copyGrids(*s);

        f.ranges(*s);
        EXPECT_THAT([&] { runSweep(*s); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
        EXPECT_EQ(s->gridSize, 50);
        EXPECT_EQ(s->c1Min + (f.failI - 1) * s->c1Step, s->c1);
        EXPECT_EQ(s->c2Min + (f.failJ - 1) * s->c2Step, s->c2);
        EXPECT_TRUE(s->c1 == 0.0 || s->c2 == 0.0);

        auto probe = workedExampleState();
        for (int i = 1; i <= 50; ++i)
            for (int j = 1; j <= 50; ++j) {
                const bool solved = i < f.failI || (i == f.failI && j < f.failJ);
                InputQuantities expected{};
                if (solved)
                    expected = solveAt(*probe, s->c1Min + (i - 1) * s->c1Step,
                                       s->c2Min + (j - 1) * s->c2Step);
                for (int q = 0; q < 4; ++q) {
                    const double want =
                        solved ? quantity(expected, q) : grids(*before, q)->cell(i, j);
                    ASSERT_TRUE(sameBits(grids(*s, q)->cell(i, j), want))
                        << kGridNames[q] << " " << i << "," << j << (solved ? " solved" : " kept");
                }
            }

        const Extremes reI = cellExtremes(s->gridReI, f.failI, f.failJ);
        const Extremes imI = cellExtremes(s->gridImI, f.failI, f.failJ);
        EXPECT_EQ(s->gridReI.gridMax, std::max(-1e6, reI.max));
        EXPECT_EQ(s->gridReI.gridMin, std::min(1e6, reI.min));
        EXPECT_EQ(s->gridImI.gridMax, std::max(-1e5, imI.max));
        EXPECT_EQ(s->gridImI.gridMin, std::min(1e5, imI.min));
        for (int q = 2; q < 4; ++q) {
            const Extremes e = cellExtremes(*grids(*s, q), f.failI, f.failJ);
            EXPECT_EQ(grids(*s, q)->gridMax, e.max) << kGridNames[q];
            EXPECT_EQ(grids(*s, q)->gridMin, e.min) << kGridNames[q];
        }
        expectCellsBeyondFiftyZero(*s);
    }
}

// --- The sweep against the checked calls setting by setting -----------------
//
// The sweep solves settings unchecked and replays a setting checked only when
// a fault shows; this must be indistinguishable from checking every operation.
// The reference (tests/support/reference_sweep.h) steps the settings the same
// way and solves each through the public checked calls.

// The default circuit, perturbed, with its capacitive reactances 1/(w C)
// moved towards the ends of the double range: near 1e154 their products and
// squares overflow, so whether a setting faults depends on C1 and C2 and the
// faults fall all over the grid. Wide ranges that cross zero add settings
// with very large reactances; some states hit C = 0 exactly, lose M14 and
// M13, or move the inductive reactances and resistances as well.
std::unique_ptr<TCircuitState> extremeState(Random& r) {
    auto s = defaultEntriesState();
    const double circuit = r.integer(0, 3) == 0 ? std::pow(10.0, r.between(-160, 150)) : 1.0;
    for (int k = 1; k <= 5; ++k) s->coil(k).inductance *= circuit * r.between(0.5, 2);
    for (double TCircuitState::*m : {&TCircuitState::M12, &TCircuitState::M13, &TCircuitState::M14,
                                     &TCircuitState::M23, &TCircuitState::M24, &TCircuitState::M34})
        (*s).*m *= circuit * r.between(0.5, 2);
    if (r.integer(0, 2) == 0) s->M12 = -s->M12;
    if (r.integer(0, 9) == 0) s->M14 = s->M13 = 0.0;
    for (double& w : s->windingR) w *= circuit * r.between(0.1, 10);
    s->antennaR *= circuit * r.between(0.1, 10);
    s->antennaX = s->antennaR * r.between(-3, 3);

    // Each range starts near the overflow end, near the underflow end or at
    // its default, and grows or shrinks by up to a factor of 1000 or crosses
    // zero.
    auto range = [&](double& from, double& to) {
        const int kind = r.integer(0, 9);
        from /= kind < 6   ? std::pow(10.0, r.between(140, 153))
                : kind < 8 ? std::pow(10.0, r.between(-170, -140))
                           : 1.0;
        to = from * std::pow(10.0, r.between(-3, 3)) * (r.integer(0, 3) == 0 ? -1 : 1);
    };
    range(s->c1Min, s->c1Max);
    range(s->c2Min, s->c2Max);
    if (r.integer(0, 5) == 0) {  // C2 = 0 at the (k+1)-th value
        const double step = std::ldexp(1.0, r.integer(-80, -30));
        const int k = r.integer(1, 49);
        s->c2Min = -k * step;
        s->c2Max = (50 - k) * step;
    }
    return s;
}

TEST(SweepAgainstCheckedCalls, OrdinaryRangesGiveBitIdenticalCells) {
    const std::pair<const char*, std::function<std::unique_ptr<TCircuitState>()>> cases[] = {
        {"default entries", defaultEntriesState},
        {"worked example over the default ranges",
         [] {
             auto s = workedExampleState();
             setDefaultRanges(*s);
             return s;
         }},
        {"reversed ranges",
         [] {
             auto s = defaultEntriesState();
             std::swap(s->c1Min, s->c1Max);
             std::swap(s->c2Min, s->c2Max);
             return s;
         }},
        {"C2 crossing 0",
         [] {
             auto s = defaultEntriesState();
             s->c2Min = -20 * kStep2;
             s->c2Max = 30 * kStep2;
             return s;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        expectSweepAsReference(make);
    }
}

TEST(SweepAgainstCheckedCalls, ExtremeValuesFailAtTheSameSettingWithTheSameError) {
    std::set<FloatError::Kind> kinds, midwayKinds;
    int complete = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("random state " + std::to_string(seed));
        SweepOutcome o;
        expectSweepAsReference(
            [seed] {
                Random r(seed);
                return extremeState(r);
            },
            &o);
        if (!o.error) {
            ++complete;
        } else {
            kinds.insert(*o.error);
            if (o.solved > 0) midwayKinds.insert(*o.error);
        }
    }
    // The states must exercise what they are here for: complete sweeps, every
    // kind of error, and sweeps that fail after storing some settings.
    EXPECT_GT(complete, 0);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_TRUE(midwayKinds.count(FloatError::Kind::Overflow));
    EXPECT_TRUE(midwayKinds.count(FloatError::Kind::DivisionByZero));
}

}  // namespace
}  // namespace tuner::test
