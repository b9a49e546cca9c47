#pragma once
// The coverage map as text, for the command line: one CSV row per point of
// the reflection grid.

#include <iosfwd>
#include <optional>
#include <string>

#include "coverage/coverage.h"
#include "model/design.h"

namespace tuner {

// The header and the rows of a map:
//   r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct,gamma_re,gamma_im,swr
// with "." as the decimal point and every number in its shortest exact text;
// c1_pf, c2_pf, efficiency_pct and swr are empty where matched is "no".
void writeCoverageCsv(const CoverageMap& map, std::ostream& out);

// The map of the document's design at `frequencyMhz` (by default the design's
// own frequency) written to `out`. Returns the exit status: 0 where the map
// was written, 1 where the frequency or the design cannot give one, with a
// message naming what is wrong on `err` and nothing on `out`.
int printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                  std::ostream& out, std::ostream& err);
// As above, the messages on standard error.
int printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                  std::ostream& out);

// The message for a design that cannot be analysed at a frequency.
std::string coverageFailureText(const PreparedFailure& failure, double frequencyMhz);

}  // namespace tuner
