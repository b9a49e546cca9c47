#pragma once
// The sweep as it must come out: every setting, in visiting order, solved
// through the public checked calls, and a check that runSweep leaves exactly
// what that reference leaves (error, setting, cells, trackers, reduced
// system), bit for bit. Used by the sweep's tests; `sameBits` also by the
// network's tests of settings solved several at a time.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"

namespace tuner::test {

inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameBits(const InputQuantities& a, const InputQuantities& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct SweepOutcome {
    std::optional<FloatError::Kind> error;
    double c1 = 0.0, c2 = 0.0;  // the setting solved last, or the failing one
    int solved = 0;             // settings stored, in visiting order
};

// Every setting through fillMeshSystem, factorizare and inputQuantities.
inline SweepOutcome referenceSweep(TCircuitState& s) {
    int solved = 0;
    try {
        s.gridSize = kGridSize;
        s.c1Step = fp::div(fp::sub(s.c1Max, s.c1Min), kGridSize);
        s.c2Step = fp::div(fp::sub(s.c2Max, s.c2Min), kGridSize);
        for (int i = 1; i <= kGridSize; ++i) {
            const double c1 = s.c1Axis().valueAt(i);
            for (int j = 1; j <= kGridSize; ++j) {
                const double c2 = s.c2Axis().valueAt(j);
                const InputQuantities q = solveAt(s, c1, c2);
                s.gridReI.cell(i, j) = q.reI;
                s.gridImI.cell(i, j) = q.imI;
                s.gridReZ.cell(i, j) = q.reZ;
                s.gridImZ.cell(i, j) = q.imZ;
                ++solved;
            }
        }
    } catch (const FloatError& e) {
        return {e.kind(), s.c1, s.c2, solved};
    }
    return {std::nullopt, s.c1, s.c2, solved};
}

// The trackers a sweep must leave after storing the first `solved` cells of
// the reference in visiting order, starting from a zeroed state.
inline void expectTrackers(const TCircuitState& swept, const TCircuitState& reference, int solved) {
    struct Expected {
        const TResultGrid* got;
        const TResultGrid* cells;
        double max, min;
        bool fromFirstCell;
    };
    Expected all[] = {
        {&swept.gridReI, &reference.gridReI, -1e6, 1e6, false},
        {&swept.gridImI, &reference.gridImI, -1e5, 1e5, false},
        {&swept.gridReZ, &reference.gridReZ, 0.0, 0.0, true},
        {&swept.gridImZ, &reference.gridImZ, 0.0, 0.0, true},
    };
    for (Expected& e : all) {
        for (int n = 0; n < solved; ++n) {
            const double v = e.cells->cell(n / kGridSize + 1, n % kGridSize + 1);
            if (e.fromFirstCell && n == 0) {
                e.max = e.min = v;
                continue;
            }
            if (v > e.max) e.max = v;
            if (v < e.min) e.min = v;
        }
        EXPECT_TRUE(sameBits(e.got->gridMax, e.max)) << e.got->gridMax << " / " << e.max;
        EXPECT_TRUE(sameBits(e.got->gridMin, e.min)) << e.got->gridMin << " / " << e.min;
    }
}

// Two states made alike by `make`: one swept by runSweep, one by the
// reference; everything the sweep leaves must be the same.
inline void expectSweepAsReference(const std::function<std::unique_ptr<TCircuitState>()>& make,
                                   SweepOutcome* outcome = nullptr) {
    auto reference = make();
    auto swept = make();
    const SweepOutcome want = referenceSweep(*reference);
    std::optional<FloatError::Kind> raised;
    try {
        runSweep(*swept);
    } catch (const FloatError& e) {
        raised = e.kind();
    }
    EXPECT_EQ(raised, want.error);
    EXPECT_TRUE(sameBits(swept->c1, want.c1) && sameBits(swept->c2, want.c2) &&
                sameBits(swept->c3, want.c2))
        << "C1 = " << swept->c1 << ", C2 = " << swept->c2 << " / C1 = " << want.c1
        << ", C2 = " << want.c2;
    const TResultGrid* got[] = {&swept->gridReI, &swept->gridImI, &swept->gridReZ, &swept->gridImZ};
    const TResultGrid* expected[] = {&reference->gridReI, &reference->gridImI, &reference->gridReZ,
                                     &reference->gridImZ};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(std::memcmp(got[q]->cells, expected[q]->cells, sizeof(TResultGrid::cells)), 0)
            << "grid " << q;
    expectTrackers(*swept, *reference, want.solved);
    // The mesh holds the same values too: the last setting's reduced system,
    // or the failing one as far as it got.
    EXPECT_EQ(std::memcmp(&swept->mesh, &reference->mesh, sizeof(TMeshSystem)), 0);
    if (outcome) *outcome = want;
}

}  // namespace tuner::test
