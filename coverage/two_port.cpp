#include "coverage/two_port.h"

#include <algorithm>
#include <cmath>

#include "coils/coils.h"
#include "match/match.h"
#include "network/network.h"

namespace tuner {

namespace {

bool finite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// The 2 x 2 matrix of the map that sends p1, p2, p3 to 0, 1 and infinity.
struct Moebius {
    Complex m11, m12, m21, m22;
};
Moebius toZeroOneInfinity(const std::array<Complex, 3>& p) {
    return {p[1] - p[2], -p[0] * (p[1] - p[2]), p[1] - p[0], -p[2] * (p[1] - p[0])};
}

}  // namespace

std::optional<Complex> BilinearForm::loadFor(Complex zin) const {
    const Complex z = (d * zin - b) / (a - c * zin);
    if (!finite(z)) return std::nullopt;
    return z;
}

std::optional<double> BilinearForm::efficiency(Complex zl) const {
    const Complex zin = input(zl);
    const double den = std::norm(c * zl + d) * zin.real();
    if (!(den > 0.0) || !std::isfinite(den)) return std::nullopt;
    const double eta = std::abs(a * d - b * c) * zl.real() / den;
    if (!std::isfinite(eta)) return std::nullopt;
    return eta;
}

std::optional<BilinearForm> bilinearThrough(const std::array<Complex, 3>& loads,
                                            const std::array<Complex, 3>& inputs) {
    // w = S^-1 T z, with T sending the loads and S the inputs to 0, 1, inf.
    const Moebius t = toZeroOneInfinity(loads);
    const Moebius s = toZeroOneInfinity(inputs);
    BilinearForm f;
    f.a = s.m22 * t.m11 - s.m12 * t.m21;
    f.b = s.m22 * t.m12 - s.m12 * t.m22;
    f.c = -s.m21 * t.m11 + s.m11 * t.m21;
    f.d = -s.m21 * t.m12 + s.m11 * t.m22;
    // One scale for all four keeps the numbers near 1.
    const double scale = std::max({std::abs(f.a), std::abs(f.b), std::abs(f.c), std::abs(f.d)});
    if (!(scale > 0.0) || !std::isfinite(scale)) return std::nullopt;
    f.a /= scale;
    f.b /= scale;
    f.c /= scale;
    f.d /= scale;
    // A form whose determinant vanishes sends every load to one input.
    const double det = std::abs(f.a * f.d - f.b * f.c);
    if (!(det > 1e-14) || !finite(f.a) || !finite(f.b) || !finite(f.c) || !finite(f.d))
        return std::nullopt;
    return f;
}

std::optional<BilinearForm> bilinearAt(const TunerNetwork& network, double c1, double c2) {
    // A copy of the element values with each probe load in turn.
    TunerNetwork probe = network;
    std::array<Complex, 3> inputs;
    for (std::size_t k = 0; k < kProbeLoads.size(); ++k) {
        probe.antennaR = kProbeLoads[k].real();
        probe.antennaX = kProbeLoads[k].imag();
        InputQuantities q;
        if (!trySolveSetting(probe, c1, c2, q)) return std::nullopt;
        inputs[k] = {q.reZ, q.imZ};
    }
    return bilinearThrough(kProbeLoads, inputs);
}

}  // namespace tuner
