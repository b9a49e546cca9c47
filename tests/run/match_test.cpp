// The matched setting, what the parts endure there, the band that shows it,
// the cross on the plot and the mouse on the plot, through the Qt-free run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/fp.h"
#include "entry/entry.h"
#include "match/match.h"
#include "network/currents.h"
#include "network/network.h"
#include "run/calculator.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/random.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

double swrOf(double reZ, double imZ) {
    const double g = std::hypot(reZ - 50.0, imZ) / std::hypot(reZ + 50.0, imZ);
    return (1.0 + g) / (1.0 - g);
}

// The input impedance at (c1, c2) through the run's own checked steps.
InputQuantities checkedSolution(const TCircuitState& state, double c1, double c2) {
    auto s = std::make_unique<TCircuitState>(state);
    return solveAt(*s, c1, c2);
}

class MatchTest : public ::testing::Test {
  protected:
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc{controls, canvas};

    // One press of "START CALCULE".
    void press() { calc.Button1Click(); }

    // The texts drawn into the band (x = 640), in order.
    std::vector<std::string> bandTexts() const {
        std::vector<std::string> out;
        for (const auto& op : canvas.texts())
            if (op.x == 640) out.push_back(op.text);
        return out;
    }
    std::size_t bandClears() const {
        std::size_t n = 0;
        for (const auto& op : canvas.ops)
            n += op.kind == CanvasOp::Rectangle && op.x == 640 && op.y == 50 && op.x2 == 1010 &&
                         op.y2 == 99 && op.color == 0xFFFFFFu
                     ? 1
                     : 0;
        return n;
    }
    // Line segments drawn in the match's blue.
    std::vector<CanvasOp> blueLines() const {
        std::vector<CanvasOp> out;
        for (const auto& op : canvas.ops)
            if (op.kind == CanvasOp::LineTo && op.color == kMatchBlue) out.push_back(op);
        return out;
    }
};

TEST_F(MatchTest, DefaultEntriesMatchNearTheExpectedSetting) {
    ASSERT_NO_THROW(press());
    const TCircuitState& s = calc.calcState();

    // The best stored cell: C1 = 278 pF (i = 13), C2 = 219.7 pF (j = 34), SWR about 1.12.
    int bi = 0, bj = 0;
    double best = 1e300;
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j) {
            const double swr = swrOf(s.gridReZ.cell(i, j), s.gridImZ.cell(i, j));
            if (swr < best) best = swr, bi = i, bj = j;
        }
    EXPECT_NEAR((s.c1Min + (bi - 1) * s.c1Step) / kPicoFarad, 278.0, 1e-9);
    EXPECT_NEAR((s.c2Min + (bj - 1) * s.c2Step) / kPicoFarad, 219.7, 1e-9);
    EXPECT_NEAR(best, 1.12, 0.01);

    ASSERT_TRUE(calc.match().has_value());
    const TMatch& m = *calc.match();
    EXPECT_TRUE(m.matched);
    EXPECT_LT(m.swr, 1.01);
    EXPECT_NEAR(m.c1 / kPicoFarad, 258.8, 0.1);
    EXPECT_NEAR(m.c2 / kPicoFarad, 217.9, 0.1);
    EXPECT_GE(m.c1, s.c1Min);
    EXPECT_LE(m.c1, s.c1Max);
    EXPECT_GE(m.c2, s.c2Min);
    EXPECT_LE(m.c2, s.c2Max);

    // The run's own checked solver confirms the impedance there.
    const InputQuantities q = checkedSolution(s, m.c1, m.c2);
    EXPECT_EQ(q.reZ, m.reZ);
    EXPECT_EQ(q.imZ, m.imZ);
    EXPECT_LT(swrOf(q.reZ, q.imZ), 1.01);

    ASSERT_TRUE(calc.stress().has_value());
    const TStress& t = *calc.stress();
    EXPECT_NEAR(t.efficiencyDc, 99.86, 0.01);
    EXPECT_NEAR(t.efficiencyRf, 97.0, 0.05);
    EXPECT_NEAR(t.skinFactor, 21.2, 0.05);
    EXPECT_NEAR(t.peakVolts[0], 86.0, 1.0);
    EXPECT_NEAR(t.peakVolts[1], 237.0, 1.0);
    EXPECT_NEAR(t.peakVolts[2], 312.0, 1.0);
    // Matched to 50 ohm, the 70 V source delivers 70^2 / 50 = 98 W.
    EXPECT_NEAR(t.inputPower, 98.0, 1e-6);

    EXPECT_EQ(bandTexts(), (std::vector<std::string>{
                               "Adaptare:",
                               "C1= 258.83 pF  C2=C3= 217.93 pF  SWR=  1.00",
                               "La 100 W: randament= 97.02 %  (in curent continuu 99.86 %)",
                               "Tensiuni de varf: C1=     86 V  C2=    237 V  C3=    312 V",
                           }));
    EXPECT_EQ(bandClears(), 1u);
}

