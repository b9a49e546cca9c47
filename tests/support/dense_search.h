#pragma once
// The reference for every verdict of the match decision: a dense grid over
// the closed capacitor rectangle (its bounds included), then a compass search
// from the best few grid points. It shares nothing with the decision but the
// network's solution of one setting.

#include <algorithm>
#include <cmath>
#include <limits>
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
