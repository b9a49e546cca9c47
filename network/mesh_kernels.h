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
//
// The same templates also run several settings side by side (LaneOps): every
// value is then a vector of one double per setting, and each lane runs the
// operations of the unchecked run in the same order, so that each lane's
// results and guard are those of its setting solved alone.

#include <array>
#include <cfloat>
#include <cmath>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"

namespace tuner::meshkernel {

// Every operation through fp::; the hooks do nothing.
struct CheckedOps {
    using Value = double;
    using Result = InputQuantities;
    static double splat(double x) { return x; }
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
    using Value = double;
    using Result = InputQuantities;
    double kept = 0.0;
    bool badDivisor = false;

    static double splat(double x) { return x; }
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

// The lane vectors are 32 bytes wide, and a function that takes or returns one
// by value follows another calling convention with AVX than without: the
// baseline and the AVX2 version of the lanes (network.cpp) must never call
// one such function. So every function that takes or returns lanes is
// always_inline, which holds even without optimisation, and the compilers'
// warnings about that convention are silenced here and in network.cpp. The
// sanitizer build (no optimisation) would show a call that slipped through.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Several settings side by side, one per lane of a vector (the compiler's
// vector extension: every operation acts lane by lane with the IEEE operation
// of the same name). The guard is kept per lane, as UncheckedOps keeps it.
constexpr int kLanes = 4;
typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));
typedef long long LaneMask __attribute__((vector_size(kLanes * sizeof(double))));

struct LaneQuantities {
    Lanes reI, imI, reZ, imZ;
};

struct LaneOps {
    using Value = Lanes;
    using Result = LaneQuantities;
    Lanes kept = {};
    LaneMask badDivisor = {};

    static_assert(kLanes == 4);
    [[gnu::always_inline]] static Lanes splat(double x) { return Lanes{x, x, x, x}; }
    [[gnu::always_inline]] static Lanes add(Lanes a, Lanes b) { return a + b; }
    [[gnu::always_inline]] static Lanes sub(Lanes a, Lanes b) { return a - b; }
    [[gnu::always_inline]] static Lanes mul(Lanes a, Lanes b) { return a * b; }
    [[gnu::always_inline]] static Lanes div(Lanes a, Lanes b) { return a / b; }
    // Finite and nonzero, lane by lane (a NaN fails every comparison).
    [[gnu::always_inline]] void divisor(Lanes d) {
        badDivisor |= ~((d != splat(0.0)) & (d >= splat(-DBL_MAX)) & (d <= splat(DBL_MAX)));
    }
    [[gnu::always_inline]] void keep(Lanes x, Lanes y) { kept += x * splat(0.0) + y * splat(0.0); }
    // All bits set in the lanes whose setting faulted.
    [[gnu::always_inline]] LaneMask faulted() const { return badDivisor | (kept != splat(0.0)); }
};

// The mesh system of kLanes settings, numbered from 1 like TMeshSystem.
struct LaneSystem {
    static constexpr int kUsed = TMeshSystem::kUsed;
    Lanes coeffRe[kUsed][kUsed];
    Lanes coeffIm[kUsed][kUsed];
    Lanes rhsRe[kUsed];
    Lanes rhsIm[kUsed];

    [[gnu::always_inline]] Lanes& re(int row, int col) { return coeffRe[row - 1][col - 1]; }
    [[gnu::always_inline]] Lanes& im(int row, int col) { return coeffIm[row - 1][col - 1]; }
    [[gnu::always_inline]] Lanes re(int row, int col) const { return coeffRe[row - 1][col - 1]; }
    [[gnu::always_inline]] Lanes im(int row, int col) const { return coeffIm[row - 1][col - 1]; }
    [[gnu::always_inline]] Lanes& bRe(int row) { return rhsRe[row - 1]; }
    [[gnu::always_inline]] Lanes& bIm(int row) { return rhsIm[row - 1]; }
    [[gnu::always_inline]] Lanes bRe(int row) const { return rhsRe[row - 1]; }
    [[gnu::always_inline]] Lanes bIm(int row) const { return rhsIm[row - 1]; }
};

#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Real and imaginary part of p*a - g*h, each summed from left to right.
template <class Ops, class T>
[[gnu::always_inline]] inline void crossMultiply(T pRe, T pIm, T& aRe, T& aIm, T gRe, T gIm, T hRe,
                                                 T hIm) {
    T re = Ops::mul(pRe, aRe);
    re = Ops::sub(re, Ops::mul(pIm, aIm));
    re = Ops::sub(re, Ops::mul(gRe, hRe));
    re = Ops::add(re, Ops::mul(gIm, hIm));
    T im = Ops::mul(pIm, aRe);
    im = Ops::add(im, Ops::mul(pRe, aIm));
    im = Ops::sub(im, Ops::mul(gIm, hRe));
    im = Ops::sub(im, Ops::mul(gRe, hIm));
    aRe = re;
    aIm = im;
}

