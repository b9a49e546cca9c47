// The design search against a brute force that analyses every winding at
// every switch position of every row as the band analysis's table does, the
// designs it returns against analyze() at their own turns and against the
// document it writes back, antennas counted as antennas, the bad inputs,
// stopping, progress and the interim fronts, a station built so that a
// known winding matches every antenna, one switch position per antenna among
// equal designs, and the windings counted beyond the exact positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "coverage/two_port.h"
#include "loads/cables.h"
#include "loads/row.h"
#include "model/analysis.h"
#include "model/design.h"
#include "model/entries.h"
#include "search/search.h"
#include "search/search_csv.h"

namespace tuner::test {
namespace {

LoadSpec row(const std::string& antenna, double f, double r, double x) {
    LoadSpec l;
    l.name = antenna;
    l.name.append(" ").append(std::to_string(f));
    l.antenna = antenna;
    l.frequencyMhz = f;
    l.antennaR = r;
    l.antennaX = x;
    return l;
}

// A few antennas of a station, each at two frequencies, one behind a line.
std::vector<LoadSpec> stationRows() {
    std::vector<LoadSpec> rows = {
        row("dipol 40 m", 7.05, 62, -25),
        row("dipol 40 m", 7.2, 70, 35),
        row("vertical 10 m", 28.3, 36, 5),
        row("vertical 10 m", 29.0, 40, 30),
        row("dublet 20 m", 14.05, 65, -20),
        row("dublet 20 m", 14.3, 75, 25),
        row("end-fed 80 m", 3.55, 1800, -600),
        // A short wire on 160 m that no tuner of these spaces matches.
        row("scurt 160 m", 1.83, 4, -900),
    };
    const FeedLine ladder = lineOf(*cableNamed("450 ohm ladder line"), 20.0);
    rows[4].line = ladder;
    rows[5].line = ladder;
    return rows;
}

CoilRange fixedAt(const TunerDesign& d, int k) {
    const double t = d.coils[static_cast<std::size_t>(k)].turns;
    return {t, t, 1.0, false};
}

// --------------------------------------------------------------- the reference

// The values a coil's range stands for, written out here.
std::vector<double> rangeValues(const CoilRange& r) {
    std::vector<double> v;
    for (double t = r.from; t <= r.to; t += r.step) v.push_back(t);
    return v;
}

// The winding at the design's pitch: length x turns / design turns, the
// design's own turns keeping its length; the link takes L3's length; every
// value as a design file keeps it (two decimals).
TunerDesign windingOf(const TunerDesign& design, const std::array<double, 5>& turns,
                      const CapacitorChoice* caps) {
    TunerDesign d = design;
    for (std::size_t k = 0; k < 5; ++k) {
        d.coils[k].turns = turns[k];
        if (turns[k] != design.coils[k].turns)
            d.coils[k].lengthMm = design.coils[k].lengthMm * turns[k] / design.coils[k].turns;
    }
    if (caps != nullptr) {
        d.c1MinPf = caps->c1MinPf;
        d.c1MaxPf = caps->c1MaxPf;
        d.c2MinPf = caps->c2MinPf;
        d.c2MaxPf = caps->c2MaxPf;
    }
    applyTies(d);
    return asEntriesShow(d);
}

// Equal, or both not known.
bool sameFigure(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool countsAsMatched(const RowFigures& f) {
    return f.matched && std::isfinite(f.efficiencyPct) && !f.over.any();
}

struct Reference {
    int antennas = 0;         // distinct antennas of the rows
    int antennasMatched = 0;  // the most any winding matches
    // Over the designs matching that many: the best worst efficiency, the
    // lowest highest capacitor voltage and the fewest switch positions.
    double bestWorstEfficiency = -1.0;
    double lowestMaxPeakV = 1e300;
    int fewestPositions = 1 << 30;
    double bestWorstEfficiencyAtFewest = -1.0;
};

// The fewest positions that together match every row of `rows`, and the
// best worst efficiency among those as few (each row at the best of them):
// every subset, smallest first. efficiency[p][r]: row r at position p, -1
// where it does not match.
std::pair<int, double> fewestCovering(const std::vector<std::vector<double>>& efficiency,
                                      const std::vector<int>& rows) {
    const int n = static_cast<int>(efficiency.size());
    for (int k = 1; k <= n; ++k) {
        std::vector<int> pick(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) pick[static_cast<std::size_t>(i)] = i;
        double bestWorst = -1.0;
        for (;;) {
            double worst = 1e300;
            for (int r : rows) {
                double e = -1.0;
                for (int p : pick)
                    e = std::max(
                        e, efficiency[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)]);
                worst = std::min(worst, e);
            }
            bestWorst = std::max(bestWorst, worst);
            int i = k - 1;
            while (i >= 0 && pick[static_cast<std::size_t>(i)] == n - k + i) --i;
            if (i < 0) break;
            ++pick[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < k; ++j)
                pick[static_cast<std::size_t>(j)] = pick[static_cast<std::size_t>(j - 1)] + 1;
        }
        if (bestWorst >= 0.0) return {k, bestWorst};
    }
    return {1 << 30, -1.0};
}

// Every winding of the space x every switch position of every row, each row
// by analyzeRow as the table analyses it. The rows' choices being
// independent, the best efficiency of any combination of positions is, per
// winding, each row at its own best position (and so for the voltage).
Reference bruteForce(const DesignDocument& doc, const SearchSpace& space) {
    std::array<std::vector<double>, 5> values;
    for (std::size_t k = 0; k < 5; ++k) values[k] = rangeValues(space.coils[k]);
    std::vector<const CapacitorChoice*> choices;
    for (const CapacitorChoice& c : space.capacitors) choices.push_back(&c);
    if (choices.empty()) choices.push_back(nullptr);

    std::map<std::string, std::vector<int>> antennas;
    for (std::size_t r = 0; r < doc.loads.size(); ++r)
        antennas[antennaOf(doc.loads[r])].push_back(static_cast<int>(r));
    Reference ref;
    ref.antennas = static_cast<int>(antennas.size());

    std::map<std::string, RowFigures> analysed;  // by row and tuner in circuit
    auto figures = [&](const TunerDesign& winding, int r, const std::array<double, 5>& turns) {
        LoadSpec load = doc.loads[static_cast<std::size_t>(r)];
        load.turns = turns;
        std::string key = std::to_string(r);
        key.append(describe(designForRow(winding, load)));
        auto it = analysed.find(key);
        if (it == analysed.end())
            it = analysed
                     .emplace(key, figuresAt(analyzeRow(winding, load), doc.powerW, doc.ratings,
                                             doc.swrTarget))
                     .first;
        return it->second;
    };
    const std::size_t rowCount = doc.loads.size();

    std::array<std::size_t, 5> at{};
    for (;;) {
        std::array<double, 5> turns{};
        for (std::size_t k = 0; k < 5; ++k) turns[k] = values[k][at[k]];
        for (const CapacitorChoice* caps : choices) {
            const TunerDesign winding = windingOf(doc.design, turns, caps);
            // Each row's best efficiency and lowest voltage over its
            // positions (-1 where none matches), and the rows each position
            // matches.
            std::vector<double> best(rowCount, -1.0), lowestV(rowCount, 1e300);
            std::vector<std::vector<double>> efficiency;
            std::array<std::size_t, 5> tap{};
            for (;;) {
                std::array<double, 5> inCircuit = turns;
                bool fits = true;
                for (std::size_t k = 0; k < 5; ++k)
                    if (space.coils[k].tapped) {
                        inCircuit[k] = values[k][tap[k]];
                        fits = fits && inCircuit[k] <= turns[k];
                    }
                if (fits) {
                    efficiency.emplace_back(rowCount, -1.0);
                    for (std::size_t r = 0; r < rowCount; ++r) {
                        const RowFigures f = figures(winding, static_cast<int>(r), inCircuit);
                        if (!countsAsMatched(f)) continue;
                        efficiency.back()[r] = f.efficiencyPct;
                        best[r] = std::max(best[r], f.efficiencyPct);
                        lowestV[r] = std::min(
                            lowestV[r], std::max({f.peakVolts[0], f.peakVolts[1], f.peakVolts[2]}));
                    }
                }
                std::size_t k = 0;
                for (; k < 5; ++k) {
                    if (!space.coils[k].tapped) continue;
                    if (++tap[k] < values[k].size()) break;
                    tap[k] = 0;
                }
                if (k == 5) break;
            }
            int matched = 0;
            double worst = 1e300, maxV = 0.0;
            std::vector<int> active;
            for (const auto& [name, rows] : antennas) {
                const bool all =
                    std::all_of(rows.begin(), rows.end(), [&](int r) { return best[r] >= 0.0; });
                if (!all) continue;
                ++matched;
                for (int r : rows) {
                    worst = std::min(worst, best[static_cast<std::size_t>(r)]);
                    maxV = std::max(maxV, lowestV[static_cast<std::size_t>(r)]);
                    active.push_back(r);
                }
            }
            if (matched > ref.antennasMatched) ref = Reference{ref.antennas, matched};
            if (matched == ref.antennasMatched && matched > 0) {
                ref.bestWorstEfficiency = std::max(ref.bestWorstEfficiency, worst);
                ref.lowestMaxPeakV = std::min(ref.lowestMaxPeakV, maxV);
                const auto [fewest, worstAtFewest] = fewestCovering(efficiency, active);
                if (fewest < ref.fewestPositions) ref.bestWorstEfficiencyAtFewest = -1.0;
                ref.fewestPositions = std::min(ref.fewestPositions, fewest);
                if (fewest == ref.fewestPositions)
                    ref.bestWorstEfficiencyAtFewest =
                        std::max(ref.bestWorstEfficiencyAtFewest, worstAtFewest);
            }
        }
        std::size_t k = 0;
        for (; k < 5; ++k) {
            if (++at[k] < values[k].size()) break;
            at[k] = 0;
        }
        if (k == 5) break;
    }
    return ref;
}

// --------------------------------------------------------------- the checks

// What every design returned must hold, each checked against an analysis of
// its own: rows at their turns, taps within the winding, the winding at the
// design's pitch, the summary recounted from the rows, the document written
// back analysing to the same rows.
void expectDesignHolds(const DesignDocument& doc, const SearchSpace& space, const SearchDesign& d) {
    ASSERT_TRUE(d.verified);
    ASSERT_EQ(d.rows.size(), doc.loads.size());
    const TunerDesign& w = d.winding;
    for (std::size_t k = 0; k < 5; ++k) {
        const CoilRange& range = space.coils[k];
        EXPECT_GE(w.coils[k].turns, range.from) << "L" << k + 1;
        EXPECT_LE(w.coils[k].turns, range.to) << "L" << k + 1;
        const CoilGeometry& c = doc.design.coils[k];
        // At the design's pitch, to the two decimals a design file keeps.
        if (k != 3 && w.coils[k].turns != c.turns) {
            EXPECT_NEAR(w.coils[k].lengthMm, c.lengthMm * w.coils[k].turns / c.turns, 0.005) << k;
        }
    }
    // What is written reads back as it is: the search analysed those values.
    EXPECT_EQ(asEntriesShow(w), w);
    EXPECT_EQ(w.coils[3].lengthMm, w.coils[2].lengthMm);
    // The capacitors: the choice named, or the design's where none was offered.
    CapacitorChoice caps{doc.design.c1MinPf, doc.design.c1MaxPf, doc.design.c2MinPf,
                         doc.design.c2MaxPf};
    if (space.capacitors.empty()) {
        EXPECT_EQ(d.capacitorChoice, -1);
    } else {
        ASSERT_GE(d.capacitorChoice, 0);
        ASSERT_LT(d.capacitorChoice, static_cast<int>(space.capacitors.size()));
        caps = space.capacitors[static_cast<std::size_t>(d.capacitorChoice)];
    }
    EXPECT_EQ((CapacitorChoice{w.c1MinPf, w.c1MaxPf, w.c2MinPf, w.c2MaxPf}), caps);

    const DesignDocument written = documentFor(doc, d);
    EXPECT_EQ(written.design, w);
    EXPECT_EQ(written.powerW, doc.powerW);
    EXPECT_EQ(written.ratings, doc.ratings);

    std::map<std::string, bool> antennaMatched;
    double worst = 1e300, maxV = 0.0;
    int rowsMatched = 0;
    std::vector<std::array<double, 5>> positions;
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        const SearchRow& sr = d.rows[r];
        const LoadSpec& original = doc.loads[r];
        // Taps never above the winding; coils not tapped stay at the winding.
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_LE(sr.turns[k], w.coils[k].turns) << "row " << r << " L" << k + 1;
            if (!space.coils[k].tapped) {
                EXPECT_EQ(sr.turns[k], w.coils[k].turns);
            }
        }
        const std::array<double, 5> windingTurns = {w.coils[0].turns, w.coils[1].turns,
                                                    w.coils[2].turns, w.coils[3].turns,
                                                    w.coils[4].turns};
        EXPECT_EQ(sr.tapped, sr.turns != windingTurns);

