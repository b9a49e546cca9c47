/*
 * Turns one load into a row's analysis and then into its figures at a power. loadAtTuner checks
 * the load and its line and carries the antenna impedance through the line. analyzeRow checks the
 * switch position first, analyses the row's design at that impedance, records the bounds the
 * solved setting lies on (limitOf), and samples bandwidths only where the SWR is 2 or less.
 * figuresAt scales that one analysis to a power and compares it with the ratings, so a new power
 * needs no new analysis. limitText and overText word the flags for the table.
 */
#include "loads/row.h"

#include <algorithm>
#include <cmath>

#include "match/decision.h"

namespace tuner {

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

// Usable only with a finite frequency above zero and a finite R and X; the sign of R is not
// checked here.
bool usableLoad(const LoadSpec& load) {
    return finite(load.frequencyMhz) && load.frequencyMhz > 0.0 && finite(load.antennaR) &&
           finite(load.antennaX);
}

// The velocity factor must lie in (0, 1]; the length and both loss factors may be zero but not
// negative.
bool usableLine(const FeedLine& line) {
    return finite(line.impedanceOhm) && line.impedanceOhm > 0.0 && finite(line.velocityFactor) &&
           line.velocityFactor > 0.0 && line.velocityFactor <= 1.0 && finite(line.lengthM) &&
           line.lengthM >= 0.0 && finite(line.lossK1) && line.lossK1 >= 0.0 &&
           finite(line.lossK2) && line.lossK2 >= 0.0;
}

// Whether c lies on the bound b of a range `span` wide: the search clamps
// its steps to the very bound, so a millionth of the width is room enough.
bool onBound(double c, double b, double span) {
    // Example: for a range of 10 pF to 500 pF the span is 490e-12, so c counts as on a bound
    // within 4.9e-16 F of it. fabs lets a negative span (a range typed high to low) work the same.
    return std::fabs(c - b) <= 1e-6 * std::fabs(span);
}

}  // namespace

std::string limitText(const RangeLimit& limit) {
    std::string text;
    // Joins the set flags with '+' in the fixed order c1_min, c1_max, c2_min, c2_max; no flag
    // gives "".
    auto add = [&text](bool on, const char* name) {
        if (!on) return;
        if (!text.empty()) text += '+';
        text += name;
    };
    add(limit.c1Min, "c1_min");
    add(limit.c1Max, "c1_max");
    add(limit.c2Min, "c2_min");
    add(limit.c2Max, "c2_max");
    return text;
}

RangeLimit limitOf(const TCircuitState& state, const TMatch& match) {
    RangeLimit limit;
    // An unsolved match leaves every flag false.
    if (!match.solved) return limit;
    auto axis = [](double c, double from, double to, bool& atMin, bool& atMax) {
        const double span = to - from;
        if (span == 0.0 || !std::isfinite(span)) return;  // a fixed capacitor
        // min and max make c1Min the smaller capacitance whichever order the range was typed in.
        atMin = onBound(c, std::min(from, to), span);
        atMax = onBound(c, std::max(from, to), span);
    };
    axis(match.c1, state.c1Min, state.c1Max, limit.c1Min, limit.c1Max);
    axis(match.c2, state.c2Min, state.c2Max, limit.c2Min, limit.c2Max);
    return limit;
}

LoadAtTuner loadAtTuner(const LoadSpec& load) {
    LoadAtTuner at;
    if (!usableLoad(load)) {
        at.error = RowError::BadLoad;
        return at;
    }
    const std::complex<double> antenna(load.antennaR, load.antennaX);
    // z holds the antenna's own impedance even where the line check below then fails.
    at.z = antenna;
    if (!load.line) return at;
    if (!usableLine(*load.line)) {
        at.error = RowError::BadLine;
        return at;
    }
    at.z = impedanceAtTuner(*load.line, load.frequencyMhz, antenna);
    // The non-finite z stays in `at` together with the error.
    if (!finite(at.z.real()) || !finite(at.z.imag())) at.error = RowError::ImpedanceNotFinite;
    return at;
}

