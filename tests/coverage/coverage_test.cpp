// The coverage map against the network and the matching: every point called
// matched is matched at its stored setting, points far from the region have
// no match at all, points the matching does match lie on the map (or on its
// edge), and the map keeps the better of two settings. Then stopping, failing
// designs and the CSV text.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "coverage/coverage.h"
#include "coverage/coverage_csv.h"
#include "match/match.h"
#include "model/analysis.h"
#include "model/entries.h"
#include "network/network.h"
#include "tests/support/dense_search.h"

namespace tuner::test {
namespace {

struct MapCase {
    const char* name;
    TunerDesign design;
    double frequencyMhz;
};

TunerDesign reactiveRanges() {
    TunerDesign d = defaultDesign();
    d.c1MinPf = 900;  // bounds typed the other way round
    d.c1MaxPf = 20;
    d.coils[3].turns = 2;
    return d;
}

const MapCase kMaps[] = {
    {"default design, 14.25 MHz", defaultDesign(), 14.25},
    {"default design, 3.65 MHz", defaultDesign(), 3.65},
    {"reversed C1 range, n4 = 2, 28.5 MHz", reactiveRanges(), 28.5},
};

// Each map once for the whole suite: they take a fraction of a second each.
const CoverageMap& mapOf(int k) {
    static std::unique_ptr<CoverageMap> maps[std::size(kMaps)];
    if (!maps[k]) {
        const CoverageResult r = computeCoverage(kMaps[k].design, kMaps[k].frequencyMhz);
        EXPECT_EQ(r.status, CoverageStatus::Done);
        maps[k] = std::make_unique<CoverageMap>(r.map);
    }
    return *maps[k];
}

std::unique_ptr<TCircuitState> stateFor(const MapCase& c) {
    auto s = std::make_unique<TCircuitState>();
    EXPECT_FALSE(prepareState(*s, c.design, c.frequencyMhz).has_value());
    return s;
}

class CoverageMapOf : public ::testing::TestWithParam<int> {
  protected:
    const MapCase& the() const { return kMaps[GetParam()]; }
    const CoverageMap& map() const { return mapOf(GetParam()); }
};

TEST_P(CoverageMapOf, HasTheGridOfReflectionCoefficients) {
    const CoverageMap& m = map();
    int inside = 0;
    for (int ku = 0; ku < kGammaSteps; ++ku)
        for (int kv = 0; kv < kGammaSteps; ++kv)
            if (std::norm(Complex{gammaCoordinate(ku), gammaCoordinate(kv)}) < 1.0) ++inside;
    ASSERT_EQ(static_cast<int>(m.points.size()), inside);
    for (const CoveragePoint& p : m.points) {
        ASSERT_EQ(m.at(p.ku, p.kv), &p);
        EXPECT_LT(std::abs(impedanceOf(p.gamma) - p.load), 1e-9 * std::abs(p.load));
    }
    EXPECT_GT(m.matchedCount, 100) << the().name;
    EXPECT_LT(m.matchedCount, static_cast<int>(m.points.size())) << the().name;
}

TEST_P(CoverageMapOf, EveryMatchedPointIsMatchedAtItsStoredSetting) {
    const CoverageMap& m = map();
    auto s = stateFor(the());
    const TunerDesign& d = the().design;
    int checked = 0;
    for (const CoveragePoint& p : m.points) {
        if (!p.matched) continue;
        ++checked;
        EXPECT_GE(p.c1 * 1e12, std::min(d.c1MinPf, d.c1MaxPf) * (1 - 1e-12));
        EXPECT_LE(p.c1 * 1e12, std::max(d.c1MinPf, d.c1MaxPf) * (1 + 1e-12));
        EXPECT_GE(p.c2 * 1e12, std::min(d.c2MinPf, d.c2MaxPf) * (1 - 1e-12));
        EXPECT_LE(p.c2 * 1e12, std::max(d.c2MinPf, d.c2MaxPf) * (1 + 1e-12));
        s->antennaR = p.load.real();
        s->antennaX = p.load.imag();
        InputQuantities q;
        ASSERT_TRUE(trySolveSetting(*s, p.c1, p.c2, q));
        const double swr = swrOf({q.reZ, q.imZ});
        EXPECT_LE(swr, kDefaultSwrTarget) << the().name << ": Z " << p.load;
        EXPECT_EQ(swr, p.swr);
        EXPECT_EQ(tunerStress(*s, p.c1, p.c2).efficiencyRf, p.efficiencyPct);
        EXPECT_GE(p.efficiencyPct, m.minEfficiencyPct);
        EXPECT_LE(p.efficiencyPct, m.maxEfficiencyPct);
    }
    EXPECT_EQ(checked, m.matchedCount);
}

// A point is off the map only where a dense search of the whole rectangle
// finds no setting within the target either, however close to the region
// the point lies.
TEST_P(CoverageMapOf, PointsOffTheMapHaveNoSettingWithinTheTarget) {
    const CoverageMap& m = map();
    auto s = stateFor(the());
    int checked = 0;
    for (std::size_t i = 0; i < m.points.size(); i += 37) {
        const CoveragePoint& p = m.points[i];
        if (p.matched) continue;
        s->antennaR = p.load.real();
        s->antennaX = p.load.imag();
        const double reference = denseSearchSwr(*s, 60, 3);
        EXPECT_GT(reference, kDefaultSwrTarget * (1.0 - 1e-9))
            << the().name << ": Z " << p.load << " is off the map";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// Every load the analysis of the table matches is on the map, and a matched
// point's setting reaches the SWR the analysis reaches.
TEST_P(CoverageMapOf, LoadsTheTableMatchesAreOnTheMap) {
    const CoverageMap& m = map();
    int matchedByBoth = 0;
    for (std::size_t i = 0; i < m.points.size(); i += 7) {
        const CoveragePoint& p = m.points[i];
        const TunerAnalysis a =
            analyze(the().design, {the().frequencyMhz, p.load.real(), p.load.imag()});
        if (!a.result.match) continue;
        const bool table = a.result.match->swr <= kDefaultSwrTarget;
        EXPECT_EQ(p.matched, table) << the().name << ": Z " << p.load;
        if (!table || !p.matched) continue;
        ++matchedByBoth;
        EXPECT_LE(p.swr, a.result.match->swr * (1.0 + 1e-9)) << the().name << ": Z " << p.load;
    }
    EXPECT_GT(matchedByBoth, 20);
}

INSTANTIATE_TEST_SUITE_P(Maps, CoverageMapOf,
                         ::testing::Range(0, static_cast<int>(std::size(kMaps))),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "map" + std::to_string(param.param);
                         });

TEST(CoverageMap, NearestFindsTheGridPointAndNothingBeyondTheCircle) {
    const CoverageMap& m = mapOf(0);
    const CoveragePoint* p = m.nearest({0.305, -0.099});
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->gamma.real(), 0.31);
    EXPECT_DOUBLE_EQ(p->gamma.imag(), -0.09);
    EXPECT_EQ(m.nearest({1.0, 0.0}), nullptr);
    // Just inside the circle, where the nearest grid point lies beyond it.
    const CoveragePoint* edge = m.nearest({0.9999, 0.0});
    ASSERT_NE(edge, nullptr);
    EXPECT_LT(std::norm(edge->gamma), 1.0);
}

TEST(CoverageMap, SameOnOneThreadAndOnTwo) {
    CoverageOptions one, two;
    one.threads = 1;
    two.threads = 2;
    const CoverageResult a = computeCoverage(defaultDesign(), 7.1, {}, {}, one);
    const CoverageResult b = computeCoverage(defaultDesign(), 7.1, {}, {}, two);
    ASSERT_EQ(a.status, CoverageStatus::Done);
    ASSERT_EQ(b.status, CoverageStatus::Done);
    ASSERT_EQ(a.map.points.size(), b.map.points.size());
    for (std::size_t i = 0; i < a.map.points.size(); ++i) {
        EXPECT_EQ(a.map.points[i].matched, b.map.points[i].matched);
        EXPECT_EQ(a.map.points[i].c1, b.map.points[i].c1);
        EXPECT_EQ(a.map.points[i].c2, b.map.points[i].c2);
    }
}

TEST(CoverageMap, ProgressRisesToOneAndAStopEndsTheWorkEarly) {
    std::vector<double> seen;
    const CoverageResult done =
        computeCoverage(defaultDesign(), 14.25, {}, [&](double f) { seen.push_back(f); });
    ASSERT_EQ(done.status, CoverageStatus::Done);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);