        // One analyze() of the tuner as the switch sets it, at the load the
        // line brings to the tuner (a row the table cannot analyse is no match).
        LoadSpec atTurns = original;
        atTurns.turns = sr.turns;
        const TunerDesign inCircuit = designForRow(w, atTurns);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(inCircuit.coils[k].turns, sr.turns[k]);
        std::complex<double> z(original.antennaR, original.antennaX);
        if (original.line) z = impedanceAtTuner(*original.line, original.frequencyMhz, z);
        const TunerAnalysis a = analyze(inCircuit, {original.frequencyMhz, z.real(), z.imag()});
        if (!analyzeRow(w, atTurns).ok()) {
            EXPECT_FALSE(sr.matched) << "row " << r;
        } else {
            ASSERT_TRUE(a.complete()) << "row " << r;
            ASSERT_TRUE(a.result.match.has_value());
            EXPECT_EQ(sr.figures.swr, a.result.match->swr) << "row " << r;
            if (a.result.stress) {
                EXPECT_EQ(sr.figures.efficiencyPct, a.result.stress->efficiencyRf) << "row " << r;
            }
        }

        // The written document: turns only where the switch differs, and its
        // rows analysed as the table does give the same figures.
        const LoadSpec& back = written.loads[r];
        EXPECT_EQ(back.turns.has_value(), sr.tapped);
        if (sr.tapped) {
            EXPECT_EQ(*back.turns, sr.turns);
        }
        EXPECT_EQ(back.name, original.name);
        EXPECT_EQ(back.frequencyMhz, original.frequencyMhz);
        EXPECT_EQ(back.line, original.line);
        const RowFigures f = figuresAt(analyzeRow(written.design, back), written.powerW,
                                       written.ratings, written.swrTarget);
        EXPECT_EQ(f.matched, sr.figures.matched) << "row " << r;
        EXPECT_TRUE(sameFigure(f.swr, sr.figures.swr)) << "row " << r;
        EXPECT_TRUE(sameFigure(f.efficiencyPct, sr.figures.efficiencyPct)) << "row " << r;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_TRUE(sameFigure(f.peakVolts[k], sr.figures.peakVolts[k])) << "row " << r;
        EXPECT_EQ(countsAsMatched(f), sr.matched) << "row " << r;