// (a + jb) / (c + jd) with m = c^2 + d^2 already formed:
// real part (a/m)c + (b/m)d, imaginary part (b/m)c - (a/m)d.
template <class Ops, class T>
[[gnu::always_inline]] inline void divideInPlace(T& aRe, T& aIm, T c, T d, T m) {
    const T am = Ops::div(aRe, m);
    const T t1 = Ops::mul(am, c);
    const T bm = Ops::div(aIm, m);
    const T t2 = Ops::mul(bm, d);
    const T re = Ops::add(t1, t2);
    const T t3 = Ops::mul(bm, c);
    const T t4 = Ops::mul(am, d);
    aRe = re;
    aIm = Ops::sub(t3, t4);
}

// 1/(w*C), with the product guarded as a divisor.
template <class Ops, class T>
[[gnu::always_inline]] inline T reactance(T w, T cap, Ops& ops) {
    const T wc = Ops::mul(w, cap);
    ops.divisor(wc);
    return Ops::div(Ops::splat(1.0), wc);
}

// The three steps are inlined into their caller, so that the guard of the
// unchecked run stays in registers. `Mesh` is TMeshSystem for one setting and
// LaneSystem for settings side by side; `c1`, `c2` and `c3` are the setting's
// capacitances (one per lane). Every other value comes from the network, the
// same for every lane.
template <class Ops, class Mesh>
[[gnu::always_inline]] inline void fill(const TunerNetwork& s,
                                        const std::array<double, 5>& windingR,
                                        typename Ops::Value c1, typename Ops::Value c2,
                                        typename Ops::Value c3, Mesh& a, Ops& ops) {
    using T = typename Ops::Value;
    const T zero = Ops::splat(0.0);
    const T one = Ops::splat(1.0);
    for (int r = 1; r <= TMeshSystem::kUsed; ++r) {
        for (int c = 1; c <= TMeshSystem::kUsed; ++c) {
            a.re(r, c) = zero;
            a.im(r, c) = zero;
        }
        a.bRe(r) = zero;
        a.bIm(r) = zero;
    }

    const T w = Ops::splat(s.omega);
    const T L1 = Ops::splat(s.coil(1).inductance);
    const T L2 = Ops::splat(s.coil(2).inductance);
    const T L3 = Ops::splat(s.coil(3).inductance);
    const T L4 = Ops::splat(s.coil(4).inductance);
    const T L5 = Ops::splat(s.coil(5).inductance);
    const T R1 = Ops::splat(windingR[0]);
    const T R2 = Ops::splat(windingR[1]);
    const T R3 = Ops::splat(windingR[2]);
    const T R4 = Ops::splat(windingR[3]);
    const T R5 = Ops::splat(windingR[4]);
    const T M12 = Ops::splat(s.M12);
    const T M13 = Ops::splat(s.M13);
    const T M14 = Ops::splat(s.M14);
    const T M23 = Ops::splat(s.M23);
    const T M24 = Ops::splat(s.M24);
    const T M34 = Ops::splat(s.M34);
    const T antennaR = Ops::splat(s.antennaR);
    const T antennaX = Ops::splat(s.antennaX);

    // Entries in table order, real part before imaginary part; a value that
    // appears twice is formed where it first appears and reused.
    const T wM14 = Ops::mul(w, M14);
    a.im(1, 1) = -wM14;
    a.im(1, 2) = Ops::mul(w, M24);
    const T wM34 = Ops::mul(w, M34);
    a.im(1, 3) = wM34;
    a.re(1, 5) = Ops::add(Ops::add(antennaR, R5), R4);
    {
        const T wL5 = Ops::mul(w, L5);
        const T wL4 = Ops::mul(w, L4);
        a.im(1, 5) = Ops::add(Ops::add(wL5, wL4), antennaX);
    }

    const T wM13 = Ops::mul(w, M13);
    a.im(2, 1) = wM13;
    a.im(2, 2) = -Ops::mul(w, M23);
    a.re(2, 3) = -R3;
    a.im(2, 3) = -Ops::mul(w, L3);
    const T xC3 = reactance(w, c3, ops);
    a.im(2, 4) = -xC3;
    a.im(2, 5) = -wM34;

    a.re(3, 2) = one;
    a.re(3, 3) = -one;
    a.re(3, 4) = -one;

    a.re(4, 1) = -one;
    a.re(4, 2) = -one;
    a.re(4, 6) = one;

    a.re(5, 1) = R1;
    T loop1;  // w*L1 - 1/(w*C2)
    {
        const T wL1 = Ops::mul(w, L1);
        loop1 = Ops::sub(wL1, reactance(w, c2, ops));
    }
    const T wM12 = Ops::mul(w, M12);
    a.im(5, 1) = Ops::add(loop1, wM12);
    a.re(5, 2) = -R2;
    a.im(5, 2) = -Ops::mul(w, Ops::add(M12, L2));
    a.im(5, 3) = -Ops::mul(w, Ops::add(M13, M23));
    a.im(5, 4) = xC3;
    a.im(5, 5) = -Ops::mul(w, Ops::add(M14, M24));

    a.re(6, 1) = R1;
    a.im(6, 1) = loop1;
    a.im(6, 2) = -wM12;
    a.im(6, 3) = -wM13;
    a.im(6, 5) = -wM14;
    a.im(6, 6) = -reactance(w, c1, ops);

    a.bRe(6) = Ops::splat(sourceVoltage);
}

