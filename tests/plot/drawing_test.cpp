#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "common/canvas.h"
#include "common/fp.h"
#include "common/state.h"
#include "plot/plot.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/matchers.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

using DrawingTest = PlotFixture;

const std::string kBlanks75(75, ' ');

struct TextAt {
    int x, y;
    std::string text;
    friend bool operator==(const TextAt&, const TextAt&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TextAt& t) {
        return os << "(" << t.x << ", " << t.y << ") \"" << t.text << "\"";
    }
};

std::vector<TextAt> textsOf(const RecordingCanvas& canvas) {
    std::vector<TextAt> out;
    for (const CanvasOp& op : canvas.texts()) out.push_back({op.x, op.y, op.text});
    return out;
}

TEST_F(DrawingTest, TextsOfEachQuantity) {
    struct Case {
        char quantity;
        std::string heading, realLine, imagLine, heightLabel, planeNote;
    };
    const Case cases[] = {
        {'1', "Curentul  I:", "Partea reala= 0.123456... 1.500000",
         "Partea imag.=-0.750000... 0.250000", "Re(I)", ""},
        {'2', "Curentul  I:", "Partea reala= 0.123456... 1.500000",
         "Partea imag.=-0.750000... 0.250000", "Im(I)", ""},
        {'3', "      Z are:", "Partea reala= 3.500000...200.000000",
         "Partea imag.=-120.250000...80.125000", "Re(Z)", "Verde este planul Re(Z)=50 Ohm"},
        {'4', "      Z are:", "Partea reala= 3.500000...200.000000",
         "Partea imag.=-120.250000...80.125000", "Im(Z)", "Verde este planul Im(Z)=0 Ohm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quantity " << c.quantity);
        view.quantity = c.quantity;
        draw();
        std::vector<TextAt> expected = {
            {190, 280, c.heading},  {250, 275, kBlanks75},     {250, 290, kBlanks75},
            {250, 275, c.realLine}, {250, 290, c.imagLine},    {559, 383, "."},
            {967, 462, "C1"},       {527 - 15, 484, "C2, C3"}, {559, 270, c.heightLabel},
        };
        if (!c.planeNote.empty()) expected.push_back({505, 580, c.planeNote});
        EXPECT_EQ(textsOf(canvas), expected);
    }
}

