// The calculation run and the view controls, driven through fake controls and
// a recording canvas: the order of the steps, what a run shows, and what a
// failing step leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/fp.h"
#include "common/state.h"
#include "plot/plot.h"
#include "plot/view_state.h"
#include "run/calculator.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

// Plot frames drawn (the frame is the rectangle at (484, 100)); the matching
// band is a rectangle of its own.
std::size_t plotFrames(const RecordingCanvas& canvas) {
    std::size_t n = 0;
    for (const auto& op : canvas.ops)
        n += op.kind == CanvasOp::Rectangle && op.x == 484 && op.y == 100 ? 1 : 0;
    return n;
}

class RunTest : public ::testing::Test {
  protected:
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc{controls, canvas};

    // One press of "START CALCULE".
    void press() { calc.Button1Click(); }

    std::vector<std::string> textsDrawn() const {
        std::vector<std::string> out;
        for (const auto& op : canvas.texts()) out.push_back(op.text);
        return out;
    }

    bool drewText(const std::string& text) const {
        auto t = textsDrawn();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST_F(RunTest, StateIsZeroBeforeTheFirstRun) {
    const TCircuitState& s = calc.calcState();
    EXPECT_EQ(s.gridSize, 0);
    EXPECT_EQ(s.gridReI.gridMax, 0.0);
    EXPECT_EQ(s.gridImZ.gridMin, 0.0);
    EXPECT_EQ(s.gridReZ.cell(1, 1), 0.0);
    EXPECT_EQ(s.gridImI.cell(60, 60), 0.0);
    EXPECT_EQ(s.mesh.re(6, 6), 0.0);
    EXPECT_EQ(calc.viewState().quantity, '\0');
}

TEST_F(RunTest, DefaultRunShowsEverythingInItsOrder) {
    ASSERT_NO_THROW(press());

    // 1. The view controls are shown first, then RadioButton1 is checked.
    std::vector<std::string> expectedStart;
    for (int b = 2; b <= 12; ++b) expectedStart.push_back("show Button" + std::to_string(b));
    for (int r = 1; r <= 4; ++r) expectedStart.push_back("show RadioButton" + std::to_string(r));
    expectedStart.push_back("check 1");
    ASSERT_GE(controls.log.size(), expectedStart.size());
    EXPECT_EQ(
        std::vector<std::string>(controls.log.begin(),
                                 controls.log.begin() + static_cast<long>(expectedStart.size())),
        expectedStart);

    // 2. Entries in the normalisation order, ties included, then the five captions.
    const std::vector<std::string> expectedRest = {
        "Edit1=  4.00",
        "Edit2=  3.00",
        "Edit3=  7.00",
        "Edit4=  4.00",
        "Edit5=  0.00",
        "Edit7= 14.25",
        "Edit8= 50.00",
        "Edit9=1000.00",
        "Edit10= 25.00",
        "Edit11=320.00",
        "Edit12=200.00",
        "Edit13=  0.00",
        "Edit6= 50.00",
        "Edit14= 50.00",
        "Edit15= 50.00",
        "Edit16= 60.00",
        "Edit17= 25.00",
        "Edit18= 27.00",
        "Edit19= 20.00",
        "Edit20= 47.00",
        "Edit21= 47.00",
        "Edit22=  0.00",
        "Label2= L1  are  D=              ;  l=                ;  n=                   L1=   0.80 "
        "microH",
        "Label3= L2  are  D=              ;  l=                ;  n=                   L2=   0.52 "
        "microH",
        "Label4= L3  are  D=              ;  l=                ;  n=                   L3=   1.73 "
        "microH",
        "Label5= L4  are  D=              ;  l=                ;  n=                   L4=   0.77 "
        "microH",
        "Label6= L5  are  D=              ;  l=                ;  n=                   L5=   0.00 "
        "microH",
    };
    EXPECT_EQ(
        std::vector<std::string>(controls.log.begin() + static_cast<long>(expectedStart.size()),
                                 controls.log.end()),
        expectedRest);

    // 3. Texts on the surface: mutual inductances, resistances, then the plot.
    const std::vector<std::string> expectedTexts = {
        "Inductantele mutuale sunt:",
        "M1-2= 0.21 microH",
        "M1-3= 0.09 microH",
        "M1-4= 0.11 microH",
        "M2-3= 0.25 microH",
        "M2-4= 0.13 microH",
        "M3-4= 1.15 microH",
        "R1=   6.40 miliOhm",
        "R2=   4.80 miliOhm",
        "R3=  11.20 miliOhm",
        "R4=   7.68 miliOhm",
        "R5=   0.00 miliOhm",
        "Curentul  I:",
    };
    auto texts = textsDrawn();
    ASSERT_GE(texts.size(), expectedTexts.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(),
                                       texts.begin() + static_cast<long>(expectedTexts.size())),
              expectedTexts);
    EXPECT_EQ(plotFrames(canvas), 1u);
    EXPECT_GT(canvas.count(CanvasOp::LineTo), 2000u);

    // 4. The state of the run and the initial view with quantity 1.
    const TCircuitState& s = calc.calcState();
    const auto expected = defaultEntriesState();
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(s.coil(k).turns, expected->coil(k).turns) << k;
        EXPECT_DOUBLE_EQ(s.coil(k).diameter, expected->coil(k).diameter) << k;
        EXPECT_DOUBLE_EQ(s.coil(k).coilLength, expected->coil(k).coilLength) << k;
    }
    EXPECT_DOUBLE_EQ(s.freq, expected->freq);
    EXPECT_NEAR(s.omega, 89535390.63, 0.01);
    EXPECT_DOUBLE_EQ(s.c1Min, expected->c1Min);
    EXPECT_DOUBLE_EQ(s.c1Max, expected->c1Max);
    EXPECT_DOUBLE_EQ(s.c2Min, expected->c2Min);
    EXPECT_DOUBLE_EQ(s.c2Max, expected->c2Max);
    EXPECT_EQ(s.antennaR, expected->antennaR);
    EXPECT_EQ(s.antennaX, expected->antennaX);
    EXPECT_EQ(s.gridSize, 50);
    EXPECT_EQ(s.c3, s.c2);
    EXPECT_NEAR(s.c2Step, 5.9e-12, 1e-24);