    // Stopped before it starts.
    std::stop_source before;
    before.request_stop();
    EXPECT_EQ(computeCoverage(defaultDesign(), 14.25, before.get_token()).status,
              CoverageStatus::Cancelled);

    // Stopped by a newer change while it runs: no further progress after a
    // few more chunks, and no map.
    std::stop_source during;
    std::atomic<double> last{0.0};
    const CoverageResult stopped =
        computeCoverage(defaultDesign(), 14.25, during.get_token(), [&](double f) {
            last = f;
            if (f >= 0.2) during.request_stop();
        });
    EXPECT_EQ(stopped.status, CoverageStatus::Cancelled);
    EXPECT_TRUE(stopped.map.points.empty());
    EXPECT_LT(last.load(), 0.7);
}

// A range of a single value still matches the loads along that capacitor's
// curve: a load made to be matched at a setting on it is on the map.
TEST(CoverageMap, ARangeOfOneValueMatchesAlongItsCurve) {
    TunerDesign d = defaultDesign();
    d.c1MinPf = d.c1MaxPf = 300.0;
    const CoverageResult r = computeCoverage(d, 14.25);
    ASSERT_EQ(r.status, CoverageStatus::Done);
    EXPECT_GT(r.map.matchedCount, 0);
    auto s = std::make_unique<TCircuitState>();
    ASSERT_FALSE(prepareState(*s, d, 14.25).has_value());
    int onTheMap = 0;
    for (double v : {0.2, 0.5, 0.8}) {
        const double c2 = s->c2Min + v * (s->c2Max - s->c2Min);
        const auto form = bilinearAt(*s, s->c1Min, c2);
        ASSERT_TRUE(form.has_value());
        const auto zl = form->loadFor(kReferenceOhm);
        if (!zl || zl->real() <= 0.0) continue;
        const CoveragePoint* p = r.map.nearest(reflectionOf(*zl));
        if (p == nullptr) continue;
        EXPECT_TRUE(p->matched) << "load " << *zl << " matched at C2 " << c2 * 1e12 << " pF";
        ++onTheMap;
    }
    EXPECT_GT(onTheMap, 0);
}

// The map of the design that a sampled map left empty though the table
// matches its own antenna there.
TEST(CoverageMap, HoldsTheLoadTheTableMatches) {
    TunerDesign d;
    const double turns[] = {13, 8, 18, 3, 9}, diameter[] = {33.2, 33.2, 33.2, 42.82, 19.44},
                 length[] = {52.62, 40.93, 21.2, 21.2, 5.17};
    for (std::size_t k = 0; k < 5; ++k) d.coils[k] = {turns[k], diameter[k], length[k]};
    d.frequencyMhz = 17.03;
    d.c1MinPf = 19.63;
    d.c1MaxPf = 1138.53;
    d.c2MinPf = 24.84;
    d.c2MaxPf = 848.38;
    d.antennaR = 28.7;
    d.antennaX = -215.11;
    const CoverageResult r = computeCoverage(d, 17.03);
    ASSERT_EQ(r.status, CoverageStatus::Done);
    EXPECT_GT(r.map.matchedCount, 0);
    const CoveragePoint* p = r.map.nearest(reflectionOf({28.7, -215.11}));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->matched);
}

