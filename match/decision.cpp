#include "match/decision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>

#include "common/fp.h"
#include "match/polynomial.h"
#include "network/network.h"

// Why this finds the lowest SWR of the whole rectangle.
//
// C1 is in series with the rest of the tuner, so with y = 1/(omega C2) and
// x = 1/(omega C1) the input impedance is Zin = Zb(y) - j x, where
// Zb = N(y) / D(y) is the impedance behind C1 and N, D are complex
// polynomials of degree two (network/network.h). For a fixed y the reflection
// |Zin - 50| / |Zin + 50| grows with the remaining reactance |Im Zb - x|
// (for Re Zb > 0), so the best C1 is the one whose x lies nearest Im Zb:
// x* = clamp(Im Zb(y), x_lo, x_hi). What is left is one variable, t along
// y's range, and g(t), the squared reflection at x*, is on each of three
// pieces a ratio of real polynomials:
//   - where x_lo <= Im Zb <= x_hi: g = (P - 50 Q)^2 / (P + 50 Q)^2, with
//     P = Re(N conj D) and Q = |D|^2, so Re Zb = P / Q;
//   - where x* is a bound x_b:  g = A / B, with A = |N - (50 + j x_b) D|^2
//     and B = |N + (50 - j x_b) D|^2.
// The pieces meet where S - x_b Q = 0 (S = Im(N conj D)). A minimum of a
// function that is smooth on each piece lies at an end of [0, 1], at a point
// where the pieces meet, or where the derivative of the active piece
// vanishes: for the inner piece where P - 50 Q = 0 (an exact match) or
// P' Q - P Q' = 0, for the outer ones where A' B - A B' = 0. Every one of
// these is a zero of a real polynomial of degree eight at most, and
// criticalPoints finds every such zero in [0, 1] (and every point where one
// only touches zero). So the candidates contain the minimiser; each is
// evaluated with the rational forms, and the best few are solved once more
// by the network itself, whose SWR is the one reported. A few evenly spaced
// points are added as candidates too, for polynomials whose coefficients
// rounding has blurred.

namespace tuner {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Settings solved by the network at the end: the best candidates by the
// rational forms.
constexpr int kVerified = 4;
// Evenly spaced extra candidates along y.
constexpr int kEvenCandidates = 32;
// A zero of Re Zb - 50 is tried as an exact match where the rational forms
// give it a squared reflection below this (C1 can take its reactance).
constexpr double kExactCandidate = 1e-10;

struct Candidate {
    double t = 0.0;
    double x = 0.0;   // the reactance of C1 chosen
    double g = kInf;  // squared reflection by the rational forms
};

struct Rational {
    ComplexQuadratic n, d;
    double xLo, xHi;

