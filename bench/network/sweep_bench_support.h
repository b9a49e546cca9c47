#pragma once
// What the sweep benchmarks share: the sweep's computation written plainly
// with bare doubles and no error checks, the baseline the sweep is measured
// against.

#include <memory>

#include "common/state.h"

namespace tuner::bench {

// --- Baseline: the same operations, plain, unchecked ----------------------

struct Plain {
    // Index 0 is unused, so indices match the 1-based grid cells. re/im hold the matrix and
    // bre/bim the right-hand side.
    double re[7][7], im[7][7], bre[7], bim[7];  // 1-based
};

inline void plainFill(Plain& a, const TCircuitState& s) {
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) a.re[r][c] = a.im[r][c] = 0.0;
        a.bre[r] = a.bim[r] = 0.0;
    }
    const double w = s.omega;
    const double L1 = s.coils[0].inductance, L2 = s.coils[1].inductance, L3 = s.coils[2].inductance,
                 L4 = s.coils[3].inductance, L5 = s.coils[4].inductance;
    const auto& R = s.windingR;
    const double xC3 = 1.0 / (w * s.c3);
    const double loop1 = w * L1 - 1.0 / (w * s.c2);
    a.im[1][1] = -(w * s.M14);
    a.im[1][2] = w * s.M24;
    a.im[1][3] = w * s.M34;
    a.re[1][5] = s.antennaR + R[4] + R[3];
    a.im[1][5] = w * L5 + w * L4 + s.antennaX;
    a.im[2][1] = w * s.M13;
    a.im[2][2] = -(w * s.M23);
    a.re[2][3] = -R[2];
    a.im[2][3] = -(w * L3);
    a.im[2][4] = -xC3;
    a.im[2][5] = -(w * s.M34);
    a.re[3][2] = 1.0;
    a.re[3][3] = -1.0;
    a.re[3][4] = -1.0;
    a.re[4][1] = -1.0;
    a.re[4][2] = -1.0;
    a.re[4][6] = 1.0;
    a.re[5][1] = R[0];
    a.im[5][1] = loop1 + w * s.M12;
    a.re[5][2] = -R[1];
    a.im[5][2] = -(w * (s.M12 + L2));
    a.im[5][3] = -(w * (s.M13 + s.M23));
    a.im[5][4] = xC3;
    a.im[5][5] = -(w * (s.M14 + s.M24));
    a.re[6][1] = R[0];
    a.im[6][1] = loop1;
    a.im[6][2] = -(w * s.M12);
    a.im[6][3] = -(w * s.M13);
    a.im[6][5] = -(w * s.M14);
    a.im[6][6] = -(1.0 / (w * s.c1));
    // The only source term. plainSweep divides the same 70 by the current to get the impedance.
    a.bre[6] = 70.0;
}

// Sets a to p·a − g·h in complex arithmetic: one fraction-free elimination step on one entry.
inline void plainCross(double pr, double pi, double& ar, double& ai, double gr, double gi,
                       double hr, double hi) {
    const double r = pr * ar - pi * ai - gr * hr + gi * hi;
    const double i = pi * ar + pr * ai - gi * hr - gr * hi;
    ar = r;
    ai = i;
}

// Divides a by c + i·d, with m = c² + d² precomputed by the caller. For example, (2 + 0i) / (1 +
// i) with m = 2 gives 1 − i.
inline void plainDivide(double& ar, double& ai, double c, double d, double m) {
    const double am = ar / m, bm = ai / m;
    ar = am * c + bm * d;
    ai = bm * c - am * d;
}

// Rows below k become (p·row_i − g·row_k) / p, and row k is divided last because the cross step
// needs it undivided. There are no row exchanges, so a zero pivot makes m = 0. Row 6 is never
// normalised, leaving its unknown as b6 / a66.
inline void plainEliminate(Plain& a) {
    for (int k = 1; k <= 5; ++k) {
        const double pr = a.re[k][k], pi = a.im[k][k];
        for (int i = k + 1; i <= 6; ++i) {
            const double gr = a.re[i][k], gi = a.im[i][k];
            for (int c = k + 1; c <= 6; ++c)
                plainCross(pr, pi, a.re[i][c], a.im[i][c], gr, gi, a.re[k][c], a.im[k][c]);
            plainCross(pr, pi, a.bre[i], a.bim[i], gr, gi, a.bre[k], a.bim[k]);
        }
        const double m = pr * pr + pi * pi;
        for (int i = k + 1; i <= 6; ++i) {
            for (int c = k + 1; c <= 6; ++c) plainDivide(a.re[i][c], a.im[i][c], pr, pi, m);
            plainDivide(a.bre[i], a.bim[i], pr, pi, m);
        }
        for (int c = k; c <= 6; ++c) plainDivide(a.re[k][c], a.im[k][c], pr, pi, m);
        plainDivide(a.bre[k], a.bim[k], pr, pi, m);
        for (int i = k + 1; i <= 6; ++i) a.re[i][k] = a.im[i][k] = 0.0;
    }
}

inline void plainTrack(TResultGrid& g, double v) {
    if (v > g.gridMax) g.gridMax = v;
    if (v < g.gridMin) g.gridMin = v;
}

inline void plainSweep(TCircuitState& s, Plain& a) {
    s.gridSize = 50;
    s.c1Step = (s.c1Max - s.c1Min) / 50.0;
    s.c2Step = (s.c2Max - s.c2Min) / 50.0;
    // The current ranges start from ±1e6 and ±1e5, but the impedance ranges start at 0, so they
    // always include zero.
    s.gridReI.gridMax = -1e6;
    s.gridReI.gridMin = 1e6;
    s.gridImI.gridMax = -1e5;
    s.gridImI.gridMin = 1e5;
    s.gridReZ.gridMax = s.gridReZ.gridMin = 0.0;
    s.gridImZ.gridMax = s.gridImZ.gridMin = 0.0;
    // The step is a fiftieth of the range, but i stops at 50, so the maximum is never reached: a
    // range of 50 to 1000 steps by 19 and ends at 981.
    for (int i = 1; i <= 50; ++i) {
        s.c1 = s.c1Min + (i - 1) * s.c1Step;
        for (int j = 1; j <= 50; ++j) {
            // c3 is swept together with c2.
            s.c2 = s.c3 = s.c2Min + (j - 1) * s.c2Step;
            plainFill(a, s);
            plainEliminate(a);
            const double c = a.re[6][6], d = a.im[6][6];
            const double m = c * c + d * d;
            const double reI = (a.bre[6] * c + a.bim[6] * d) / m;
            const double imI = (a.bim[6] * c - a.bre[6] * d) / m;
            const double n = reI * reI + imI * imI;
            const double reZ = 70.0 * reI / n, imZ = -70.0 * imI / n;
            s.gridReI.cell(i, j) = reI;
            s.gridImI.cell(i, j) = imI;
            s.gridReZ.cell(i, j) = reZ;
            s.gridImZ.cell(i, j) = imZ;
            plainTrack(s.gridReI, reI);
            plainTrack(s.gridImI, imI);
            plainTrack(s.gridReZ, reZ);
            plainTrack(s.gridImZ, imZ);
        }
    }
}

}  // namespace tuner::bench
