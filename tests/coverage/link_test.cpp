// The link suggestion against the matching run for each n4 on its own, the
// choice of the one n4, and the row text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include <cmath>
#include <stop_token>
#include <vector>

#include "coverage/link.h"
#include "match/match.h"
#include "model/analysis.h"
#include "network/network.h"

namespace tuner::test {
namespace {

// The loads a builder tries first: the dipole, vertical and random
// wire, and the nine bands with the default antenna.
std::vector<LinkLoad> typicalLoads() {
    std::vector<LinkLoad> loads = {
        {7.1, 60, -20}, {28.5, 30, 10}, {3.65, 12, 300}, {14.2, 2000, -500}, {1.9, 5, -40}};
    for (double f : {1.9, 3.65, 7.1, 10.125, 14.175, 18.118, 21.225, 24.94, 28.5})
        loads.push_back({f, 200, 0});
    return loads;
}

TEST(LinkSuggestion, AgreesWithTheMatchingRunForEachN4) {
    const TunerDesign design = defaultDesign();
    const std::vector<LinkLoad> loads = typicalLoads();
    const LinkSuggestion s = suggestLinkTurns(design, loads);
    ASSERT_EQ(s.status, CoverageStatus::Done);
    ASSERT_EQ(s.rows.size(), loads.size());
    int matches = 0;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const LinkLoad& l = loads[i];
        for (int n4 = kFirstLinkTurns; n4 <= kLastLinkTurns; ++n4) {
            TunerDesign d = design;
            d.coils[3].turns = n4;
            const TunerAnalysis a = analyze(d, {l.frequencyMhz, l.r, l.x});
            ASSERT_TRUE(a.complete());
            const bool want = a.result.match && a.result.match->swr <= kDefaultSwrTarget;
            const LinkTurnsMatch* got = nullptr;
            for (const LinkTurnsMatch& m : s.rows[i].matches)
                if (m.n4 == n4) got = &m;
            EXPECT_EQ(got != nullptr, want)
                << l.frequencyMhz << " MHz, " << l.r << " " << l.x << " ohm, n4 = " << n4;
            if (got == nullptr || !want) continue;
            ++matches;
            // The setting reported matches, solved again, with the efficiency
            // the network gives there.
            a.state->antennaR = l.r;
            a.state->antennaX = l.x;
            InputQuantities q;
            ASSERT_TRUE(trySolveSetting(*a.state, got->c1, got->c2, q));
            EXPECT_LE(swrOf({q.reZ, q.imZ}), kDefaultSwrTarget);
            EXPECT_EQ(got->efficiencyPct, tunerStress(*a.state, got->c1, got->c2).efficiencyRf);
        }
    }
    EXPECT_GT(matches, 10);
}

// A row with a band switch position is answered as switched, for each n4 as
// the table would analyse it after "Aplica n4": against analyze() of the
// design with the link wound to n4 turns and the row's link position brought
// down to n4 where it held more. At the design's own n4 (12) that is the
// table's own verdict, so the bar never contradicts the table.
TEST(LinkSuggestion, AnswersForARowAtItsSwitchPosition) {
    TunerDesign design = defaultDesign();
    design.coils[3].turns = 12;
    struct Row {
        LinkLoad load;
        std::array<double, 5> position;
    };
    const auto& c = design.coils;
    const std::vector<Row> rows = {
        {{7.1, 60, -20}, {c[0].turns, c[1].turns, c[2].turns - 2, 10, c[4].turns}},
        {{14.2, 2000, -500}, {c[0].turns - 1, c[1].turns, c[2].turns, 12, c[4].turns}},
        {{3.65, 12, 300}, {c[0].turns, c[1].turns, c[2].turns - 1, 4, c[4].turns}},
        {{28.5, 30, 10}, {c[0].turns, c[1].turns - 1, c[2].turns, 2, c[4].turns}},
        {{21.2, 55, -15}, {c[0].turns, c[1].turns, c[2].turns, 12, c[4].turns}},
    };
    std::vector<LinkLoad> loads;
    for (const Row& r : rows) {
        loads.push_back(r.load);
        loads.back().turns = r.position;
    }
    const LinkSuggestion s = suggestLinkTurns(design, loads);
    ASSERT_EQ(s.status, CoverageStatus::Done);
    int matched = 0, differ = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Without its position the row would be answered for another circuit.
        const LinkSuggestion whole = suggestLinkTurns(design, {r.load});
        for (int n4 = kFirstLinkTurns; n4 <= kLastLinkTurns; ++n4) {
            // The row as the table analyses it once "Aplica n4" has wound
            // the link with n4 turns: a position of more link turns is
            // brought down to n4, one of fewer stays.
            TunerDesign wound = design;
            wound.coils[3].turns = n4;
            LoadSpec load;
            load.frequencyMhz = r.load.frequencyMhz;
            load.turns = r.position;
            if ((*load.turns)[3] > n4) (*load.turns)[3] = n4;
            const TunerAnalysis a =
                analyze(designForRow(wound, load), {r.load.frequencyMhz, r.load.r, r.load.x});
            ASSERT_TRUE(a.complete());
            const bool want = a.result.match && a.result.match->swr <= kDefaultSwrTarget;
            const auto has = [n4](const LinkRow& row) {
                return std::any_of(row.matches.begin(), row.matches.end(),
                                   [n4](const LinkTurnsMatch& m) { return m.n4 == n4; });
            };
            EXPECT_EQ(has(s.rows[i]), want) << "row " << i << ", n4 = " << n4;
            matched += want;
            differ += has(whole.rows[0]) != want;
        }
    }
    EXPECT_GT(matched, 5);
    EXPECT_GT(differ, 0) << "the positions should change some answers";
}

