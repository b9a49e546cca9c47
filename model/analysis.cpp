#include "model/analysis.h"

#include <numbers>

#include "coils/coils.h"
#include "sweep/sweep.h"

namespace tuner {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

void loadGeometry(TCircuitState& s, const TunerDesign& design) {
    // Unit changes divide by nonzero constants: a finite value stays finite
    // (at worst it underflows to zero, which is no error), so they need no check.
    for (int k = 1; k <= 5; ++k) {
        const CoilGeometry& c = design.coils[static_cast<std::size_t>(k - 1)];
        s.coil(k).turns = c.turns;
        s.coil(k).coilLength = c.lengthMm / 10.0;
        s.coil(k).diameter = c.diameterMm / 10.0;
    }
}

void loadOperatingPoint(TCircuitState& s, const TunerDesign& design) {
    s.freq = fp::mul(design.frequencyMhz, 1e6);
    s.omega = fp::mul(kTwoPi, s.freq);
    s.c1Min = design.c1MinPf / 1e12;
    s.c1Max = design.c1MaxPf / 1e12;
    s.c2Min = design.c2MinPf / 1e12;
    s.c2Max = design.c2MaxPf / 1e12;
    s.antennaR = design.antennaR;
    s.antennaX = design.antennaX;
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

TunerAnalysis analyze(const TunerDesign& design, const LoadOverride& load) {
    TunerAnalysis a;
    a.design = design;
    applyTies(a.design);
    if (load.frequencyMhz) a.design.frequencyMhz = *load.frequencyMhz;
    if (load.antennaR) a.design.antennaR = *load.antennaR;
    if (load.antennaX) a.design.antennaX = *load.antennaX;
    a.state = std::make_unique<TCircuitState>();
    TCircuitState& s = *a.state;
    try {
        a.reached = AnalysisStep::Geometry;
        loadGeometry(s, a.design);
        a.reached = AnalysisStep::SelfInductances;
        computeSelfInductances(s);
        a.reached = AnalysisStep::MutualInductances;
        computeMutualInductances(s);
        a.reached = AnalysisStep::OperatingPoint;
        loadOperatingPoint(s, a.design);
        a.reached = AnalysisStep::WindingResistances;
        computeWindingResistances(s);
        a.reached = AnalysisStep::Sweep;
        runSweep(s);
    } catch (const FloatError& e) {
        a.error = e.kind();
        return a;
    }
    a.reached = AnalysisStep::Match;
    a.result = matchAndStress(s);
    a.reached = AnalysisStep::Done;
    return a;
}

std::optional<PreparedFailure> prepareState(TCircuitState& s, const TunerDesign& design,
                                            double frequencyMhz) {
    TunerDesign d = design;
    applyTies(d);
    d.frequencyMhz = frequencyMhz;
    AnalysisStep step = AnalysisStep::Geometry;
    try {
        loadGeometry(s, d);
        step = AnalysisStep::SelfInductances;
        computeSelfInductances(s);
        step = AnalysisStep::MutualInductances;
        computeMutualInductances(s);
        step = AnalysisStep::OperatingPoint;
        loadOperatingPoint(s, d);
        step = AnalysisStep::WindingResistances;
        computeWindingResistances(s);
    } catch (const FloatError& e) {
        return PreparedFailure{step, e.kind()};
    }
    return std::nullopt;
}

}  // namespace tuner
