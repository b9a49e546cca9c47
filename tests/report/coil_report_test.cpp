// The coil model as the window shows it: the coil labels' captions, the
// winding resistances and the mutual inductances at their places, and what
// each line clears before it.

#include "report/coil_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "coils/coils.h"
#include "common/state.h"
#include "tests/coils/coil_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/recording_canvas.h"

namespace tuner {
namespace {

using test::CanvasOp;
using test::CoilModel;
using test::RecordingCanvas;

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

constexpr double kMicro = 1e6;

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

TEST(ResistanceText, WideValuesAreShownWhole) {
    EXPECT_EQ(resistanceText(3, 123456.789), "R3=123456789.00 miliOhm");
    EXPECT_EQ(resistanceText(4, -0.0123456), "R4= -12.35 miliOhm");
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