// Frame, heading, range lines, origin, the three red axes each with its label,
// for Z the note and the green plane, then the black surface; pen black at the end.
TEST_F(DrawingTest, DrawsItsItemsInOrderAndLeavesThePenBlack) {
    struct Case {
        char quantity;
        std::size_t planeLines, surfaceLines;
    };
    const Case cases[] = {{'1', 0, 2 * 2256},
                          {'2', 0, 2 * 2256},
                          {'3', 2 * 2256, 2 * 2450},
                          {'4', 2 * 2256, 2 * 2450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quantity " << c.quantity);
        view.quantity = c.quantity;
        draw();
        // Run-length signature of the operations: kind letter, pen colour for
        // colour changes, and a count for runs of segments.
        std::vector<std::string> signature;
        const auto& ops = canvas.ops;
        for (std::size_t k = 0; k < ops.size();) {
            switch (ops[k].kind) {
                case CanvasOp::Rectangle:
                    signature.push_back("rect " + std::to_string(ops[k].x) + "," +
                                        std::to_string(ops[k].y) + "," + std::to_string(ops[k].x2) +
                                        "," + std::to_string(ops[k].y2));
                    ++k;
                    break;
                case CanvasOp::Text:
                    signature.push_back("text " + ops[k].text);
                    ++k;
                    break;
                case CanvasOp::PenColor:
                    signature.push_back("pen " + std::to_string(ops[k].color));
                    ++k;
                    break;
                case CanvasOp::Clear:
                    signature.push_back("clear " + std::to_string(ops[k].x) + "," +
                                        std::to_string(ops[k].y) + "," + std::to_string(ops[k].x2) +
                                        "," + std::to_string(ops[k].y2));
                    ++k;
                    break;
                case CanvasOp::MoveTo:
                case CanvasOp::LineTo: {
                    std::size_t n = 0;
                    while (k + 1 < ops.size() && ops[k].kind == CanvasOp::MoveTo &&
                           ops[k + 1].kind == CanvasOp::LineTo) {
                        k += 2;
                        ++n;
                    }
                    if (n == 0) {
                        signature.push_back("stray pen move");
                        ++k;
                    } else {
                        signature.push_back("lines " + std::to_string(n));
                    }
                    break;
                }
            }
        }
        const std::string heading = c.quantity <= '2' ? "Curentul  I:" : "      Z are:";
        const std::string label =
            std::string(c.quantity % 2 ? "Re(" : "Im(") + (c.quantity <= '2' ? "I)" : "Z)");
        // What a longer earlier range line left past the 75 blanks goes back
        // to the background, up to the frame, before the blanks.
        std::vector<std::string> expected = {"rect 484,100,1010,700", "text " + heading,
                                             "clear 250,275,484,288", "clear 250,290,484,303",
                                             "text " + kBlanks75,     "text " + kBlanks75};
        const std::vector<TextAt> texts = textsOf(canvas);
        ASSERT_GE(texts.size(), 5u);
        expected.push_back("text " + texts[3].text);
        expected.push_back("text " + texts[4].text);
        expected.push_back("text .");
        for (const std::string& axisLabel : {std::string("C1"), std::string("C2, C3"), label}) {
            expected.insert(expected.end(), {"pen 1000", "lines 1", "text " + axisLabel, "pen 0"});
        }
        if (c.planeLines > 0) {
            expected.push_back("text " + texts.back().text);
            expected.insert(expected.end(),
                            {"pen 40000", "lines " + std::to_string(c.planeLines), "pen 0"});
        }
        expected.push_back("lines " + std::to_string(c.surfaceLines));
        EXPECT_EQ(signature, expected);
        EXPECT_EQ(canvas.pen, kBlack);
    }
}

TEST_F(DrawingTest, AxesAreRedFromTheOriginToTheirTips) {
    draw();
    const std::vector<Segment> axes = segmentsIn(canvas, kAxisRed);
    const std::vector<Segment> expected = {{{559, 383}, {967, 462}, kAxisRed},
                                           {{559, 383}, {527, 484}, kAxisRed},
                                           {{559, 383}, {559, 270}, kAxisRed}};
    EXPECT_EQ(axes, expected);
}

// Lines along C2 come first (node (i, j) to (i, j + 1)), then those along C1;
// I draws nodes 2..49, Z nodes 1..50 and its plane nodes 2..49.
TEST_F(DrawingTest, MeshRunsAlongC2ThenAlongC1OverItsNodeRange) {
    struct Case {
        char quantity;
        int lo, hi;
        const TResultGrid TCircuitState::*grid;
        double scaleMax;
    };
    const Case cases[] = {{'1', 2, 49, &TCircuitState::gridReI, kReIMax},
                          {'2', 2, 49, &TCircuitState::gridImI, kReIMax},
                          {'3', 1, 50, &TCircuitState::gridReZ, kReZMax},
                          {'4', 1, 50, &TCircuitState::gridImZ, kReZMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quantity " << c.quantity);
        view.quantity = c.quantity;
        draw();
        const TResultGrid& g = (*state).*c.grid;
        auto node = [&](int i, int j) {
            return nodePixel(i, j, heightOf(g.cell(i, j), c.scaleMax));
        };
        const std::vector<Segment> surface = segmentsIn(canvas, kBlack);
        const std::size_t perDirection =
            static_cast<std::size_t>((c.hi - c.lo + 1) * (c.hi - c.lo));
        ASSERT_EQ(surface.size(), 2 * perDirection);
        // Every segment in its place: C1 index outer and C2 inner along C2,
        // then C2 index outer and C1 inner along C1.
        std::vector<Segment> expected;
        for (int i = c.lo; i <= c.hi; ++i)
            for (int j = c.lo; j < c.hi; ++j)
                expected.push_back({node(i, j), node(i, j + 1), kBlack});
        for (int j = c.lo; j <= c.hi; ++j)
            for (int i = c.lo; i < c.hi; ++i)
                expected.push_back({node(i, j), node(i + 1, j), kBlack});
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(surface[k], expected[k]) << "segment " << k;
    }
}

TEST_F(DrawingTest, PlaneLiesAtFiftyOhmForReZAndAtHeightZeroForImZ) {
    struct Case {
        char quantity;
        double planeValue;
    };
    for (const Case& c : {Case{'3', 50.0}, Case{'4', 0.0}}) {
        SCOPED_TRACE(::testing::Message() << "quantity " << c.quantity);
        view.quantity = c.quantity;
        draw();
        const double z = heightOf(c.planeValue, kReZMax);
        if (c.quantity == '4') {
            EXPECT_EQ(z, 0.0);
        }
        const std::vector<Segment> plane = segmentsIn(canvas, kPlaneGreen);
        ASSERT_EQ(plane.size(), 2u * 2256u);
        EXPECT_EQ(plane.front(), (Segment{nodePixel(2, 2, z), nodePixel(2, 3, z), kPlaneGreen}));
        EXPECT_EQ(plane.back(), (Segment{nodePixel(48, 49, z), nodePixel(49, 49, z), kPlaneGreen}));
    }
}

// An imaginary part is scaled by the maximum of the real part: equal cells
// give equal surfaces whatever the imaginary grid's own maximum.
TEST_F(DrawingTest, ImaginaryPartSharesTheScaleOfTheRealPart) {
    struct Case {
        char real, imag;
        TResultGrid TCircuitState::*realGrid;
        TResultGrid TCircuitState::*imagGrid;
    };
    const Case cases[] = {{'1', '2', &TCircuitState::gridReI, &TCircuitState::gridImI},
                          {'3', '4', &TCircuitState::gridReZ, &TCircuitState::gridImZ}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.real << " against " << c.imag);
        TResultGrid& imag = (*state).*c.imagGrid;
        std::copy(&((*state).*c.realGrid).cells[0][0],
                  &((*state).*c.realGrid).cells[0][0] + kGridRoom * kGridRoom, &imag.cells[0][0]);
        imag.gridMax = 1e-3;  // as the scale it would throw the surface out of sight
        view.quantity = c.real;
        draw();
        const std::vector<Segment> realSurface = segmentsIn(canvas, kBlack);
        view.quantity = c.imag;
        draw();
        EXPECT_EQ(segmentsIn(canvas, kBlack), realSurface);
    }
}

// A node pushed out of the clip window (just out, or beyond the 32-bit range)
// takes its four segments with it; nothing is cut at the edge.
TEST_F(DrawingTest, SegmentWithAnEndOutsideIsSkippedWhole) {
    struct Case {
        const char* what;
        double spike;
    };
    const Case cases[] = {{"just above the clip window", 3.0 * kReIMax},
                          {"beyond the 32-bit range", 1e9 * kReIMax},
                          {"far below", -1e9 * kReIMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->gridReI.cell(25, 25) = c.spike;
        const Pixel out = nodePixel(25, 25, heightOf(c.spike, kReIMax));
        ASSERT_FALSE(inClipWindow(out.x, out.y));
        draw();
        const std::vector<Segment> surface = segmentsIn(canvas, kBlack);
        EXPECT_EQ(surface.size(), 2u * 2256u - 4u);
        for (const Segment& s : surface) {
            ASSERT_TRUE(inClipWindow(s.from.x, s.from.y));
            ASSERT_TRUE(inClipWindow(s.to.x, s.to.y));
        }
        // The neighbours of the spike still join each other where both are inside.
        auto node = [&](int i, int j) {
            return nodePixel(i, j, heightOf(state->gridReI.cell(i, j), kReIMax));
        };
        EXPECT_NE(
            std::find(surface.begin(), surface.end(), Segment{node(25, 23), node(25, 24), kBlack}),
            surface.end());
        EXPECT_EQ(std::find(surface.begin(), surface.end(), Segment{node(25, 24), out, kBlack}),
                  surface.end());
    }
}

TEST_F(DrawingTest, OriginOutsideDropsTheMarkAndAllAxes) {
    view.shiftX = 10;  // origin at x 499, while the C1 tip lies at 907
    draw();
    EXPECT_EQ(canvas.count(CanvasOp::PenColor), 0u);
    EXPECT_TRUE(segmentsIn(canvas, kAxisRed).empty());
    for (const TextAt& t : textsOf(canvas)) {
        EXPECT_NE(t.text, ".");
        EXPECT_NE(t.text, "C1");
        EXPECT_NE(t.text, "C2, C3");
        EXPECT_NE(t.text, "Re(I)");
    }
}

TEST_F(DrawingTest, AxisWithItsTipOutsideIsDroppedAlone) {
    view.shiftX = 110;  // origin at 599, C1 tip at 1007
    draw();
    const std::vector<Segment> axes = segmentsIn(canvas, kAxisRed);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].to, (Pixel{567, 484}));
    EXPECT_EQ(axes[1].to, (Pixel{599, 270}));
    std::vector<std::string> labels;
    for (const TextAt& t : textsOf(canvas)) labels.push_back(t.text);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "C1"), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "C2, C3"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "."), 1);
}