RowAnalysis analyzeRow(const TunerDesign& design, const LoadSpec& load) {
    RowAnalysis row;
    // The switch position is checked before the load, so a row with both faults reports
    // SwitchPosition.
    if (!tapsFitWinding(design, load)) {
        row.error = RowError::SwitchPosition;
        return row;
    }
    const LoadAtTuner at = loadAtTuner(load);
    row.error = at.error;
    if (at.error != RowError::None) return row;
    row.atTuner = at.z;
    // The line loss is taken from the antenna impedance, not from the impedance at the tuner.
    if (load.line)
        row.line = lineLoss(*load.line, load.frequencyMhz,
                            std::complex<double>(load.antennaR, load.antennaX));
    const TunerAnalysis a = analyze(designForRow(design, load),
                                    {load.frequencyMhz, row.atTuner.real(), row.atTuner.imag()});
    // On a failed step the row keeps atTuner and the line loss, and failure says which step.
    if (!a.complete()) {
        row.error = RowError::Analysis;
        row.failure = a.failure;
        return row;
    }
    // stress is copied before the check below, so it is kept even where no setting was solved.
    row.match = a.result.match;
    row.stress = a.result.stress;
    if (!row.match) {
        row.error = RowError::NoSetting;
        return row;
    }
    row.limit = limitOf(*a.state, *row.match);
    // Above SWR 2 both bandwidths keep their defaults.
    if (row.match->swr <= 2.0) {
        const SwrCurve curve =
            swrOverFrequency(design, load, row.match->c1, row.match->c2, kBandwidthSamples);
        row.bandwidth1_5 = curve.at1_5;
        row.bandwidth2 = curve.at2;
    }
    return row;
}

bool OverRating::any() const {
    return c1 || c2 || c3 || std::any_of(coils.begin(), coils.end(), [](bool b) { return b; });
}

std::string overText(const OverRating& over) {
    static constexpr const char* kCoilNames[5] = {"L1", "L2", "L3", "L4", "L5"};
    std::string text;
    auto add = [&text](bool on, const char* part) {
        if (!on) return;
        if (!text.empty()) text += ' ';
        text += part;
    };
    add(over.c1, "C1");
    add(over.c2, "C2");
    add(over.c3, "C3");
    for (std::size_t k = 0; k < over.coils.size(); ++k) add(over.coils[k], kCoilNames[k]);
    return text;
}

RowFigures figuresAt(const RowAnalysis& row, double powerW, const Ratings& ratings,
                     double swrTarget) {
    RowFigures f;
    f.powerW = powerW;
    // A row with an error or no setting keeps every figure kNoFigure; only powerW is set.
    if (!row.ok() || !row.match) return f;
    const TMatch& m = *row.match;
    f.matched = reachesTarget(m, swrTarget);
    // The limit is reported only where the target is missed, since only then does a bound stop the
    // search.
    if (!f.matched) f.limit = row.limit;
    // Farads to picofarads.
    f.c1Pf = m.c1 * 1e12;
    f.c2Pf = m.c2 * 1e12;
    f.swr = m.swr;
    // Example: at 400 W against 100 W, watts scale by 4 and voltages and currents by 2.
    const double powerScale = powerW / kStressPowerW;
    const double amplitudeScale = std::sqrt(powerScale);
    // Stays NaN without stress, so the line's loss in W is then NaN too.
    double intoLine = kNoFigure;
    if (row.stress) {
        const TStress& s = *row.stress;
        f.efficiencyPct = s.efficiencyRf;
        f.efficiencyDcPct = s.efficiencyDc;
        f.tunerLossW = powerW * (1.0 - s.efficiencyRf / 100.0);
        intoLine = powerW * s.efficiencyRf / 100.0;
        for (std::size_t k = 0; k < 3; ++k) f.peakVolts[k] = s.peakVolts[k] * amplitudeScale;
        for (std::size_t k = 0; k < 5; ++k) {
            f.coilAmps[k] = s.coilAmps[k] * amplitudeScale;
            f.coilWatts[k] = s.coilWatts[k] * powerScale;
        }
    }
    if (row.line) {
        f.lineMatchedDb = row.line->matchedDb;
        f.lineLossDb = row.line->totalDb;
        // The line's loss in W is the part of the power leaving the tuner that the line does not
        // deliver.
        f.lineLossW = intoLine * (1.0 - row.line->deliveredFraction);
    }
    // A figure that is not known (NaN) is over no rating.
    if (ratings.c1PeakV) f.over.c1 = f.peakVolts[0] > *ratings.c1PeakV;
    // C2's voltage rating is applied to C3 as well.
    if (ratings.c2PeakV) {
        f.over.c2 = f.peakVolts[1] > *ratings.c2PeakV;
        f.over.c3 = f.peakVolts[2] > *ratings.c2PeakV;
    }
    // Every coil is held to the one RMS current rating.
    if (ratings.coilRmsA)
        for (std::size_t k = 0; k < 5; ++k) f.over.coils[k] = f.coilAmps[k] > *ratings.coilRmsA;
    return f;
}

}  // namespace tuner