// Rows of one antenna count once, and only where all of them are matched:
// the suggestion's best n4 matches as many antennas as the best n4 that the
// analysis of every (row, n4) finds, however the rows are grouped.
TEST(LinkSuggestion, CountsAntennasNotRows) {
    const TunerDesign design = defaultDesign();
    std::vector<LinkLoad> loads = typicalLoads();
    // A sweep of one antenna (many rows) beside antennas of one row each, and
    // one antenna of two rows on different bands.
    for (double f = 6.9; f <= 7.3; f += 0.05) loads.push_back({f, 45, 30, "40 m dipole"});
    loads[0].antenna = "40 m dipole";
    loads[1].antenna = loads[2].antenna = "wire";
    std::vector<std::array<bool, kLastLinkTurns + 1>> matched(loads.size());
    for (std::size_t i = 0; i < loads.size(); ++i)
        for (int n4 = kFirstLinkTurns; n4 <= kLastLinkTurns; ++n4) {
            TunerDesign d = design;
            d.coils[3].turns = n4;
            const TunerAnalysis a = analyze(d, {loads[i].frequencyMhz, loads[i].r, loads[i].x});
            matched[i][static_cast<std::size_t>(n4)] =
                a.result.match && a.result.match->swr <= kDefaultSwrTarget;
        }
    // The reference count of antennas per n4.
    auto antennasAt = [&](int n4) {
        std::map<std::string, bool> all;
        for (std::size_t i = 0; i < loads.size(); ++i) {
            const std::string key =
                loads[i].antenna.empty() ? "row " + std::to_string(i) : loads[i].antenna;
            auto [it, fresh] = all.emplace(key, true);
            it->second = it->second && matched[i][static_cast<std::size_t>(n4)];
        }
        int count = 0;
        for (const auto& [name, ok] : all) count += ok ? 1 : 0;
        return std::pair{count, static_cast<int>(all.size())};
    };
    int best = 0;
    for (int n4 = kFirstLinkTurns; n4 <= kLastLinkTurns; ++n4)
        best = std::max(best, antennasAt(n4).first);
    const LinkSuggestion s = suggestLinkTurns(design, loads);
    ASSERT_EQ(s.status, CoverageStatus::Done);
    EXPECT_EQ(s.antennas, antennasAt(1).second);
    EXPECT_EQ(s.bestAntennas, best);
    ASSERT_GT(s.bestN4, 0);
    EXPECT_EQ(antennasAt(s.bestN4).first, best);
}

