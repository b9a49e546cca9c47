#include "coils/coils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/fp.h"
#include "common/state.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/recording_canvas.h"

namespace tuner {
namespace {

using test::CanvasOp;
using test::RecordingCanvas;
using test::setDefaultGeometry;
using test::ThrowsFloatError;

constexpr double kMicro = 1e6;

struct TextAt {
    int x, y;
    std::string text;
};

// The canvas holds exactly these texts, in this order, and nothing else but
// the clearing of their places (CoilTexts.EachLineClearsItsPlaceAndNoOtherText).
void expectOnlyTexts(const RecordingCanvas& canvas, const std::vector<TextAt>& expected) {
    ASSERT_EQ(canvas.ops.size() - canvas.count(CanvasOp::Clear), expected.size());
    const std::vector<CanvasOp> texts = canvas.texts();
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].text, expected[i].text);
    }
}

class CoilModel : public ::testing::Test {
  protected:
    CoilModel() : state_(std::make_unique<TCircuitState>()) { setDefaultGeometry(s()); }
    TCircuitState& s() { return *state_; }

    // Runs the coil model the way a calculation run does, up to the mutual inductances.
    void computeInductances() {
        computeSelfInductances(s());
        computeMutualInductances(s());
    }

  private:
    std::unique_ptr<TCircuitState> state_;  // too large for a comfortable stack frame
};

constexpr auto kDivByZero = FloatError::Kind::DivisionByZero;
constexpr auto kInvalid = FloatError::Kind::Invalid;
constexpr auto kOverflow = FloatError::Kind::Overflow;
constexpr std::optional<FloatError::Kind> kNoError;

// ---------------------------------------------------------------- self-inductance

TEST_F(CoilModel, SelfInductancesOfTheDefaultCoils) {
    computeSelfInductances(s());
    const std::array<double, 5> expectedMicroH = {0.7954, 0.5211, 1.7348, 0.7661, 0.0};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(::testing::Message() << "L" << k);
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
        for (TCoil& c : s().coils) c.inductance = -1.0;
        s().coil(failing).diameter = 0.0;
        s().coil(failing).coilLength = 0.0;

        EXPECT_THAT([&] { computeSelfInductances(s()); }, ThrowsFloatError(kInvalid));
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(::testing::Message() << "L" << k);
            if (k < failing)
                EXPECT_NE(s().coil(k).inductance, -1.0);
            else
                EXPECT_EQ(s().coil(k).inductance, -1.0);
        }
    }
}

// ---------------------------------------------------------------- captions

TEST_F(CoilModel, CaptionsOfTheDefaultCoils) {
    computeSelfInductances(s());
    const std::string blanks = "  are  D=" + std::string(14, ' ') + ";  l=" + std::string(16, ' ') +
                               ";  n=" + std::string(19, ' ');
    const std::array<std::string, 5> expected = {
        " L1" + blanks + "L1=   0.80 microH", " L2" + blanks + "L2=   0.52 microH",
        " L3" + blanks + "L3=   1.73 microH", " L4" + blanks + "L4=   0.77 microH",
        " L5" + blanks + "L5=   0.00 microH",
    };
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(::testing::Message() << "L" << k);
        EXPECT_EQ(inductanceCaption(k, s().coil(k).inductance), expected[k - 1]);
    }
    // Written out once in full, so the blank runs are checked independently.
    EXPECT_EQ(inductanceCaption(1, s().coil(1).inductance),
              " L1  are  D=              ;  l=                ;  n=                   L1=   0.80 "
              "microH");
}

TEST(InductanceCaption, NumberFieldGrowsAndRounds) {
    struct Case {
        int k;
        double henry;
        const char* ending;
    };
    const Case cases[] = {
        {1, 12345.678e-6, "L1=12345.68 microH"},  // wider than the field: never cut
        {3, -0.25e-6, "L3=  -0.25 microH"},
        {5, 0.0, "L5=   0.00 microH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        const std::string caption = inductanceCaption(c.k, c.henry);
        const std::string ending = c.ending;
        ASSERT_GE(caption.size(), ending.size());
        EXPECT_EQ(caption.substr(caption.size() - ending.size()), ending);
        EXPECT_EQ(caption.size(), 71 + ending.size());
    }
}

// ---------------------------------------------------------------- winding resistance

TEST_F(CoilModel, ResistancesOfTheDefaultCoilsAndTheirTexts) {
    computeWindingResistances(s());
    const std::array<double, 5> expectedMilliOhm = {6.4, 4.8, 11.2, 7.68, 0.0};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(::testing::Message() << "R" << k);
        EXPECT_NEAR(s().windingR[static_cast<std::size_t>(k - 1)] * 1000.0, expectedMilliOhm[k - 1],
                    1e-12);
    }

    RecordingCanvas canvas;
    drawWindingResistances(canvas, s());
    const std::vector<TextAt> expected = {
        {255, 60, "R1=   6.40 miliOhm"},  {255, 108, "R2=   4.80 miliOhm"},
        {255, 156, "R3=  11.20 miliOhm"}, {255, 204, "R4=   7.68 miliOhm"},
        {255, 252, "R5=   0.00 miliOhm"},
    };
    expectOnlyTexts(canvas, expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(resistanceText(static_cast<int>(i) + 1, s().windingR[i]), expected[i].text);
}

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
        EXPECT_NEAR(windingResistance(c.diameter, c.turns) * 1000.0, c.milliOhm, 1e-12);
    }
}