// The band says the power it states its figures at; a new power writes it
// again at once, and only the band.
TEST_F(MatchTest, TheBandStatesItsFiguresAtTheDesignsPower) {
    ASSERT_NO_THROW(press());
    const std::vector<std::string> at100 = bandTexts();
    ASSERT_EQ(at100.size(), 4u);
    const std::size_t drawn = canvas.ops.size();
    calc.setBandPower(400);
    EXPECT_EQ(calc.bandPower(), 400);
    std::vector<std::string> again;
    for (std::size_t k = drawn; k < canvas.ops.size(); ++k) {
        const CanvasOp& op = canvas.ops[k];
        if (op.kind == CanvasOp::PenColor) continue;
        EXPECT_GE(op.x, 640) << "only the band is drawn again";
        if (op.kind == CanvasOp::Text) again.push_back(op.text);
    }
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0], at100[0]);
    EXPECT_EQ(again[1], at100[1]);
    EXPECT_EQ(again[2].rfind("La 400 W: randament= 97.02 %", 0), 0u) << again[2];
    const TStress& t = *calc.stress();
    EXPECT_EQ(again[3], "Tensiuni de varf: C1=" + formatFixed(t.peakVolts[0] * 2, 7, 0) +
                            " V  C2=" + formatFixed(t.peakVolts[1] * 2, 7, 0) +
                            " V  C3=" + formatFixed(t.peakVolts[2] * 2, 7, 0) + " V");
    // The next run keeps the power.
    ASSERT_NO_THROW(press());
    EXPECT_EQ(bandTexts().back(), again[3]);
}

TEST_F(MatchTest, NoMatchInsideTheRangesGivesTheBestReachableSetting) {
    controls.entries[12] = "5000";
    ASSERT_NO_THROW(press());
    ASSERT_TRUE(calc.match().has_value());
    const TMatch& m = *calc.match();
    EXPECT_FALSE(m.matched);
    EXPECT_NEAR(m.swr, 1.95, 0.01);
    // The best lies on the border of the rectangle: C1 at its lower bound.
    EXPECT_DOUBLE_EQ(m.c1, 50.0 * kPicoFarad);
    // Nothing shown was not computed: the shown SWR is that of the network there.
    const InputQuantities q = checkedSolution(calc.calcState(), m.c1, m.c2);
    EXPECT_DOUBLE_EQ(swrOf(q.reZ, q.imZ), m.swr);
    // No stored cell does better.
    const TCircuitState& s = calc.calcState();
    for (int i = 1; i <= 50; ++i)
        for (int j = 1; j <= 50; ++j)
            EXPECT_GE(swrOf(s.gridReZ.cell(i, j), s.gridImZ.cell(i, j)), m.swr - 1e-12);

    const auto band = bandTexts();
    ASSERT_EQ(band.size(), 4u);
    EXPECT_EQ(band[0], "Fara adaptare in domenii; cel mai bun:");
    EXPECT_EQ(band[1].substr(0, 12), "C1=  50.00 p");
    EXPECT_EQ(band[1].substr(band[1].size() - 10), "SWR=  1.95");
}

