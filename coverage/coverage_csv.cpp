#include "coverage/coverage_csv.h"

#include <cmath>
#include <iostream>
#include <ostream>

namespace tuner {

void writeCoverageCsv(const CoverageMap& map, std::ostream& out) {
    out << "r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct,gamma_re,gamma_im,swr\n";
    std::string line;
    for (const CoveragePoint& p : map.points) {
        line.clear();
        line += roundTripText(p.load.real());
        line += ',';
        line += roundTripText(p.load.imag());
        if (p.matched) {
            line += ",yes,";
            line += roundTripText(p.c1 * 1e12);
            line += ',';
            line += roundTripText(p.c2 * 1e12);
            line += ',';
            line += roundTripText(p.efficiencyPct);
        } else {
            line += ",no,,,";
        }
        line += ',';
        line += roundTripText(p.gamma.real());
        line += ',';
        line += roundTripText(p.gamma.imag());
        line += ',';
        if (p.matched) line += roundTripText(p.swr);
        line += '\n';
        out << line;
    }
}

std::string coverageFailureText(const PreparedFailure& failure, double frequencyMhz) {
    FloatError e(failure.error);
    return "the design cannot be analysed at " + roundTripText(frequencyMhz) + " MHz (" +
           analysisStepName(failure.step) + "): " + e.what();
}

int printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                  std::ostream& out, std::ostream& err) {
    const double f = frequencyMhz.value_or(document.design.frequencyMhz);
    if (!std::isfinite(f) || !(f > 0.0)) {
        err << "tuner: --coverage: the frequency must be a number above 0 MHz, not "
            << roundTripText(f) << "\n";
        return 1;
    }
    const CoverageResult r = computeCoverage(document.design, f);
    if (r.status != CoverageStatus::Done) {
        err << "tuner: --coverage: "
            << (r.failure ? coverageFailureText(*r.failure, f) : std::string("stopped")) << "\n";
        return 1;
    }
    writeCoverageCsv(r.map, out);
    out.flush();
    if (!out) {
        err << "tuner: --coverage: the map could not be written\n";
        return 1;
    }
    return 0;
}

int printCoverage(const DesignDocument& document, std::optional<double> frequencyMhz,
                  std::ostream& out) {
    return printCoverage(document, frequencyMhz, out, std::cerr);
}

}  // namespace tuner
