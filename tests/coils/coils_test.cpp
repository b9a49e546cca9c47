/*
 * Checks the coil model against the default geometry: the self-inductance of each coil, the
 * winding-resistance and coupling-series formulas on their own, and the mutual inductances built
 * from them. Most tests use the CoilModel fixture, whose computeInductances runs the
 * self-inductances before the mutual ones. The failure tests expect a FloatError of a given kind.
 * They then preset result fields to a marker and see which lost it, to learn how far the
 * interrupted run got.
 */
#include "coils/coils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "common/fp.h"
#include "common/state.h"
#include "tests/coils/coil_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"

namespace tuner {
namespace {

using test::CoilModel;
using test::setDefaultGeometry;
using test::ThrowsFloatError;

// Converts henries to microhenries, the unit of every expected table below.
constexpr double kMicro = 1e6;

constexpr auto kDivByZero = FloatError::Kind::DivisionByZero;
constexpr auto kInvalid = FloatError::Kind::Invalid;
constexpr auto kOverflow = FloatError::Kind::Overflow;
// An empty optional marks a case that must finish without any FloatError.
constexpr std::optional<FloatError::Kind> kNoError;

// ---------------------------------------------------------------- self-inductance

TEST_F(CoilModel, SelfInductancesOfTheDefaultCoils) {
    computeSelfInductances(s());
    // Microhenries for L1 to L5 at four decimals, so the tolerance below is half a unit of the
    // last digit.
    const std::array<double, 5> expectedMicroH = {0.7954, 0.5211, 1.7348, 0.7661, 0.0};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(::testing::Message() << "L" << k);
        // coil() is indexed from 1 here, so the table is read at k - 1.
        EXPECT_NEAR(s().coil(k).inductance * kMicro, expectedMicroH[k - 1], 0.00005);
    }
    // No turns on a coil of no length: 0 / 11.25, not a failure.
    EXPECT_EQ(s().coil(5).inductance, 0.0);
}

TEST(SelfInductance, FailuresOfTheFormula) {
    struct Case {
        const char* name;
        double diameter, turns, length;
        std::optional<FloatError::Kind> error;
    };
    // Zero turns, or zero length with a nonzero diameter, must both succeed. Only the combinations
    // named with an error kind may raise.
    const Case cases[] = {
        {"no diameter and no length: 0/0", 0.0, 4.0, 0.0, kInvalid},
        {"nothing at all: still 0/0", 0.0, 0.0, 0.0, kInvalid},
        {"negative length cancels the diameter term", 20.0, 4.0, -9.0, kDivByZero},
        {"diameter beyond range squared", 1e200, 1.0, 1.0, kOverflow},
        {"zero turns", 5.0, 0.0, 2.7, kNoError},
        {"no length, with a diameter", 2.5, 3.0, 0.0, kNoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is discarded: only whether the formula throws, and which kind, is checked.
        const auto formula = [&] { selfInductance(c.diameter, c.turns, c.length); };
        if (c.error) {
            EXPECT_THAT(formula, ThrowsFloatError(*c.error));
        } else {
            EXPECT_NO_THROW(formula());
        }
    }
}

TEST_F(CoilModel, FailingCoilStopsTheFiveAfterTheOnesBefore) {
    // A coil with neither diameter nor length: the coils before it are stored,
    // the ones after it keep what they had.
    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(::testing::Message() << "failing coil L" << failing);
        setDefaultGeometry(s());
        // Every inductance is preset to -1, which no stored result is expected to equal, so the
        // loop below can tell written coils from untouched ones.
        for (TCoil& c : s().coils) c.inductance = -1.0;
        // Zero diameter with zero length is the 0/0 case of the formula test, hence Invalid.
        s().coil(failing).diameter = 0.0;
        s().coil(failing).coilLength = 0.0;

        EXPECT_THAT([&] { computeSelfInductances(s()); }, ThrowsFloatError(kInvalid));
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(::testing::Message() << "L" << k);
            // Coils before the failing one hold new values, and the failing one and all later keep
            // -1. So the coils are computed from L1 to L5, and each is stored before the next is
            // tried.
            if (k < failing)
                EXPECT_NE(s().coil(k).inductance, -1.0);
            else
                EXPECT_EQ(s().coil(k).inductance, -1.0);
        }
    }
}