// Either bound of a range may be typed first; the search stays inside the
// closed rectangle all the same, and finds the same match.
TEST_F(MatchTest, ReversedRangesGiveTheSameMatch) {
    ASSERT_NO_THROW(press());
    const TMatch forward = *calc.match();
    controls.entries[8] = "1000";
    controls.entries[9] = "50";
    controls.entries[10] = "320";
    controls.entries[11] = "25";
    ASSERT_NO_THROW(press());
    const TMatch& reversed = *calc.match();
    EXPECT_TRUE(reversed.matched);
    EXPECT_NEAR(reversed.c1, forward.c1, 1e-15);
    EXPECT_NEAR(reversed.c2, forward.c2, 1e-15);
}

// Powers and voltages are shown only for a passive tuner: negative turns (a
// negative winding resistance), a negative antenna resistance or a negative
// frequency leave those lines blank rather than show a negative efficiency or
// voltage. The setting itself is still shown.
TEST_F(MatchTest, NoStressLinesForATunerThatIsNotPassive) {
    const std::map<int, std::string> cases[] = {{{1, "-4"}}, {{12, "-200"}}, {{7, "-14.25"}}};
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.begin()->second);
        controls.entries = defaultEntryTexts();
        for (const auto& [edit, text] : entries) controls.entries[edit] = text;
        canvas.clear();
        ASSERT_NO_THROW(press());
        EXPECT_FALSE(calc.stress().has_value());
        const auto band = bandTexts();
        ASSERT_EQ(band.size(), 2u);
        EXPECT_EQ(band[1].substr(0, 3), "C1=");
    }
}

// A hopeless SWR is not written out in all its digits.
TEST_F(MatchTest, HugeSwrIsShownAsBeyondReach) {
    controls.entries[7] = "0.01";
    ASSERT_NO_THROW(press());
    ASSERT_TRUE(calc.match().has_value());
    EXPECT_GT(calc.match()->swr, 1e4);
    const auto band = bandTexts();
    ASSERT_GE(band.size(), 2u);
    EXPECT_EQ(band[1].substr(band[1].size() - 10), "SWR= >9999");
}

// lo + u (hi - lo) can round one ulp past hi; the setting found is held to
// the range (found by the fuzzer: C1 from 4 down to 0 pF).
TEST_F(MatchTest, SettingStaysInsideRangesThatRoundAtTheirEnds) {
    const std::map<int, std::string> entries = {{8, "4"},      {9, "0"},     {10, "50"},
                                                {11, "14.25"}, {12, "1000"}, {13, "50"}};
    for (const auto& [edit, text] : entries) controls.entries[edit] = text;
    ASSERT_NO_THROW(press());
    ASSERT_TRUE(calc.match().has_value());
    const TCircuitState& s = calc.calcState();
    EXPECT_GE(calc.match()->c1, s.c1Max);
    EXPECT_LE(calc.match()->c1, s.c1Min);
    EXPECT_GE(calc.match()->c2, s.c2Max);
    EXPECT_LE(calc.match()->c2, s.c2Min);
}

// A matching point on the border of the rectangle is found there: the upper
// C1 bound, which the sweep's 50 steps never reach, made the match.
TEST_F(MatchTest, MatchOnTheUnsweptUpperBound) {
    ASSERT_NO_THROW(press());
    const double c1 = calc.match()->c1 / kPicoFarad;
    const double c2 = calc.match()->c2 / kPicoFarad;
    controls.entries[8] = formatFixed(c1 - 200.0, 6, 2);
    controls.entries[9] = formatFixed(c1, 6, 2);  // the match lies just past the last cell
    ASSERT_NO_THROW(press());
    ASSERT_TRUE(calc.match().has_value());
    EXPECT_LT(calc.match()->swr, 1.01);
    EXPECT_NEAR(calc.match()->c1 / kPicoFarad, std::round(c1 * 100) / 100, 0.05);
    EXPECT_NEAR(calc.match()->c2 / kPicoFarad, c2, 0.05);
}

