#include "match/polynomial.h"

#include <cmath>

namespace tuner {

namespace {

// The sign change of p inside [a, b], where p(a) and p(b) have opposite signs.
double bisect(const Polynomial& p, double a, double b, bool negativeAtA) {
    for (int k = 0; k < 200; ++k) {
        const double m = 0.5 * (a + b);
        if (m <= a || m >= b) break;
        const double v = p(m);
        if (v == 0.0) return m;
        if ((v < 0.0) == negativeAtA)
            a = m;
        else
            b = m;
    }
    return 0.5 * (a + b);
}

// The points of [0, 1] where p is zero or changes sign, left to right; where
// `extrema` is given, also the interior points where p' does (p's extrema),
// which the search passes over anyway.
void zerosOf(const Polynomial& p, PointList& out, PointList* extrema = nullptr) {
    const int n = p.degree();
    if (n <= 0) return;
    if (n == 1) {
        const double t = -p.coefficient(0) / p.coefficient(1);
        if (t >= 0.0 && t <= 1.0) out.add(t);
        return;
    }
    // p is monotone between consecutive zeros of p'.
    PointList breaks;
    breaks.add(0.0);
    zerosOf(p.derivative(), breaks);
    breaks.add(1.0);
    for (int k = 0; k + 1 < breaks.size; ++k) {
        const double a = breaks.at[static_cast<std::size_t>(k)];
        const double b = breaks.at[static_cast<std::size_t>(k + 1)];
        if (extrema != nullptr && k > 0) extrema->add(a);
        if (!(b > a)) continue;
        const double fa = p(a), fb = p(b);
        if (fa == 0.0) {
            out.add(a);
        } else if (fb != 0.0 && (fa < 0.0) != (fb < 0.0)) {
            out.add(bisect(p, a, b, fa < 0.0));
        }
    }
    if (p(1.0) == 0.0) out.add(1.0);
}

}  // namespace

void criticalPoints(const Polynomial& p, PointList& out) {
    zerosOf(p, out, &out);
}

}  // namespace tuner