    EXPECT_THAT(calc.viewState(), ViewIs(initialView('1')));
    EXPECT_EQ(controls.checkedRadio, 1);
}

TEST_F(RunTest, SecondRunWithoutTypingRepeatsTheFirst) {
    ASSERT_NO_THROW(press());
    const auto entriesAfterFirst = controls.entries;
    const auto labelsAfterFirst = controls.labels;
    const auto opsOfFirst = canvas.ops;
    const TCircuitState first = calc.calcState();

    canvas.clear();
    ASSERT_NO_THROW(press());
    EXPECT_EQ(controls.entries, entriesAfterFirst);
    EXPECT_EQ(controls.labels, labelsAfterFirst);
    ASSERT_EQ(canvas.ops.size(), opsOfFirst.size());
    for (std::size_t n = 0; n < opsOfFirst.size(); ++n) {
        EXPECT_EQ(canvas.ops[n].kind, opsOfFirst[n].kind) << n;
        EXPECT_EQ(canvas.ops[n].x, opsOfFirst[n].x) << n;
        EXPECT_EQ(canvas.ops[n].y, opsOfFirst[n].y) << n;
        EXPECT_EQ(canvas.ops[n].text, opsOfFirst[n].text) << n;
    }
    const TCircuitState& s = calc.calcState();
    for (const auto grid : {&TCircuitState::gridReI, &TCircuitState::gridImI,
                            &TCircuitState::gridReZ, &TCircuitState::gridImZ}) {
        EXPECT_EQ((s.*grid).gridMax, (first.*grid).gridMax);
        EXPECT_EQ((s.*grid).gridMin, (first.*grid).gridMin);
        for (int i = 1; i <= 60; ++i)
            for (int j = 1; j <= 60; ++j) ASSERT_EQ((s.*grid).cell(i, j), (first.*grid).cell(i, j));
    }
    for (int k : {51, 60}) {
        EXPECT_EQ(s.gridReI.cell(k, 1), 0.0);
        EXPECT_EQ(s.gridImZ.cell(1, k), 0.0);
    }
}

TEST_F(RunTest, TiedEntriesTakeTheTextsTheyAreTiedTo) {
    controls.entries[6] = "12,5";
    controls.entries[14] = "60";
    controls.entries[15] = "abc";
    controls.entries[21] = "30";
    ASSERT_NO_THROW(press());
    EXPECT_EQ(controls.entries[6], " 12.50");
    EXPECT_EQ(controls.entries[14], " 12.50");
    EXPECT_EQ(controls.entries[15], " 12.50");
    EXPECT_EQ(controls.entries[21], " 47.00");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(calc.calcState().coil(k).diameter, 1.25) << k;
    EXPECT_DOUBLE_EQ(calc.calcState().coil(4).coilLength, 4.7);
}