    // The best C1 reactance at t and the squared reflection there.
    Candidate at(double t) const {
        Candidate c;
        c.t = t;
        const std::complex<double> nv(n.re(t), n.im(t));
        const std::complex<double> dv(d.re(t), d.im(t));
        if (dv == 0.0) return c;
        const std::complex<double> zb = nv / dv;
        if (!std::isfinite(zb.real()) || !std::isfinite(zb.imag())) return c;
        c.x = std::clamp(zb.imag(), xLo, xHi);
        const std::complex<double> zin = zb - std::complex<double>(0.0, c.x);
        const double num = std::norm(zin - kReferenceOhm);
        const double den = std::norm(zin + kReferenceOhm);
        if (den > 0.0 && std::isfinite(num / den)) c.g = num / den;
        return c;
    }
};

// |a + j b|^2 of two real polynomials.
Polynomial normOf(const Polynomial& a, const Polynomial& b) {
    return a * a + b * b;
}

// The numerator of (a / b)'.
Polynomial quotientSlope(const Polynomial& a, const Polynomial& b) {
    return a.derivative() * b - a * b.derivative();
}

// Keeps the best kVerified candidates, best first.
struct Best {
    std::array<Candidate, kVerified> kept{};
    int size = 0;
    void offer(const Candidate& c) {
        if (!(c.g < kInf)) return;
        for (int k = 0; k < size; ++k) {
            const Candidate& o = kept[static_cast<std::size_t>(k)];
            if (o.t == c.t && o.x == c.x) return;
        }
        int k;
        if (size < kVerified)
            k = size++;
        else if (c.g < kept[kVerified - 1].g)
            k = kVerified - 1;
        else
            return;
        while (k > 0 && c.g < kept[static_cast<std::size_t>(k - 1)].g) {
            kept[static_cast<std::size_t>(k)] = kept[static_cast<std::size_t>(k - 1)];
            --k;
        }
        kept[static_cast<std::size_t>(k)] = c;
    }
};

// The decision's work: the lowest SWR setting, and where asked every exact
// match (a zero of the reflection) the rectangle holds.
struct Decision {
    TMatch best;
    std::array<TMatch, kMostExactMatches> exact{};
    int exactCount = 0;
};

// A setting solved by the network; false where it cannot be.
bool solvedAt(const TunerNetwork& network, double c1, double c2, TMatch& m) {
    InputQuantities qn{};
    if (!trySolveSetting(network, c1, c2, qn)) return false;
    m.c1 = c1;
    m.c2 = c2;
    m.reZ = qn.reZ;
    m.imZ = qn.imZ;
    m.reflection = reflectionOfImpedance(qn.reZ, qn.imZ);
    m.swr = swrOfReflection(m.reflection);
    m.matched = m.swr < kMatchSwr;
    m.solved = true;
    return true;
}

// Keeps an exact match unless one at (nearly) the same setting is kept.
void keepExact(Decision& d, const TMatch& m) {
    if (!(m.reflection <= kExactReflection)) return;
    for (int k = 0; k < d.exactCount; ++k) {
        const TMatch& o = d.exact[static_cast<std::size_t>(k)];
        if (std::fabs(o.c1 - m.c1) <= 1e-9 * std::max(o.c1, m.c1) &&
            std::fabs(o.c2 - m.c2) <= 1e-9 * std::max(o.c2, m.c2)) {
            if (m.reflection < o.reflection) d.exact[static_cast<std::size_t>(k)] = m;
            return;
        }
    }
    if (d.exactCount < kMostExactMatches) d.exact[static_cast<std::size_t>(d.exactCount++)] = m;
}

void decide(const TunerNetwork& network, bool wantExact, Decision& out) {
    const double w = network.omega;
    const double c1Lo = std::min(network.c1Min, network.c1Max),
                 c1Hi = std::max(network.c1Min, network.c1Max);
    const double c2Lo = std::min(network.c2Min, network.c2Max),
                 c2Hi = std::max(network.c2Min, network.c2Max);
    const double big = std::numeric_limits<double>::max();
    if (!(w > 0.0 && w <= big && c1Lo > 0.0 && c1Hi <= big && c2Lo > 0.0 && c2Hi <= big)) return;
    // Reactances: y from the largest C2 (smallest y) to the smallest.
    const double y0 = 1.0 / (w * c2Hi), y1 = 1.0 / (w * c2Lo);
    const double xLo = 1.0 / (w * c1Hi), xHi = 1.0 / (w * c1Lo);
    if (!std::isfinite(y1) || !std::isfinite(xHi)) return;

    InputPolynomials ip;
    if (!inputPolynomials(network, y0, y1, ip)) return;
    const Rational r{ComplexQuadratic(ip.n), ComplexQuadratic(ip.d), xLo, xHi};
    const Polynomial& nr = r.n.re;
    const Polynomial& ni = r.n.im;
    const Polynomial& dr = r.d.re;
    const Polynomial& di = r.d.im;
    const Polynomial p = nr * dr + ni * di;  // Re(N conj D)
    const Polynomial s = ni * dr - nr * di;  // Im(N conj D)
    const Polynomial q = normOf(dr, di);     // |D|^2

    // The setting of a candidate, held to the typed bounds where it lies on them.
    auto settingOf = [&](const Candidate& c) {
        double c2 = c.t <= 0.0 ? c2Hi : c.t >= 1.0 ? c2Lo : 1.0 / (w * (y0 + c.t * (y1 - y0)));
        double c1 = c.x <= xLo ? c1Hi : c.x >= xHi ? c1Lo : 1.0 / (w * c.x);
        return std::pair{std::clamp(c1, c1Lo, c1Hi), std::clamp(c2, c2Lo, c2Hi)};
    };

    PointList points;
    points.add(0.0);
    points.add(1.0);
    for (int k = 1; k < kEvenCandidates; ++k) points.add(static_cast<double>(k) / kEvenCandidates);
    // Where Re Zb = 50: every exact match lies at one of these.
    PointList zeros;
    criticalPoints(p - kReferenceOhm * q, zeros);
    for (int k = 0; k < zeros.size; ++k) points.add(zeros.at[static_cast<std::size_t>(k)]);
    criticalPoints(quotientSlope(p, q), points);
    for (const double xb : {xLo, xHi}) {
        criticalPoints(s - xb * q, points);
        // N - (50 + j xb) D and N + (50 - j xb) D
        const Polynomial aRe = nr - kReferenceOhm * dr + xb * di;
        const Polynomial aIm = ni - kReferenceOhm * di - xb * dr;
        const Polynomial bRe = nr + kReferenceOhm * dr + xb * di;
        const Polynomial bIm = ni + kReferenceOhm * di - xb * dr;
        criticalPoints(quotientSlope(normOf(aRe, aIm), normOf(bRe, bIm)), points);
    }

    Best best;
    for (int k = 0; k < points.size; ++k) best.offer(r.at(points.at[static_cast<std::size_t>(k)]));

    TMatch& m = out.best;
    for (int k = 0; k < best.size; ++k) {
        const auto [c1, c2] = settingOf(best.kept[static_cast<std::size_t>(k)]);
        TMatch at;
        if (!solvedAt(network, c1, c2, at)) continue;
        if (wantExact) keepExact(out, at);
        if (m.solved && !(at.reflection < m.reflection)) continue;
        m = at;
    }
    if (!wantExact) return;
    // Every zero of Re Zb - 50 whose reactance C1 can take is an exact match.
    for (int k = 0; k < zeros.size; ++k) {
        const Candidate c = r.at(zeros.at[static_cast<std::size_t>(k)]);
        if (!(c.g <= kExactCandidate)) continue;
        const auto [c1, c2] = settingOf(c);
        TMatch at;
        if (solvedAt(network, c1, c2, at)) keepExact(out, at);
    }
}

}  // namespace

TMatch lowestSwrSetting(const TunerNetwork& network) {
    Decision d;
    decide(network, false, d);
    return d.best;
}

TMatch settingShown(const TunerNetwork& network) {
    Decision d;
    decide(network, true, d);
    TMatch shown = d.best;
    if (d.exactCount == 0) return shown;
    // The least loss in the tuner: the highest efficiency with the skin
    // effect. The loss is P (1 - efficiency), so the choice holds at any power.
    double bestEfficiency = -std::numeric_limits<double>::infinity();
    int chosen = -1;
    for (int k = 0; k < d.exactCount; ++k) {
        const TMatch& e = d.exact[static_cast<std::size_t>(k)];
        double efficiency = -std::numeric_limits<double>::infinity();
        if (d.exactCount > 1) {
            try {
                efficiency = tunerStress(network, e.c1, e.c2).efficiencyRf;
            } catch (const FloatError&) {
                continue;
            }
        }
        if (chosen < 0 || efficiency > bestEfficiency) {
            bestEfficiency = efficiency;
            chosen = k;
        }
    }
    if (chosen >= 0) {
        shown = d.exact[static_cast<std::size_t>(chosen)];
        shown.exactMatches = d.exactCount;
    }
    return shown;
}

}  // namespace tuner
