#include "loads/bandwidth.h"

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

#include "common/fp.h"
#include "loads/cables.h"
#include "match/match.h"
#include "model/analysis.h"
#include "network/network.h"

namespace tuner {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Crossings are found to this width in MHz (1 Hz).
constexpr double kCrossingWidthMhz = 1e-6;
// Steps between two samples that bracket a crossing, looked at before the
// bisection, so that the first crossing from the centre is the one found.
constexpr int kBracketSteps = 16;

// The first crossing of `threshold` from `inside` towards `outside` (two
// frequencies, the SWR within the threshold at the first and beyond it at
// the second), to kCrossingWidthMhz.
template <class Swr>
double crossing(double inside, double outside, double threshold, const Swr& swrAt) {
    for (int k = 1; k <= kBracketSteps; ++k) {
        const double f = inside + (outside - inside) * k / kBracketSteps;
        if (!(swrAt(f) <= threshold)) {
            outside = f;
            break;
        }
        inside = f;
    }
    while (std::fabs(outside - inside) > kCrossingWidthMhz) {
        const double m = 0.5 * (inside + outside);
        if (m == inside || m == outside) break;
        if (swrAt(m) <= threshold)
            inside = m;
        else
            outside = m;
    }
    return 0.5 * (inside + outside);
}

template <class Swr>
Bandwidth bandwidthOf(const std::vector<SwrPoint>& p, double threshold, const Swr& swrAt) {
    Bandwidth b;
    const std::size_t centre = p.size() / 2;
    if (!(p[centre].swr <= threshold)) return b;
    b.exists = true;
    std::size_t lo = centre, hi = centre;
    while (lo > 0 && p[lo - 1].swr <= threshold) --lo;
    while (hi + 1 < p.size() && p[hi + 1].swr <= threshold) ++hi;
    b.openLow = lo == 0;
    b.openHigh = hi + 1 == p.size();
    b.lowMhz = b.openLow ? p[0].frequencyMhz
                         : crossing(p[lo].frequencyMhz, p[lo - 1].frequencyMhz, threshold, swrAt);
    b.highMhz = b.openHigh ? p[hi].frequencyMhz
                           : crossing(p[hi].frequencyMhz, p[hi + 1].frequencyMhz, threshold, swrAt);
    return b;
}

}  // namespace

SwrCurve swrOverFrequency(const TunerDesign& design, const LoadSpec& load, double c1, double c2,
                          int points, double span) {
    SwrCurve curve;
    if (points < 3) points = 3;
    if (points % 2 == 0) ++points;
    const TunerDesign d = designForRow(design, load);
    TunerNetwork network{};
    // The network at the row's frequency; each sample moves its operating point.
    if (prepareState(network, d, load.frequencyMhz)) return curve;
    const std::complex<double> antenna(load.antennaR, load.antennaX);
    // The SWR at the setting at f MHz, the antenna as typed.
    auto swrAtFrequency = [&](double f) {
        const std::complex<double> z =
            load.line ? impedanceAtTuner(*load.line, f, antenna) : antenna;
        try {
            if (setOperatingPoint(network, d, {f, z.real(), z.imag()})) return kInfinity;
            InputQuantities q;
            if (std::isfinite(z.real()) && std::isfinite(z.imag()) &&
                trySolveSetting(network, c1, c2, q))
                return swrOf({q.reZ, q.imZ});
        } catch (const FloatError&) {
        }
        return kInfinity;
    };
    const int half = points / 2;
    curve.points.reserve(static_cast<std::size_t>(points));
    for (int k = -half; k <= half; ++k) {
        // The centre is f itself, not a sum that might round away from it.
        const double f = k == 0 ? load.frequencyMhz : load.frequencyMhz * (1.0 + span * k / half);
        curve.points.push_back({f, swrAtFrequency(f)});
    }
    curve.at1_5 = bandwidthOf(curve.points, 1.5, swrAtFrequency);
    curve.at2 = bandwidthOf(curve.points, 2.0, swrAtFrequency);
    curve.ok = true;
    return curve;
}

}  // namespace tuner
