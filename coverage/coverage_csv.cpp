/*
 * Writes a coverage map as CSV text for the command line. printCoverage takes the given frequency,
 * or the design's own, and refuses it outside kFrequencyMhzRange. It then runs the window's
 * analysis of the design (as asEntriesShow gives it) and refuses where that run is incomplete.
 * Next it computes the map with the document's SWR target and passes it to writeCoverageCsv. Each
 * refusal returns before any byte is written, and a stream found failed after the flush is
 * reported as NotWritten.
 */
#include "coverage/coverage_csv.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "model/entries.h"
#include "model/limits.h"

namespace tuner {

namespace {

// The setting in pF, inside the closed range [a, b] (either end the larger).
double settingPf(double farads, double a, double b) {
    // The clamp comes after the scaling, so a farad value that scales to a hair past an end
    // (100.00000000000001 against a maximum of 100) is written as 100. Taking min and max lets
    // either end of the pair be the larger.
    return std::clamp(farads * 1e12, std::min(a, b), std::max(a, b));
}

}  // namespace

void writeCoverageCsv(const CoverageMap& map, const TunerDesign& design, std::ostream& out) {
    out << "r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct,gamma_re,gamma_im,swr\n";
    // One buffer serves every row: it is cleared per point and handed to the stream whole.
    std::string line;
    for (const CoveragePoint& p : map.points) {
        line.clear();
        line += roundTripText(p.load.real());
        line += ',';
        line += roundTripText(p.load.imag());
        if (p.matched) {
            line += ",yes,";
            line += roundTripText(settingPf(p.c1, design.c1MinPf, design.c1MaxPf));
            line += ',';
            line += roundTripText(settingPf(p.c2, design.c2MinPf, design.c2MaxPf));
            line += ',';
            line += roundTripText(p.efficiencyPct);
        } else {
            // Four commas, as many as the matched branch writes, so c1_pf, c2_pf and
            // efficiency_pct stay as empty fields and every row keeps the header's nine columns.
            line += ",no,,,";
        }
        line += ',';
        line += roundTripText(p.gamma.real());
        line += ',';
        line += roundTripText(p.gamma.imag());
        line += ',';
        // Gamma is written for every point, SWR only for a matched one.
        if (p.matched) line += roundTripText(p.swr);
        line += '\n';
        out << line;
    }
}

CoverageOutcome printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                              std::ostream& out) {
    const TunerDesign design = asEntriesShow(document.design);
    CoverageOutcome outcome;
    // The refusal below reports this frequency, so it is set before any check.
    outcome.frequencyMhz = frequencyMhz.value_or(design.frequencyMhz);
    if (!kFrequencyMhzRange.contains(outcome.frequencyMhz)) {
        outcome.refusal = CoverageRefusal::FrequencyOutOfRange;
        return outcome;
    }
    // A design the window cannot run at this frequency gives no map: the
    // map alone would show every load unmatched, or settings the run refuses.
    const TunerAnalysis run = analyze(design, {outcome.frequencyMhz, {}, {}});
    // Checked before the map is computed, so a design the run refuses costs no grid.
    if (!run.complete()) {
        outcome.refusal = CoverageRefusal::Analysis;
        outcome.failure = run.failure;
        return outcome;
    }
    CoverageOptions options;
    options.swrTarget = document.swrTarget;
    const CoverageResult r = computeCoverage(design, outcome.frequencyMhz, {}, {}, options);
    if (r.status != CoverageStatus::Done) {
        // A result that ends without a failure was stopped rather than refused by the analysis.
        outcome.refusal = r.failure ? CoverageRefusal::Analysis : CoverageRefusal::Stopped;
        if (r.failure) {
            outcome.failure = r.failure;
        }
        return outcome;
    }
    writeCoverageCsv(r.map, design, out);
    out.flush();
    // The flush comes first, so a write error held in the buffer shows in the stream state.
    if (!out) outcome.refusal = CoverageRefusal::NotWritten;
    return outcome;
}

}  // namespace tuner