TEST(CoverageMap, ADesignThatCannotBeAnalysedFails) {
    const CoverageResult r = computeCoverage(defaultDesign(), 1e305);
    EXPECT_EQ(r.status, CoverageStatus::Failed);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->step, AnalysisStep::OperatingPoint);
}

// ---- The command line's text ------------------------------------------------

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

TEST(CoverageCsv, OneRowPerGridPointWithTheSettingWhereMatched) {
    DesignDocument doc;
    doc.design = defaultDesign();
    std::ostringstream out;
    ASSERT_TRUE(printCoverage(doc, std::nullopt, out).ok());
    const auto lines = splitLines(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("r_ohm,x_ohm,matched,c1_pf,c2_pf,efficiency_pct", 0), 0u);
    const CoverageMap& m = mapOf(0);  // the same design at its own frequency
    ASSERT_EQ(lines.size(), m.points.size() + 1);
    int yes = 0;
    for (std::size_t i = 0; i < m.points.size(); ++i) {
        const auto f = splitFields(lines[i + 1]);
        ASSERT_EQ(f.size(), 9u) << lines[i + 1];
        const CoveragePoint& p = m.points[i];
        EXPECT_EQ(std::stod(f[0]), p.load.real());
        EXPECT_EQ(std::stod(f[1]), p.load.imag());
        EXPECT_EQ(f[2], p.matched ? "yes" : "no");
        if (p.matched) {
            ++yes;
            EXPECT_EQ(std::stod(f[3]), std::clamp(p.c1 * 1e12, 50.0, 1000.0));
            EXPECT_EQ(std::stod(f[4]), std::clamp(p.c2 * 1e12, 25.0, 320.0));
            EXPECT_EQ(std::stod(f[5]), p.efficiencyPct);
        } else {
            EXPECT_EQ(f[3] + f[4] + f[5] + f[8], "");
        }
    }
    EXPECT_EQ(yes, m.matchedCount);
    // The first point: u = -0.99 and the smallest v inside the circle.
    EXPECT_EQ(splitFields(lines[1])[6], "-0.99");
}