TEST_F(DrawingTest, PlaneNoteStaysWhenThePlaneIsOutOfSight) {
    view.quantity = '3';
    view.shiftX = 2000;
    draw();
    EXPECT_TRUE(segmentsOf(canvas).empty());
    EXPECT_EQ(textsOf(canvas).back(), (TextAt{505, 580, "Verde este planul Re(Z)=50 Ohm"}));
    EXPECT_EQ(canvas.pen, kBlack);
}

TEST_F(DrawingTest, QuantityOutsideOneToFourDrawsOnlyTheFrame) {
    for (char quantity : {'\0', '0', '5', 'a'}) {
        SCOPED_TRACE(::testing::Message() << "quantity code " << int(quantity));
        view.quantity = quantity;
        draw();
        ASSERT_EQ(canvas.ops.size(), 1u);
        EXPECT_EQ(canvas.ops[0].kind, CanvasOp::Rectangle);
        EXPECT_EQ(canvas.ops[0].x, 484);
        EXPECT_EQ(canvas.ops[0].y, 100);
        EXPECT_EQ(canvas.ops[0].x2, 1010);
        EXPECT_EQ(canvas.ops[0].y2, 700);
    }
}

// A node whose projection overflows in the middle of the mesh ends the
// drawing at that node with the overflow error: every segment before it is
// drawn, none after it. (Nodes are projected with bare arithmetic and checked
// only where a value turns out not finite; this pins that the error and the
// lines drawn are those of projecting every node checked.)
TEST_F(DrawingTest, OverflowAtOneNodeEndsTheMeshThere) {
    constexpr int kBadI = 20, kBadJ = 23;
    state->gridReI.cell(kBadI, kBadJ) = 1e308;  // its height overflows the C2 scale
    EXPECT_THAT([&] { draw(); }, ThrowsFloatError(FloatError::Kind::Overflow));

    // The segments along C2 that the mesh draws before it reaches the node.
    const double scale = state->gridReI.gridMax;
    auto pixel = [&](int i, int j) {
        return nodePixel(i, j, heightOf(state->gridReI.cell(i, j), scale));
    };
    auto inside = [](Pixel p) { return inClipWindow(p.x, p.y); };
    std::size_t expected = 0;
    for (int i = 2; i <= kBadI; ++i)
        for (int j = 2; j < (i == kBadI ? kBadJ - 1 : 49); ++j)
            expected += inside(pixel(i, j)) && inside(pixel(i, j + 1)) ? 1 : 0;
    EXPECT_EQ(canvas.count(CanvasOp::LineTo), expected + 3);  // and the three axes
    EXPECT_EQ(canvas.pen, kBlack);
}

