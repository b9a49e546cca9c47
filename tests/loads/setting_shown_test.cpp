// The setting a row shows where several settings match its load exactly:
// the least lossy one, against a dense search of the rectangle that finds
// every exact match on its own and rates each by tunerStress. Loads are
// built to be matched at a chosen setting, so many have a second match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "loads/row.h"
#include "match/decision.h"
#include "model/analysis.h"
#include "tests/support/dense_search.h"
#include "tests/support/random.h"

namespace tuner::test {
namespace {

// A design a builder might wind, drawn at random, and a frequency.
TunerDesign randomDesign(Random& random) {
    TunerDesign d = defaultDesign();
    const double d1 = random.between(30.0, 100.0);
    for (int k = 0; k < 5; ++k) {
        auto& c = d.coils[static_cast<std::size_t>(k)];
        c.turns = std::round(random.between(2.0, 16.0));
        c.diameterMm = k < 3 ? d1 : random.between(20.0, 100.0);
        c.lengthMm = random.between(8.0, 50.0);
    }
    d.coils[4].turns = std::round(random.between(0.0, 6.0));
    d.c1MinPf = random.between(5.0, 40.0);
    d.c1MaxPf = random.between(300.0, 2000.0);
    d.c2MinPf = random.between(5.0, 40.0);
    d.c2MaxPf = random.between(300.0, 2000.0);
    d.frequencyMhz = std::exp(random.between(std::log(3.5), std::log(29.0)));
    return d;
}

struct Reference {
    std::vector<DenseMatch> matches;
    std::vector<double> efficiency;  // per match; -1 where it cannot be computed
    int best = -1;                   // the least lossy
};

// Every exact match a dense search finds for the load, each rated by its
// efficiency with the skin effect.
Reference referenceFor(const TunerDesign& design, double f, std::complex<double> z) {
    Reference r;
    auto s = std::make_unique<TCircuitState>();
    if (prepareState(*s, design, f)) return r;
    s->antennaR = z.real();
    s->antennaX = z.imag();
    r.matches = denseExactMatches(*s, 120);
    for (std::size_t k = 0; k < r.matches.size(); ++k) {
        double e = -1.0;
        try {
            e = tunerStress(*s, r.matches[k].c1, r.matches[k].c2).efficiencyRf;
        } catch (const FloatError&) {
        }
        r.efficiency.push_back(e);
        if (r.best < 0 || e > r.efficiency[static_cast<std::size_t>(r.best)])
            r.best = static_cast<int>(k);
    }
    return r;
}

LoadSpec loadAt(double f, std::complex<double> z) {
    LoadSpec l;
    l.frequencyMhz = f;
    l.antennaR = z.real();
    l.antennaX = z.imag();
    return l;
}

bool near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

TEST(SettingShown, IsTheLeastLossyOfSeveralExactMatches) {
    Random random(4242);
    int several = 0, apart = 0;
    for (int k = 0; k < 60 && apart < 12; ++k) {
        const TunerDesign design = randomDesign(random);
        auto s = std::make_unique<TCircuitState>();
        ASSERT_FALSE(prepareState(*s, design, design.frequencyMhz));
        const double c1 = s->c1Min + random.unit() * (s->c1Max - s->c1Min);
        const double c2 = s->c2Min + random.unit() * (s->c2Max - s->c2Min);
        const auto z = loadMatchedAt(*s, c1, c2);
        if (!z || !(z->real() > 1.0 && z->real() < 5000.0)) continue;
        const Reference ref = referenceFor(design, design.frequencyMhz, *z);
        if (ref.matches.size() < 2 || ref.best < 0) continue;
        ++several;
        const double bestEff = ref.efficiency[static_cast<std::size_t>(ref.best)];
        const double worstEff = *std::min_element(ref.efficiency.begin(), ref.efficiency.end());
        if (bestEff - worstEff > 0.5) ++apart;

        SCOPED_TRACE(describe(design));
        const RowAnalysis row = analyzeRow(design, loadAt(design.frequencyMhz, *z));
        ASSERT_TRUE(row.ok() && row.match && row.stress);
        EXPECT_LT(row.match->swr, 1.0 + 1e-6);
        EXPECT_GE(row.match->exactMatches, 2);
        // At 400 W: the least loss in the tuner of every exact match.
        const RowFigures f = figuresAt(row, 400.0);
        EXPECT_GE(f.efficiencyPct, bestEff - 1e-6);
        EXPECT_LE(f.tunerLossW, 400.0 * (1.0 - bestEff / 100.0) + 1e-5);
        const DenseMatch& b = ref.matches[static_cast<std::size_t>(ref.best)];
        if (bestEff - worstEff > 0.5) {
            EXPECT_TRUE(near(f.c1Pf, b.c1 * 1e12, 1e-3) && near(f.c2Pf, b.c2 * 1e12, 1e-3))
                << f.c1Pf << " " << f.c2Pf << " against " << b.c1 * 1e12 << " " << b.c2 * 1e12;
        }
        // The decision and the map show the same setting as the table.
        s->antennaR = z->real();
        s->antennaX = z->imag();
        const TMatch shown = settingShown(*s);
        EXPECT_EQ(shown.c1, row.match->c1);
        EXPECT_EQ(shown.c2, row.match->c2);
    }
    // The cases exercise the choice: several matches, clearly apart in loss.
    EXPECT_GE(several, 12);
    EXPECT_GE(apart, 8);
}

// One antenna swept over its band: where both matches stay inside the
// ranges and the less lossy stays the less lossy, the setting shown follows
// it from row to row and never jumps to the other branch.
TEST(SettingShown, ASweepStaysOnOneBranch) {
    Random random(99);
    int sweeps = 0;
    for (int k = 0; k < 80 && sweeps < 3; ++k) {
        const TunerDesign design = randomDesign(random);
        auto s = std::make_unique<TCircuitState>();
        ASSERT_FALSE(prepareState(*s, design, design.frequencyMhz));
        const auto z = loadMatchedAt(*s, s->c1Min + 0.5 * (s->c1Max - s->c1Min),
                                     s->c2Min + 0.5 * (s->c2Max - s->c2Min));
        if (!z || !(z->real() > 1.0 && z->real() < 5000.0)) continue;
        // Rows 10 kHz apart over 100 kHz, the antenna held.
        std::vector<Reference> refs;
        bool kept = true;
        for (int j = -5; j <= 5 && kept; ++j) {
            refs.push_back(referenceFor(design, design.frequencyMhz + 0.01 * j, *z));
            const Reference& r = refs.back();
            kept = r.matches.size() == 2 && r.best >= 0 &&
                   std::fabs(r.efficiency[0] - r.efficiency[1]) > 0.5;
            // The less lossy branch stays the same: it moves little.
            if (kept && refs.size() > 1) {
                const Reference& p = refs[refs.size() - 2];
                const DenseMatch& a = p.matches[static_cast<std::size_t>(p.best)];
                const DenseMatch& b = r.matches[static_cast<std::size_t>(r.best)];
                kept = near(a.c1, b.c1, 0.05) && near(a.c2, b.c2, 0.05);
            }
        }
        if (!kept) continue;
        ++sweeps;
        SCOPED_TRACE(describe(design));
        double lastC1 = 0.0, lastC2 = 0.0;
        for (int j = -5; j <= 5; ++j) {
            const Reference& r = refs[static_cast<std::size_t>(j + 5)];
            const RowAnalysis row = analyzeRow(design, loadAt(design.frequencyMhz + 0.01 * j, *z));
            ASSERT_TRUE(row.ok() && row.match);
            const DenseMatch& b = r.matches[static_cast<std::size_t>(r.best)];
            EXPECT_TRUE(near(row.match->c1, b.c1, 1e-3) && near(row.match->c2, b.c2, 1e-3))
                << "row " << j;
            if (j > -5) {
                EXPECT_TRUE(near(row.match->c1, lastC1, 0.05) && near(row.match->c2, lastC2, 0.05))
                    << "row " << j << " jumps from " << lastC1 * 1e12 << " pF to "
                    << row.match->c1 * 1e12 << " pF";
            }
            lastC1 = row.match->c1;
            lastC2 = row.match->c2;
        }
    }
    EXPECT_GE(sweeps, 2);
}

}  // namespace
}  // namespace tuner::test