// A setting is printed inside its capacitor's range, whichever way the range
// was typed: 1000 pF in farads and back is 1000.0000000000001 pF.
TEST(CoverageCsv, EverySettingLiesInsideItsRangeAsPrinted) {
    for (int k = 0; k < static_cast<int>(std::size(kMaps)); ++k) {
        SCOPED_TRACE(kMaps[k].name);
        const TunerDesign& d = kMaps[k].design;
        std::ostringstream out;
        writeCoverageCsv(mapOf(k), d, out);
        const auto lines = splitLines(out.str());
        int onABound = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto f = splitFields(lines[i]);
            if (f[2] != "yes") continue;
            const double c1 = std::stod(f[3]), c2 = std::stod(f[4]);
            EXPECT_GE(c1, std::min(d.c1MinPf, d.c1MaxPf)) << lines[i];
            EXPECT_LE(c1, std::max(d.c1MinPf, d.c1MaxPf)) << lines[i];
            EXPECT_GE(c2, std::min(d.c2MinPf, d.c2MaxPf)) << lines[i];
            EXPECT_LE(c2, std::max(d.c2MinPf, d.c2MaxPf)) << lines[i];
            onABound += c1 == d.c1MinPf || c1 == d.c1MaxPf || c2 == d.c2MinPf || c2 == d.c2MaxPf;
        }
        EXPECT_GT(onABound, 0);  // the map reaches its edges
    }
}

// What --coverage refuses: a frequency outside the limits, and a design the
// window's run cannot compute there. Nothing is written; the outcome says
// the step and the error for the command line to word.
TEST(CoverageCsv, ADesignThatCannotBeComputedIsRefusedWithItsStep) {
    TunerDesign noTurns = defaultDesign();
    noTurns.coils[0].turns = 0;
    TunerDesign fromZero = defaultDesign();
    fromZero.c1MinPf = 0;
    struct Case {
        const char* name;
        TunerDesign design;
        std::optional<double> frequency;
        CoverageRefusal refusal;
        std::optional<AnalysisFailure> failure = std::nullopt;
    };
    const Case cases[] = {
        {"zero", defaultDesign(), 0.0, CoverageRefusal::FrequencyOutOfRange},
        {"negative", defaultDesign(), -3.5, CoverageRefusal::FrequencyOutOfRange},
        {"not a number", defaultDesign(), std::nan(""), CoverageRefusal::FrequencyOutOfRange},
        {"1e-300 MHz", defaultDesign(), 1e-300, CoverageRefusal::FrequencyOutOfRange},
        {"1e300 MHz", defaultDesign(), 1e300, CoverageRefusal::FrequencyOutOfRange},
        {"L1 without turns", noTurns, std::nullopt, CoverageRefusal::Analysis,
         AnalysisFailure{AnalysisStep::Sweep, FloatError::Kind::Invalid}},
        {"C1 from 0 pF", fromZero, 7.1, CoverageRefusal::Analysis,
         AnalysisFailure{AnalysisStep::Sweep, FloatError::Kind::DivisionByZero}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignDocument doc;
        doc.design = c.design;
        std::ostringstream out;
        const CoverageOutcome outcome = printCoverage(doc, c.frequency, out);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(outcome.failure, c.failure);
        if (c.frequency && std::isfinite(*c.frequency)) {
            EXPECT_EQ(outcome.frequencyMhz, *c.frequency);
        }
        EXPECT_EQ(out.str(), "");
        // The window's run fails the same way.
        if (c.refusal == CoverageRefusal::Analysis) {
            const TunerAnalysis run =
                analyze(c.design, {c.frequency.value_or(c.design.frequencyMhz), {}, {}});
            EXPECT_EQ(run.failure, c.failure);
        }
    }
}

// A design file's values as the window holds them after opening it: the
// command line's map is the window's, not the file's exact numbers'.
TEST(CoverageCsv, TheMapIsOfTheDesignAsTheEntriesShowIt) {
    DesignDocument file;
    file.design = defaultDesign();
    file.design.frequencyMhz = 14.257;
    file.design.coils[0].turns = 4.333;
    file.design.c2MaxPf = 319.996;
    // What the window's entries hold after opening the file and a run.
    EntryTexts texts = entryTextsOf(file.design);
    DesignDocument window = file;
    window.design = normaliseEntries(texts);
    ASSERT_EQ(window.design.frequencyMhz, 14.26);
    ASSERT_EQ(window.design.coils[0].turns, 4.33);

    std::ostringstream fromFile, fromWindow, exact;
    ASSERT_TRUE(printCoverage(file, std::nullopt, fromFile).ok());
    ASSERT_TRUE(printCoverage(window, std::nullopt, fromWindow).ok());
    EXPECT_TRUE(fromFile.str() == fromWindow.str());
    // The file's own numbers would give another map.
    writeCoverageCsv(computeCoverage(file.design, file.design.frequencyMhz).map, file.design,
                     exact);
    EXPECT_FALSE(exact.str() == fromFile.str());
}

}  // namespace
}  // namespace tuner::test
