#pragma once
// Private to network/: other folders solve a setting through network.h.
//
// The fill, the elimination and the input quantities of one capacitor setting,
// written once over an arithmetic policy so that the same sequence of IEEE
// operations runs either checked (every operation through fp::, raising
// FloatError where it faults) or unchecked (bare operations plus a cheap
// guard that tells afterwards whether any of them faulted).
//
// The unchecked run's guard shows a fault exactly when the checked run raises;
// docs/exact-errors.md holds the argument. It needs the sources that use these
// templates compiled without fused multiply-add contraction.

#include <array>
#include <cfloat>
#include <cmath>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"

namespace tuner::meshkernel {

// Every operation through fp::; the hooks do nothing.
struct CheckedOps {
    static double add(double a, double b) { return fp::add(a, b); }
    static double sub(double a, double b) { return fp::sub(a, b); }
    static double mul(double a, double b) { return fp::mul(a, b); }
    static double div(double a, double b) { return fp::div(a, b); }
    static void divisor(double) {}
    static void keep(double, double) {}
};

// Bare operations; `kept` becomes NaN as soon as a non-finite value is kept
// (x * 0.0 is a signed zero for finite x and NaN otherwise). Values are kept
// in pairs, which halves the chain of additions into `kept`.
struct UncheckedOps {
    double kept = 0.0;
    bool badDivisor = false;