        rowsMatched += sr.matched;
        auto [it, added] = antennaMatched.emplace(antennaOf(original), true);
        it->second = it->second && sr.matched;
        if (std::find(positions.begin(), positions.end(), sr.turns) == positions.end())
            positions.push_back(sr.turns);
    }
    int matched = 0;
    for (const auto& [name, m] : antennaMatched) matched += m;
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        if (!antennaMatched[antennaOf(doc.loads[r])]) continue;
        const RowFigures& f = d.rows[r].figures;
        worst = std::min(worst, f.efficiencyPct);
        maxV = std::max({maxV, f.peakVolts[0], f.peakVolts[1], f.peakVolts[2]});
    }
    EXPECT_EQ(d.antennas, static_cast<int>(antennaMatched.size()));
    EXPECT_EQ(d.antennasMatched, matched);
    EXPECT_EQ(d.rowsMatched, rowsMatched);
    EXPECT_EQ(d.rowCount, static_cast<int>(doc.loads.size()));
    EXPECT_EQ(d.switchPositions, static_cast<int>(positions.size()));
    if (matched > 0) {
        EXPECT_EQ(d.worstEfficiencyPct, worst);
        EXPECT_EQ(d.maxPeakV, maxV);
    }
}

// The aims as the front compares them: efficiencies to 0.0001 %, voltages
// to 0.01 V.
double effStep(double pct) {
    return std::round(pct * 1e4);
}
double voltStep(double v) {
    return std::round(v * 1e2);
}

// The designs are best first, and none is beaten in all three aims by another.
void expectFront(const std::vector<SearchDesign>& designs) {
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const SearchDesign& a = designs[i];
        EXPECT_EQ(a.antennasMatched, designs.front().antennasMatched);
        if (i > 0) {
            EXPECT_GE(effStep(designs[i - 1].worstEfficiencyPct), effStep(a.worstEfficiencyPct));
        }
        for (const SearchDesign& b : designs) {
            if (&a == &b) continue;
            const double ea = effStep(a.worstEfficiencyPct), eb = effStep(b.worstEfficiencyPct);
            const double va = voltStep(a.maxPeakV), vb = voltStep(b.maxPeakV);
            const bool noWorse = eb >= ea && vb <= va && b.switchPositions <= a.switchPositions;
            const bool better = eb > ea || vb < va || b.switchPositions < a.switchPositions;
            EXPECT_FALSE(noWorse && better) << "design " << i << " is beaten";
        }
    }
}

// --------------------------------------------------------------- brute force

struct BruteCase {
    const char* name;
    std::array<CoilRange, 5> coils;
    std::vector<CapacitorChoice> capacitors;
    Ratings ratings;
    std::vector<int> rows;  // of stationRows()
};

void PrintTo(const BruteCase& c, std::ostream* out) {
    *out << c.name;
}

class AgainstBruteForce : public ::testing::TestWithParam<BruteCase> {};

TEST_P(AgainstBruteForce, SameAntennasAndBestWorstEfficiency) {
    const BruteCase& c = GetParam();
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.ratings = c.ratings;
    const std::vector<LoadSpec> all = stationRows();
    for (int r : c.rows) doc.loads.push_back(all[static_cast<std::size_t>(r)]);
    SearchSpace space;
    space.coils = c.coils;
    space.capacitors = c.capacitors;

    const Reference ref = bruteForce(doc, space);
    SearchOptions two;
    two.threads = 2;
    const SearchResult got = searchDesigns(doc, space, {}, two);
    ASSERT_EQ(got.status, SearchStatus::Done);
    EXPECT_EQ(got.disagreements, 0);
    EXPECT_EQ(got.antennas, ref.antennas);
    ASSERT_GT(ref.antennasMatched, 0) << "the case should match something";
    ASSERT_FALSE(got.designs.empty());
    EXPECT_EQ(got.designs.front().antennasMatched, ref.antennasMatched);
    // The table's setting and the decision's differ by what the table's
    // search leaves below its SWR of 1.01, and the front does not tell
    // efficiencies 0.0001 % apart: they agree closely.
    EXPECT_NEAR(got.designs.front().worstEfficiencyPct, ref.bestWorstEfficiency, 1e-3);
    // The front reaches the lowest voltage and the fewest positions too.
    // The front reaches the lowest voltage and the fewest positions too, the
    // latter with the best worst efficiency that so few allow.
    double lowestV = 1e300, bestAtFewest = -1.0;
    int fewest = 1 << 30;
    for (const SearchDesign& d : got.designs) {
        lowestV = std::min(lowestV, d.maxPeakV);
        if (d.switchPositions < fewest) bestAtFewest = -1.0;
        fewest = std::min(fewest, d.switchPositions);
        if (d.switchPositions == fewest)
            bestAtFewest = std::max(bestAtFewest, d.worstEfficiencyPct);
    }
    EXPECT_NEAR(lowestV, ref.lowestMaxPeakV, 0.02);
    EXPECT_EQ(fewest, ref.fewestPositions);
    EXPECT_NEAR(bestAtFewest, ref.bestWorstEfficiencyAtFewest, 1e-3);
    expectFront(got.designs);
    for (const SearchDesign& d : got.designs) expectDesignHolds(doc, space, d);

    // The same designs whatever the threads did first.
    SearchOptions one;
    one.threads = 1;
    const SearchResult alone = searchDesigns(doc, space, {}, one);
    ASSERT_EQ(alone.designs.size(), got.designs.size());
    for (std::size_t i = 0; i < got.designs.size(); ++i) {
        EXPECT_EQ(alone.designs[i].winding, got.designs[i].winding) << i;
        for (std::size_t r = 0; r < got.designs[i].rows.size(); ++r)
            EXPECT_EQ(alone.designs[i].rows[r].turns, got.designs[i].rows[r].turns)
                << i << " " << r;
    }
}

const TunerDesign kDesign = defaultDesign();

INSTANTIATE_TEST_SUITE_P(
    Search, AgainstBruteForce,
    ::testing::Values(
        BruteCase{"link_tapped",
                  {CoilRange{3, 5, 1, false}, CoilRange{2, 3, 1, false}, CoilRange{6, 8, 1, false},
                   CoilRange{1, 6, 1, true}, fixedAt(kDesign, 4)},
                  {},
                  {},
                  {0, 1, 2, 3, 6, 7}},
        BruteCase{"l3_and_link_tapped_half_turns",
                  {fixedAt(kDesign, 0), fixedAt(kDesign, 1), CoilRange{6, 8, 0.5, true},
                   CoilRange{2, 5, 0.5, true}, fixedAt(kDesign, 4)},
                  {},
                  {},
                  {0, 1, 4, 5, 7}},
        BruteCase{"capacitor_choices_and_a_rating",
                  {CoilRange{3, 4, 1, false}, fixedAt(kDesign, 1), fixedAt(kDesign, 2),
                   CoilRange{1, 8, 1, true}, fixedAt(kDesign, 4)},
                  {{50, 1000, 25, 320}, {20, 500, 15, 250}},
                  Ratings{300.0, std::nullopt, std::nullopt},
                  {0, 1, 2, 3}}),
    [](const auto& param) { return std::string(param.param.name); });

// --------------------------------------------------------------- the exact front

// A design's aims as the front compares them.
struct Aims {
    double eff = 0.0, volts = 0.0;  // effStep, voltStep
    int positions = 0;
    auto operator<=>(const Aims&) const = default;
};

