// The sweep solves its settings several at a time, one per vector lane. Each
// lane must give what its setting gives when solved alone, bit for bit, and a
// faulty lane must end the sweep exactly where solving every setting alone
// would: with the error of the first faulty setting in visiting order and
// every setting before it stored, whichever lane of a batch it falls in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/fp.h"
#include "common/state.h"
#include "tests/support/changed_circuits.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"
#include "tests/support/reference_sweep.h"

namespace tuner::test {
namespace {

// --- The whole sweep against the checked calls ------------------------------

TEST(VectorSweep, RandomCircuitsGiveTheCellsOfTheCheckedCalls) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("random circuit " + std::to_string(seed));
        SweepOutcome o;
        expectSweepAsReference(
            [seed] {
                Random r(seed);
                return ordinaryState(r);
            },
            &o);
        EXPECT_FALSE(o.error.has_value());
    }
}

// C2 = 0 exactly at its (k+1)-th value: with the first row's settings solved
// four at a time, the fault falls in lane k % 4 of its batch.
std::unique_ptr<TCircuitState> c2ZeroAt(int k) {
    auto s = defaultEntriesState();
    const double step = std::ldexp(1.0, -38);
    s->c2Min = -k * step;
    s->c2Max = (kGridSize - k) * step;
    return s;
}

TEST(VectorSweep, AFaultEndsTheSweepAtItsSettingWhicheverLaneItFallsIn) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCircuitState>()> make;
        FloatError::Kind error;
        int solved;
    };
    const Case cases[] = {
        {"first setting", [] { return c2ZeroAt(0); }, FloatError::Kind::DivisionByZero, 0},
        {"lane 1 of the first batch", [] { return c2ZeroAt(1); }, FloatError::Kind::DivisionByZero,
         1},
        {"lane 2", [] { return c2ZeroAt(2); }, FloatError::Kind::DivisionByZero, 2},
        {"lane 3", [] { return c2ZeroAt(3); }, FloatError::Kind::DivisionByZero, 3},
        {"lane 1 of the second batch", [] { return c2ZeroAt(5); }, FloatError::Kind::DivisionByZero,
         5},
        {"last value of the first row", [] { return c2ZeroAt(49); },
         FloatError::Kind::DivisionByZero, 49},
        // C1 = 0 from row 50 on: its first setting is lane 2 of a batch whose
        // lanes 0 and 1 end row 49.
        {"first setting of the last row",
         [] {
             auto s = defaultEntriesState();
             const double step = std::ldexp(1.0, -36);
             s->c1Min = -49 * step;
             s->c1Max = step;
             return s;
         },
         FloatError::Kind::DivisionByZero, 49 * kGridSize},
        {"squared magnitude of the current overflows midway",
         [] {
             auto s = defaultEntriesState();
             scaleImpedances(*s, 1e-154);
             return s;
         },
         FloatError::Kind::Overflow, -1},
        // C1 falls from 1e-161 F: 1/(w C1) grows until its square overflows,
        // and then in every later setting: several lanes of a batch fault.
        {"overflow in every setting from some row on",
         [] {
             auto s = defaultEntriesState();
             s->c1Min = 1e-161;
             s->c1Max = 1e-164;
             return s;
         },
         FloatError::Kind::Overflow, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweepOutcome o;
        expectSweepAsReference(c.make, &o);
        EXPECT_EQ(o.error, c.error);
        if (c.solved >= 0) {
            EXPECT_EQ(o.solved, c.solved);
        } else {
            EXPECT_GT(o.solved, 0);
        }
    }
}

}  // namespace
}  // namespace tuner::test
