#pragma once
// The coverage map: which loads at the tuner's antenna terminals some setting
// inside the capacitor ranges matches to 50 ohm at one frequency, with the
// setting and the efficiency there.
//
// Every point of a grid of reflection coefficients is one load, decided by
// the match decision (match/decision.h): matched exactly when the lowest SWR
// inside the capacitor ranges reaches the SWR target, with that setting and
// the efficiency there, as the band analysis's table would show them.

#include <complex>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "common/parallel.h"
#include "coverage/two_port.h"
#include "model/design.h"

namespace tuner {

// The grid of reflection coefficients G = u + jv: u and v from -0.99 to 0.99
// in steps of 0.02, the points with |G| < 1.
inline constexpr int kGammaSteps = 100;
inline constexpr double gammaCoordinate(int k) {
    return static_cast<double>(2 * k - (kGammaSteps - 1)) / kGammaSteps;
}
// The grid index nearest to the coordinate g, held to the grid.
int gammaIndex(double g);

struct CoveragePoint {
    int ku = 0, kv = 0;          // grid indices of u and v
    Complex gamma;               // u + jv
    Complex load;                // ohm, 50 (1 + G) / (1 - G)
    bool matched = false;        // the lowest SWR reaches the target
    double c1 = 0.0, c2 = 0.0;   // F, C3 = C2: the setting of the lowest SWR; where matched
    double swr = 0.0;            // at (c1, c2) with this load; where matched
    double efficiencyPct = 0.0;  // % with the skin effect, as TStress::efficiencyRf
};

struct CoverageMap {
    double frequencyMhz = 0.0;
    double swrTarget = kDefaultSwrTarget;  // a point is matched at this SWR or lower
    std::vector<CoveragePoint> points;     // u major, v minor; only |G| < 1
    std::vector<std::int32_t> index;       // kGammaSteps^2 entries: ku * kGammaSteps + kv, or -1
    int matchedCount = 0;
    double minEfficiencyPct = 0.0, maxEfficiencyPct = 0.0;  // over the matched points

    // The point at grid indices (ku, kv), or null outside the circle or grid.
    const CoveragePoint* at(int ku, int kv) const;
    // The grid point nearest to gamma, or null beyond the circle.
    const CoveragePoint* nearest(Complex gamma) const;
};

enum class CoverageStatus { Done, Cancelled, Failed };

struct CoverageOptions {
    double swrTarget = kDefaultSwrTarget;  // a point is matched at this SWR or lower
    int threads = 0;                       // 0: one per processor
};

// Progress from 0 to 1, from any of the worker threads, one call at a time.
using CoverageProgress = Progress;

struct CoverageResult {
    CoverageStatus status = CoverageStatus::Failed;
    std::optional<AnalysisFailure> failure;  // where the design cannot be analysed
    CoverageMap map;                         // complete where status is Done
};

// The map of `design` at `frequencyMhz`. Stops early, with Cancelled, once
// `stop` is requested. Runs on options.threads threads, the caller's among them.
CoverageResult computeCoverage(const TunerDesign& design, double frequencyMhz,
                               std::stop_token stop = {}, const CoverageProgress& progress = {},
                               const CoverageOptions& options = {});

}  // namespace tuner
