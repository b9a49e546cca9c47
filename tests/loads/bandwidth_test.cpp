// The SWR around a row's match: the centre is the match itself, the curve
// rises away from it, and the bandwidths lie where the curve crosses 1.5 and 2.

#include <gtest/gtest.h>

#include <cmath>

#include "loads/bandwidth.h"
#include "loads/row.h"

namespace tuner::test {
namespace {

LoadSpec load(double f, double r, double x) {
    LoadSpec l;
    l.name = "row";
    l.frequencyMhz = f;
    l.antennaR = r;
    l.antennaX = x;
    return l;
}

TEST(SwrCurve, CentreIsTheMatchAndTheBandsAreWhereTheCurveCrosses) {
    const TunerDesign design = defaultDesign();
    LoadSpec withLine = load(7.1, 70, 15);
    withLine.line = lineOf(*cableNamed("RG-213"), 30);
    for (const LoadSpec& l : {load(14.25, 200, 0), load(3.65, 200, 0), withLine}) {
        SCOPED_TRACE(l.frequencyMhz);
        const RowAnalysis row = analyzeRow(design, l);
        ASSERT_TRUE(row.ok() && row.match);
        const SwrCurve c = swrOverFrequency(design, l, row.match->c1, row.match->c2, 201);
        ASSERT_TRUE(c.ok);
        ASSERT_EQ(c.points.size(), 201u);
        EXPECT_EQ(c.points[100].frequencyMhz, l.frequencyMhz);
        EXPECT_DOUBLE_EQ(c.points[100].swr, row.match->swr);
        EXPECT_NEAR(c.points.front().frequencyMhz, 0.9 * l.frequencyMhz, 1e-12);
        EXPECT_NEAR(c.points.back().frequencyMhz, 1.1 * l.frequencyMhz, 1e-12);
        if (!row.match->matched) continue;
        // The 2:1 band holds the 1.5:1 band, and both hold the centre.
        ASSERT_TRUE(c.at1_5.exists && c.at2.exists);
        EXPECT_LE(c.at2.lowMhz, c.at1_5.lowMhz);
        EXPECT_GE(c.at2.highMhz, c.at1_5.highMhz);
        EXPECT_LT(c.at1_5.lowMhz, l.frequencyMhz);
        EXPECT_GT(c.at1_5.highMhz, l.frequencyMhz);
        EXPECT_GT(c.at1_5.kHz(), 0.0);
        // At an edge that is no end of the plot, the SWR crosses the threshold.
        for (const auto& [band, threshold] : {std::pair{c.at1_5, 1.5}, std::pair{c.at2, 2.0}}) {
            if (band.openLow || band.openHigh) continue;
            LoadSpec edge = l;
            edge.frequencyMhz = band.highMhz;
            const SwrCurve at =
                swrOverFrequency(design, edge, row.match->c1, row.match->c2, 3, 1e-9);
            EXPECT_NEAR(at.points[1].swr, threshold, 1e-3 * threshold);
        }
    }
}

// The edges against a walk outward from the centre in steps of 1 Hz, for
// narrow bands: a short whip whose 1.5:1 band is a few kHz wide, far less
// than the 0.1 % between two samples of the curve.
TEST(SwrCurve, NarrowBandsAgreeWithAWalkInSteps) {
    TunerDesign design = defaultDesign();
    design.c1MinPf = 10;
    design.c1MaxPf = 2000;
    design.c2MinPf = 10;
    design.c2MaxPf = 1500;
    const LoadSpec l = load(7.1, 20, -500);
    const RowAnalysis row = analyzeRow(design, l);
    ASSERT_TRUE(row.ok() && row.match && row.match->matched);
    const SwrCurve c = swrOverFrequency(design, l, row.match->c1, row.match->c2);
    ASSERT_TRUE(c.ok);
    // The SWR at one frequency, as the curve reckons it: a curve of one point.
    auto swrAt = [&](double f) {
        LoadSpec at = l;
        at.frequencyMhz = f;
        return swrOverFrequency(design, at, row.match->c1, row.match->c2, 3, 0.0).points[1].swr;
    };
    for (const auto& [band, threshold] : {std::pair{c.at1_5, 1.5}, std::pair{c.at2, 2.0}}) {
        SCOPED_TRACE(threshold);
        ASSERT_TRUE(band.exists);
        ASSERT_FALSE(band.openLow || band.openHigh);
        const double hz = 1e-6;
        double low = l.frequencyMhz, high = l.frequencyMhz;
        while (swrAt(low - hz) <= threshold) low -= hz;
        while (swrAt(high + hz) <= threshold) high += hz;
        EXPECT_NEAR(band.lowMhz, low, 2 * hz);
        EXPECT_NEAR(band.highMhz, high, 2 * hz);
    }
    EXPECT_LT(c.at1_5.kHz(), c.at2.kHz());
}

TEST(SwrCurve, NoBandWhereTheCentreIsNotWithin) {
    const TunerDesign design = defaultDesign();
    const LoadSpec l = load(14.25, 5000, 0);
    const RowAnalysis row = analyzeRow(design, l);
    ASSERT_TRUE(row.match);
    const SwrCurve c = swrOverFrequency(design, l, row.match->c1, row.match->c2);
    ASSERT_TRUE(c.ok);
    // The best setting for 5000 ohm leaves an SWR of about 1.95: a 2:1 band, no 1.5:1 band.
    EXPECT_GT(row.match->swr, 1.5);
    EXPECT_FALSE(c.at1_5.exists);
    EXPECT_EQ(c.at2.exists, row.match->swr <= 2.0);
}

TEST(SwrCurve, ABrokenDesignGivesNoCurve) {
    TunerDesign broken = defaultDesign();
    broken.coils[0].lengthMm = 0;
    EXPECT_FALSE(swrOverFrequency(broken, load(14.25, 200, 0), 100e-12, 100e-12).ok);
}

}  // namespace
}  // namespace tuner::test
