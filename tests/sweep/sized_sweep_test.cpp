// The sweep on a network alone with n cells per axis: at 50 it leaves what
// the window's sweep of the whole record leaves; at any n it puts setting
// (i, j) of its own steps in cell (i, j), tracks the extremes of its n x n
// cells and touches no cell beyond them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/support/changed_circuits.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"
#include "tests/support/reference_sweep.h"

namespace tuner::test {
namespace {

const TResultGrid& grid(const SweepGrids& g, int q) {
    const TResultGrid* all[4] = {&g.gridReI, &g.gridImI, &g.gridReZ, &g.gridImZ};
    return *all[q];
}

double quantity(const InputQuantities& v, int q) {
    const double all[4] = {v.reI, v.imI, v.reZ, v.imZ};
    return all[q];
}

// Grids whose every cell and tracker holds a NaN, so that a cell the sweep
// should have written and did not shows.
std::unique_ptr<SweepGrids> spoiledGrids() {
    auto g = std::make_unique<SweepGrids>();
    std::memset(static_cast<void*>(g.get()), 0xFF, sizeof *g);
    return g;
}

std::optional<FloatError::Kind> raisedBy(const std::function<void()>& run) {
    try {
        run();
    } catch (const FloatError& e) {
        return e.kind();
    }
    return std::nullopt;
}

struct Circuit {
    std::string name;
    std::function<std::unique_ptr<TCircuitState>()> make;
};

const Circuit kCircuits[] = {
    {"default entries", [] { return defaultEntriesState(); }},
    {"random circuit",
     [] {
         Random r(41);
         return ordinaryState(r);
     }},
    {"reversed C1 range",
     [] {
         auto s = defaultEntriesState();
         std::swap(s->c1Min, s->c1Max);
         return s;
     }},
    // Fails part way: near the overflow of the squared input current.
    {"impedances near the overflow of |I|^2",
     [] {
         auto s = defaultEntriesState();
         scaleImpedances(*s, 1e-154);
         return s;
     }},
    // Fails at the first setting: C1 from zero.
    {"C1 from zero",
     [] {
         auto s = defaultEntriesState();
         s->c1Min = 0.0;
         return s;
     }},
};

TEST(SizedSweep, FiftyCellsLeaveWhatTheWindowsSweepLeaves) {
    for (const Circuit& c : kCircuits) {
        SCOPED_TRACE(c.name);
        auto whole = c.make();
        const auto wholeError = raisedBy([&] { runSweep(*whole); });

        const TunerNetwork network = *c.make();
        auto grids = std::make_unique<SweepGrids>();  // zero, as the window's record starts
        TMeshSystem scratch{};
        EXPECT_EQ(raisedBy([&] { runSweep(network, kGridSize, *grids, scratch); }), wholeError);

        EXPECT_EQ(grids->gridSize, whole->gridSize);
        EXPECT_TRUE(sameBits(grids->c1Step, whole->c1Step));
        EXPECT_TRUE(sameBits(grids->c2Step, whole->c2Step));
        for (int q = 0; q < 4; ++q) {
            const TResultGrid& got = grid(*grids, q);
            const TResultGrid& want = grid(*whole, q);
            EXPECT_EQ(std::memcmp(got.cells, want.cells, sizeof got.cells), 0) << "grid " << q;
            EXPECT_TRUE(sameBits(got.gridMax, want.gridMax)) << "grid " << q;
            EXPECT_TRUE(sameBits(got.gridMin, want.gridMin)) << "grid " << q;
        }
        EXPECT_EQ(std::memcmp(&scratch, &whole->mesh, sizeof scratch), 0);
    }
}

TEST(SizedSweep, EachSizePutsItsOwnStepsInItsOwnCells) {
    auto base = defaultEntriesState();
    std::swap(base->c2Min, base->c2Max);  // one axis running downwards
    const TunerNetwork network = *base;
    for (int n : {1, 2, 3, 7, 49, 51, kGridRoom}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        auto grids = spoiledGrids();
        TMeshSystem scratch;
        runSweep(network, n, *grids, scratch);
        EXPECT_EQ(grids->gridSize, n);
        EXPECT_EQ(grids->cellsPerAxis(), n);
        const GridAxis c1Axis{network.c1Min, (network.c1Max - network.c1Min) / n};
        const GridAxis c2Axis{network.c2Min, (network.c2Max - network.c2Min) / n};
        EXPECT_TRUE(sameBits(grids->c1Step, c1Axis.step));
        EXPECT_TRUE(sameBits(grids->c2Step, c2Axis.step));
        double maxOf[4], minOf[4];
        for (int q = 0; q < 4; ++q) {
            maxOf[q] = -std::numeric_limits<double>::infinity();
            minOf[q] = std::numeric_limits<double>::infinity();
        }
        for (int i = 1; i <= kGridRoom; ++i)
            for (int j = 1; j <= kGridRoom; ++j) {
                if (i > n || j > n) {
                    for (int q = 0; q < 4; ++q)
                        ASSERT_TRUE(std::isnan(grid(*grids, q).cell(i, j)))
                            << "written beyond the grid: " << i << "," << j;
                    continue;
                }
                InputQuantities want{};
                ASSERT_TRUE(trySolveSetting(network, c1Axis.valueAt(i), c2Axis.valueAt(j), want));
                for (int q = 0; q < 4; ++q) {
                    const double v = quantity(want, q);
                    ASSERT_TRUE(sameBits(grid(*grids, q).cell(i, j), v))
                        << "grid " << q << ", cell " << i << "," << j;
                    maxOf[q] = std::max(maxOf[q], v);
                    minOf[q] = std::min(minOf[q], v);
                }
            }
        // The current trackers start from their fixed bounds, the impedance
        // trackers from the first cell.
        EXPECT_EQ(grids->gridReI.gridMax, std::max(maxOf[0], -1e6));
        EXPECT_EQ(grids->gridReI.gridMin, std::min(minOf[0], 1e6));
        EXPECT_EQ(grids->gridImI.gridMax, std::max(maxOf[1], -1e5));
        EXPECT_EQ(grids->gridImI.gridMin, std::min(minOf[1], 1e5));
        EXPECT_EQ(grids->gridReZ.gridMax, maxOf[2]);
        EXPECT_EQ(grids->gridReZ.gridMin, minOf[2]);
        EXPECT_EQ(grids->gridImZ.gridMax, maxOf[3]);
        EXPECT_EQ(grids->gridImZ.gridMin, minOf[3]);
    }
}

TEST(SizedSweep, ASizeWithoutRoomIsRefusedBeforeAnythingIsWritten) {
    const TunerNetwork network = *defaultEntriesState();
    for (int n : {0, -1, kGridRoom + 1}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        auto grids = spoiledGrids();
        auto untouched = spoiledGrids();
        TMeshSystem scratch{};
        EXPECT_THROW(runSweep(network, n, *grids, scratch), std::out_of_range);
        EXPECT_EQ(std::memcmp(grids.get(), untouched.get(), sizeof *grids), 0);
    }
}

}  // namespace
}  // namespace tuner::test
