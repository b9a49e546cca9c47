#pragma once
// The tuner analysed without a window: the coil model, the four grids of the
// sweep with their trackers, the matched setting and what the parts endure
// there. Each analysis works on a record of its own, so several can run side
// by side on threads. The steps run in one order, by runSteps alone: the
// window's run, analyze(), the network a map or a search works on and the
// SWR over frequency all take them from there. None knows about pixels or
// controls; the window shows each step through an observer.

#include <memory>
#include <optional>

#include "common/fp.h"
#include "common/state.h"
#include "match/match.h"
#include "model/design.h"

namespace tuner {

// The steps of an analysis, in their order.
enum class AnalysisStep {
    Geometry,            // turns, lengths, diameters into the state (cannot fail)
    SelfInductances,     // L1 .. L5
    MutualInductances,   // L12, L23, M12 .. M34
    OperatingPoint,      // frequency, capacitor ranges, antenna
    WindingResistances,  // R1 .. R5
    Sweep,               // the 50 x 50 grids
    Match,               // matched setting and stress (never fails)
    Done,
};

// Where an analysis stopped: the step that failed and the error it raised
// there, the one the window's run shows for it.
struct AnalysisFailure {
    AnalysisStep step = AnalysisStep::Geometry;
    FloatError::Kind error = FloatError::Kind::Invalid;

    friend bool operator==(const AnalysisFailure&, const AnalysisFailure&) = default;
};

// Another load for the same tuner: the frequency in MHz and the antenna
// impedance in ohm replace the design's where given.
struct LoadOverride {
    std::optional<double> frequencyMhz;
    std::optional<double> antennaR, antennaX;
};

// The matched setting of a complete sweep and the stress there; either is
// empty where it cannot be computed.
struct MatchResult {
    std::optional<TMatch> match;    // empty where the search solved no setting
    std::optional<TStress> stress;  // empty where the currents cannot be computed
};

// Sees the steps of runSteps as they complete, on the thread that runs them.
// Neither call is made for a step that fails, nor for any after it. What a
// call throws ends the run and passes out of runSteps as it is: it is no
// failure of the step (the window's drawing raises its own errors).
class AnalysisObserver {
  public:
    virtual ~AnalysisObserver() = default;
    // After `step` completed, with the state as it left it.
    virtual void afterStep(AnalysisStep step, const TCircuitState& state);
    // The Match step's result, just before afterStep(AnalysisStep::Match).
    virtual void matched(const MatchResult& result);
};

// Runs the steps in their order on `state`, from Geometry up to and
// including `upTo` (Match and Done: every step), with `design` as the state
// is to hold it (the ties and any other load already applied). A step that
// fails stops the run there, with the state as that step left it, and its
// failure is returned. Allocates nothing itself, and calls the observer
// once per step, never inside a step's loops.
std::optional<AnalysisFailure> runSteps(TCircuitState& state, const TunerDesign& design,
                                        AnalysisStep upTo, AnalysisObserver* observer = nullptr);

struct TunerAnalysis {
    TunerDesign design;                    // with the ties and the override applied
    std::unique_ptr<TCircuitState> state;  // its own record
    MatchResult result;
    std::optional<AnalysisFailure> failure;  // set where a step failed

    bool complete() const { return !failure; }
};

// Runs every step in order (runSteps) on a state of its own. A step that
// fails stops the analysis there, with the error the window's run would raise
// at the same step and the state as it left it. Allocates the state once,
// then nothing.
TunerAnalysis analyze(const TunerDesign& design, const LoadOverride& load = {});

// The element values of a design at a frequency, ready for network solutions:
// the ties applied, then the steps up to the winding resistances, the
// operating point at `frequencyMhz` with the design's antenna. On a failing
// step it returns the failure the analysis would give there.
// It writes the network's part of a state alone (a TCircuitState passes as
// its network), so a worker that only solves needs no whole state.
std::optional<AnalysisFailure> prepareState(TunerNetwork& network, const TunerDesign& design,
                                            double frequencyMhz);

// The network already in `state` (its coil model and winding resistances,
// as prepareState left them) at another operating point: the frequency, the
// capacitor ranges and the antenna of `design`, the override's frequency and
// antenna where given; the coils of `design` are not read. Fails (at the
// OperatingPoint step) where the frequency lies beyond double range in
// hertz. Allocates nothing.
std::optional<AnalysisFailure> setOperatingPoint(TunerNetwork& network, const TunerDesign& design,
                                                 const LoadOverride& load = {});

}  // namespace tuner
