#pragma once
// The coverage map as text, for the command line: one CSV row per point of
// the reflection grid.

#include <iosfwd>
#include <optional>
#include <string>

#include "common/fp.h"
#include "coverage/coverage.h"
#include "model/analysis.h"
#include "model/design.h"

namespace tuner {

// The header and the rows of a map of `design`:
//   r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct,gamma_re,gamma_im,swr
// with "." as the decimal point and every number in its shortest exact text;
// c1_pf, c2_pf, efficiency_pct and swr are empty where matched is "no". A
// setting is written inside the closed range of its capacitor, whatever the
// conversion from farads to picofarads rounded it to.
void writeCoverageCsv(const CoverageMap& map, const TunerDesign& design, std::ostream& out);

// Why `tuner --coverage` wrote no map.
enum class CoverageRefusal {
    None,
    FrequencyOutOfRange,  // outside kFrequencyMhzRange (model/limits.h)
    Analysis,             // the window's run of the design fails at that frequency
    Stopped,              // the map's computation ended without a map
    NotWritten,           // the output stream failed
};

struct CoverageOutcome {
    CoverageRefusal refusal = CoverageRefusal::None;
    double frequencyMhz = 0.0;               // the map's
    std::optional<AnalysisFailure> failure;  // Analysis: the step that fails and how

    bool ok() const { return refusal == CoverageRefusal::None; }
};

// The map of the document's design at `frequencyMhz` (by default the design's
// own frequency) written to `out`: the design taken as the window holds it
// after opening the document (asEntriesShow), and refused, with nothing
// written, where the window's run of it fails at that frequency. The
// outcome says what was refused; the caller words it.
CoverageOutcome printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                              std::ostream& out);

}  // namespace tuner