// The search leaves the state as the sweep left it: the current setting and
// the mesh of the last cell.
TEST_F(MatchTest, SearchLeavesTheRunStateAsTheSweepLeftIt) {
    ASSERT_NO_THROW(press());
    auto afterSweep = std::make_unique<TCircuitState>(calc.calcState());
    findMatch(calc.calcState());
    const TCircuitState& s = calc.calcState();
    EXPECT_EQ(s.c1, afterSweep->c1);
    EXPECT_EQ(s.c2, afterSweep->c2);
    EXPECT_EQ(s.c3, afterSweep->c3);
    EXPECT_EQ(0, std::memcmp(&s.mesh, &afterSweep->mesh, sizeof s.mesh));
}

// Input power = antenna power + the five coils' losses, over random settings
// and geometries; both efficiencies between 0 and 100 %.
TEST_F(MatchTest, PowerBalancesOverRandomSettingsAndGeometries) {
    struct Geometry {
        const char* name;
        std::map<int, std::string> entries;
    };
    const std::vector<Geometry> geometries = {
        {"default", {}},
        {"7 MHz, reactive antenna", {{7, "7.1"}, {12, "35"}, {13, "-120"}}},
        {"28 MHz, fifth coil", {{7, "28.5"}, {5, "6"}, {22, "30"}, {12, "600"}, {13, "250"}}},
        {"3.6 MHz, large coils",
         {{7, "3.6"}, {1, "9"}, {2, "8"}, {3, "14"}, {6, "80"}, {12, "12"}}},
        {"low-resistance antenna", {{12, "1.5"}, {13, "30"}}},
    };
    Random random(20261217);
    for (const auto& g : geometries) {
        SCOPED_TRACE(g.name);
        controls.entries = defaultEntryTexts();
        for (const auto& [edit, text] : g.entries) controls.entries[edit] = text;
        ASSERT_NO_THROW(press());
        TCircuitState& s = calc.calcState();
        for (int k = 0; k < 20; ++k) {
            const double a = random.between(s.c1Min, s.c1Max);
            const double b = random.between(s.c2Min, s.c2Max);
            const BranchCurrents x = solveBranchCurrents(s, a, b, s.windingR);
            const double pin = sourceVoltage * x[5].real();
            const double pant = std::norm(x[4]) * s.antennaR;
            const double losses =
                std::norm(x[0]) * s.windingR[0] + std::norm(x[1]) * s.windingR[1] +
                std::norm(x[2]) * s.windingR[2] + std::norm(x[4]) * (s.windingR[3] + s.windingR[4]);
            EXPECT_NEAR(pin, pant + losses, 1e-9 * pin);
            // The full solution agrees with the run's input current.
            const InputQuantities q = checkedSolution(s, a, b);
            EXPECT_NEAR(x[5].real(), q.reI, 1e-9 * std::abs(x[5]));
            EXPECT_NEAR(x[5].imag(), q.imI, 1e-9 * std::abs(x[5]));

            const TStress t = tunerStress(s, a, b);
            EXPECT_NEAR(t.inputPower, t.antennaPower + t.coilLosses, 1e-9 * t.inputPower);
            EXPECT_GE(t.efficiencyDc, 0.0);
            EXPECT_LE(t.efficiencyDc, 100.0);
            EXPECT_GE(t.efficiencyRf, 0.0);
            EXPECT_LE(t.efficiencyRf, t.efficiencyDc + 1e-9);  // more loss, less efficiency
        }
    }
}

TEST_F(MatchTest, CrossMarksTheMatchOnEveryDrawing) {
    ASSERT_NO_THROW(press());
    auto cross = blueLines();
    ASSERT_EQ(cross.size(), 2u);  // one line per arm pair
    // Drawn after the surface and followed by a black pen.
    EXPECT_EQ(canvas.ops.back().kind, CanvasOp::PenColor);
    EXPECT_EQ(canvas.ops.back().color, kBlack);

    canvas.clear();
    calc.viewControlPressed(ViewControl::RotateRight);
    cross = blueLines();
    ASSERT_EQ(cross.size(), 2u);
    const auto& horizontal = canvas.ops[canvas.ops.size() - 4];
    ASSERT_EQ(horizontal.kind, CanvasOp::LineTo);
    const auto& from = canvas.ops[canvas.ops.size() - 5];
    EXPECT_EQ(horizontal.x - from.x, 9);  // arms of 4 pixels, the end pixel left out
    EXPECT_EQ(horizontal.y, from.y);

    // Moved out of the clip window, the cross is not drawn.
    for (int k = 0; k < 100; ++k) calc.viewControlPressed(ViewControl::MoveLeft);
    canvas.clear();
    calc.viewControlPressed(ViewControl::MoveLeft);
    EXPECT_TRUE(blueLines().empty());
}

