#include "model/analysis.h"

#include <numbers>

#include "coils/coils.h"
#include "sweep/sweep.h"

namespace tuner {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Turns, lengths and diameters (mm to cm), as the run reads them.
void loadGeometry(TunerNetwork& s, const TunerDesign& design) {
    // Unit changes divide by nonzero constants: a finite value stays finite
    // (at worst it underflows to zero, which is no error), so they need no check.
    for (int k = 1; k <= 5; ++k) {
        const CoilGeometry& c = design.coils[static_cast<std::size_t>(k - 1)];
        s.coil(k).turns = c.turns;
        s.coil(k).coilLength = c.lengthMm / 10.0;
        s.coil(k).diameter = c.diameterMm / 10.0;
    }
}

// Frequency (MHz to Hz, and omega), capacitor ranges (pF to F) and antenna,
// the override's frequency and antenna where given. Throws FloatError
// (overflow) where the frequency lies beyond double range in hertz.
void loadOperatingPoint(TunerNetwork& s, const TunerDesign& design, const LoadOverride& load) {
    s.freq = fp::mul(load.frequencyMhz.value_or(design.frequencyMhz), 1e6);
    s.omega = fp::mul(kTwoPi, s.freq);
    s.c1Min = design.c1MinPf / 1e12;
    s.c1Max = design.c1MaxPf / 1e12;
    s.c2Min = design.c2MinPf / 1e12;
    s.c2Max = design.c2MaxPf / 1e12;
    s.antennaR = load.antennaR.value_or(design.antennaR);
    s.antennaX = load.antennaX.value_or(design.antennaX);
}

// The search and the currents never fail an analysis: a setting the network
// cannot solve is no candidate, and what cannot be computed stays empty.
MatchResult matchAndStress(const TCircuitState& state) {
    MatchResult r;
    const TMatch found = findMatch(state);
    if (!found.solved) return r;
    r.match = found;
    try {
        r.stress = tunerStress(state, found.c1, found.c2);
    } catch (const FloatError&) {
        r.stress.reset();
    }
    return r;
}

// One step of the network's element values; FloatError where it fails.
void runNetworkStep(AnalysisStep step, TunerNetwork& s, const TunerDesign& design) {
    switch (step) {
        case AnalysisStep::Geometry:
            loadGeometry(s, design);
            return;
        case AnalysisStep::SelfInductances:
            computeSelfInductances(s);
            return;
        case AnalysisStep::MutualInductances:
            computeMutualInductances(s);
            return;
        case AnalysisStep::OperatingPoint:
            loadOperatingPoint(s, design, {});
            return;
        case AnalysisStep::WindingResistances:
            computeWindingResistances(s);
            return;
        case AnalysisStep::Sweep:
        case AnalysisStep::Match:
        case AnalysisStep::Done:
            return;
    }
}

// One step that works on the state; FloatError where it fails.
void runStep(AnalysisStep step, TCircuitState& s, const TunerDesign& design) {
    if (step == AnalysisStep::Sweep)
        runSweep(s);
    else
        runNetworkStep(step, s, design);
}

// The steps that work on the state, in their order; the match follows them.
constexpr AnalysisStep kStateSteps[] = {
    AnalysisStep::Geometry,       AnalysisStep::SelfInductances,    AnalysisStep::MutualInductances,
    AnalysisStep::OperatingPoint, AnalysisStep::WindingResistances, AnalysisStep::Sweep,
};

// Keeps the match of an analysis.
class KeepMatch final : public AnalysisObserver {
  public:
    explicit KeepMatch(MatchResult& result) : result_(result) {}
    void matched(const MatchResult& result) override { result_ = result; }

  private:
    MatchResult& result_;
};

// The steps of kStateSteps from the first up to `upTo`, each done on
// `record` by `step`, `after` told of each that completed; the first that
// fails ends them with its failure. What `after` throws passes out as it is.
template <class Record, class Step, class After>
std::optional<AnalysisFailure> stepsInOrder(Record& record, AnalysisStep upTo, Step&& step,
                                            After&& after) {
    for (const AnalysisStep s : kStateSteps) {
        if (s > upTo) break;
        try {
            step(s, record);
        } catch (const FloatError& e) {
            return AnalysisFailure{s, e.kind()};
        }
        // Outside the try: what `after` throws is no failure of the step.
        after(s);
    }
    return std::nullopt;
}

}  // namespace

void AnalysisObserver::afterStep(AnalysisStep, const TCircuitState&) {}
void AnalysisObserver::matched(const MatchResult&) {}

std::optional<AnalysisFailure> runSteps(TCircuitState& s, const TunerDesign& design,
                                        AnalysisStep upTo, AnalysisObserver* observer) {
    if (auto failure = stepsInOrder(
            s, upTo,
            [&design](AnalysisStep step, TCircuitState& state) { runStep(step, state, design); },
            [&](AnalysisStep step) {
                if (observer != nullptr) observer->afterStep(step, s);
            }))
        return failure;
    // The match changes nothing in the state: without an observer nobody sees it.
    if (upTo < AnalysisStep::Match || observer == nullptr) return std::nullopt;
    const MatchResult found = matchAndStress(s);
    observer->matched(found);
    observer->afterStep(AnalysisStep::Match, s);
    return std::nullopt;
}

TunerAnalysis analyze(const TunerDesign& design, const LoadOverride& load) {
    TunerAnalysis a;
    a.design = design;
    applyTies(a.design);
    if (load.frequencyMhz) a.design.frequencyMhz = *load.frequencyMhz;
    if (load.antennaR) a.design.antennaR = *load.antennaR;
    if (load.antennaX) a.design.antennaX = *load.antennaX;
    a.state = std::make_unique<TCircuitState>();
    KeepMatch keep(a.result);
    a.failure = runSteps(*a.state, a.design, AnalysisStep::Match, &keep);
    return a;
}

std::optional<AnalysisFailure> prepareState(TunerNetwork& s, const TunerDesign& design,
                                            double frequencyMhz) {
    TunerDesign d = design;
    applyTies(d);
    d.frequencyMhz = frequencyMhz;
    // The steps of runSteps that make the network, in the same order.
    return stepsInOrder(
        s, AnalysisStep::WindingResistances,
        [&d](AnalysisStep step, TunerNetwork& network) { runNetworkStep(step, network, d); },
        [](AnalysisStep) {});
}

std::optional<AnalysisFailure> setOperatingPoint(TunerNetwork& s, const TunerDesign& design,
                                                 const LoadOverride& load) {
    try {
        loadOperatingPoint(s, design, load);
    } catch (const FloatError& e) {
        return AnalysisFailure{AnalysisStep::OperatingPoint, e.kind()};
    }
    return std::nullopt;
}

}  // namespace tuner