    static double add(double a, double b) { return a + b; }
    static double sub(double a, double b) { return a - b; }
    static double mul(double a, double b) { return a * b; }
    static double div(double a, double b) { return a / b; }
    void divisor(double d) {
        const double m = std::fabs(d);
        badDivisor |= !(m > 0.0 && m <= DBL_MAX);
    }
    void keep(double x, double y) { kept += x * 0.0 + y * 0.0; }
    bool faulted() const { return badDivisor || !(kept == 0.0); }
};

// Real and imaginary part of p*a - g*h, each summed from left to right.
template <class Ops>
inline void crossMultiply(double pRe, double pIm, double& aRe, double& aIm, double gRe, double gIm,
                          double hRe, double hIm) {
    double re = Ops::mul(pRe, aRe);
    re = Ops::sub(re, Ops::mul(pIm, aIm));
    re = Ops::sub(re, Ops::mul(gRe, hRe));
    re = Ops::add(re, Ops::mul(gIm, hIm));
    double im = Ops::mul(pIm, aRe);
    im = Ops::add(im, Ops::mul(pRe, aIm));
    im = Ops::sub(im, Ops::mul(gIm, hRe));
    im = Ops::sub(im, Ops::mul(gRe, hIm));
    aRe = re;
    aIm = im;
}

// (a + jb) / (c + jd) with m = c^2 + d^2 already formed:
// real part (a/m)c + (b/m)d, imaginary part (b/m)c - (a/m)d.
template <class Ops>
inline void divideInPlace(double& aRe, double& aIm, double c, double d, double m) {
    const double am = Ops::div(aRe, m);
    const double t1 = Ops::mul(am, c);
    const double bm = Ops::div(aIm, m);
    const double t2 = Ops::mul(bm, d);
    const double re = Ops::add(t1, t2);
    const double t3 = Ops::mul(bm, c);
    const double t4 = Ops::mul(am, d);
    aRe = re;
    aIm = Ops::sub(t3, t4);
}

// The three steps are inlined into their caller, so that the guard of the
// unchecked run stays in registers.
template <class Ops>
[[gnu::always_inline]] inline void fill(TCircuitState& s, const std::array<double, 5>& windingR,
                                        Ops& ops) {
    TMeshSystem& a = s.mesh;
    for (int r = 1; r <= TMeshSystem::kUsed; ++r) {
        for (int c = 1; c <= TMeshSystem::kUsed; ++c) {
            a.re(r, c) = 0.0;
            a.im(r, c) = 0.0;
        }
        a.bRe(r) = 0.0;
        a.bIm(r) = 0.0;
    }

    const double w = s.omega;
    const double L1 = s.coil(1).inductance;
    const double L2 = s.coil(2).inductance;
    const double L3 = s.coil(3).inductance;
    const double L4 = s.coil(4).inductance;
    const double L5 = s.coil(5).inductance;
    const double R1 = windingR[0];
    const double R2 = windingR[1];
    const double R3 = windingR[2];
    const double R4 = windingR[3];
    const double R5 = windingR[4];
    // 1/(w*C), with the product guarded as a divisor.
    auto reactance = [&](double cap) {
        const double wc = Ops::mul(w, cap);
        ops.divisor(wc);
        return Ops::div(1.0, wc);
    };

    // Entries in table order, real part before imaginary part; a value that
    // appears twice is formed where it first appears and reused.
    const double wM14 = Ops::mul(w, s.M14);
    a.im(1, 1) = -wM14;
    a.im(1, 2) = Ops::mul(w, s.M24);
    const double wM34 = Ops::mul(w, s.M34);
    a.im(1, 3) = wM34;
    a.re(1, 5) = Ops::add(Ops::add(s.antennaR, R5), R4);
    {
        const double wL5 = Ops::mul(w, L5);
        const double wL4 = Ops::mul(w, L4);
        a.im(1, 5) = Ops::add(Ops::add(wL5, wL4), s.antennaX);
    }

    const double wM13 = Ops::mul(w, s.M13);
    a.im(2, 1) = wM13;
    a.im(2, 2) = -Ops::mul(w, s.M23);
    a.re(2, 3) = -R3;
    a.im(2, 3) = -Ops::mul(w, L3);
    const double xC3 = reactance(s.c3);
    a.im(2, 4) = -xC3;
    a.im(2, 5) = -wM34;

    a.re(3, 2) = 1.0;
    a.re(3, 3) = -1.0;
    a.re(3, 4) = -1.0;

    a.re(4, 1) = -1.0;
    a.re(4, 2) = -1.0;
    a.re(4, 6) = 1.0;

    a.re(5, 1) = R1;
    double loop1;  // w*L1 - 1/(w*C2)
    {
        const double wL1 = Ops::mul(w, L1);
        loop1 = Ops::sub(wL1, reactance(s.c2));
    }
    const double wM12 = Ops::mul(w, s.M12);
    a.im(5, 1) = Ops::add(loop1, wM12);
    a.re(5, 2) = -R2;
    a.im(5, 2) = -Ops::mul(w, Ops::add(s.M12, L2));
    a.im(5, 3) = -Ops::mul(w, Ops::add(s.M13, s.M23));
    a.im(5, 4) = xC3;
    a.im(5, 5) = -Ops::mul(w, Ops::add(s.M14, s.M24));

    a.re(6, 1) = R1;
    a.im(6, 1) = loop1;
    a.im(6, 2) = -wM12;
    a.im(6, 3) = -wM13;
    a.im(6, 5) = -wM14;
    a.im(6, 6) = -reactance(s.c1);

    a.bRe(6) = sourceVoltage;
}

template <class Ops>
[[gnu::always_inline]] inline void eliminate(TMeshSystem& a, Ops& ops) {
    constexpr int n = TMeshSystem::kUsed;
    for (int k = 1; k < n; ++k) {
        const double pRe = a.re(k, k);
        const double pIm = a.im(k, k);

        // 1. Cross-multiply every row below by the pivot.
        for (int i = k + 1; i <= n; ++i) {
            const double gRe = a.re(i, k);
            const double gIm = a.im(i, k);
            for (int c = k + 1; c <= n; ++c)
                crossMultiply<Ops>(pRe, pIm, a.re(i, c), a.im(i, c), gRe, gIm, a.re(k, c),
                                   a.im(k, c));
            crossMultiply<Ops>(pRe, pIm, a.bRe(i), a.bIm(i), gRe, gIm, a.bRe(k), a.bIm(k));
        }

        // 2. Divide them by the pivot. The squared magnitude is the same for
        // every quotient of this step and of step 3; it is formed where the
        // first quotient needs it.
        double m = Ops::mul(pRe, pRe);
        m = Ops::add(m, Ops::mul(pIm, pIm));
        ops.divisor(m);
        for (int i = k + 1; i <= n; ++i) {
            for (int c = k + 1; c <= n; ++c)
                divideInPlace<Ops>(a.re(i, c), a.im(i, c), pRe, pIm, m);
            divideInPlace<Ops>(a.bRe(i), a.bIm(i), pRe, pIm, m);
        }

        // 3. Normalise the pivot row by the pivot as it was before this step.
        for (int c = k; c <= n; ++c) {
            divideInPlace<Ops>(a.re(k, c), a.im(k, c), pRe, pIm, m);
            ops.keep(a.re(k, c), a.im(k, c));
        }
        divideInPlace<Ops>(a.bRe(k), a.bIm(k), pRe, pIm, m);
        ops.keep(a.bRe(k), a.bIm(k));

        // 4. The pivot column below the diagonal is eliminated.
        for (int i = k + 1; i <= n; ++i) {
            a.re(i, k) = 0.0;
            a.im(i, k) = 0.0;
        }
    }
}

template <class Ops>
[[gnu::always_inline]] inline InputQuantities input(const TMeshSystem& a, Ops& ops) {
    const double c = a.re(6, 6);
    const double d = a.im(6, 6);
    const double bRe = a.bRe(6);
    const double bIm = a.bIm(6);

    double m = Ops::mul(c, c);
    m = Ops::add(m, Ops::mul(d, d));
    ops.divisor(m);
    InputQuantities q;
    {
        const double t1 = Ops::mul(bRe, c);
        const double t2 = Ops::mul(bIm, d);
        q.reI = Ops::div(Ops::add(t1, t2), m);
    }
    {
        const double t1 = Ops::mul(bIm, c);
        const double t2 = Ops::mul(bRe, d);
        q.imI = Ops::div(Ops::sub(t1, t2), m);
    }

    double n = Ops::mul(q.reI, q.reI);
    n = Ops::add(n, Ops::mul(q.imI, q.imI));
    ops.divisor(n);
    q.reZ = Ops::div(Ops::mul(sourceVoltage, q.reI), n);
    q.imZ = Ops::div(Ops::mul(-sourceVoltage, q.imI), n);

    ops.keep(q.reI, q.imI);
    ops.keep(q.reZ, q.imZ);
    return q;
}

}  // namespace tuner::meshkernel
