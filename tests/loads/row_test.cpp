// A row of the workbench against a single analysis of the same design, its
// figures at other powers, the bound that stops the search and the ratings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "loads/row.h"
#include "loads/table.h"
#include "model/analysis.h"
#include "tests/model/failing_designs.h"
#include "tests/support/matchers.h"

namespace tuner::test {
namespace {

LoadSpec load(const char* name, double f, double r, double x) {
    LoadSpec l;
    l.name = name;
    l.frequencyMhz = f;
    l.antennaR = r;
    l.antennaX = x;
    return l;
}

LoadSpec withLine(LoadSpec l, const char* cable, double lengthM) {
    l.line = lineOf(*cableNamed(cable), lengthM);
    return l;
}

// The default bands, a doublet on ladder line, a dipole on coax, a short
// wire, and a load no setting matches.
std::vector<LoadSpec> someLoads() {
    std::vector<LoadSpec> loads = defaultLoads(defaultDesign());
    loads.push_back(withLine(load("20 m doublet", 14.2, 2000, -500), "450 ohm ladder line", 20));
    loads.push_back(withLine(load("40 m dipole", 7.1, 70, 15), "RG-213", 30));
    loads.push_back(load("short wire", 3.6, 12, -700));
    loads.push_back(load("no match", 14.25, 5000, 0));
    return loads;
}

TEST(Row, EqualsOneAnalysisOfTheSameDesign) {
    const TunerDesign design = defaultDesign();
    for (const LoadSpec& l : someLoads()) {
        SCOPED_TRACE(l.name);
        const RowAnalysis row = analyzeRow(design, l);
        ASSERT_TRUE(row.ok()) << static_cast<int>(row.error);
        const std::complex<double> z =
            l.line ? impedanceAtTuner(*l.line, l.frequencyMhz, {l.antennaR, l.antennaX})
                   : std::complex<double>(l.antennaR, l.antennaX);
        EXPECT_EQ(row.atTuner, z);
        const TunerAnalysis a = analyze(design, {l.frequencyMhz, z.real(), z.imag()});
        ASSERT_TRUE(a.complete() && a.result.match && row.match);
        EXPECT_EQ(row.match->c1, a.result.match->c1);
        EXPECT_EQ(row.match->c2, a.result.match->c2);
        EXPECT_EQ(row.match->swr, a.result.match->swr);
        EXPECT_EQ(row.match->matched, a.result.match->matched);
        ASSERT_EQ(row.stress.has_value(), a.result.stress.has_value());
        if (!row.stress) continue;
        EXPECT_EQ(row.stress->efficiencyRf, a.result.stress->efficiencyRf);
        EXPECT_EQ(row.stress->efficiencyDc, a.result.stress->efficiencyDc);
        EXPECT_EQ(row.stress->peakVolts, a.result.stress->peakVolts);
        EXPECT_EQ(row.stress->coilAmps, a.result.stress->coilAmps);
        EXPECT_EQ(row.limit, limitOf(*a.state, *a.result.match));
    }
}

// At 100 W a row without a line shows the very numbers of the window's
// matching band for the same frequency and antenna.
TEST(Row, AtOneHundredWattsShowsTheBandsNumbers) {
    const TunerDesign design = defaultDesign();
    const TunerAnalysis a = analyze(design);
    ASSERT_TRUE(a.result.match && a.result.stress);
    const RowFigures f = figuresAt(
        analyzeRow(design, load("band", design.frequencyMhz, design.antennaR, design.antennaX)),
        100.0);
    EXPECT_EQ(f.c1Pf, a.result.match->c1 * 1e12);
    EXPECT_EQ(f.c2Pf, a.result.match->c2 * 1e12);
    EXPECT_EQ(f.swr, a.result.match->swr);
    EXPECT_TRUE(f.matched);
    EXPECT_EQ(f.efficiencyPct, a.result.stress->efficiencyRf);
    EXPECT_EQ(f.efficiencyDcPct, a.result.stress->efficiencyDc);
    EXPECT_EQ(f.peakVolts, a.result.stress->peakVolts);
    EXPECT_TRUE(std::isnan(f.lineLossW));
}

TEST(Row, VoltagesAndCurrentsGrowWithTheRootOfThePowerLossesWithThePower) {
    const RowAnalysis row =
        analyzeRow(defaultDesign(), withLine(load("dipole", 7.1, 70, 15), "RG-58", 30));
    ASSERT_TRUE(row.ok());
    const RowFigures at100 = figuresAt(row, 100);
    for (const double p : {1.0, 25.0, 400.0, 1500.0}) {
        SCOPED_TRACE(p);
        const RowFigures f = figuresAt(row, p);
        const double amplitude = std::sqrt(p / 100), power = p / 100;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(f.peakVolts[k], at100.peakVolts[k] * amplitude);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(f.coilAmps[k], at100.coilAmps[k] * amplitude);
            EXPECT_DOUBLE_EQ(f.coilWatts[k], at100.coilWatts[k] * power);
        }
        EXPECT_DOUBLE_EQ(f.tunerLossW, at100.tunerLossW * power);
        EXPECT_DOUBLE_EQ(f.lineLossW, at100.lineLossW * power);
        EXPECT_EQ(f.efficiencyPct, at100.efficiencyPct);
        EXPECT_EQ(f.c1Pf, at100.c1Pf);
        EXPECT_EQ(f.lineLossDb, at100.lineLossDb);
    }
}

TEST(Row, CoilDissipationsAddUpToTheTunersLoss) {
    for (const LoadSpec& l : someLoads()) {
        const RowFigures f = figuresAt(analyzeRow(defaultDesign(), l), 250);
        double sum = 0;
        for (double w : f.coilWatts) sum += w;
        EXPECT_NEAR(sum, f.tunerLossW, 1e-9 * 250) << l.name;
        // The current through a coil dissipates I^2 R; L5 has no turns here.
        EXPECT_EQ(f.coilWatts[4], 0.0) << l.name;
    }
}

TEST(Row, LineLossInWattsIsOfWhatTheTunerHandsOn) {
    const RowAnalysis row =
        analyzeRow(defaultDesign(), withLine(load("dipole", 7.1, 70, 15), "RG-58", 30));
    const RowFigures f = figuresAt(row, 100);
    const double intoLine = 100 * f.efficiencyPct / 100;
    EXPECT_NEAR(f.lineLossW, intoLine * (1 - std::pow(10.0, -f.lineLossDb / 10)), 1e-9);
    EXPECT_GT(f.lineLossDb, row.line->matchedDb);  // 70 + j15 on 50 ohm adds a little
}

TEST(RangeLimit, NamesTheBoundTheBestSettingLiesOn) {
    auto state = std::make_unique<TCircuitState>();
    // C1 typed from 1000 down to 50 pF: c1_min is still the smaller one.
    state->c1Min = 1000e-12;
    state->c1Max = 50e-12;
    state->c2Min = 25e-12;
    state->c2Max = 320e-12;
    struct Case {
        double c1, c2;
        bool matched;
        const char* want;
    };
    const Case cases[] = {
        {50e-12, 100e-12, false, "c1_min"},
        {1000e-12, 100e-12, false, "c1_max"},
        {400e-12, 25e-12, false, "c2_min"},
        {1000e-12, 320e-12, false, "c1_max+c2_max"},
        {400e-12, 100e-12, false, ""},             // a best point inside: no bound stops it
        {50e-12, 320e-12, true, "c1_min+c2_max"},  // on the bounds, matched or not
    };
    for (const Case& c : cases) {
        TMatch m;
        m.c1 = c.c1;
        m.c2 = c.c2;
        m.matched = c.matched;
        m.solved = true;
        EXPECT_EQ(limitText(limitOf(*state, m)), c.want) << c.c1 << " " << c.c2;
    }
    // A fixed capacitor (a range of no width) is no bound the search could pass.
    state->c2Min = state->c2Max = 100e-12;
    TMatch m;
    m.c1 = 400e-12;
    m.c2 = 100e-12;
    m.solved = true;
    EXPECT_EQ(limitText(limitOf(*state, m)), "");
}

// A bound is shown as what stops the search only where the setting misses
// the SWR target.
TEST(RangeLimit, ShownOnlyWhereTheTargetIsMissed) {
    RowAnalysis row;
    row.match = TMatch{};
    row.match->solved = true;
    row.limit.c1Min = true;
    struct Case {
        double swr, target;
        const char* want;
    } cases[] = {{1.2, 1.5, ""},
                 {1.5, 1.5, ""},
                 {1.6, 1.5, "c1_min"},
                 {1.02, 1.01, "c1_min"},
                 {2.5, 3.0, ""}};
    for (const Case& c : cases) {
        row.match->swr = c.swr;
        const RowFigures f = figuresAt(row, 100.0, {}, c.target);
        EXPECT_EQ(limitText(f.limit), c.want) << c.swr << " against " << c.target;
        EXPECT_EQ(f.matched, c.swr <= c.target);
    }
}

TEST(RangeLimit, ANarrowRangeStopsTheSearchOfARealDesign) {
    TunerDesign d = defaultDesign();
    d.c1MinPf = 50;
    d.c1MaxPf = 60;  // far too little C1 for 200 ohm at 14.25 MHz
    const RowAnalysis row = analyzeRow(d, load("narrow", 14.25, 200, 0));
    ASSERT_TRUE(row.ok());
    EXPECT_FALSE(row.match->matched);
    EXPECT_TRUE(row.limit.any());
    EXPECT_TRUE(row.limit.c1Min || row.limit.c1Max);
}

TEST(Ratings, NameThePartsOverThem) {
    const RowAnalysis row = analyzeRow(defaultDesign(), load("band", 14.25, 200, 0));
    const RowFigures f = figuresAt(row, 100);
    Ratings r;
    EXPECT_FALSE(figuresAt(row, 100, r).over.any());
    r.c1PeakV = f.peakVolts[0] * 0.99;
    EXPECT_EQ(overText(figuresAt(row, 100, r).over), "C1");
    r.c1PeakV = f.peakVolts[0] * 1.01;
    r.c2PeakV = std::min(f.peakVolts[1], f.peakVolts[2]) * 0.99;
    r.coilRmsA = f.coilAmps[2] * 0.999;  // L3 carries the most here
    const OverRating over = figuresAt(row, 100, r).over;
    EXPECT_FALSE(over.c1);
    EXPECT_TRUE(over.c2 && over.c3);
    EXPECT_TRUE(over.coils[2]);
    // Four times the power doubles the voltages: C1 goes over its rating.
    EXPECT_TRUE(figuresAt(row, 400, r).over.c1);
}

TEST(Row, FailuresSayWhy) {
    TunerDesign broken = defaultDesign();
    broken.coils[0].lengthMm = 0;
    const RowAnalysis failed = analyzeRow(broken, load("x", 14.25, 200, 0));
    EXPECT_EQ(failed.error, RowError::Analysis);
    EXPECT_EQ(failed.failure,
              (AnalysisFailure{AnalysisStep::MutualInductances, FloatError::Kind::DivisionByZero}));

    EXPECT_EQ(analyzeRow(defaultDesign(), load("x", 0, 200, 0)).error, RowError::BadLoad);
    EXPECT_EQ(analyzeRow(defaultDesign(), load("x", 7, NAN, 0)).error, RowError::BadLoad);
    LoadSpec badLine = withLine(load("x", 7, 50, 0), "RG-58", 10);
    badLine.line->velocityFactor = 0;
    EXPECT_EQ(analyzeRow(defaultDesign(), badLine).error, RowError::BadLine);
    const RowFigures none = figuresAt(analyzeRow(defaultDesign(), badLine), 100);
    EXPECT_TRUE(std::isnan(none.c1Pf) && std::isnan(none.peakVolts[0]));

    // A switch position beyond the winding in any coil (the default has 4, 3,
    // 7, 4 and 0 turns) is its own error; one at the winding's turns is not.
    const std::array<double, 5> positions[] = {
        {5, 3, 7, 4, 0}, {4, 3.5, 7, 4, 0}, {4, 3, 7, 5, 0}, {4, 3, 7, 4, 1}, {4, -1, 7, 4, 0}};
    for (const std::array<double, 5>& p : positions) {
        LoadSpec switched = load("x", 14.25, 50, 0);
        switched.turns = p;
        const RowAnalysis row = analyzeRow(defaultDesign(), switched);
        EXPECT_EQ(row.error, RowError::SwitchPosition) << p[0] << p[1] << p[2] << p[3] << p[4];
        EXPECT_FALSE(row.match.has_value());
    }
    LoadSpec whole = load("x", 14.25, 50, 0);
    whole.turns = std::array<double, 5>{4, 3, 7, 4, 0};
    EXPECT_EQ(analyzeRow(defaultDesign(), whole).error, RowError::None);
}

// A row whose analysis fails carries the analysis's own record: the step and
// the error that analyze() and the network's preparation give for the design.
TEST(Row, AFailingStepIsTheAnalysisRecord) {
    for (const FailingDesign& c : failingDesigns()) {
        SCOPED_TRACE(c.name);
        const RowAnalysis row = analyzeRow(
            c.design, load("x", c.design.frequencyMhz, c.design.antennaR, c.design.antennaX));
        EXPECT_EQ(row.error, RowError::Analysis);
        EXPECT_EQ(row.failure, c.failure);
        EXPECT_FALSE(row.match.has_value());
    }
}

// The load the tuner sees, as the link suggestion and the map take it, is
// the row analysis's, with the same refusals.
TEST(LoadAtTuner, IsWhatTheRowIsAnalysedWith) {
    LoadSpec coax = load("dipole", 7.1, 70, 15);
    coax.line = lineOf(*cableNamed("RG-213"), 30);
    LoadSpec noVelocity = coax;
    noVelocity.line->velocityFactor = 0.0;
    LoadSpec negativeLength = coax;
    negativeLength.line->lengthM = -1.0;
    LoadSpec noFrequency = coax;
    noFrequency.frequencyMhz = 0.0;
    const struct {
        const char* what;
        LoadSpec load;
        RowError want;
    } cases[] = {{"plain", load("plain", 14.2, 50, 0), RowError::None},
                 {"through coax", coax, RowError::None},
                 {"a line without velocity", noVelocity, RowError::BadLine},
                 {"a line of negative length", negativeLength, RowError::BadLine},
                 {"no frequency", noFrequency, RowError::BadLoad}};
    for (const auto& c : cases) {
        const LoadAtTuner at = loadAtTuner(c.load);
        const RowAnalysis row = analyzeRow(defaultDesign(), c.load);
        EXPECT_EQ(at.error, c.want) << c.what;
        EXPECT_EQ(row.error, at.error) << c.what;
        if (at.error == RowError::None) {
            EXPECT_EQ(at.z, row.atTuner) << c.what;
        }
    }
}

}  // namespace
}  // namespace tuner::test