TEST_F(MatchTest, FailedRunBlanksTheBandAndDropsTheCross) {
    ASSERT_NO_THROW(press());
    controls.entries[7] = "0";  // the sweep divides by zero
    canvas.clear();
    EXPECT_THAT([&] { press(); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
    EXPECT_FALSE(calc.match().has_value());
    EXPECT_FALSE(calc.stress().has_value());
    EXPECT_EQ(bandClears(), 1u);
    EXPECT_TRUE(bandTexts().empty());

    // The view controls draw nothing until the next complete run, no cross
    // either.
    canvas.clear();
    calc.viewControlPressed(ViewControl::ZoomIn);
    EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(MatchTest, FailedFirstRunLeavesTheBandUntouched) {
    controls.entries[7] = "0";
    EXPECT_THAT([&] { press(); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
    EXPECT_EQ(bandClears(), 0u);
}

// Drags and wheel steps act exactly as the buttons would.
TEST_F(MatchTest, MouseOnThePlotActsAsTheViewButtons) {
    FakeControls controls2;
    RecordingCanvas canvas2;
    Calculator buttons{controls2, canvas2};

    // Before the first run the plot ignores the mouse.
    calc.plotMousePress(700, 400);
    calc.plotMouseMove(760, 400);
    calc.plotWheel(700, 400, 120);
    EXPECT_TRUE(canvas.ops.empty());

    ASSERT_NO_THROW(press());
    buttons.Button1Click();
    canvas.clear();
    canvas2.clear();

    calc.plotMousePress(700, 400);
    calc.plotMouseMove(703, 401);  // less than a step: nothing
    EXPECT_TRUE(canvas.ops.empty());
    calc.plotMouseMove(740, 399);  // 40 pixels right in all
    calc.plotMouseRelease();
    calc.plotWheel(700, 400, 60);
    calc.plotWheel(700, 400, 60);  // two half steps make one
    for (int k = 0; k < 10; ++k) buttons.viewControlPressed(ViewControl::RotateRight);
    buttons.viewControlPressed(ViewControl::ZoomIn);
    EXPECT_EQ(calc.viewState().turnAngle, buttons.viewState().turnAngle);
    EXPECT_EQ(calc.viewState().zoom, buttons.viewState().zoom);
    ASSERT_EQ(canvas.ops.size(), canvas2.ops.size());
    for (std::size_t k = 0; k < canvas.ops.size(); ++k) {
        EXPECT_EQ(canvas.ops[k].x, canvas2.ops[k].x);
        EXPECT_EQ(canvas.ops[k].y, canvas2.ops[k].y);
    }

    struct Drag {
        const char* name;
        int dx, dy;
        ViewControl control;
        int presses;
    };
    const Drag drags[] = {
        {"left", -9, 0, ViewControl::RotateLeft, 2},
        {"up", 0, -12, ViewControl::RotateUp, 3},
        {"down", 1, 8, ViewControl::RotateDown, 2},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        calc.plotMousePress(600, 300);
        calc.plotMouseMove(600 + d.dx, 300 + d.dy);
        calc.plotMouseRelease();
        for (int k = 0; k < d.presses; ++k) buttons.viewControlPressed(d.control);
        EXPECT_EQ(calc.viewState().tiltAngle, buttons.viewState().tiltAngle);
        EXPECT_EQ(calc.viewState().turnAngle, buttons.viewState().turnAngle);
    }

    // Outside the plot frame neither a drag nor the wheel does anything.
    const TViewState before = calc.viewState();
    calc.plotMousePress(300, 300);
    calc.plotMouseMove(400, 300);
    calc.plotWheel(300, 300, -240);
    EXPECT_EQ(calc.viewState().turnAngle, before.turnAngle);
    EXPECT_EQ(calc.viewState().zoom, before.zoom);
}

}  // namespace
}  // namespace tuner::test