// The setting c1, c2, c3 of the state into its own mesh system.
template <class Ops>
[[gnu::always_inline]] inline void fill(TCircuitState& s, const std::array<double, 5>& windingR,
                                        Ops& ops) {
    fill(s, windingR, s.c1, s.c2, s.c3, s.mesh, ops);
}

template <class Ops, class Mesh>
[[gnu::always_inline]] inline void eliminate(Mesh& a, Ops& ops) {
    using T = typename Ops::Value;
    constexpr int n = TMeshSystem::kUsed;
    for (int k = 1; k < n; ++k) {
        const T pRe = a.re(k, k);
        const T pIm = a.im(k, k);

        // 1. Cross-multiply every row below by the pivot.
        for (int i = k + 1; i <= n; ++i) {
            const T gRe = a.re(i, k);
            const T gIm = a.im(i, k);
            for (int c = k + 1; c <= n; ++c)
                crossMultiply<Ops>(pRe, pIm, a.re(i, c), a.im(i, c), gRe, gIm, a.re(k, c),
                                   a.im(k, c));
            crossMultiply<Ops>(pRe, pIm, a.bRe(i), a.bIm(i), gRe, gIm, a.bRe(k), a.bIm(k));
        }

        // 2. Divide them by the pivot. The squared magnitude is the same for
        // every quotient of this step and of step 3; it is formed where the
        // first quotient needs it.
        T m = Ops::mul(pRe, pRe);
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
        const T zero = Ops::splat(0.0);
        for (int i = k + 1; i <= n; ++i) {
            a.re(i, k) = zero;
            a.im(i, k) = zero;
        }
    }
}

template <class Ops, class Mesh>
[[gnu::always_inline]] inline typename Ops::Result input(const Mesh& a, Ops& ops) {
    using T = typename Ops::Value;
    const T c = a.re(6, 6);
    const T d = a.im(6, 6);
    const T bRe = a.bRe(6);
    const T bIm = a.bIm(6);

    T m = Ops::mul(c, c);
    m = Ops::add(m, Ops::mul(d, d));
    ops.divisor(m);
    typename Ops::Result q;
    {
        const T t1 = Ops::mul(bRe, c);
        const T t2 = Ops::mul(bIm, d);
        q.reI = Ops::div(Ops::add(t1, t2), m);
    }
    {
        const T t1 = Ops::mul(bIm, c);
        const T t2 = Ops::mul(bRe, d);
        q.imI = Ops::div(Ops::sub(t1, t2), m);
    }

    T n = Ops::mul(q.reI, q.reI);
    n = Ops::add(n, Ops::mul(q.imI, q.imI));
    ops.divisor(n);
    q.reZ = Ops::div(Ops::mul(Ops::splat(sourceVoltage), q.reI), n);
    q.imZ = Ops::div(Ops::mul(Ops::splat(-sourceVoltage), q.imI), n);

    ops.keep(q.reI, q.imI);
    ops.keep(q.reZ, q.imZ);
    return q;
}

// The versions of solveSettings (network.h), one per instruction set, in
// network.cpp: solveSettings takes the widest one the processor can run.
// Tests compare each of them that can run with solving the settings alone.
enum class LaneCode { Baseline, Avx2 };
bool canRun(LaneCode code);
// Only for a code that canRun.
int solveSettingsWith(LaneCode code, const TunerNetwork& network, const SettingBatch& batch,
                      InputQuantities (&q)[kSettingsAtOnce]);

}  // namespace tuner::meshkernel