TEST_F(RunTest, ValuesUsedAreTheValuesShown) {
    controls.entries[7] = "14.255";
    controls.entries[13] = "-35,5";
    controls.entries[8] = "1000";
    controls.entries[9] = "50";
    ASSERT_NO_THROW(press());
    EXPECT_EQ(controls.entries[7], " 14.26");
    EXPECT_DOUBLE_EQ(calc.calcState().freq, 14.26e6);
    EXPECT_EQ(controls.entries[13], "-35.50");
    EXPECT_EQ(calc.calcState().antennaX, -35.5);
    EXPECT_DOUBLE_EQ(calc.calcState().c1Min, 1e-9);  // a reversed range is read unchanged
    EXPECT_DOUBLE_EQ(calc.calcState().c1Max, 5e-11);
}

TEST_F(RunTest, NewRunStartsTheViewAfresh) {
    ASSERT_NO_THROW(press());
    for (auto c : {ViewControl::RotateUp, ViewControl::MoveLeft, ViewControl::ZoomIn,
                   ViewControl::QuantityImZ})
        calc.viewControlPressed(c);
    controls.checkedRadio = 4;
    ASSERT_EQ(calc.viewState().quantity, '4');

    ASSERT_NO_THROW(press());
    EXPECT_THAT(calc.viewState(), ViewIs(initialView('1')));
    EXPECT_EQ(controls.checkedRadio, 1);
}

TEST_F(RunTest, ViewControlChangesTheViewAndRedraws) {
    ASSERT_NO_THROW(press());
    canvas.clear();
    calc.viewControlPressed(ViewControl::QuantityReZ);
    EXPECT_EQ(calc.viewState().quantity, '3');
    auto texts = textsDrawn();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(18, ' '));  // the heading is blanked first
    EXPECT_EQ(texts[1], "      Z are:");
    EXPECT_TRUE(drewText("Verde este planul Re(Z)=50 Ohm"));
    EXPECT_EQ(plotFrames(canvas), 1u);
    // Nothing outside the plot is redrawn: no coil texts.
    EXPECT_FALSE(drewText("Inductantele mutuale sunt:"));
}

// The steps of a run, in their order, with what each leaves behind.
enum class Step {
    Entries,            // normalises the entries one by one
    SelfInductances,    // then sets the five captions
    MutualInductances,  // then draws their texts
    Resistances,        // computes the winding resistances and draws their texts
    Sweep,              // sets gridSize, then fills the grids
    Plot,               // sets the view and draws the frame, then the plot
};