// A fault ends the drawing at the projection where it happens; what was drawn
// stays and the pen is black.
TEST_F(DrawingTest, DivisionFaultsEndTheDrawingWhereTheyOccur) {
    struct Case {
        const char* what;
        char quantity;
        void (*spoil)(TCircuitState&);
        FloatError::Kind kind;
        std::size_t textsDrawn;  // texts before the fault
        std::size_t linesDrawn;  // lines of any colour before the fault
    };
    const Case cases[] = {
        {"C1 range of zero width", '1', [](TCircuitState& s) { s.c1Max = s.c1Min; },
         FloatError::Kind::DivisionByZero, 5, 0},
        {"C2 range of zero width", '3', [](TCircuitState& s) { s.c2Min = s.c2Max; },
         FloatError::Kind::DivisionByZero, 5, 0},
        {"C1 range 0..0", '2', [](TCircuitState& s) { s.c1Min = s.c1Max = 0.0; },
         FloatError::Kind::Invalid, 5, 0},
        {"Re I maximum 0", '2', [](TCircuitState& s) { s.gridReI.gridMax = 0.0; },
         FloatError::Kind::DivisionByZero, 9, 3},
        {"Re Z maximum 0 under the 50 ohm plane", '3',
         [](TCircuitState& s) { s.gridReZ.gridMax = 0.0; }, FloatError::Kind::DivisionByZero, 10,
         3},
        {"Re Z maximum 0 under the zero plane", '4',
         [](TCircuitState& s) { s.gridReZ.gridMax = 0.0; }, FloatError::Kind::Invalid, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil(*state);
        view.quantity = c.quantity;
        canvas.clear();
        EXPECT_THAT([&] { desen1(canvas, *state, view); }, ThrowsFloatError(c.kind));
        EXPECT_EQ(canvas.texts().size(), c.textsDrawn);
        EXPECT_EQ(canvas.count(CanvasOp::LineTo), c.linesDrawn);
        EXPECT_EQ(canvas.pen, kBlack);
        if (c.textsDrawn == 5) {
            EXPECT_EQ(canvas.ops.back().kind, CanvasOp::Text);
            EXPECT_EQ(canvas.ops.back().y, 290);  // the second range line
        }
    }
}

}  // namespace
}  // namespace tuner::test