// The exact front of a small space, every design written out: each winding
// (with each capacitor choice), each row at each of its positions by
// analyzeRow, then every assignment of a matching position to each row of
// the antennas the winding matches. The non-dominated aims of those that
// match the most antennas.
std::set<Aims> enumeratedFront(const DesignDocument& doc, const SearchSpace& space) {
    std::array<std::vector<double>, 5> values;
    for (std::size_t k = 0; k < 5; ++k) values[k] = rangeValues(space.coils[k]);
    std::vector<const CapacitorChoice*> choices;
    for (const CapacitorChoice& c : space.capacitors) choices.push_back(&c);
    if (choices.empty()) choices.push_back(nullptr);
    std::map<std::string, std::vector<int>> antennas;
    for (std::size_t r = 0; r < doc.loads.size(); ++r)
        antennas[antennaOf(doc.loads[r])].push_back(static_cast<int>(r));
    const std::size_t rowCount = doc.loads.size();

    int most = 0;
    std::vector<Aims> all;
    std::array<std::size_t, 5> at{};
    for (;;) {
        std::array<double, 5> turns{};
        for (std::size_t k = 0; k < 5; ++k) turns[k] = values[k][at[k]];
        for (const CapacitorChoice* caps : choices) {
            const TunerDesign winding = windingOf(doc.design, turns, caps);
            // [position][row]: efficiency and voltage, efficiency -1 where not matched.
            std::vector<std::vector<std::pair<double, double>>> options;
            std::array<std::size_t, 5> tap{};
            for (;;) {
                std::array<double, 5> inCircuit = turns;
                bool fits = true;
                for (std::size_t k = 0; k < 5; ++k)
                    if (space.coils[k].tapped) {
                        inCircuit[k] = values[k][tap[k]];
                        fits = fits && inCircuit[k] <= turns[k];
                    }
                if (fits) {
                    options.emplace_back(rowCount, std::pair{-1.0, 0.0});
                    for (std::size_t r = 0; r < rowCount; ++r) {
                        LoadSpec load = doc.loads[r];
                        load.turns = inCircuit;
                        const RowFigures f = figuresAt(analyzeRow(winding, load), doc.powerW,
                                                       doc.ratings, doc.swrTarget);
                        if (countsAsMatched(f))
                            options.back()[r] = {
                                f.efficiencyPct,
                                std::max({f.peakVolts[0], f.peakVolts[1], f.peakVolts[2]})};
                    }
                }
                std::size_t k = 0;
                for (; k < 5; ++k) {
                    if (!space.coils[k].tapped) continue;
                    if (++tap[k] < values[k].size()) break;
                    tap[k] = 0;
                }
                if (k == 5) break;
            }
            // The rows of the antennas matched, each with its matching positions.
            std::vector<int> active;
            std::vector<std::vector<int>> positionsOf;
            int matched = 0;
            for (const auto& [name, rows] : antennas) {
                std::vector<std::vector<int>> mine;
                for (int r : rows) {
                    mine.emplace_back();
                    for (std::size_t p = 0; p < options.size(); ++p)
                        if (options[p][static_cast<std::size_t>(r)].first >= 0.0)
                            mine.back().push_back(static_cast<int>(p));
                }
                if (std::any_of(mine.begin(), mine.end(), [](const auto& v) { return v.empty(); }))
                    continue;
                ++matched;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    active.push_back(rows[i]);
                    positionsOf.push_back(mine[i]);
                }
            }
            if (matched == 0 || matched < most) continue;
            if (matched > most) {
                most = matched;
                all.clear();
            }
            std::vector<std::size_t> pick(active.size(), 0);
            for (;;) {
                double worst = 1e300, maxV = 0.0;
                std::set<int> used;
                for (std::size_t i = 0; i < active.size(); ++i) {
                    const int p = positionsOf[i][pick[i]];
                    const auto& [e, v] =
                        options[static_cast<std::size_t>(p)][static_cast<std::size_t>(active[i])];
                    worst = std::min(worst, e);
                    maxV = std::max(maxV, v);
                    used.insert(p);
                }
                all.push_back({effStep(worst), voltStep(maxV), static_cast<int>(used.size())});
                std::size_t i = 0;
                for (; i < active.size(); ++i) {
                    if (++pick[i] < positionsOf[i].size()) break;
                    pick[i] = 0;
                }
                if (i == active.size()) break;
            }
        }
        std::size_t k = 0;
        for (; k < 5; ++k) {
            if (++at[k] < values[k].size()) break;
            at[k] = 0;
        }
        if (k == 5) break;
    }
    std::set<Aims> front;
    for (const Aims& a : all) {
        bool beaten = false;
        for (const Aims& b : all)
            beaten = beaten || (b.eff >= a.eff && b.volts <= a.volts &&
                                b.positions <= a.positions && !(b == a));
        if (!beaten) front.insert(a);
    }
    return front;
}

std::set<Aims> aimsOf(const SearchResult& r) {
    std::set<Aims> out;
    for (const SearchDesign& d : r.designs)
        out.insert({effStep(d.worstEfficiencyPct), voltStep(d.maxPeakV), d.switchPositions});
    return out;
}

std::string text(const std::set<Aims>& s) {
    std::string out;
    for (const Aims& a : s) {
        out.append(std::to_string(a.eff / 1e4)).append("% ");
        out.append(std::to_string(a.volts / 1e2)).append(" V ");
        out.append(std::to_string(a.positions)).append(" pos; ");
    }
    return out;
}

struct FrontCase {
    const char* name;
    std::array<CoilRange, 5> coils;
    std::vector<CapacitorChoice> capacitors;
    Ratings ratings;
    std::vector<int> rows;        // of stationRows()
    bool mainCoilTapped = false;  // L1, L2 or L3 tapped
};

void PrintTo(const FrontCase& c, std::ostream* out) {
    *out << c.name;
}

class ExactFront : public ::testing::TestWithParam<FrontCase> {};