// An antenna whose name is typed in two Unicode normal forms is one antenna.
TEST(LinkSuggestion, AnAntennaNamedInEitherNormalFormCountsOnce) {
    const std::vector<LinkLoad> loads = {
        {7.1, 60, -20,
         "Dipol \xC8\x99"
         "ase"},  // s-comma, composed
        {14.2, 60, -20,
         "Dipol s\xCC\xA6"
         "ase"},  // s + combining comma
        {3.65, 12, 300, "Dipol sase"},
    };
    const LinkSuggestion s = suggestLinkTurns(defaultDesign(), loads);
    ASSERT_EQ(s.status, CoverageStatus::Done);
    EXPECT_EQ(s.antennas, 2);
}

TEST(LinkSuggestion, RowsBestFirstAndTheN4ThatMatchesTheMostRows) {
    const LinkSuggestion s = suggestLinkTurns(defaultDesign(), typicalLoads());
    ASSERT_EQ(s.status, CoverageStatus::Done);
    int counts[kLastLinkTurns + 1] = {};
    double sums[kLastLinkTurns + 1] = {};
    for (const LinkRow& row : s.rows) {
        for (std::size_t k = 1; k < row.matches.size(); ++k)
            EXPECT_GE(row.matches[k - 1].efficiencyPct, row.matches[k].efficiencyPct);
        for (const LinkTurnsMatch& m : row.matches) {
            ++counts[m.n4];
            sums[m.n4] += m.efficiencyPct;
        }
    }
    ASSERT_GT(s.bestN4, 0);
    EXPECT_EQ(s.bestCount, counts[s.bestN4]);
    EXPECT_NEAR(s.bestMeanEfficiencyPct, sums[s.bestN4] / counts[s.bestN4], 1e-9);
    for (int n4 = kFirstLinkTurns; n4 <= kLastLinkTurns; ++n4) {
        EXPECT_LE(counts[n4], s.bestCount) << n4;
        if (n4 != s.bestN4 && counts[n4] == s.bestCount) {
            EXPECT_LE(sums[n4] / counts[n4], s.bestMeanEfficiencyPct) << n4;
        }
    }
}

TEST(LinkSuggestion, ARowThatCannotBeAnalysedFailsAloneAndNoRowsSuggestNothing) {
    const LinkSuggestion s = suggestLinkTurns(defaultDesign(), {{1e305, 50, 0}, {7.1, 60, -20}});
    ASSERT_EQ(s.rows.size(), 2u);
    ASSERT_TRUE(s.rows[0].failure.has_value());
    EXPECT_EQ(s.rows[0].failure->step, AnalysisStep::OperatingPoint);
    EXPECT_TRUE(s.rows[0].matches.empty());
    EXPECT_FALSE(s.rows[1].failure.has_value());
    EXPECT_FALSE(s.rows[1].matches.empty());
    EXPECT_EQ(s.bestCount, 1);

    const LinkSuggestion none = suggestLinkTurns(defaultDesign(), {});
    EXPECT_EQ(none.status, CoverageStatus::Done);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.bestN4, 0);
    EXPECT_EQ(none.bestCount, 0);
}

TEST(LinkSuggestion, StopsOnRequest) {
    std::stop_source stop;
    stop.request_stop();
    const LinkSuggestion s = suggestLinkTurns(defaultDesign(), typicalLoads(), stop.get_token());
    EXPECT_EQ(s.status, CoverageStatus::Cancelled);
    EXPECT_TRUE(s.rows.empty());
}

TEST(LinkSuggestion, RowTextListsTheN4BestFirst) {
    LinkRow row;
    EXPECT_EQ(linkTurnsText(row), "");
    row.matches = {{4, 0, 0, 1.0, 90.0}, {2, 0, 0, 1.0, 80.0}, {11, 0, 0, 1.0, 60.0}};
    EXPECT_EQ(linkTurnsText(row), "4 2 11");
}

}  // namespace
}  // namespace tuner::test
