#include "loads/bandwidth.h"

#include <cmath>
#include <complex>
#include <limits>
#include <memory>

#include "coils/coils.h"
#include "common/fp.h"
#include "loads/cables.h"
#include "match/match.h"
#include "model/analysis.h"
#include "network/network.h"

namespace tuner {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// As the search reckons it: |Z - 50| / |Z + 50|.
double swrAt(const InputQuantities& q) {
    const double g =
        std::hypot(q.reZ - kReferenceOhm, q.imZ) / std::hypot(q.reZ + kReferenceOhm, q.imZ);
    return std::isfinite(g) && g < 1.0 ? (1.0 + g) / (1.0 - g) : kInfinity;
}

// The crossing of `threshold` between two samples, by linear interpolation.
double crossing(const SwrPoint& inside, const SwrPoint& outside, double threshold) {
    if (!std::isfinite(outside.swr)) return outside.frequencyMhz;
    const double t = (threshold - inside.swr) / (outside.swr - inside.swr);
    return inside.frequencyMhz + t * (outside.frequencyMhz - inside.frequencyMhz);
}

Bandwidth bandwidthOf(const std::vector<SwrPoint>& p, double threshold) {
    Bandwidth b;
    const std::size_t centre = p.size() / 2;
    if (!(p[centre].swr <= threshold)) return b;
    b.exists = true;
    std::size_t lo = centre, hi = centre;
    while (lo > 0 && p[lo - 1].swr <= threshold) --lo;
    while (hi + 1 < p.size() && p[hi + 1].swr <= threshold) ++hi;
    b.openLow = lo == 0;
    b.openHigh = hi + 1 == p.size();
    b.lowMhz = b.openLow ? p[0].frequencyMhz : crossing(p[lo], p[lo - 1], threshold);
    b.highMhz = b.openHigh ? p[hi].frequencyMhz : crossing(p[hi], p[hi + 1], threshold);
    return b;
}

}  // namespace

SwrCurve swrOverFrequency(const TunerDesign& design, const LoadSpec& load, double c1, double c2,
                          int points, double span) {
    SwrCurve curve;
    if (points < 3) points = 3;
    if (points % 2 == 0) ++points;
    TunerDesign d = design;
    applyTies(d);
    auto state = std::make_unique<TCircuitState>();
    try {
        loadGeometry(*state, d);
        computeSelfInductances(*state);
        computeMutualInductances(*state);
        computeWindingResistances(*state);
    } catch (const FloatError&) {
        return curve;
    }
    const std::complex<double> antenna(load.antennaR, load.antennaX);
    const int half = points / 2;
    curve.points.reserve(static_cast<std::size_t>(points));
    for (int k = -half; k <= half; ++k) {
        // The centre is f itself, not a sum that might round away from it.
        const double f = k == 0 ? load.frequencyMhz : load.frequencyMhz * (1.0 + span * k / half);
        const std::complex<double> z =
            load.line ? impedanceAtTuner(*load.line, f, antenna) : antenna;
        d.frequencyMhz = f;
        d.antennaR = z.real();
        d.antennaX = z.imag();
        double swr = kInfinity;
        try {
            loadOperatingPoint(*state, d);
            InputQuantities q;
            if (std::isfinite(z.real()) && std::isfinite(z.imag()) &&
                trySolveSetting(*state, c1, c2, q))
                swr = swrAt(q);
        } catch (const FloatError&) {
            swr = kInfinity;
        }
        curve.points.push_back({f, swr});
    }
    curve.at1_5 = bandwidthOf(curve.points, 1.5);
    curve.at2 = bandwidthOf(curve.points, 2.0);
    curve.ok = true;
    return curve;
}

}  // namespace tuner
