// The one way through the analysis's steps (runSteps): what an observer sees
// after each step, a run stopped at a step against the whole analysis, what
// an observer's own error does, and one failure record for every way in.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "common/fp.h"
#include "model/analysis.h"
#include "model/design.h"
#include "tests/model/failing_designs.h"

namespace tuner::test {
namespace {

// Every byte of two states alike, padding included.
bool same(const TCircuitState& a, const TCircuitState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A copy of every byte of a state, padding included.
std::shared_ptr<const TCircuitState> copyOf(const TCircuitState& s) {
    auto copy = std::make_shared<TCircuitState>();
    std::memcpy(static_cast<void*>(copy.get()), &s, sizeof s);
    return copy;
}

// What an observer saw: each step with the state as it was then.
struct Seen {
    AnalysisStep step;
    const TCircuitState* state;
    std::shared_ptr<const TCircuitState> copy;
};

class Recorder : public AnalysisObserver {
  public:
    std::vector<Seen> seen;
    std::optional<MatchResult> match;
    int matchedBeforeStep = -1;  // how many steps were seen when the match came

    void afterStep(AnalysisStep step, const TCircuitState& s) override {
        seen.push_back({step, &s, copyOf(s)});
    }
    void matched(const MatchResult& result) override {
        match = result;
        matchedBeforeStep = static_cast<int>(seen.size());
    }
    std::vector<AnalysisStep> steps() const {
        std::vector<AnalysisStep> v;
        for (const Seen& s : seen) v.push_back(s.step);
        return v;
    }
};

const std::vector<AnalysisStep> kAllSteps = {
    AnalysisStep::Geometry,       AnalysisStep::SelfInductances,    AnalysisStep::MutualInductances,
    AnalysisStep::OperatingPoint, AnalysisStep::WindingResistances, AnalysisStep::Sweep,
    AnalysisStep::Match,
};

// The steps before `step`, in order.
std::vector<AnalysisStep> stepsBefore(AnalysisStep step) {
    std::vector<AnalysisStep> v;
    for (AnalysisStep s : kAllSteps)
        if (s < step) v.push_back(s);
    return v;
}

TEST(AnalysisSteps, TheObserverSeesEachStepInOrderWithTheStateAsItLeftIt) {
    auto state = std::make_unique<TCircuitState>();
    Recorder r;
    ASSERT_EQ(runSteps(*state, defaultDesign(), AnalysisStep::Done, &r), std::nullopt);
    ASSERT_EQ(r.steps(), kAllSteps);
    for (const Seen& s : r.seen) EXPECT_EQ(s.state, state.get());

    // Each step wrote its own part of the state, and the next one's part was
    // still untouched when the observer saw it.
    const auto at = [&r](std::size_t k) -> const TCircuitState& { return *r.seen[k].copy; };
    EXPECT_EQ(at(0).coil(3).turns, 7.0);  // the geometry of the default design
    EXPECT_EQ(at(0).coil(3).inductance, 0.0);
    EXPECT_GT(at(1).coil(3).inductance, 0.0);
    EXPECT_EQ(at(1).M34, 0.0);
    EXPECT_GT(at(2).M34, 0.0);
    EXPECT_EQ(at(2).freq, 0.0);
    EXPECT_EQ(at(3).freq, 14.25e6);
    EXPECT_EQ(at(3).c2Max, 320e-12);
    EXPECT_EQ(at(3).windingR[2], 0.0);
    EXPECT_GT(at(4).windingR[2], 0.0);
    EXPECT_EQ(at(4).gridSize, 0);
    EXPECT_EQ(at(5).gridSize, kGridSize);
    // The match reads the sweep and writes nothing; its result comes before
    // the step is reported.
    EXPECT_TRUE(same(*r.seen[6].copy, *r.seen[5].copy));
    ASSERT_TRUE(r.match && r.match->match);
    EXPECT_EQ(r.matchedBeforeStep, 6);
    EXPECT_TRUE(same(*state, *r.seen[6].copy));
}

// A run stopped at any step holds exactly what the whole analysis held at
// that point; the whole analysis is analyze()'s, bit for bit.
TEST(AnalysisSteps, ARunStoppedAtAStepComputesWhatTheWholeAnalysisHadThere) {
    TunerDesign design = defaultDesign();
    design.frequencyMhz = 7.1;
    design.antennaR = 60;
    design.antennaX = -20;
    design.coils[3].turns = 2;
    auto whole = std::make_unique<TCircuitState>();
    Recorder r;
    ASSERT_EQ(runSteps(*whole, design, AnalysisStep::Match, &r), std::nullopt);
    ASSERT_EQ(r.seen.size(), kAllSteps.size());
    for (const Seen& s : r.seen) {
        SCOPED_TRACE(static_cast<int>(s.step));
        auto part = std::make_unique<TCircuitState>();
        Recorder partial;
        EXPECT_EQ(runSteps(*part, design, s.step, &partial), std::nullopt);
        EXPECT_EQ(partial.steps(),
                  stepsBefore(static_cast<AnalysisStep>(static_cast<int>(s.step) + 1)));
        EXPECT_TRUE(same(*part, *s.copy));
        EXPECT_EQ(partial.match.has_value(), s.step == AnalysisStep::Match);
    }

    const TunerAnalysis a = analyze(design);
    ASSERT_TRUE(a.complete());
    EXPECT_TRUE(same(*a.state, *r.seen.back().copy));
    ASSERT_TRUE(a.result.match && r.match->match);
    EXPECT_EQ(a.result.match->c1, r.match->match->c1);
    EXPECT_EQ(a.result.match->c2, r.match->match->c2);
    EXPECT_EQ(a.result.match->swr, r.match->match->swr);
    ASSERT_EQ(a.result.stress.has_value(), r.match->stress.has_value());

    // The network a map or a search works on: the steps up to the winding
    // resistances at the frequency asked for.
    auto prepared = std::make_unique<TCircuitState>();
    ASSERT_EQ(prepareState(*prepared, design, design.frequencyMhz), std::nullopt);
    EXPECT_TRUE(same(*prepared, *r.seen[4].copy));
}

// The window's run draws through its observer; an error the drawing raises
// must leave the run as an error of the drawing, never as the step's failure.
TEST(AnalysisSteps, WhatTheObserverThrowsPassesThroughAndStopsTheRun) {
    class ThrowsAfter : public Recorder {
      public:
        void afterStep(AnalysisStep step, const TCircuitState& s) override {
            Recorder::afterStep(step, s);
            if (step == AnalysisStep::MutualInductances) raiseFpError(FloatError::Kind::Overflow);
        }
    } observer;
    auto state = std::make_unique<TCircuitState>();
    try {
        runSteps(*state, defaultDesign(), AnalysisStep::Match, &observer);
        ADD_FAILURE() << "the observer's error was swallowed";
    } catch (const FloatError& e) {
        EXPECT_EQ(e.kind(), FloatError::Kind::Overflow);
    }
    EXPECT_EQ(observer.steps(), stepsBefore(AnalysisStep::OperatingPoint));
    EXPECT_EQ(state->freq, 0.0);  // no step ran after it
}

// Every way into the steps reports the same record for a design that fails:
// analyze(), a run with an observer (which sees every step before the
// failing one and nothing after), and the network's preparation, which
// stops before the sweep and so fails only where an earlier step does.
TEST(AnalysisSteps, EachFailingStepGivesOneRecordFromEveryWayIn) {
    for (const FailingDesign& c : failingDesigns()) {
        SCOPED_TRACE(c.name);
        const TunerAnalysis a = analyze(c.design);
        EXPECT_EQ(a.failure, c.failure);
        EXPECT_FALSE(a.complete());
        EXPECT_FALSE(a.result.match.has_value());

        auto state = std::make_unique<TCircuitState>();
        Recorder r;
        EXPECT_EQ(runSteps(*state, c.design, AnalysisStep::Done, &r), c.failure);
        EXPECT_EQ(r.steps(), stepsBefore(c.failure.step));
        EXPECT_FALSE(r.match.has_value());
        EXPECT_TRUE(same(*state, *a.state));

        auto prepared = std::make_unique<TCircuitState>();
        const std::optional<AnalysisFailure> failure =
            prepareState(*prepared, c.design, c.design.frequencyMhz);
        if (c.failure.step <= AnalysisStep::WindingResistances) {
            EXPECT_EQ(failure, c.failure);
            EXPECT_TRUE(same(*prepared, *a.state));
        } else {
            EXPECT_EQ(failure, std::nullopt);
        }
    }
}

// The same network at another operating point: frequency, ranges and
// antenna replaced, the coil model kept; a frequency beyond range is the
// operating point's failure, as in the analysis.
TEST(AnalysisSteps, TheSameNetworkAtAnotherOperatingPoint) {
    TunerDesign other = defaultDesign();
    other.frequencyMhz = 3.6;
    other.c1MinPf = 20;
    other.c2MaxPf = 500;
    other.antennaR = 12;
    other.antennaX = -700;
    auto moved = std::make_unique<TCircuitState>();
    ASSERT_EQ(prepareState(*moved, defaultDesign(), 14.25), std::nullopt);
    TunerDesign coilsIgnored = other;
    coilsIgnored.coils[0].turns = 1e200;
    ASSERT_EQ(setOperatingPoint(*moved, coilsIgnored), std::nullopt);
    auto direct = std::make_unique<TCircuitState>();
    ASSERT_EQ(prepareState(*direct, other, other.frequencyMhz), std::nullopt);
    EXPECT_TRUE(same(*moved, *direct));

    // The override as analyze() takes it.
    ASSERT_EQ(setOperatingPoint(*moved, defaultDesign(), {7.1, 60.0, -20.0}), std::nullopt);
    const TunerAnalysis a = analyze(defaultDesign(), {7.1, 60.0, -20.0});
    EXPECT_EQ(moved->freq, a.state->freq);
    EXPECT_EQ(moved->omega, a.state->omega);
    EXPECT_EQ(moved->antennaR, 60.0);
    EXPECT_EQ(moved->antennaX, -20.0);
    EXPECT_EQ(moved->c1Max, a.state->c1Max);

    const std::optional<AnalysisFailure> failure =
        setOperatingPoint(*moved, defaultDesign(), {1e305, {}, {}});
    EXPECT_EQ(failure, (AnalysisFailure{AnalysisStep::OperatingPoint, FloatError::Kind::Overflow}));
    EXPECT_EQ(analyze(defaultDesign(), {1e305, {}, {}}).failure, failure);
}

}  // namespace
}  // namespace tuner::test
