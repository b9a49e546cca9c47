// The match decision against references that do not share its reasoning: a
// dense search of the whole capacitor rectangle, and loads that a chosen
// setting matches by construction (inside, on an edge, in a corner, on a
// range of a single value).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <optional>
#include <string>

#include "match/decision.h"
#include "match/polynomial.h"
#include "model/analysis.h"
#include "network/network.h"
#include "tests/support/dense_search.h"
#include "tests/support/random.h"

namespace tuner::test {
namespace {

using Complex = std::complex<double>;

// ---- Real polynomials ------------------------------------------------------

Polynomial fromRoots(std::initializer_list<double> roots, double scale = 1.0) {
    // Builds scale times the product of one factor x - r per root, starting from
    // Polynomial(scale); with scale 1 the roots {0.2, 0.5} give (x - 0.2)(x - 0.5) = x^2 - 0.7x +
    // 0.1.
    Polynomial p(scale);
    for (double r : roots) {
        Polynomial f;
        // Each factor is -r + 1·x, so it vanishes exactly at r and the product vanishes at every
        // listed root, repeats included.
        f.coefficient(0) = -r;
        f.coefficient(1) = 1.0;
        p = p * f;
    }
    return p;
}

// Linear scan of the first points.size entries; an empty list returns false, so every expected
// zero then counts as missed.
bool near(const PointList& points, double t, double tolerance) {
    for (int k = 0; k < points.size; ++k)
        if (std::fabs(points.at[static_cast<std::size_t>(k)] - t) <= tolerance) return true;
    return false;
}

// Extra critical points beyond the expected ones are allowed; the test only requires that each
// listed root is found and that every reported point lies in [0, 1].
struct RootCase {
    std::string name;
    Polynomial p;
    std::vector<double> expected;  // every one must be among the critical points
};

// The double root at 0.3 touches zero without a sign change, the pair 0.4 and 0.4 + 1e-9 lies
// within the 1e-7 tolerance of one point, and "roots outside only" checks nothing but the range of
// whatever points come back.
TEST(Polynomial, CriticalPointsHoldEveryZeroInTheInterval) {
    const RootCase cases[] = {
        {"simple inside", fromRoots({0.2, 0.5, 0.9}), {0.2, 0.5, 0.9}},
        {"at both ends", fromRoots({0.0, 1.0}), {0.0, 1.0}},
        {"double root (touches zero)", fromRoots({0.3, 0.3, 0.7}), {0.3, 0.7}},
        {"close pair", fromRoots({0.4, 0.4 + 1e-9, 2.0}), {0.4}},
        {"degree eight",
         fromRoots({0.05, 0.15, 0.25, 0.35, 0.55, 0.65, 0.8, 0.95}, 1e-6),
         {0.05, 0.15, 0.25, 0.35, 0.55, 0.65, 0.8, 0.95}},
        {"roots outside only", fromRoots({-1.0, 1.5}), {}},
        {"huge scale", fromRoots({0.125, 0.6}, 1e250), {0.125, 0.6}},
    };
    for (const auto& c : cases) {
        PointList points;
        criticalPoints(c.p, points);
        for (double t : c.expected)
            EXPECT_TRUE(near(points, t, 1e-7)) << c.name << ": zero at " << t << " missed";
        for (int k = 0; k < points.size; ++k) {
            const double t = points.at[static_cast<std::size_t>(k)];
            EXPECT_TRUE(t >= 0.0 && t <= 1.0) << c.name;
        }
    }
}

// ---- Designs -----------------------------------------------------------------

struct Problem {
    // The frequency is kept beside the design because prepareState takes it as its own argument;
    // randomProblem sets both to the same value.
    TunerDesign design;
    double frequencyMhz;
};

std::unique_ptr<TCircuitState> prepared(const Problem& p) {
    // A true result from prepareState is treated as failure and gives nullptr, which every test
    // asserts against before using the state.
    auto s = std::make_unique<TCircuitState>();
    if (prepareState(*s, p.design, p.frequencyMhz)) return nullptr;
    return s;
}

// A design a builder might wind, drawn at random.
Problem randomProblem(Random& random) {
    TunerDesign d = defaultDesign();
    // L1 to L3 share one drawn diameter while L4 and L5 get their own; turns are rounded to whole
    // numbers, and L5 may get zero turns.
    const double d1 = random.between(20.0, 120.0);
    for (int k = 0; k < 5; ++k) {
        auto& c = d.coils[static_cast<std::size_t>(k)];
        c.turns = std::round(random.between(1.0, 20.0));
        c.diameterMm = k < 3 ? d1 : random.between(15.0, 130.0);
        c.lengthMm = random.between(5.0, 60.0);
    }
    d.coils[4].turns = std::round(random.between(0.0, 10.0));
    d.c1MinPf = random.between(5.0, 60.0);
    d.c1MaxPf = random.between(200.0, 2000.0);
    d.c2MinPf = random.between(5.0, 60.0);
    d.c2MaxPf = random.between(200.0, 2000.0);
    // Drawn uniformly in log f, so 1.8 to 3.6 MHz is as likely as 15 to 30 MHz.
    const double f = std::exp(random.between(std::log(1.8), std::log(30.0)));
    d.frequencyMhz = f;
    return {d, f};
}

TEST(InputPolynomials, GiveTheNetworksInputImpedanceEverywhere) {
    Random random(5);
    int checked = 0;
    for (int k = 0; k < 40; ++k) {
        const Problem p = randomProblem(random);
        auto s = prepared(p);
        ASSERT_NE(s, nullptr);
        s->antennaR = random.between(2.0, 2000.0);
        s->antennaX = random.between(-2000.0, 2000.0);
        const double w = s->omega;
        // C2 is stepped linearly in 1/(omega C2): t = 0 gives c2Max and t = 1 gives c2Min, as the
        // c2 formula below reproduces.
        const double y0 = 1.0 / (w * s->c2Max), y1 = 1.0 / (w * s->c2Min);
        InputPolynomials ip;
        ASSERT_TRUE(inputPolynomials(*s, y0, y1, ip));
        for (int m = 0; m < 10; ++m) {
            const double t = random.unit(), c1 = random.between(s->c1Min, s->c1Max);
            const double c2 = 1.0 / (w * (y0 + t * (y1 - y0)));
            InputQuantities q{};
            // Settings the solver rejects are skipped uncounted; the final count of more than 300
            // out of 400 keeps the test from passing on a handful of checks.
            if (!trySolveSetting(*s, c1, c2, q)) continue;
            // Horner's form of the quadratic c[0] + c[1] t + c[2] t^2.
            auto eval = [t](const std::array<Complex, 3>& c) {
                return c[0] + t * (c[1] + t * c[2]);
            };
            // The polynomial ratio covers the network behind C1; C1 in series then adds -j/(omega
            // C1).
            const Complex z = eval(ip.n) / eval(ip.d) - Complex(0.0, 1.0 / (w * c1));
            // Relative tolerance of 1e-7 of |Z|, plus 1e-9 absolute so that impedances near zero
            // still compare.
            EXPECT_NEAR(z.real(), q.reZ, 1e-7 * std::abs(Complex(q.reZ, q.imZ)) + 1e-9);
            EXPECT_NEAR(z.imag(), q.imZ, 1e-7 * std::abs(Complex(q.reZ, q.imZ)) + 1e-9);
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

// ---- The decision ------------------------------------------------------------

TEST(MatchDecision, NeverWorseThanADenseSearchOfTheRectangle) {
    Random random(2024);
    for (int k = 0; k < 30; ++k) {
        const Problem p = randomProblem(random);
        auto s = prepared(p);
        ASSERT_NE(s, nullptr);
        // Loads from 2 ohm to 5 kohm, any reactance.
        s->antennaR = std::exp(random.between(std::log(2.0), std::log(5000.0)));
        s->antennaX = random.between(-3000.0, 3000.0);
        const TMatch m = lowestSwrSetting(*s);
        const double reference = denseSearchSwr(*s);
        // A non-finite reference means the dense search found no finite SWR, so there is nothing
        // to compare against; otherwise the decision must be solved and may exceed the reference
        // by at most a relative 1e-6.
        if (!std::isfinite(reference)) continue;
        ASSERT_TRUE(m.solved) << k;
        EXPECT_LE(m.swr, reference * (1.0 + 1e-6)) << "case " << k << ": " << describe(p.design)
                                                   << " load " << s->antennaR << " " << s->antennaX;
        // The setting lies inside the closed ranges and its SWR is the network's.
        EXPECT_GE(m.c1, std::min(s->c1Min, s->c1Max));
        EXPECT_LE(m.c1, std::max(s->c1Min, s->c1Max));
        EXPECT_GE(m.c2, std::min(s->c2Min, s->c2Max));
        EXPECT_LE(m.c2, std::max(s->c2Min, s->c2Max));
        // The reported SWR must agree with a fresh evaluation at the returned setting.
        EXPECT_DOUBLE_EQ(m.swr, swrAt(*s, m.c1, m.c2));
    }
}

// Where in the rectangle the chosen setting lies, in units of the ranges.
struct Placement {
    const char* name;
    double u, v;
};

TEST(MatchDecision, FindsTheMatchOfAChosenSettingInsideOnEdgesAndInCorners) {
    const Placement placements[] = {
        {"inside", 0.37, 0.61},         {"C1 low edge", 0.0, 0.45},
        {"C1 high edge", 1.0, 0.3},     {"C2 low edge", 0.7, 0.0},
        {"C2 high edge", 0.2, 1.0},     {"corner low low", 0.0, 0.0},
        {"corner high high", 1.0, 1.0}, {"corner low high", 0.0, 1.0},
        {"corner high low", 1.0, 0.0},
    };
    Random random(77);
    int matched = 0;
    for (int k = 0; k < 12; ++k) {
        const Problem p = randomProblem(random);
        for (const auto& at : placements) {
            auto s = prepared(p);
            ASSERT_NE(s, nullptr);
            const double c1 = s->c1Min + at.u * (s->c1Max - s->c1Min);
            const double c2 = s->c2Min + at.v * (s->c2Max - s->c2Min);
            // Asks which antenna impedance the network matches at (c1, c2); the assert after the
            // skip requires that s then shows an SWR within 1.0001 at exactly that setting.
            const auto zl = loadMatchedAt(*s, c1, c2);
            if (!zl || zl->real() <= 0.0) continue;  // no passive antenna is matched there
            ASSERT_LT(swrAt(*s, c1, c2), 1.0001) << at.name;
            const TMatch m = lowestSwrSetting(*s);
            ASSERT_TRUE(m.solved);
            EXPECT_LT(m.swr, 1.001)
                << at.name << " in case " << k << ": " << describe(p.design) << " load " << *zl;
            ++matched;
        }
    }
    // At least 31 of the 108 design and placement pairs must give a passive load, so the check
    // does not pass on skips alone.
    EXPECT_GT(matched, 30);
}

TEST(MatchDecision, RangesOfASingleValue) {
    Random random(9);
    int matched = 0;
    for (int k = 0; k < 10; ++k) {
        Problem p = randomProblem(random);
        // fixed 0 pins only C1 to 300 pF, fixed 1 only C2 to 150 pF, and fixed 2 pins both.
        for (int fixed = 0; fixed < 3; ++fixed) {  // C1, C2, or both a single value
            Problem q = p;
            if (fixed != 1) q.design.c1MinPf = q.design.c1MaxPf = 300.0;
            if (fixed != 0) q.design.c2MinPf = q.design.c2MaxPf = 150.0;
            auto s = prepared(q);
            ASSERT_NE(s, nullptr);
            // On a pinned range min equals max, so the 0.4 and 0.7 fractions add zero and the
            // chosen setting is that single value.
            const double c1 = s->c1Min + 0.4 * (s->c1Max - s->c1Min);
            const double c2 = s->c2Min + 0.7 * (s->c2Max - s->c2Min);
            const auto zl = loadMatchedAt(*s, c1, c2);
            if (!zl || zl->real() <= 0.0) continue;
            const TMatch m = lowestSwrSetting(*s);
            ASSERT_TRUE(m.solved);
            EXPECT_LT(m.swr, 1.001) << "fixed " << fixed << " case " << k;
            if (fixed != 1) {
                // With a single value there is nothing to search, so the decision must return that
                // value exactly, not merely something near it.
                EXPECT_EQ(m.c1, s->c1Min);
            }
            if (fixed != 0) {
                EXPECT_EQ(m.c2, s->c2Min);
            }
            ++matched;
        }
    }
    EXPECT_GT(matched, 10);
}

TEST(MatchDecision, ReversedRangesGiveTheSameSetting) {
    Random random(31);
    for (int k = 0; k < 10; ++k) {
        const Problem p = randomProblem(random);
        Problem r = p;
        // Minimum and maximum are swapped in the design, so prepared states see each range
        // reversed.
        std::swap(r.design.c1MinPf, r.design.c1MaxPf);
        std::swap(r.design.c2MinPf, r.design.c2MaxPf);
        auto a = prepared(p);
        auto b = prepared(r);
        // Exact equality of c1, c2 and SWR requires that the decision's result does not depend on
        // which end of a range is stored first.
        const TMatch ma = lowestSwrSetting(*a), mb = lowestSwrSetting(*b);
        EXPECT_EQ(ma.c1, mb.c1);
        EXPECT_EQ(ma.c2, mb.c2);
        EXPECT_EQ(ma.swr, mb.swr);
    }
}

TEST(MatchDecision, RefusesRangesItCannotSolve) {
    const Problem p{defaultDesign(), 14.25};
    struct Case {
        const char* name;
        double c1lo, c1hi, c2lo, c2hi;
    } cases[] = {{"C1 reaches zero", 0.0, 100e-12, 10e-12, 200e-12},
                 {"C2 negative", 10e-12, 100e-12, -10e-12, 200e-12},
                 {"C2 infinite", 10e-12, 100e-12, 10e-12, INFINITY}};
    for (const auto& c : cases) {
        // The ranges are written into the prepared state in farads, bypassing the design's
        // picofarad fields; each case must end unsolved rather than return a setting.
        auto s = prepared(p);
        s->c1Min = c.c1lo;
        s->c1Max = c.c1hi;
        s->c2Min = c.c2lo;
        s->c2Max = c.c2hi;
        EXPECT_FALSE(lowestSwrSetting(*s).solved) << c.name;
    }
}

// Two designs where an earlier search said "no" though a match exists.
TEST(MatchDecision, MatchesWhereTheSweepsSearchGaveUp) {
    struct Case {
        const char* name;
        std::array<double, 5> turns, diameter, length;
        double frequency, c1lo, c1hi, c2lo, c2hi, loadR, loadX;
    } cases[] = {
        {"a 7 MHz design at 11.186 MHz",
         {7, 14, 14, 7, 7},
         {88.2, 88.2, 88.2, 112.33, 18.64},
         {23.45, 5.9, 12.27, 12.27, 58.76},
         11.186,
         23.59,
         1131.07,
         14.46,
         1296.52,
         14.936,
         1741.369},
        {"a 17 MHz design and its own antenna",
         {13, 8, 18, 3, 9},
         {33.2, 33.2, 33.2, 42.82, 19.44},
         {52.62, 40.93, 21.2, 21.2, 5.17},
         17.03,
         19.63,
         1138.53,
         24.84,
         848.38,
         28.7,
         -215.11},
    };
    for (const auto& c : cases) {
        // Built from a default-constructed TunerDesign instead of defaultDesign, so every field
        // not set below keeps the type's own initial value.
        TunerDesign d;
        for (int k = 0; k < 5; ++k)
            d.coils[static_cast<std::size_t>(k)] = {c.turns[static_cast<std::size_t>(k)],
                                                    c.diameter[static_cast<std::size_t>(k)],
                                                    c.length[static_cast<std::size_t>(k)]};
        d.frequencyMhz = c.frequency;
        d.c1MinPf = c.c1lo;
        d.c1MaxPf = c.c1hi;
        d.c2MinPf = c.c2lo;
        d.c2MaxPf = c.c2hi;
        d.antennaR = c.loadR;
        d.antennaX = c.loadX;
        // Runs the whole analysis; it must complete, carry a match, and report that match as
        // matched with an SWR below 1.01.
        const TunerAnalysis a = analyze(d);
        ASSERT_TRUE(a.complete()) << c.name;
        ASSERT_TRUE(a.result.match.has_value());
        EXPECT_LT(a.result.match->swr, 1.01) << c.name;
        EXPECT_TRUE(a.result.match->matched) << c.name;
    }
}

}  // namespace
}  // namespace tuner::test
