#pragma once
// The tuner analysed without a window: the coil model, the four grids of the
// sweep with their trackers, the matched setting and what the parts endure
// there. Each analysis works on a record of its own, so several can run side
// by side on threads. The steps are the window's run in its order; each may
// be called on its own, and none knows about pixels or controls.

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

// Another load for the same tuner: the frequency in MHz and the antenna
// impedance in ohm replace the design's where given.
struct LoadOverride {
    std::optional<double> frequencyMhz;
    std::optional<double> antennaR, antennaX;
};

// Turns, lengths and diameters (mm to cm), as the run reads them.
void loadGeometry(TCircuitState& state, const TunerDesign& design);
// Frequency (MHz to Hz, and omega), capacitor ranges (pF to F) and antenna.
// Throws FloatError (overflow) where the frequency lies beyond double range
// in hertz.
void loadOperatingPoint(TCircuitState& state, const TunerDesign& design);

// The matched setting of a complete sweep in state and the stress there;
// either is empty where it cannot be computed. Never throws.
struct MatchResult {
    std::optional<TMatch> match;    // empty where the search solved no setting
    std::optional<TStress> stress;  // empty where the currents cannot be computed
};
MatchResult matchAndStress(const TCircuitState& state);

struct TunerAnalysis {
    TunerDesign design;                    // with the ties and the override applied
    std::unique_ptr<TCircuitState> state;  // its own record
    MatchResult result;
    AnalysisStep reached = AnalysisStep::Geometry;  // Done, or the step that failed
    std::optional<FloatError::Kind> error;          // set where a step failed

    bool complete() const { return reached == AnalysisStep::Done; }
};

// The element values of a design at a frequency, ready for network solutions:
// the ties applied, the coil model, the operating point at `frequencyMhz`
// (antenna from the design) and the winding resistances. On a failing step it
// returns that step and the error the analysis would give there.
struct PreparedFailure {
    AnalysisStep step;
    FloatError::Kind error;
};
std::optional<PreparedFailure> prepareState(TCircuitState& state, const TunerDesign& design,
                                            double frequencyMhz);

// Runs every step in order. A step that fails stops the analysis there, with
// the error the window's run would raise at the same step and the state as
// it left it. Allocates the state once, then nothing.
TunerAnalysis analyze(const TunerDesign& design, const LoadOverride& load = {});

}  // namespace tuner