TEST_P(ExactFront, IsTheEnumeratedFrontAndGrowsWithEveryCapacitorChoice) {
    const FrontCase& c = GetParam();
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.ratings = c.ratings;
    const std::vector<LoadSpec> all = stationRows();
    for (int r : c.rows) doc.loads.push_back(all[static_cast<std::size_t>(r)]);
    SearchSpace space;
    space.coils = c.coils;
    space.capacitors = c.capacitors;

    SearchOptions two;
    two.threads = 2;
    const SearchResult got = searchDesigns(doc, space, {}, two);
    ASSERT_EQ(got.status, SearchStatus::Done);
    EXPECT_TRUE(got.frontExact());
    const std::set<Aims> expected = enumeratedFront(doc, space);
    ASSERT_FALSE(expected.empty());
    if (!c.mainCoilTapped) {
        EXPECT_EQ(aimsOf(got), expected)
            << "printed: " << text(aimsOf(got)) << "\nexact:   " << text(expected);
    } else {
        // A tapped L1 .. L3 has the length of its pitch at the winding (two
        // decimals) times the share of turns in circuit, which the search
        // takes at the turns' own pitch: figures a few parts in 1e6 apart.
        // Every point of either front lies that close to one of the other
        // with no more positions.
        auto near = [](const std::set<Aims>& from, const std::set<Aims>& to) {
            for (const Aims& a : from) {
                bool found = false;
                for (const Aims& b : to)
                    found = found ||
                            (std::fabs(a.eff - b.eff) <= 10.0 &&
                             std::fabs(a.volts - b.volts) <= 5.0 && b.positions <= a.positions);
                if (!found) return false;
            }
            return true;
        };
        EXPECT_TRUE(near(expected, aimsOf(got)) && near(aimsOf(got), expected))
            << "printed: " << text(aimsOf(got)) << "\nexact:   " << text(expected);
    }

    // Each capacitor choice alone gives a front that the whole space's
    // matches or beats point by point.
    for (std::size_t k = 0; k < c.capacitors.size() && c.capacitors.size() > 1; ++k) {
        SearchSpace one = space;
        one.capacitors = {c.capacitors[k]};
        const SearchResult part = searchDesigns(doc, one, {}, two);
        ASSERT_EQ(part.status, SearchStatus::Done);
        if (part.designs.empty()) continue;
        ASSERT_FALSE(got.designs.empty());
        if (part.designs.front().antennasMatched < got.designs.front().antennasMatched) continue;
        EXPECT_EQ(part.designs.front().antennasMatched, got.designs.front().antennasMatched);
        for (const Aims& a : aimsOf(part)) {
            bool covered = false;
            for (const Aims& b : aimsOf(got))
                covered =
                    covered || (b.eff >= a.eff && b.volts <= a.volts && b.positions <= a.positions);
            EXPECT_TRUE(covered) << "choice " << k << " alone gives " << a.eff / 1e4 << "% "
                                 << a.volts / 1e2 << " V " << a.positions << " positions";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Search, ExactFront,
    ::testing::Values(
        FrontCase{"link_tapped",
                  {CoilRange{3, 4, 1, false}, fixedAt(kDesign, 1), CoilRange{6, 7, 1, false},
                   CoilRange{1, 6, 1, true}, fixedAt(kDesign, 4)},
                  {},
                  {},
                  {0, 1, 2, 3, 6}},
        FrontCase{"two_coils_tapped",
                  {fixedAt(kDesign, 0), fixedAt(kDesign, 1), CoilRange{6, 7, 1, true},
                   CoilRange{2, 4, 1, true}, fixedAt(kDesign, 4)},
                  {},
                  {},
                  {0, 1, 2, 3, 4},
                  true},
        FrontCase{"three_capacitor_choices_and_a_rating",
                  {CoilRange{3, 4, 1, false}, fixedAt(kDesign, 1), fixedAt(kDesign, 2),
                   CoilRange{1, 6, 1, true}, fixedAt(kDesign, 4)},
                  {{50, 1000, 25, 320}, {20, 500, 15, 250}, {10, 2000, 10, 1500}},
                  Ratings{600.0, std::nullopt, std::nullopt},
                  {0, 1, 2, 3, 6}}),
    [](const auto& param) { return std::string(param.param.name); });

// --------------------------------------------------------------- the CSV

// The last column names the capacitor choice of each design, counted from 1,
// and is empty where the space offers none.
TEST(SearchCsv, NamesTheCapacitorChoice) {
    DesignDocument doc;
    doc.design = defaultDesign();
    const std::vector<LoadSpec> all = stationRows();
    doc.loads.assign(all.begin(), all.begin() + 4);
    SearchSpace space;
    space.coils = {CoilRange{3, 4, 1, false}, fixedAt(kDesign, 1), fixedAt(kDesign, 2),
                   CoilRange{1, 6, 1, true}, fixedAt(kDesign, 4)};
    for (const bool choices : {false, true}) {
        SearchSpace sp = space;
        if (choices) sp.capacitors = {{50, 1000, 25, 320}, {20, 500, 15, 250}};
        const SearchResult r = searchDesigns(doc, sp);
        ASSERT_FALSE(r.designs.empty());
        std::istringstream lines(searchCsvText(r));
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line.substr(line.rfind(',') + 1), "capacitor_choice");
        for (const SearchDesign& d : r.designs) {
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line.substr(line.rfind(',') + 1),
                      choices ? std::to_string(d.capacitorChoice + 1) : std::string());
        }
    }
}

// --------------------------------------------------------------- range margin

// With a margin, every row counted as matched has its setting that far from
// each end stop of the ranges, and the design keeps the whole ranges; with
// none the search is the one without the key.
TEST(SearchMargin, RowsMatchAwayFromTheEndStopsAndTheDesignKeepsItsRanges) {
    DesignDocument doc;
    doc.design = defaultDesign();
    const std::vector<LoadSpec> all = stationRows();
    doc.loads.assign(all.begin(), all.begin() + 6);
    SearchSpace space;
    space.coils = {CoilRange{3, 5, 1, false}, fixedAt(kDesign, 1), CoilRange{6, 8, 1, false},
                   CoilRange{1, 8, 1, true}, fixedAt(kDesign, 4)};
    const SearchResult plain = searchDesigns(doc, space);
    ASSERT_EQ(plain.status, SearchStatus::Done);
    ASSERT_FALSE(plain.designs.empty());

    for (const double margin : {10.0, 25.0}) {
        SCOPED_TRACE(margin);
        SearchSpace kept = space;
        kept.rangeMarginPct = margin;
        const SearchResult r = searchDesigns(doc, kept);
        ASSERT_EQ(r.status, SearchStatus::Done);
        EXPECT_EQ(r.disagreements, 0);
        for (const SearchDesign& d : r.designs) {
            EXPECT_EQ(d.winding.c1MinPf, doc.design.c1MinPf);
            EXPECT_EQ(d.winding.c2MaxPf, doc.design.c2MaxPf);
            auto within = [margin](double c, double a, double b) {
                const double lo = std::min(a, b), hi = std::max(a, b),
                             cut = margin / 100 * (hi - lo);
                return c >= lo + cut * (1 - 1e-12) && c <= hi - cut * (1 - 1e-12);
            };
            for (const SearchRow& row : d.rows) {
                if (!row.matched) continue;
                EXPECT_TRUE(within(row.figures.c1Pf, d.winding.c1MinPf, d.winding.c1MaxPf))
                    << row.figures.c1Pf;
                EXPECT_TRUE(within(row.figures.c2Pf, d.winding.c2MinPf, d.winding.c2MaxPf))
                    << row.figures.c2Pf;
            }
        }
        // Less room never matches more antennas (no ratings here).
        if (!r.designs.empty()) {
            EXPECT_LE(r.designs.front().antennasMatched, plain.designs.front().antennasMatched);
        }
    }
    SearchSpace refused = space;
    refused.rangeMarginPct = 41;
    const SearchResult bad = searchDesigns(doc, refused);
    EXPECT_EQ(bad.status, SearchStatus::Invalid);
    ASSERT_TRUE(bad.message);
    EXPECT_EQ(bad.message->problem, SearchProblem::RangeMargin);
}

// --------------------------------------------------------------- antennas

TEST(SearchAntennas, ASweepCountsOnceAndAFailingRowLosesItsAntenna) {
    DesignDocument doc;
    doc.design = defaultDesign();
    // 41 points of one dipole across 40 m, as an analyzer's sweep gives them.
    for (int i = 0; i <= 40; ++i) {
        const double f = 7.0 + 0.005 * i;
        doc.loads.push_back(row("dipol 40 m", f, 60.0 + 0.4 * i, -40.0 + 2.0 * i));
    }
    doc.loads.push_back(row("vertical 10 m", 28.3, 36, 5));
    // A wire with a row that can be matched and one whose line cannot exist.
    doc.loads.push_back(row("fir lung", 7.1, 62, -20));
    doc.loads.push_back(row("fir lung", 3.6, 60, 10));
    doc.loads.back().line = FeedLine{"", 50.0, 0.0, 10.0, 0.0, 0.0};  // no velocity

    SearchSpace space;
    space.coils = {fixedAt(doc.design, 0), fixedAt(doc.design, 1), fixedAt(doc.design, 2),
                   CoilRange{1, 12, 1, true}, fixedAt(doc.design, 4)};
    const Reference ref = bruteForce(doc, space);
    const SearchResult got = searchDesigns(doc, space);
    ASSERT_EQ(got.status, SearchStatus::Done);
    EXPECT_EQ(got.antennas, 3);
    ASSERT_FALSE(got.designs.empty());
    EXPECT_EQ(got.designs.front().antennasMatched, ref.antennasMatched);
    EXPECT_LE(ref.antennasMatched, 2);
    for (const SearchDesign& d : got.designs) {
        expectDesignHolds(doc, space, d);
        EXPECT_FALSE(d.rows.back().matched);
    }
}

