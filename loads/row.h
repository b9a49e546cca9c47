#pragma once
// One load of the workbench analysed: the impedance the line brings to the
// tuner, the tuner's analysis there, and the figures at the operating power.
//
// The analysis (analyzeRow) depends only on the design and the load; the
// figures at a power and against the ratings (figuresAt) follow from it by
// scaling, so a new power or rating needs no new analysis.

#include <array>
#include <complex>
#include <limits>
#include <optional>
#include <string>

#include "common/fp.h"
#include "loads/bandwidth.h"
#include "loads/cables.h"
#include "match/match.h"
#include "model/analysis.h"
#include "model/design.h"

namespace tuner {

// Why a row has no figures.
enum class RowError {
    None,
    BadLoad,             // frequency not above zero, or a value not finite
    SwitchPosition,      // a switch position with more turns than the winding
    BadLine,             // Z0, velocity factor or length not usable
    ImpedanceNotFinite,  // the line turns the load into an open circuit
    Analysis,            // a step of the analysis failed (failure says which and how)
    NoSetting,           // the search solved no setting at all
};

// The bounds of the capacitor ranges the lowest-SWR setting lies on, for a
// range that has a width; shown as the bound that stops the search where the
// setting does not reach the SWR target (RowFigures::limit).
// c1Min is the smaller capacitance of C1's range, whichever order it was
// typed in; a corner sets one bound of each range.
struct RangeLimit {
    bool c1Min = false, c1Max = false, c2Min = false, c2Max = false;
    bool any() const { return c1Min || c1Max || c2Min || c2Max; }
    friend bool operator==(const RangeLimit&, const RangeLimit&) = default;
};
// "", "c1_min", "c2_max", or both axes joined by '+': "c1_max+c2_min".
std::string limitText(const RangeLimit& limit);

struct RowAnalysis {
    RowError error = RowError::None;
    std::optional<AnalysisFailure> failure;  // with RowError::Analysis
    std::complex<double> atTuner;            // ohm, the load the tuner sees
    std::optional<LineLoss> line;            // when the row has a line
    std::optional<TMatch> match;             // when the search solved a setting
    std::optional<TStress> stress;           // at kStressPowerW, where it could be computed
    RangeLimit limit;
    // Where the SWR stays within 1.5 and within 2 around the row's frequency
    // at its setting (antenna held constant); not `exists` where the SWR at
    // the setting is already above.
    Bandwidth bandwidth1_5, bandwidth2;

    bool ok() const { return error == RowError::None; }
};

// The design as the row's switch position sets it (designForRow), analysed
// for the row's frequency and the impedance at the tuner's end of its line
// (the antenna's own where it has none): one analyze() with that override,
// and where the SWR there is 2 or less, its bandwidths (kBandwidthSamples
// samples over +-10 %, each edge root-found to 1 Hz). Never throws.
// The load the tuner sees for a row: its antenna through its line (the
// antenna's own without one), with the one set of rules for a usable load
// and line. Every caller takes it from here: the row's analysis, the link
// suggestion and the coverage map's marks.
struct LoadAtTuner {
    RowError error = RowError::None;  // BadLoad, BadLine, ImpedanceNotFinite or None
    std::complex<double> z;           // ohm, where error is None
};
LoadAtTuner loadAtTuner(const LoadSpec& load);

inline constexpr int kBandwidthSamples = 41;
RowAnalysis analyzeRow(const TunerDesign& design, const LoadSpec& load);

// The bounds the setting of an analysis lies on (see RangeLimit).
RangeLimit limitOf(const TCircuitState& state, const TMatch& match);

// The ratings of the parts (Ratings) are part of the design (model/design.h).

// The parts over their ratings.
struct OverRating {
    bool c1 = false, c2 = false, c3 = false;
    std::array<bool, 5> coils{};
    bool any() const;
};
// The parts over, e.g. "C1 L3", or "".
std::string overText(const OverRating& over);

// A figure that could not be computed.
inline constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// What a row shows at a power: the analysis's figures at kStressPowerW
// scaled, voltages and currents with sqrt(P / 100 W), watts with P / 100 W.
// Figures that could not be computed are kNoFigure (NaN).
struct RowFigures {
    double powerW = kStressPowerW;
    bool matched = false;  // the lowest SWR reaches the SWR target
    RangeLimit limit;      // where not matched: the bounds that stop the search
    double c1Pf = kNoFigure, c2Pf = kNoFigure, swr = kNoFigure;
    double efficiencyPct = kNoFigure;    // with the skin effect
    double efficiencyDcPct = kNoFigure;  // with the winding resistances alone
    double tunerLossW = kNoFigure;       // P (1 - efficiency)
    std::array<double, 3> peakVolts{kNoFigure, kNoFigure, kNoFigure};  // C1, C2, C3
    std::array<double, 5> coilAmps{kNoFigure, kNoFigure, kNoFigure, kNoFigure, kNoFigure};
    std::array<double, 5> coilWatts{kNoFigure, kNoFigure, kNoFigure, kNoFigure, kNoFigure};
    // With a line: its loss in dB (with the mismatch) and in W of what the
    // tuner hands to it.
    double lineLossDb = kNoFigure, lineLossW = kNoFigure, lineMatchedDb = kNoFigure;
    OverRating over;
};
RowFigures figuresAt(const RowAnalysis& row, double powerW, const Ratings& ratings = {},
                     double swrTarget = kDefaultSwrTarget);

}  // namespace tuner
