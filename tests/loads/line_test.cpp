// Feed lines against closed forms: the lossless half and quarter wave, the
// loss in dB from the constants, and the loss with a mismatch.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "loads/cables.h"

namespace tuner::test {
namespace {

using Z = std::complex<double>;

// Only Z0, velocity factor and length are set; the tests that use it rely on FeedLine's default
// loss constants giving a line with no loss.
FeedLine losslessLine(double z0, double vf, double lengthM) {
    FeedLine line;
    line.impedanceOhm = z0;
    line.velocityFactor = vf;
    line.lengthM = lengthM;
    return line;
}

// The wavelength on the line is vf times c over f: at 14.2 MHz with vf 0.91 it is about 19.21 m,
// so the half wave below is about 9.61 m.
double wavelengthM(double frequencyMhz, double vf) {
    return vf * kSpeedOfLight / (frequencyMhz * 1e6);
}

// The tolerance is relative for large impedances and absolute near zero: for 1000 + j2000 ohm,
// |want| is about 2236, so 1e-9 allows about 2.2e-6 ohm per part.
void expectNear(Z got, Z want, double relative) {
    const double scale = std::max(1.0, std::abs(want));
    EXPECT_NEAR(got.real(), want.real(), relative * scale) << "got " << got << " want " << want;
    EXPECT_NEAR(got.imag(), want.imag(), relative * scale) << "got " << got << " want " << want;
}

// A matched load, a capacitive one, a low one, a high inductive one and a near short with large
// reactance.
const Z kLoads[] = {{50, 0}, {200, -300}, {10, 5}, {1000, 2000}, {3, -40}};

TEST(FeedLine, LosslessHalfWaveGivesTheLoadBack) {
    for (const double f : {1.9, 14.2, 28.5})
        for (const Z load : kLoads) {
            const FeedLine line = losslessLine(450, 0.91, wavelengthM(f, 0.91) / 2);
            expectNear(impedanceAtTuner(line, f, load), load, 1e-9);
            // Any whole number of half waves.
            const FeedLine three = losslessLine(75, 0.66, 3 * wavelengthM(f, 0.66) / 2);
            expectNear(impedanceAtTuner(three, f, load), load, 1e-8);
        }
}

TEST(FeedLine, LosslessQuarterWaveInvertsTheLoad) {
    for (const double z0 : {50.0, 300.0, 600.0})
        for (const Z load : kLoads) {
            const FeedLine line = losslessLine(z0, 0.8, wavelengthM(7.1, 0.8) / 4);
            // A quarter wave gives Z0 squared over the load: with Z0 50 ohm, 200 - j300 becomes
            // 2500 / (200 - j300), about 3.85 + j5.77 ohm.
            expectNear(impedanceAtTuner(line, 7.1, load), z0 * z0 / load, 1e-8);
        }
}

TEST(FeedLine, MatchedLoadStaysMatchedAndZeroLengthChangesNothing) {
    const FeedLine rg213 = lineOf(*cableNamed("RG-213"), 37);
    // The test expects RG-213's Z0 to be 50 ohm: a 50 ohm load then stays 50 ohm over 37 m, loss
    // or not.
    expectNear(impedanceAtTuner(rg213, 3.65, {50, 0}), {50, 0}, 1e-12);
    for (const Z load : kLoads) {
        const FeedLine none = lineOf(*cableNamed("RG-58"), 0);
        // A zero length must return the load exactly, not merely near it.
        EXPECT_EQ(impedanceAtTuner(none, 14.2, load), load);
    }
}

TEST(FeedLine, LossInDecibelsFollowsTheConstants) {
    // A matched line loses (k1 sqrt(f) + k2 f) dB per 100 m, and nothing more.
    FeedLine line = losslessLine(50, 0.66, 30);
    line.lossK1 = 1.2;
    line.lossK2 = 0.03;
    for (const double f : {1.9, 7.1, 28.5}) {
        // At 7.1 MHz: 1.2 times 2.665 plus 0.213 is 3.41 dB per 100 m, so 1.02 dB over 30 m, and
        // about 0.79 of the power arrives.
        const double want = (1.2 * std::sqrt(f) + 0.03 * f) * 30 / 100;
        const LineLoss loss = lineLoss(line, f, {50, 0});
        EXPECT_NEAR(loss.matchedDb, want, 1e-12);
        EXPECT_NEAR(loss.totalDb, want, 1e-9);
        EXPECT_NEAR(loss.deliveredFraction, std::pow(10.0, -want / 10), 1e-12);
    }
}

TEST(FeedLine, MismatchLossAgainstTheClosedForm) {
    // Delivered / input = a (1 - |G|^2) / (a^2 - |G|^2), a = 10^(matched dB / 10).
    FeedLine line = lineOf(*cableNamed("RG-58"), 25);
    for (const Z load : kLoads) {
        const double f = 14.2;
        const LineLoss loss = lineLoss(line, f, load);
        // a is the matched loss as a power ratio, and g2 the squared reflection of the load
        // against 50 ohm, the Z0 the test expects RG-58 to have.
        const double a = std::pow(10.0, loss.matchedDb / 10);
        const double g2 = std::norm((load - 50.0) / (load + 50.0));
        EXPECT_NEAR(loss.deliveredFraction, a * (1 - g2) / (a * a - g2), 1e-9) << load;
        // A mismatch only adds loss, so the total may not fall below the matched loss, up to
        // rounding.
        EXPECT_GE(loss.totalDb, loss.matchedDb - 1e-12) << load;
    }
}

TEST(FeedLine, KnownCablesReproduceTheirPublishedPoints) {
    // The figures the constants were fitted to: dB per 100 ft at 10 and 100 MHz.
    struct Point {
        const char* cable;
        double at10, at100;
    };
    const Point points[] = {{"RG-58", 1.4, 4.9},
                            {"RG-213", 0.6, 1.9},
                            {"RG-8X", 1.0, 3.7},
                            {"300 ohm twin lead", 0.3, 1.1},
                            {"450 ohm ladder line", 0.1, 0.4},
                            {"600 ohm open wire", 0.06, 0.2}};
    // The table must list exactly as many cables as knownCables() holds.
    ASSERT_EQ(knownCables().size(), std::size(points));
    for (const Point& p : points) {
        const CableSpec* c = cableNamed(p.cable);
        ASSERT_NE(c, nullptr) << p.cable;
        // 100 ft is 30.48 m, so dB per 100 m times 0.3048 gives dB per 100 ft.
        const double per100Ft = 0.3048;
        EXPECT_NEAR(matchedLossDbPer100m(c->lossK1, c->lossK2, 10) * per100Ft, p.at10, 1e-9);
        EXPECT_NEAR(matchedLossDbPer100m(c->lossK1, c->lossK2, 100) * per100Ft, p.at100, 1e-9);
        EXPECT_GE(c->lossK1, 0) << p.cable;
        EXPECT_GE(c->lossK2, 0) << p.cable;
    }
    // A name not in the list gives nullptr, which callers must check before dereferencing.
    EXPECT_EQ(cableNamed("RG-59"), nullptr);
}

}  // namespace
}  // namespace tuner::test