// Rows of one antenna whose name is typed in two Unicode normal forms (the
// letter with its comma, or s and a combining comma) are one antenna.
TEST(SearchAntennas, ANameInEitherNormalFormIsOneAntenna) {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {row("dipol \xC8\x99"
                     "ase",
                     7.1, 62, -20),
                 row("dipol s\xCC\xA6"
                     "ase",
                     7.15, 60, -10),
                 row("vertical", 28.3, 36, 5)};
    SearchSpace space;
    space.coils = {fixedAt(doc.design, 0), fixedAt(doc.design, 1), fixedAt(doc.design, 2),
                   CoilRange{1, 12, 1, true}, fixedAt(doc.design, 4)};
    const SearchResult got = searchDesigns(doc, space);
    ASSERT_EQ(got.status, SearchStatus::Done);
    EXPECT_EQ(got.antennas, 2);
}

TEST(SearchAntennas, NothingMatchableGivesNoDesign) {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {row("a", -1.0, 50, 0), row("b", 7.1, 50, 0)};
    doc.loads[1].line = FeedLine{"", 0.0, 0.66, 10.0, 0.0, 0.0};
    const SearchResult got = searchDesigns(doc, defaultSearchSpace(doc.design));
    EXPECT_EQ(got.status, SearchStatus::Done);
    EXPECT_EQ(got.antennas, 2);
    EXPECT_TRUE(got.designs.empty());
    EXPECT_EQ(got.decisions, 0);
}

// --------------------------------------------------------------- built to be true

// A winding and a tap per row are chosen; each row's load is the one a chosen
// capacitor setting matches exactly at that tap. The search must match every
// antenna.
TEST(SearchBuiltToBeTrue, MatchesEveryAntennaOfAStationMadeForAKnownWinding) {
    DesignDocument doc;
    doc.design = defaultDesign();
    const TunerDesign winding = windingOf(doc.design, {5, 4, 9, 7, 0}, nullptr);
    struct Chosen {
        const char* antenna;
        double f;
        double link;
    };
    const Chosen chosen[] = {{"a", 3.6, 7}, {"a", 3.8, 7},  {"b", 7.1, 5},
                             {"b", 7.2, 5}, {"c", 14.2, 3}, {"c", 21.2, 3}};
    const double settings[][2] = {{300, 150}, {150, 80}, {600, 250}, {100, 50}, {800, 300}};
    auto state = std::make_unique<TCircuitState>();
    for (const Chosen& c : chosen) {
        LoadSpec load = row(c.antenna, c.f, 50, 0);
        load.turns = std::array<double, 5>{5, 4, 9, c.link, 0};
        ASSERT_FALSE(prepareState(*state, designForRow(winding, load), c.f).has_value());
        bool found = false;
        for (const auto& s : settings) {
            const auto form = bilinearAt(*state, s[0] * 1e-12, s[1] * 1e-12);
            if (!form) continue;
            const auto zl = form->loadFor({50.0, 0.0});
            if (!zl || !(zl->real() > 1.0) || !(zl->real() < 5000.0)) continue;
            load.antennaR = zl->real();
            load.antennaX = zl->imag();
            found = true;
            break;
        }
        ASSERT_TRUE(found) << c.f;
        load.turns.reset();
        doc.loads.push_back(load);
    }
    SearchSpace space;
    space.coils = {CoilRange{4, 6, 1, false}, CoilRange{3, 5, 1, false}, CoilRange{8, 10, 1, false},
                   CoilRange{1, 8, 1, true}, fixedAt(doc.design, 4)};
    const SearchResult got = searchDesigns(doc, space);
    ASSERT_EQ(got.status, SearchStatus::Done);
    EXPECT_EQ(got.antennas, 3);
    ASSERT_FALSE(got.designs.empty());
    EXPECT_EQ(got.designs.front().antennasMatched, 3);
    EXPECT_EQ(got.disagreements, 0);
    for (const SearchDesign& d : got.designs) expectDesignHolds(doc, space, d);
}

// --------------------------------------------------------------- bad inputs

struct BadCase {
    const char* name;
    SearchProblem problem;
    int coil;
    void (*change)(DesignDocument&, SearchSpace&, SearchOptions&);
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchInputs : public ::testing::TestWithParam<BadCase> {};

TEST_P(SearchInputs, AreRefusedWithTheirReason) {
    const BadCase& c = GetParam();
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {row("a", 7.1, 60, 0)};
    SearchSpace space = defaultSearchSpace(doc.design);
    SearchOptions options;
    c.change(doc, space, options);
    const std::optional<SearchMessage> m = checkSearch(doc, space, options);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->problem, c.problem);
    EXPECT_EQ(m->coil, c.coil);
    const std::string text = englishText(*m);
    EXPECT_FALSE(text.empty());
    if (c.coil > 0) {
        std::string coil = "L";
        coil.append(std::to_string(c.coil));
        EXPECT_NE(text.find(coil), std::string::npos) << text;
    }

    const SearchResult r = searchDesigns(doc, space, {}, options);
    EXPECT_EQ(r.status, SearchStatus::Invalid);
    EXPECT_EQ(r.message, m);
    EXPECT_TRUE(r.designs.empty());
    EXPECT_EQ(r.decisions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchInputs,
    ::testing::Values(
        BadCase{"no_rows", SearchProblem::NoRows, 0,
                [](DesignDocument& d, SearchSpace&, SearchOptions&) { d.loads.clear(); }},
        BadCase{"step", SearchProblem::CoilStep, 2,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) { s.coils[1].step = 0.3; }},
        BadCase{"from_above_to", SearchProblem::CoilRange, 1,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) { s.coils[0].from = 25; }},
        BadCase{"not_a_number", SearchProblem::CoilRange, 3,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) { s.coils[2].to = NAN; }},
        BadCase{"quarter_turns", SearchProblem::CoilRange, 3,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) { s.coils[2].from = 1.25; }},
        BadCase{"no_turns", SearchProblem::CoilTurns, 1,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) { s.coils[0].from = 0; }},
        BadCase{"no_pitch", SearchProblem::NoPitch, 5,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) {
                    s.coils[4] = {1, 3, 1, false};
                }},
        BadCase{"too_many_taps", SearchProblem::TooManyTaps, 0,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) {
                    for (int k = 0; k < 4; ++k) s.coils[static_cast<std::size_t>(k)].tapped = true;
                }},
        BadCase{"too_large", SearchProblem::TooLarge, 0,
                [](DesignDocument&, SearchSpace&, SearchOptions& o) { o.maxDecisions = 1000; }},
        BadCase{"capacitor", SearchProblem::CapacitorRange, 0,
                [](DesignDocument&, SearchSpace& s, SearchOptions&) {
                    s.capacitors = {{50, 1000, 25, 320}, {50, 1000, 0, 320}};
                }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SearchInputs, TheDefaultSpaceAndTheRowsOwnTurns) {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {row("a", 7.1, 60, 0)};
    const SearchSpace space = defaultSearchSpace(doc.design);
    EXPECT_FALSE(checkSearch(doc, space).has_value());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(space.coils[static_cast<std::size_t>(k)], (CoilRange{1, 20, 1, false}));
    EXPECT_EQ(space.coils[3], (CoilRange{1, 12, 1, true}));
    EXPECT_EQ(space.coils[4], (CoilRange{0, 0, 1, false}));  // L5 as designed: none
    EXPECT_TRUE(space.capacitors.empty());
    const std::optional<SearchMessage> m = [&] {
        SearchOptions o;
        o.maxDecisions = 1000;
        return checkSearch(doc, space, o);
    }();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->count, 20.0 * 20 * 20 * 12);
}

