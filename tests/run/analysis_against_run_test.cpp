// The analysis without a window against the window's run: the same numbers,
// the same error at the same step, and analyses side by side on threads.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "common/fp.h"
#include "model/analysis.h"
#include "model/entries.h"
#include "run/calculator.h"
#include "tests/support/fake_controls.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

// memcmp compares object representations. Unlike ==, it treats a NaN as equal to a NaN with the
// same bits and tells 0.0 from -0.0.
bool sameBits(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// Every field of the state a run writes, compared bit for bit.
void expectSameState(const TCircuitState& got, const TCircuitState& want) {
    // Whole arrays are compared as raw bytes, with the got side's sizeof used for both.
    EXPECT_TRUE(sameBits(got.coils.data(), want.coils.data(), sizeof got.coils));
    EXPECT_TRUE(sameBits(got.windingR.data(), want.windingR.data(), sizeof got.windingR));
    // Scalars are gathered into arrays in the same order on both sides, so one memcmp covers each
    // group.
    const double gotM[] = {got.L12, got.L23, got.M12, got.M13, got.M14, got.M23, got.M24, got.M34};
    const double wantM[] = {want.L12, want.L23, want.M12, want.M13,
                            want.M14, want.M23, want.M24, want.M34};
    EXPECT_TRUE(sameBits(gotM, wantM, sizeof gotM));
    const double gotOp[] = {got.antennaR, got.antennaX, got.freq,  got.omega,  got.c1Min,
                            got.c1Max,    got.c2Min,    got.c2Max, got.c1Step, got.c2Step,
                            got.c1,       got.c2,       got.c3};
    const double wantOp[] = {want.antennaR, want.antennaX, want.freq,  want.omega,  want.c1Min,
                             want.c1Max,    want.c2Min,    want.c2Max, want.c1Step, want.c2Step,
                             want.c1,       want.c2,       want.c3};
    EXPECT_TRUE(sameBits(gotOp, wantOp, sizeof gotOp));
    EXPECT_EQ(got.gridSize, want.gridSize);
    EXPECT_TRUE(sameBits(&got.mesh, &want.mesh, sizeof got.mesh));
    // Pointers to members let one loop compare the four result grids byte by byte.
    for (auto grid : {&TCircuitState::gridReI, &TCircuitState::gridImI, &TCircuitState::gridReZ,
                      &TCircuitState::gridImZ}) {
        EXPECT_TRUE(sameBits(&(got.*grid), &(want.*grid), sizeof(TResultGrid)));
    }
}

// Declaration order matters: controls and canvas are constructed before calc, which is given
// references to them.
struct WindowRun {
    std::optional<FloatError::Kind> error;
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc{controls, canvas};
};

// The window's run of the texts a design shows.
void runWindow(WindowRun& w, const TunerDesign& design) {
    // Both arrays are indexed by edit number, from 1 through kEntryCount.
    const EntryTexts texts = entryTextsOf(design);
    for (int edit = 1; edit <= kEntryCount; ++edit)
        w.controls.entries[edit] = texts[static_cast<std::size_t>(edit)];
    // Only FloatError is caught and its kind recorded, so the window's state after a failing run
    // stays available for comparison; any other exception fails the test.
    try {
        w.calc.Button1Click();
    } catch (const FloatError& e) {
        w.error = e.kind();
    }
}

// step is read only when error is set.
struct Case {
    const char* name;
    void (*change)(TunerDesign&);
    std::optional<FloatError::Kind> error;
    AnalysisStep step;
};

// Each change edits the default design. An expected error names both its kind and the analysis
// step that must report it.
const Case kCases[] = {
    {"defaults", [](TunerDesign&) {}, std::nullopt, AnalysisStep::Done},
    {"no match (5000 ohm)", [](TunerDesign& d) { d.antennaR = 5000; }, std::nullopt,
     AnalysisStep::Done},
    {"reactive antenna, other ranges",
     [](TunerDesign& d) {
         d.antennaX = -150;
         d.c1MinPf = 900;
         // C1 minimum above its maximum.
         d.c1MaxPf = 20;
     },
     std::nullopt, AnalysisStep::Done},
    {"zero frequency", [](TunerDesign& d) { d.frequencyMhz = 0; }, FloatError::Kind::DivisionByZero,
     AnalysisStep::Sweep},
    {"frequency beyond range in hertz", [](TunerDesign& d) { d.frequencyMhz = 1e305; },
     FloatError::Kind::Overflow, AnalysisStep::OperatingPoint},
    {"zero length of L1", [](TunerDesign& d) { d.coils[0].lengthMm = 0; },
     FloatError::Kind::DivisionByZero, AnalysisStep::MutualInductances},
    {"zero capacitance", [](TunerDesign& d) { d.c2MinPf = 0; }, FloatError::Kind::DivisionByZero,
     AnalysisStep::Sweep},
    {"huge turns", [](TunerDesign& d) { d.coils[2].turns = 1e200; }, FloatError::Kind::Overflow,
     AnalysisStep::SelfInductances},
};

class AnalysisAgainstRun : public ::testing::TestWithParam<Case> {};

// Both sides run even when they fail, and their states are compared anyway, so the analysis must
// stop at the same point as the window and leave the same partial state.
TEST_P(AnalysisAgainstRun, SameNumbersSameErrorSameStep) {
    TunerDesign design = defaultDesign();
    GetParam().change(design);
    WindowRun w;
    runWindow(w, design);
    const TunerAnalysis a = analyze(design);

    EXPECT_EQ(w.error, GetParam().error);
    // The expected failure is built from the case: step and kind when an error is expected, empty
    // otherwise.
    const std::optional<AnalysisFailure> failure =
        GetParam().error ? std::optional(AnalysisFailure{GetParam().step, *GetParam().error})
                         : std::nullopt;
    EXPECT_EQ(a.failure, failure);
    expectSameState(*a.state, w.calc.calcState());
    // Stress is compared only when both sides produced a match.
    ASSERT_EQ(a.result.match.has_value(), w.calc.match().has_value());
    if (a.result.match) {
        EXPECT_EQ(a.result.match->c1, w.calc.match()->c1);
        EXPECT_EQ(a.result.match->c2, w.calc.match()->c2);
        EXPECT_EQ(a.result.match->swr, w.calc.match()->swr);
        EXPECT_EQ(a.result.match->matched, w.calc.match()->matched);
        ASSERT_EQ(a.result.stress.has_value(), w.calc.stress().has_value());
        if (a.result.stress) {
            EXPECT_EQ(a.result.stress->efficiencyRf, w.calc.stress()->efficiencyRf);
            EXPECT_EQ(a.result.stress->peakVolts, w.calc.stress()->peakVolts);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, AnalysisAgainstRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // every other character becomes '_'. For example, "no match (5000
                             // ohm)" gives "no_match__5000_ohm_". The unsigned char cast keeps
                             // isalnum defined for negative char values.
                             std::string n;
                             for (const char* c = p.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// The override supplies frequency, R and X in that order. Analysing the default design with it
// must give the same design and state as analysing a design that already holds those three values.
TEST(Analysis, OverrideReplacesFrequencyAndAntennaOnly) {
    TunerDesign other = defaultDesign();
    other.frequencyMhz = 7.1;
    other.antennaR = 60;
    other.antennaX = -20;
    const TunerAnalysis direct = analyze(other);
    const TunerAnalysis overridden = analyze(defaultDesign(), LoadOverride{7.1, 60.0, -20.0});
    EXPECT_EQ(overridden.design, direct.design);
    expectSameState(*overridden.state, *direct.state);
}

// L2's diameter and L4's length are tied to other fields, so analyze overwrites both edits: the
// design it reports and its state equal the default's.
TEST(Analysis, AppliesTheTies) {
    TunerDesign d = defaultDesign();
    d.coils[1].diameterMm = 99;
    d.coils[3].lengthMm = 1;
    const TunerAnalysis a = analyze(d);
    EXPECT_EQ(a.design, defaultDesign());
    expectSameState(*a.state, *analyze(defaultDesign()).state);
}

// A small program on the core alone: two designs analysed on two threads at
// once give what each gives alone.
TEST(Analysis, TwoDesignsOnTwoThreadsAtOnce) {
    // second differs in frequency, load and L4 turns, so the two threads compute different
    // results.
    TunerDesign second = defaultDesign();
    second.frequencyMhz = 7.1;
    second.antennaR = 60;
    second.antennaX = -20;
    second.coils[3].turns = 2;
    TunerAnalysis first, other;
    // Each lambda writes only its own result, by reference. Joining before any read makes the
    // writes visible to this thread.
    std::thread t1([&] { first = analyze(defaultDesign()); });
    std::thread t2([&] { other = analyze(second); });
    t1.join();
    t2.join();
    ASSERT_TRUE(first.complete() && other.complete());
    ASSERT_TRUE(first.result.match && other.result.match);
    // The printed lines are for reading in the test log; nothing checks them.
    std::printf("default design: C1 = %.2f pF, C2 = C3 = %.2f pF, SWR %.3f\n",
                first.result.match->c1 * 1e12, first.result.match->c2 * 1e12,
                first.result.match->swr);
    std::printf("7.1 MHz, 60 - j20 ohm, n4 = 2: C1 = %.2f pF, C2 = C3 = %.2f pF, SWR %.3f\n",
                other.result.match->c1 * 1e12, other.result.match->c2 * 1e12,
                other.result.match->swr);
    // Each thread's state must equal a fresh analysis of the same design on this thread.
    expectSameState(*first.state, *analyze(defaultDesign()).state);
    expectSameState(*other.state, *analyze(second).state);
    // Only the default design is required to reach a match.
    EXPECT_TRUE(first.result.match->matched);
}

}  // namespace
}  // namespace tuner::test