// ---------------------------------------------------------------- winding resistance

TEST(WindingResistance, ProportionalToDiameterAndTurns) {
    struct Case {
        double diameter, turns, milliOhm;
    };
    const Case cases[] = {
        {5.0, 4.0, 6.4}, {10.0, 4.0, 12.8}, {5.0, 8.0, 12.8},
        {5.0, 0.0, 0.0}, {0.0, 4.0, 0.0},   {-5.0, 4.0, -6.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.diameter << " cm, " << c.turns << " turns");
        // Scaled to milliohms. 5 cm and 4 turns give 6.4, and doubling either gives 12.8, so the
        // result is linear in both, sign included.
        EXPECT_NEAR(windingResistance(c.diameter, c.turns) * 1000.0, c.milliOhm, 1e-12);
    }
}

// ---------------------------------------------------------------- coupling series

TEST(CouplingSum, IntermediateSumsOfTheDefaultCoils) {
    struct Case {
        const char* name;
        double s, lF, a, lP, expected;
    };
    // s is half the first length, plus the 2 between the coils, plus half the second length: 1.35
    // + 2 + 2.35 = 5.7. The noted x1 and x2 equal s minus and plus half of lF: 4.35 and 7.05.
    const Case cases[] = {
        // x1 = 4.35, x2 = 7.05
        {"L1 with L3", 2.7 / 2 + 2 + 4.7 / 2, 2.7, 2.5, 4.7, 0.10418},
        // x1 = 2.35, x2 = 4.35
        {"L2 with L4", 2.0 / 2 + 4.7 / 2, 2.0, 2.5, 4.7, 0.26005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(couplingSum(c.s, c.lF, c.a, c.lP), c.expected, 0.000005);
    }
}

TEST(CouplingSum, FieldCoilWithoutRadiusDividesByZero) {
    // 5.7 is the L1–L3 spacing of the test above, so only the radius differs from a case that
    // succeeds.
    EXPECT_THAT([] { couplingSum(5.7, 2.7, 0.0, 4.7); }, ThrowsFloatError(kDivByZero));
    // Even where x1 / r1 would be 0 / 0, the 2 / a² of the first term comes first.
    EXPECT_THAT([] { couplingSum(1.35, 2.7, 0.0, 4.7); }, ThrowsFloatError(kDivByZero));
}

// ---------------------------------------------------------------- mutual inductances

TEST_F(CoilModel, MutualInductancesOfTheDefaultCoils) {
    computeInductances();
    struct Case {
        const char* name;
        // A pointer to member lets one table name each result field of the state, which is read
        // back through s().*field.
        double TCircuitState::*field;
        double microH, tolerance;
    };
    // M13 is given to one more decimal than the rest, so its tolerance is ten times tighter.
    const Case cases[] = {
        {"L12", &TCircuitState::L12, 1.7348, 0.00005},
        {"L23", &TCircuitState::L23, 2.7493, 0.00005},
        {"M12", &TCircuitState::M12, 0.2092, 0.00005},
        {"M13", &TCircuitState::M13, 0.08863, 0.000005},
        {"M14", &TCircuitState::M14, 0.1050, 0.00005},
        {"M23", &TCircuitState::M23, 0.2467, 0.00005},
        {"M24", &TCircuitState::M24, 0.1280, 0.00005},
        {"M34", &TCircuitState::M34, 1.1529, 0.00005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(s().*c.field * kMicro, c.microH, c.tolerance);
    }
    // L1 and L2 together have the turns, length and diameter of L3.
    EXPECT_NEAR(s().L12, s().coil(3).inductance, 1e-15);
}

TEST_F(CoilModel, LinkCoilDiameterScalesOnlyM14) {
    // From a diameter of 5 to one of 6 the ratio is 1.2, and M14 is expected to scale by its
    // fourth power, 2.0736. M24 must stay bit for bit equal.
    s().coil(4).diameter = 5.0;
    computeInductances();
    const double m14At50 = s().M14;
    const double m24At50 = s().M24;

    s().coil(4).diameter = 6.0;
    computeInductances();
    EXPECT_NEAR(s().M14 / m14At50, 1.2 * 1.2 * 1.2 * 1.2, 1e-12);
    EXPECT_EQ(s().M24, m24At50);  // its prefactor takes the radius of L1

    s().coil(4).diameter = 0.0;  // no failure: no coupling
    computeInductances();
    EXPECT_EQ(s().M14, 0.0);
    EXPECT_EQ(s().M24, m24At50);
}

// Where in the fixed order a failure stops: the fields computed before it hold
// their new values, the rest keep what the previous run left.
TEST_F(CoilModel, MutualInductanceFailuresStopAtTheirStep) {
    using Field = double TCircuitState::*;
    // stored counts a prefix of this array. For example, 5 means L12 through M34 were written and
    // M13 onward were not.
    const std::array<Field, 8> order = {
        &TCircuitState::L12, &TCircuitState::L23, &TCircuitState::M12, &TCircuitState::M23,
        &TCircuitState::M34, &TCircuitState::M13, &TCircuitState::M14, &TCircuitState::M24};
    const std::array<const char*, 8> names = {"L12", "L23", "M12", "M23",
                                              "M34", "M13", "M14", "M24"};
    struct Case {
        const char* name;
        std::function<void(TCircuitState&)> change;
        std::optional<FloatError::Kind> error;
        std::size_t stored;  // fields of `order` written before the failure
    };
    // Read against the order, 5 means the failure is at M13, 6 at M14 and 7 at M24. 4 means M34,
    // where the negative L4 makes the square root of L3 x L4 Invalid.
    const Case cases[] = {
        {"no diameter on the winding: T1 of S13",
         [](TCircuitState& st) {
             for (int k = 1; k <= 3; ++k) st.coil(k).diameter = 0.0;
         },
         kDivByZero, 5},
        {"L1 of no length: prefactor of M13",
         [](TCircuitState& st) { st.coil(1).coilLength = 0.0; }, kDivByZero, 5},
        {"L1 of no length and no turns: 0/0 in M13",
         [](TCircuitState& st) {
             st.coil(1).coilLength = 0.0;
             st.coil(1).turns = 0.0;
         },
         kInvalid, 5},
        {"L3 and L4 of no length: prefactor of M13",
         [](TCircuitState& st) {
             st.coil(3).coilLength = 0.0;
             st.coil(4).coilLength = 0.0;
         },
         kDivByZero, 5},
        {"L4 alone of no length: prefactor of M14",
         [](TCircuitState& st) { st.coil(4).coilLength = 0.0; }, kDivByZero, 6},
        {"L2 of no length: prefactor of M24",
         [](TCircuitState& st) { st.coil(2).coilLength = 0.0; }, kDivByZero, 7},
        {"negative L4: square root of L3 x L4",
         [](TCircuitState& st) { st.coil(4).diameter = -20.0; }, kInvalid, 4},
        {"defaults: no failure", [](TCircuitState&) {}, kNoError, 8},
    };
    // A marker that no field computed by these cases is expected to equal.
    constexpr double kUntouched = 12345.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaultGeometry(s());
        c.change(s());
        // Each change must leave the self-inductances computable, so the error under test comes
        // from the mutual step alone. ASSERT ends the case otherwise.
        ASSERT_NO_THROW(computeSelfInductances(s()));
        // The marker is set after the self-inductance step, so only computeMutualInductances can
        // replace it.
        for (Field f : order) s().*f = kUntouched;

        if (c.error) {
            EXPECT_THAT([&] { computeMutualInductances(s()); }, ThrowsFloatError(*c.error));
        } else {
            EXPECT_NO_THROW(computeMutualInductances(s()));
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(names[i]);
            // Fields inside the stored prefix must have changed, and every field after it must
            // still hold the marker.
            if (i < c.stored)
                EXPECT_NE(s().*order[i], kUntouched);
            else
                EXPECT_EQ(s().*order[i], kUntouched);
        }
    }
}

}  // namespace
}  // namespace tuner