// --------------------------------------------------------------- stop, progress

DesignDocument twoRows() {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {row("dipol 40 m", 7.05, 62, -25), row("vertical 10 m", 28.3, 36, 5)};
    return doc;
}

TEST(SearchRun, StopsBeforeStartingAndSoonAfterARequest) {
    const DesignDocument doc = twoRows();
    std::stop_source before;
    before.request_stop();
    const SearchResult none = searchDesigns(doc, before.get_token());  // the default space
    EXPECT_EQ(none.status, SearchStatus::Cancelled);
    EXPECT_TRUE(none.designs.empty());
    EXPECT_EQ(none.decisions, 0);

    std::stop_source stop;
    SearchOptions options;
    options.threads = 2;
    options.progress = [&stop](double p) {
        if (p >= 0.05) stop.request_stop();
    };
    const SearchResult stopped = searchDesigns(doc, stop.get_token(), options);
    EXPECT_EQ(stopped.status, SearchStatus::Cancelled);
    EXPECT_TRUE(stopped.designs.empty());
    EXPECT_GT(stopped.decisions, 0);
    // Every main winding with every link for each row, had it gone on.
    EXPECT_LT(stopped.decisions, 8000 * 12 * 2 / 4);
}

// A stop ends the work within a decision or so, not at the end of the main
// winding under way: one main winding, 40 rows at 12 links each, a stop
// requested as the first row's progress arrives. Counted in decisions, so
// the machine's load does not matter.
TEST(SearchRun, AStopEndsTheWorkBetweenDecisionsNotBetweenWindings) {
    DesignDocument doc;
    doc.design = defaultDesign();
    for (int i = 0; i < 40; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 1, 'a');
        doc.loads.push_back(row(name, 14.0 + 0.01 * i, 50.0 + i, 0.0));
    }
    SearchSpace space = defaultSearchSpace(doc.design);
    for (int k = 0; k < 3; ++k) space.coils[static_cast<std::size_t>(k)] = fixedAt(doc.design, k);
    const int links = 12;
    SearchOptions options;
    options.threads = 1;
    const SearchResult full = searchDesigns(doc, space, {}, options);
    ASSERT_EQ(full.status, SearchStatus::Done);
    // Had it gone on, the winding would have decided every row at every link.
    ASSERT_EQ(full.decisions, 40 * links);

    std::stop_source stop;
    options.progress = [&stop](double p) {
        if (p > 0.0) stop.request_stop();
    };
    const SearchResult stopped = searchDesigns(doc, space, stop.get_token(), options);
    EXPECT_EQ(stopped.status, SearchStatus::Cancelled);
    EXPECT_TRUE(stopped.designs.empty());
    // The first row's decisions, and none after the request.
    EXPECT_GT(stopped.decisions, 0);
    EXPECT_LE(stopped.decisions, links);
}