TEST(ResistanceText, WideValuesAreShownWhole) {
    EXPECT_EQ(resistanceText(3, 123456.789), "R3=123456789.00 miliOhm");
    EXPECT_EQ(resistanceText(4, -0.0123456), "R4= -12.35 miliOhm");
}

// ---------------------------------------------------------------- coupling series

TEST(CouplingSum, IntermediateSumsOfTheDefaultCoils) {
    struct Case {
        const char* name;
        double s, lF, a, lP, expected;
    };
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
    EXPECT_THAT([] { couplingSum(5.7, 2.7, 0.0, 4.7); }, ThrowsFloatError(kDivByZero));
    // Even where x1 / r1 would be 0 / 0, the 2 / a² of the first term comes first.
    EXPECT_THAT([] { couplingSum(1.35, 2.7, 0.0, 4.7); }, ThrowsFloatError(kDivByZero));
}

// ---------------------------------------------------------------- mutual inductances

TEST_F(CoilModel, MutualInductancesOfTheDefaultCoils) {
    computeInductances();
    struct Case {
        const char* name;
        double TCircuitState::*field;
        double microH, tolerance;
    };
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

TEST_F(CoilModel, MutualInductanceTextsAtTheirPositions) {
    computeInductances();
    RecordingCanvas canvas;
    drawMutualInductances(canvas, s());
    expectOnlyTexts(canvas, {
                                {355, 90, "Inductantele mutuale sunt:"},
                                {380, 110, "M1-2= 0.21 microH"},
                                {380, 125, "M1-3= 0.09 microH"},
                                {380, 140, "M1-4= 0.11 microH"},
                                {380, 155, "M2-3= 0.25 microH"},
                                {380, 170, "M2-4= 0.13 microH"},
                                {380, 185, "M3-4= 1.15 microH"},
                            });
}

TEST_F(CoilModel, LinkCoilDiameterScalesOnlyM14) {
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

TEST_F(CoilModel, NoTurnsOnL1) {
    s().coil(1).turns = 0.0;
    computeInductances();
    EXPECT_EQ(s().M13, 0.0);
    EXPECT_EQ(s().M14, 0.0);
    // L12 is then L2's turns spread over l1 + l2: less than L2.
    EXPECT_LT(s().M12, 0.0);
    EXPECT_NEAR(s().M12 * kMicro, -0.1012, 0.00005);

    RecordingCanvas canvas;
    drawMutualInductances(canvas, s());
    const std::vector<CanvasOp> texts = canvas.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "M1-2=-0.10 microH");
}

// Where in the fixed order a failure stops: the fields computed before it hold
// their new values, the rest keep what the previous run left.
TEST_F(CoilModel, MutualInductanceFailuresStopAtTheirStep) {
    using Field = double TCircuitState::*;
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
    constexpr double kUntouched = 12345.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDefaultGeometry(s());
        c.change(s());
        ASSERT_NO_THROW(computeSelfInductances(s()));
        for (Field f : order) s().*f = kUntouched;

        if (c.error) {
            EXPECT_THAT([&] { computeMutualInductances(s()); }, ThrowsFloatError(*c.error));
        } else {
            EXPECT_NO_THROW(computeMutualInductances(s()));
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(names[i]);
            if (i < c.stored)
                EXPECT_NE(s().*order[i], kUntouched);
            else
                EXPECT_EQ(s().*order[i], kUntouched);
        }
    }
}

// Before each line of the coil model, what a longer line of an earlier run
// left at its place goes back to the background: the clearing starts at the
// line, spans its rows, and reaches neither the plot's frame (x 484) nor any
// other text of the coil model, whatever their lengths.
TEST(CoilTexts, EachLineClearsItsPlaceAndNoOtherText) {
    using test::CanvasOp;
    auto s = test::defaultEntriesState();
    s->windingR = {64.0, 0.0048, 1e6, 0.00768, 0.0};  // long and short lines
    s->M13 = 1e-3;
    test::RecordingCanvas canvas;
    drawMutualInductances(canvas, *s);
    drawWindingResistances(canvas, *s);

    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> texts;
    std::vector<std::pair<Box, Box>> clears;  // each clear with the text after it
    const int height = test::RecordingCanvas::kTextHeight;
    for (std::size_t k = 0; k < canvas.ops.size(); ++k) {
        const CanvasOp& op = canvas.ops[k];
        if (op.kind != CanvasOp::Text) continue;
        const Box box{op.x, op.y, op.x + canvas.textWidth(op.text), op.y + height};
        texts.push_back(box);
        if (k > 0 && canvas.ops[k - 1].kind == CanvasOp::Clear) {
            const CanvasOp& c = canvas.ops[k - 1];
            clears.push_back({Box{c.x, c.y, c.x2, c.y2}, box});
        }
    }
    ASSERT_EQ(texts.size(), 12u);   // the heading, six mutual lines, five resistances
    ASSERT_EQ(clears.size(), 11u);  // all but the fixed heading
    auto overlap = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (const auto& [clear, line] : clears) {
        SCOPED_TRACE(std::to_string(line.left) + "," + std::to_string(line.top));
        EXPECT_EQ(clear.left, line.left);
        EXPECT_EQ(clear.top, line.top);
        EXPECT_EQ(clear.bottom, line.bottom);
        EXPECT_LE(clear.right, 484);
        EXPECT_GE(clear.right, 380);
        for (const Box& other : texts) {
            if (other.left == line.left && other.top == line.top) continue;
            EXPECT_FALSE(overlap(clear, other) && other.left >= clear.left)
                << "clears the text at " << other.left << "," << other.top;
        }
    }
}

}  // namespace
}  // namespace tuner
