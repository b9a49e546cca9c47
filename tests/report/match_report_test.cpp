// The matching band: every text inside the rectangle it clears, and
// numbers too long for their fields written with an exponent.

#include "report/match_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "match/match.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

struct WideBand {
    const char* name;
    TMatch match;
    TStress stress;
};

void PrintTo(const WideBand& c, std::ostream* os) {
    *os << c.name;
}

class BandBounds : public ::testing::TestWithParam<WideBand> {};

// Whatever the numbers, every text of the band lies inside the rectangle it
// clears (x 640 to 1009), so that the next clearing covers all of it; a
// number too long for its field is written with an exponent.
TEST_P(BandBounds, EveryTextLiesInsideTheClearedRectangle) {
    const WideBand& c = GetParam();
    RecordingCanvas canvas;
    drawMatchReport(canvas, c.match, &c.stress);
    const auto clear = std::find_if(canvas.ops.begin(), canvas.ops.end(), [](const CanvasOp& op) {
        return op.kind == CanvasOp::Rectangle && op.color == kWhite;
    });
    ASSERT_NE(clear, canvas.ops.end());
    EXPECT_EQ(clear->x, 640);
    EXPECT_EQ(clear->y, 50);
    EXPECT_EQ(clear->x2, 1010);
    EXPECT_LE(clear->y2, 100);  // the plot's frame
    const auto texts = canvas.texts();
    ASSERT_EQ(texts.size(), 4u);
    for (const CanvasOp& text : texts) {
        SCOPED_TRACE(text.text);
        EXPECT_GE(text.x, clear->x);
        EXPECT_LE(text.x + canvas.textWidth(text.text), clear->x2);
        EXPECT_GE(text.y, clear->y);
        EXPECT_LE(text.y + canvas.textHeight(), clear->y2);
        EXPECT_EQ(text.text.find("..."), std::string::npos);  // shortened, not cut
    }
}

TMatch settingAt(double c1, double c2, double swr) {
    TMatch m;
    m.c1 = c1;
    m.c2 = c2;
    m.swr = swr;
    m.solved = true;
    return m;
}

TStress stressOf(double efficiency, double volts) {
    TStress t;
    t.efficiencyRf = t.efficiencyDc = efficiency;
    t.peakVolts = {volts, volts, volts};
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BandBounds,
    ::testing::Values(
        WideBand{"Default", settingAt(258.83e-12, 217.93e-12, 1.0), stressOf(97.0, 312)},
        WideBand{"HugeCapacitances", settingAt(1e8, 2e8, 9999.0), stressOf(100.0, 1e9)},
        WideBand{"NegativeCapacitances", settingAt(-1e8, -2e8, 3.0), stressOf(-100.0, -1e5)},
        WideBand{"JustPastTheField", settingAt(99999.99e-12, 999999.99e-12, 99.0),
                 stressOf(99.99, 9999999)}),
    [](const auto& c) { return std::string(c.param.name); });

// A capacitance of 1e20 pF reads as one, with its exponent.
TEST(BandNumbers, TooLongForTheFieldWithAnExponent) {
    RecordingCanvas canvas;
    drawMatchReport(canvas, settingAt(1e8, 2e8, 1.5), nullptr);
    const auto texts = canvas.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "C1=1.00e+20 pF  C2=C3=2.00e+20 pF  SWR=  1.50");
}

// The band states its figures at the design's power: the efficiencies stay,
// the voltages go with the square root of the power; at 100 W, as ever.
TEST(BandPower, TheVoltagesFollowThePowerTheBandStates) {
    const struct {
        double powerW;
        const char* efficiency;
        const char* volts;
    } cases[] = {
        {100, "La 100 W: randament= 97.00 %  (in curent continuu 97.00 %)",
         "Tensiuni de varf: C1=    312 V  C2=    312 V  C3=    312 V"},
        {400, "La 400 W: randament= 97.00 %  (in curent continuu 97.00 %)",
         "Tensiuni de varf: C1=    624 V  C2=    624 V  C3=    624 V"},
        {2.5, "La 2.5 W: randament= 97.00 %  (in curent continuu 97.00 %)",
         "Tensiuni de varf: C1=     49 V  C2=     49 V  C3=     49 V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.powerW);
        RecordingCanvas canvas;
        const TStress stress = stressOf(97.0, 312);
        drawMatchReport(canvas, settingAt(258.83e-12, 217.93e-12, 1.0), &stress, c.powerW);
        const auto texts = canvas.texts();
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[2].text, c.efficiency);
        EXPECT_EQ(texts[3].text, c.volts);
    }
    // Without a power: 100 W.
    RecordingCanvas byDefault, at100;
    const TStress stress = stressOf(97.0, 312);
    drawMatchReport(byDefault, settingAt(258.83e-12, 217.93e-12, 1.0), &stress);
    drawMatchReport(at100, settingAt(258.83e-12, 217.93e-12, 1.0), &stress, 100.0);
    const auto textsOf = [](const RecordingCanvas& canvas) {
        std::vector<std::string> out;
        for (const CanvasOp& op : canvas.texts()) out.push_back(op.text);
        return out;
    };
    EXPECT_EQ(textsOf(byDefault), textsOf(at100));
}

}  // namespace
}  // namespace tuner::test

namespace tuner::test {
namespace {

// The caption of what the band shows follows the verdict on its first line;
// where the line outgrows the band it is cut with "...", the verdict kept.
TEST(BandCaption, FollowsTheVerdictAndIsCutInsideTheBand) {
    const TStress stress = stressOf(97.0, 312);
    TMatch matched = settingAt(258.83e-12, 217.93e-12, 1.0);
    matched.matched = true;
    RecordingCanvas canvas;
    drawMatchReport(canvas, matched, &stress, 100.0, "[randul 5: spire 2 3 7 4 0]");
    ASSERT_EQ(canvas.texts().size(), 4u);
    EXPECT_EQ(canvas.texts()[0].text, "Adaptare:  [randul 5: spire 2 3 7 4 0]");

    TMatch unmatched = settingAt(258.83e-12, 217.93e-12, 5.66);
    unmatched.matched = false;
    RecordingCanvas longer;
    const std::string caption = "[randul 12: spire 20 20 20 12 0.5, " + std::string(60, 'x') + "]";
    drawMatchReport(longer, unmatched, &stress, 100.0, caption);
    ASSERT_EQ(longer.texts().size(), 4u);
    const std::string first = longer.texts()[0].text;
    EXPECT_EQ(first.rfind("Fara adaptare in domenii; cel mai bun:  [randul 12", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 3), "...");
    EXPECT_LE(640 + longer.textWidth(first), 1010);
    // Without a caption, the line is the verdict alone.
    RecordingCanvas none;
    drawMatchReport(none, unmatched, &stress, 100.0);
    EXPECT_EQ(none.texts()[0].text, "Fara adaptare in domenii; cel mai bun:");
}

}  // namespace
}  // namespace tuner::test