TEST(SearchRun, ProgressRisesToOneAndFrontsComeOneAtATimeUnverified) {
    const DesignDocument doc = twoRows();
    SearchSpace space = defaultSearchSpace(doc.design);
    space.coils[0] = {2, 6, 1, false};
    space.coils[1] = {2, 6, 1, false};
    std::mutex mutex;
    std::vector<double> progress;
    std::atomic<int> inside{0}, overlaps{0}, calls{0};
    int mostInFront = 0;
    SearchOptions options;
    options.threads = 2;
    options.frontInterval = std::chrono::milliseconds(0);
    options.progress = [&](double p) {
        std::lock_guard lock(mutex);
        progress.push_back(p);
    };
    options.onFront = [&](const std::vector<SearchDesign>& front) {
        if (inside.fetch_add(1) != 0) ++overlaps;
        ++calls;
        for (const SearchDesign& d : front) {
            EXPECT_FALSE(d.verified);
            EXPECT_EQ(d.rows.size(), doc.loads.size());
            mostInFront = std::max(mostInFront, d.antennasMatched);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        inside.fetch_sub(1);
    };
    const SearchResult r = searchDesigns(doc, space, {}, options);
    ASSERT_EQ(r.status, SearchStatus::Done);
    ASSERT_FALSE(r.designs.empty());
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(mostInFront, r.designs.front().antennasMatched);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
}

// --------------------------------------------------------------- one position per antenna

// The aims of a design whose rows take the positions `turnsOf` gives, each
// row's figures by analyzeRow at that position; nullopt where a row of an
// antenna matched by the design is then not matched.
std::optional<Aims> aimsAt(const DesignDocument& doc, const SearchDesign& d,
                           const std::vector<std::array<double, 5>>& turnsOf) {
    std::map<std::string, std::vector<std::size_t>> antennas;
    for (std::size_t r = 0; r < doc.loads.size(); ++r)
        antennas[antennaOf(doc.loads[r])].push_back(r);
    double worst = 1e300, maxV = 0.0;
    std::set<std::array<double, 5>> used;
    for (const auto& [name, rows] : antennas) {
        bool matched = true;
        for (std::size_t r : rows) matched = matched && d.rows[r].matched;
        if (!matched) continue;
        for (std::size_t r : rows) {
            LoadSpec load = doc.loads[r];
            load.turns = turnsOf[r];
            const RowFigures f =
                figuresAt(analyzeRow(d.winding, load), doc.powerW, doc.ratings, doc.swrTarget);
            if (!countsAsMatched(f)) return std::nullopt;
            worst = std::min(worst, f.efficiencyPct);
            maxV = std::max(maxV, std::max({f.peakVolts[0], f.peakVolts[1], f.peakVolts[2]}));
            used.insert(turnsOf[r]);
        }
    }
    return Aims{effStep(worst), voltStep(maxV), static_cast<int>(used.size())};
}

// A 40 m dipole swept in 21 rows, a 20 m doublet in 11 rows of a wide
// spread of impedances, and two antennas of one row each.
DesignDocument sweptStation() {
    DesignDocument doc;
    doc.design = defaultDesign();
    for (int i = 0; i <= 20; ++i)
        doc.loads.push_back(row("dipol 40 m", 7.0 + 0.01 * i, 60.0 + 0.8 * i, -40.0 + 4.0 * i));
    for (int i = 0; i <= 10; ++i)
        doc.loads.push_back(row("dublet 20 m", 14.0 + 0.03 * i, 30.0 + 20 * i, -100.0 + 20.0 * i));
    doc.loads.push_back(row("vertical 10 m", 28.3, 36, 5));
    doc.loads.push_back(row("end-fed 80 m", 3.55, 1800, -600));
    return doc;
}

std::vector<std::array<double, 5>> turnsOf(const SearchDesign& d) {
    std::vector<std::array<double, 5>> t;
    for (const SearchRow& r : d.rows) t.push_back(r.turns);
    return t;
}

// Of designs equal in the aims, the one whose antennas each keep one switch
// position across their band: no printed design leaves an antenna's rows on
// two positions where one position in use serves them all with aims as good.
// The case is a real tie: each row of the dipole at the position in use where
// its own voltage is least (the per-row choice the enumeration makes) puts
// the sweep on two positions with exactly the printed aims.
TEST(SearchOnePositionPerAntenna, AmongEqualDesignsTheSwitchStaysInsideEachBand) {
    const DesignDocument doc = sweptStation();
    SearchSpace space;
    space.coils = {fixedAt(doc.design, 0), fixedAt(doc.design, 1), fixedAt(doc.design, 2),
                   CoilRange{1, 12, 1, true}, fixedAt(doc.design, 4)};
    const SearchResult r = searchDesigns(doc, space);
    ASSERT_EQ(r.status, SearchStatus::Done);
    ASSERT_TRUE(r.frontExact());
    ASSERT_FALSE(r.designs.empty());
    expectFront(r.designs);

    std::map<std::string, std::vector<std::size_t>> antennas;
    for (std::size_t k = 0; k < doc.loads.size(); ++k)
        antennas[antennaOf(doc.loads[k])].push_back(k);
    int ties = 0;
    for (std::size_t i = 0; i < r.designs.size(); ++i) {
        SCOPED_TRACE(i);
        const SearchDesign& d = r.designs[i];
        expectDesignHolds(doc, space, d);
        const std::optional<Aims> own = aimsAt(doc, d, turnsOf(d));
        ASSERT_TRUE(own);
        ASSERT_EQ(*own,
                  (Aims{effStep(d.worstEfficiencyPct), voltStep(d.maxPeakV), d.switchPositions}));
        const std::vector<std::array<double, 5>> printed = turnsOf(d);
        const std::set<std::array<double, 5>> inUse(printed.begin(), printed.end());
        for (const auto& [name, rows] : antennas) {
            SCOPED_TRACE(name);
            bool matched = true;
            std::set<std::array<double, 5>> mine;
            for (std::size_t k : rows) {
                matched = matched && d.rows[k].matched;
                mine.insert(d.rows[k].turns);
            }
            if (!matched) continue;
            if (mine.size() > 1) {
                for (const auto& p : inUse) {
                    std::vector<std::array<double, 5>> t = turnsOf(d);
                    for (std::size_t k : rows) t[k] = p;
                    const std::optional<Aims> a = aimsAt(doc, d, t);
                    EXPECT_FALSE(a && a->eff >= own->eff && a->volts <= own->volts &&
                                 a->positions <= own->positions)
                        << "all at " << p[3] << " turns of L4 is as good";
                }
                continue;
            }
            // One position: each row at its own least voltage among those in use.
            std::vector<std::array<double, 5>> t = turnsOf(d);
            for (std::size_t k : rows) {
                double least = 1e300;
                for (const auto& p : inUse) {
                    LoadSpec load = doc.loads[k];
                    load.turns = p;
                    const RowFigures f = figuresAt(analyzeRow(d.winding, load), doc.powerW,
                                                   doc.ratings, doc.swrTarget);
                    const double v = std::max({f.peakVolts[0], f.peakVolts[1], f.peakVolts[2]});
                    if (countsAsMatched(f) && v < least) {
                        least = v;
                        t[k] = p;
                    }
                }
            }
            std::set<std::array<double, 5>> split;
            for (std::size_t k : rows) split.insert(t[k]);
            if (split.size() > 1 && aimsAt(doc, d, t) == own) ++ties;
        }
    }
    EXPECT_GT(ties, 0) << "no printed design had a split alternative as good";
}

// A winding of the tapped coils with more than kExactPositions useful switch
// positions is counted, and the front then says it is not exact; with at
// most that many everywhere it is. The useful positions of each winding of
// the link are counted here, each row analysed at each tap: the search
// counts a winding with more than kExactPositions of them among the rows of
// the antennas it matches, and always those of the windings matching the
// most antennas.
struct PositionsCase {
    const char* name;
    CoilRange link;
    bool exact;
};

void PrintTo(const PositionsCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchExactPositions : public ::testing::TestWithParam<PositionsCase> {};

TEST_P(SearchExactPositions, AreCountedAndTheFrontSaysWhetherItIsExact) {
    const PositionsCase& c = GetParam();
    const DesignDocument doc = sweptStation();
    SearchSpace space;
    space.coils = {fixedAt(doc.design, 0), fixedAt(doc.design, 1), fixedAt(doc.design, 2), c.link,
                   fixedAt(doc.design, 4)};
    const std::vector<double> taps = rangeValues(c.link);
    std::map<std::string, std::vector<std::size_t>> antennas;
    for (std::size_t k = 0; k < doc.loads.size(); ++k)
        antennas[antennaOf(doc.loads[k])].push_back(k);
    // matches[tap][row], at the largest winding (a tap's figures do not depend
    // on the turns beyond it).
    std::array<double, 5> most{};
    for (std::size_t k = 0; k < 5; ++k) most[k] = rangeValues(space.coils[k]).back();
    const TunerDesign winding = windingOf(doc.design, most, nullptr);
    std::vector<std::vector<bool>> matches;
    for (double t : taps) {
        matches.emplace_back();
        for (const LoadSpec& l : doc.loads) {
            LoadSpec load = l;
            std::array<double, 5> at = most;
            at[3] = t;
            load.turns = at;
            matches.back().push_back(countsAsMatched(
                figuresAt(analyzeRow(winding, load), doc.powerW, doc.ratings, doc.swrTarget)));
        }
    }
    long long atLeast = 0, atMost = 0;
    std::vector<int> antennasOf;
    std::vector<int> usefulOf;
    for (std::size_t w = 0; w < taps.size(); ++w) {
        int matched = 0;
        std::vector<bool> active(doc.loads.size(), false);
        for (const auto& [name, rows] : antennas) {
            bool all = true;
            for (std::size_t k : rows) {
                bool any = false;
                for (std::size_t t = 0; t <= w; ++t) any = any || matches[t][k];
                all = all && any;
            }
            if (!all) continue;
            ++matched;
            for (std::size_t k : rows) active[k] = true;
        }
        int useful = 0;
        for (std::size_t t = 0; t <= w; ++t) {
            bool any = false;
            for (std::size_t k = 0; k < doc.loads.size(); ++k)
                any = any || (active[k] && matches[t][k]);
            useful += any;
        }
        antennasOf.push_back(matched);
        usefulOf.push_back(useful);
    }
    const int best = *std::max_element(antennasOf.begin(), antennasOf.end());
    for (std::size_t w = 0; w < taps.size(); ++w) {
        if (usefulOf[w] <= kExactPositions) continue;
        ++atMost;
        if (antennasOf[w] == best) ++atLeast;
    }
    ASSERT_EQ(atMost == 0, c.exact) << "the case does not test what it says";

    const SearchResult r = searchDesigns(doc, space);
    ASSERT_EQ(r.status, SearchStatus::Done);
    EXPECT_EQ(r.frontExact(), c.exact);
    EXPECT_GE(r.inexactWindings, atLeast);
    EXPECT_LE(r.inexactWindings, atMost);
    EXPECT_GT(atLeast, c.exact ? -1 : 0);
    ASSERT_FALSE(r.designs.empty());
    expectFront(r.designs);
    EXPECT_EQ(r.disagreements, 0);
}

INSTANTIATE_TEST_SUITE_P(Search, SearchExactPositions,
                         ::testing::Values(PositionsCase{"twelve_taps", {1, 12, 1, true}, true},
                                           PositionsCase{"twenty_taps", {1, 20, 1, true}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tuner::test
