#pragma once
// The reference for every verdict of the match decision: a dense grid over
// the closed capacitor rectangle (its bounds included), then a compass search
// from the best few grid points. It shares nothing with the decision but the
// network's solution of one setting.

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "match/match.h"
#include "network/network.h"

namespace tuner::test {

// The SWR the network gives at (c1, c2) with the load of state; infinite
// where it cannot be solved.
inline double swrAt(const TCircuitState& s, double c1, double c2) {
    InputQuantities q{};
    if (!trySolveSetting(s, c1, c2, q)) return std::numeric_limits<double>::infinity();
    return swrOfReflection(reflectionOfImpedance(q.reZ, q.imZ));
}

// The lowest SWR a dense search finds over the ranges of state.
inline double denseSearchSwr(const TCircuitState& s, int cellsPerAxis = 160, int starts = 6) {
    const double a1 = std::min(s.c1Min, s.c1Max), b1 = std::max(s.c1Min, s.c1Max);
    const double a2 = std::min(s.c2Min, s.c2Max), b2 = std::max(s.c2Min, s.c2Max);
    const int n = cellsPerAxis;
    struct Point {
        double u, v, swr;
    };
    std::vector<Point> grid;
    auto at = [&](double u, double v) { return swrAt(s, a1 + u * (b1 - a1), a2 + v * (b2 - a2)); };
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n;
            grid.push_back({u, v, at(u, v)});
        }
    const auto kept = std::min<std::size_t>(static_cast<std::size_t>(starts), grid.size());
    std::partial_sort(grid.begin(), grid.begin() + static_cast<std::ptrdiff_t>(kept), grid.end(),
                      [](const Point& x, const Point& y) { return x.swr < y.swr; });
    double result = grid[0].swr;
    for (std::size_t k = 0; k < kept; ++k) {
        Point p = grid[k];
        for (double step = 1.0 / n; step > 1e-12; step *= 0.5) {
            for (bool moved = true; moved;) {
                moved = false;
                const double du[] = {step, -step, 0, 0}, dv[] = {0, 0, step, -step};
                for (int m = 0; m < 4; ++m) {
                    const double u = std::clamp(p.u + du[m], 0.0, 1.0);
                    const double v = std::clamp(p.v + dv[m], 0.0, 1.0);
                    const double w = at(u, v);
                    if (w < p.swr) {
                        p = {u, v, w};
                        moved = true;
                    }
                }
            }
        }
        result = std::min(result, p.swr);
    }
    return result;
}

}  // namespace tuner::test

namespace tuner::test {

// An exact match a dense search finds: the setting and its SWR.
struct DenseMatch {
    double c1 = 0.0, c2 = 0.0, swr = 0.0;
};

// Every exact match (SWR below 1 + swrTolerance) of the closed rectangle a
// dense search finds: each grid point lower than its eight neighbours (the
// bounds included) refined by a compass search, and those that reach the
// same setting counted once.
inline std::vector<DenseMatch> denseExactMatches(const TCircuitState& s, int cellsPerAxis = 160,
                                                 double swrTolerance = 1e-6) {
    const double a1 = std::min(s.c1Min, s.c1Max), b1 = std::max(s.c1Min, s.c1Max);
    const double a2 = std::min(s.c2Min, s.c2Max), b2 = std::max(s.c2Min, s.c2Max);
    const int n = cellsPerAxis;
    auto at = [&](double u, double v) { return swrAt(s, a1 + u * (b1 - a1), a2 + v * (b2 - a2)); };
    std::vector<double> grid(static_cast<std::size_t>((n + 1) * (n + 1)));
    auto cell = [&](int i, int j) -> double& {
        return grid[static_cast<std::size_t>(i * (n + 1) + j)];
    };
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) cell(i, j) = at(double(i) / n, double(j) / n);
    std::vector<DenseMatch> found;
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double g = cell(i, j);
            if (!std::isfinite(g)) continue;
            bool lowest = true;
            for (int di = -1; di <= 1 && lowest; ++di)
                for (int dj = -1; dj <= 1 && lowest; ++dj) {
                    const int ni = i + di, nj = j + dj;
                    if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni > n || nj > n) continue;
                    lowest = g <= cell(ni, nj);
                }
            if (!lowest) continue;
            double u = double(i) / n, v = double(j) / n, w = g;
            for (double step = 1.0 / n; step > 1e-13; step *= 0.5)
                for (bool moved = true; moved;) {
                    moved = false;
                    const double du[] = {step, -step, 0, 0}, dv[] = {0, 0, step, -step};
                    for (int m = 0; m < 4; ++m) {
                        const double nu = std::clamp(u + du[m], 0.0, 1.0);
                        const double nv = std::clamp(v + dv[m], 0.0, 1.0);
                        const double nw = at(nu, nv);
                        if (nw < w) {
                            u = nu;
                            v = nv;
                            w = nw;
                            moved = true;
                        }
                    }
                }
            if (!(w < 1.0 + swrTolerance)) continue;
            bool seen = false;
            for (const auto& [pu, pv] : places)
                seen = seen || (std::fabs(pu - u) < 1e-5 && std::fabs(pv - v) < 1e-5);
            if (seen) continue;
            places.push_back({u, v});
            found.push_back({a1 + u * (b1 - a1), a2 + v * (b2 - a2), w});
        }
    return found;
}

// The load that the setting (c1, c2) matches to 50 ohm, put into s: the
// input impedance is a Moebius function of the load, so three solved loads
// fix its inverse (by the cross-ratio), which is then read at 50 ohm.
inline std::optional<std::complex<double>> loadMatchedAt(TCircuitState& s, double c1, double c2) {
    using Complex = std::complex<double>;
    const Complex z[3] = {{10.0, 0.0}, {50.0, 80.0}, {300.0, -150.0}};
    Complex w[3];
    for (int k = 0; k < 3; ++k) {
        s.antennaR = z[k].real();
        s.antennaX = z[k].imag();
        InputQuantities q{};
        if (!trySolveSetting(s, c1, c2, q)) return std::nullopt;
        w[k] = {q.reZ, q.imZ};
    }
    const Complex target(50.0, 0.0);
    const Complex ratio = (target - w[0]) * (w[1] - w[2]) / ((target - w[2]) * (w[1] - w[0]));
    const Complex m = ratio * (z[1] - z[0]) / (z[1] - z[2]);
    const Complex zl = (z[0] - m * z[2]) / (1.0 - m);
    if (!std::isfinite(zl.real()) || !std::isfinite(zl.imag())) return std::nullopt;
    s.antennaR = zl.real();
    s.antennaX = zl.imag();
    return zl;
}

}  // namespace tuner::test