// What a failing run leaves behind: every step before the one it fails in is
// done, with all it shows; nothing after it is.
struct FailureCase {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    FloatError::Kind error;
    Step failsIn;             // the last step reached
    int lastNormalisedEntry;  // failing in Step::Entries: the entry that fails; else 0
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RunFailureTest : public RunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailureTest, LeavesWhatWasDoneBeforeTheError) {
    const FailureCase& fc = GetParam();
    for (auto [edit, text] : fc.typed) controls.entries[edit] = text;
    const auto typedEntries = controls.entries;
    const auto designLabels = controls.labels;

    EXPECT_THAT([&] { press(); }, ThrowsFloatError(fc.error));

    // The view controls are shown and RadioButton1 checked in every case.
    EXPECT_EQ(controls.shown.size(), 15u);
    EXPECT_EQ(controls.checkedRadio, 1);

    if (fc.lastNormalisedEntry != 0) {
        const int order[] = {1,  2, 3,  4,  5,  7,  8,  9,  10, 11, 12,
                             13, 6, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        bool before = true;
        for (int edit : order) {
            if (edit == fc.lastNormalisedEntry) before = false;
            if (before) {
                EXPECT_NE(controls.entries[edit], typedEntries.at(edit)) << "Edit" << edit;
            } else {
                EXPECT_EQ(controls.entries[edit], typedEntries.at(edit)) << "Edit" << edit;
            }
        }
    } else {
        EXPECT_EQ(controls.entries[1], "  4.00");
        EXPECT_EQ(controls.entries[22], "  0.00");
    }
    EXPECT_EQ(controls.labels != designLabels, fc.failsIn > Step::SelfInductances);
    EXPECT_EQ(drewText("Inductantele mutuale sunt:"), fc.failsIn > Step::MutualInductances);
    EXPECT_EQ(drewText("R1=   6.40 miliOhm") || drewText("R2=   4.80 miliOhm"),
              fc.failsIn > Step::Resistances);
    EXPECT_EQ(calc.calcState().gridSize == 50, fc.failsIn >= Step::Sweep);
    EXPECT_EQ(plotFrames(canvas) == 1, fc.failsIn >= Step::Plot);
    if (fc.failsIn < Step::Plot) {
        EXPECT_EQ(calc.viewState().quantity, '\0');  // the view was not set
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunFailureTest,
    ::testing::Values(
        FailureCase{
            "EntryBeyondDoubleRange", {{8, "1e400"}}, FloatError::Kind::Overflow, Step::Entries, 8},
        FailureCase{"CoilWithoutDiameterOrLength",
                    {{17, "0"}},
                    FloatError::Kind::Invalid,
                    Step::SelfInductances,
                    0},
        FailureCase{"ZeroLengthOfL1",
                    {{18, "0"}},
                    FloatError::Kind::DivisionByZero,
                    Step::MutualInductances,
                    0},
        FailureCase{"ZeroFrequency", {{7, "0"}}, FloatError::Kind::DivisionByZero, Step::Sweep, 0},
        FailureCase{
            "ZeroMinimumOfC1", {{8, "0"}}, FloatError::Kind::DivisionByZero, Step::Sweep, 0},
        FailureCase{
            "ZeroWidthOfC1Range", {{9, "50"}}, FloatError::Kind::DivisionByZero, Step::Plot, 0}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(RunTest, FailedSweepKeepsThePreviousPlotAndView) {
    ASSERT_NO_THROW(press());
    calc.viewControlPressed(ViewControl::ZoomOut);
    const TViewState before = calc.viewState();
    const double cellBefore = calc.calcState().gridReI.cell(1, 1);

    controls.entries[7] = "0";
    canvas.clear();
    EXPECT_THAT([&] { press(); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
    EXPECT_EQ(plotFrames(canvas), 0u);  // the plot on screen stays
    EXPECT_EQ(calc.viewState().zoom, before.zoom);
    EXPECT_EQ(calc.viewState().quantity, before.quantity);
    EXPECT_EQ(calc.calcState().gridReI.cell(1, 1), cellBefore);

    // A following run with a valid entry draws normally.
    controls.entries[7] = "14.25";
    EXPECT_NO_THROW(press());
    EXPECT_EQ(plotFrames(canvas), 1u);
}

// After a run that failed, the grids and trackers may hold what a broken
// sweep left (placeholders, or a mix of two runs): the view controls draw
// nothing and change nothing until the next complete run, and the check mark
// names the quantity still on show.
TEST_F(RunTest, ViewControlsWaitForTheNextCompleteRunAfterAFailedOne) {
    struct Case {
        const char* name;
        int edit;
        const char* text;
        const char* restore;
    };
    const Case cases[] = {{"InTheCoilModel", 18, "0", "27"},
                          {"InTheSweep", 8, "0", "50"},
                          {"InTheDrawing", 9, "50", "1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_THROW(press());
        EXPECT_TRUE(calc.plotIsCurrent());
        calc.viewControlPressed(ViewControl::QuantityImZ);
        controls.checkedRadio = 4;
        controls.entries[c.edit] = c.text;
        EXPECT_THROW(press(), FloatError);
        EXPECT_FALSE(calc.plotIsCurrent());
        // A failure in the drawing comes after the run set quantity "1".
        const char shown = calc.viewState().quantity;
        EXPECT_EQ(controls.checkedRadio, shown - '0');
        const TViewState view = calc.viewState();
        canvas.clear();
        for (ViewControl control : {ViewControl::RotateUp, ViewControl::ZoomIn,
                                    ViewControl::QuantityReI, ViewControl::InitialView})
            EXPECT_NO_THROW(calc.viewControlPressed(control));
        calc.plotMousePress(700, 400);
        calc.plotMouseMove(760, 400);
        calc.plotMouseRelease();
        calc.plotWheel(700, 400, 240);
        EXPECT_TRUE(canvas.ops.empty());
        EXPECT_THAT(calc.viewState(), ViewIs(view));

        controls.entries[c.edit] = c.restore;
        ASSERT_NO_THROW(press());
        canvas.clear();
        calc.viewControlPressed(ViewControl::RotateUp);
        EXPECT_GT(canvas.count(CanvasOp::LineTo), 2000u);
    }
}

TEST_F(RunTest, ViewControlsBeforeAnyCompleteRunDrawNothing) {
    controls.entries[8] = "1e400";
    EXPECT_THAT([&] { press(); }, ThrowsFloatError(FloatError::Kind::Overflow));
    EXPECT_EQ(controls.checkedRadio, 1);
    canvas.clear();
    EXPECT_NO_THROW(calc.viewControlPressed(ViewControl::MoveUp));
    EXPECT_TRUE(canvas.ops.empty());
}

}  // namespace
}  // namespace tuner::test
