/*
 * Tries each link turn count n4 from kFirstLinkTurns to kLastLinkTurns against each load and picks
 * the count that matches the most antennas. The work is a flat grid of loads × kTurnsCount tasks,
 * split over worker threads by parallelChunks. Each worker reuses its own TunerNetwork from
 * `networks` and writes only the Outcome slots of the task indices it is handed. Once the grid
 * finishes, a single pass collects each row's matches best first, counts matches and sums
 * efficiencies per n4, and groups rows into antennas by antennaKey. It then scores every n4. A
 * cancelled grid returns before any row is filled.
 */
#include "coverage/link.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "match/decision.h"
#include "match/match.h"
#include "network/network.h"

namespace tuner {

namespace {

// With turns 1 to 12, twelve counts; index k stands for n4 = kFirstLinkTurns + k.
constexpr int kTurnsCount = kLastLinkTurns - kFirstLinkTurns + 1;

// One task's result: `analysed` once the network was prepared, `failure` where preparing failed,
// `match` where the SWR target was reached. A task skipped because its position does not fit the
// winding sets none of the three.
struct Outcome {
    bool analysed = false;
    std::optional<AnalysisFailure> failure;
    std::optional<LinkTurnsMatch> match;
};

}  // namespace

LinkSuggestion suggestLinkTurns(const TunerDesign& design, const std::vector<LinkLoad>& loads,
                                std::stop_token stop, const CoverageProgress& progress,
                                const CoverageOptions& options) {
    LinkSuggestion s;
    const int rows = static_cast<int>(loads.size());
    const int threads = workerCount(options.threads);
    std::vector<WorkerNetwork> networks(static_cast<std::size_t>(threads));
    // Task t is row t / kTurnsCount at index k = t % kTurnsCount, so outcome t = row × kTurnsCount
    // + k; the collecting pass below reads it back with that formula.
    std::vector<Outcome> outcomes(static_cast<std::size_t>(rows) * kTurnsCount);

    ProgressReport report(progress);
    const bool finished = parallelChunks(
        static_cast<int>(outcomes.size()), 1, threads, stop, report,
        [&](int begin, int end, int worker) {
            TunerNetwork& state = networks[static_cast<std::size_t>(worker)].network;
            for (int t = begin; t < end; ++t) {
                // With twelve counts, t = 28 is row 2 with n4 = 1 + 28 % 12 = 5.
                const int row = t / kTurnsCount;
                const int n4 = kFirstLinkTurns + t % kTurnsCount;
                const LinkLoad& load = loads[static_cast<std::size_t>(row)];
                Outcome& out = outcomes[static_cast<std::size_t>(t)];
                // The row as the table would analyse it after "Aplica n4":
                // the link wound with n4 turns, a switch position holding
                // more link turns brought down to n4, one holding fewer
                // left where it is.
                TunerDesign wound = design;
                // coils[3] is the coil whose turns the position's entry [3] also holds, the one
                // changed below.
                wound.coils[3].turns = n4;
                LoadSpec switched;
                // A position holding 8 link turns at n4 = 5 is brought down to 5, and one holding
                // 3 stays at 3.
                if (load.turns) {
                    switched.turns = load.turns;
                    (*switched.turns)[3] = std::min((*switched.turns)[3], double(n4));
                    // The task leaves its outcome untouched, so the row counts neither as analysed
                    // nor as failed at this n4.
                    if (!tapsFitWinding(wound, switched)) continue;
                }
                const TunerDesign d = designForRow(wound, switched);
                // A failed preparation leaves `analysed` false, so the row's failure is shown only
                // if no n4 prepares.
                if (auto failure = prepareState(state, d, load.frequencyMhz)) {
                    out.failure = failure;
                    continue;
                }
                // Set before the SWR test: a row that prepares but reaches the target at no n4
                // shows no failure.
                out.analysed = true;
                state.antennaR = load.r;
                state.antennaX = load.x;
                const TMatch m = settingShown(state);
                if (!reachesTarget(m, options.swrTarget)) continue;
                LinkTurnsMatch found{n4, m.c1, m.c2, m.swr,
                                     std::numeric_limits<double>::quiet_NaN()};
                try {
                    found.efficiencyPct = tunerStress(state, m.c1, m.c2).efficiencyRf;
                } catch (const FloatError&) {
                }
                out.match = found;
            }
        });
    // A cancelled run returns with empty rows and the progress report left unfinished.
    if (!finished) {
        s.status = CoverageStatus::Cancelled;
        return s;
    }

    // Orders by efficiency, best first; one that cannot be computed last.
    auto better = [](const LinkTurnsMatch& a, const LinkTurnsMatch& b) {
        // Computed efficiencies come before NaN ones, higher first, and equal ones by smaller n4.
        // For example, (n4 3, 80 %), (n4 2, 80 %) and (n4 5, NaN) sort as 2, 3, 5.
        const bool an = std::isnan(a.efficiencyPct), bn = std::isnan(b.efficiencyPct);
        if (an != bn) return bn;
        if (!an && a.efficiencyPct != b.efficiencyPct) return a.efficiencyPct > b.efficiencyPct;
        return a.n4 < b.n4;
    };
    // Per n4, across all rows: how many rows match, and their efficiencies summed for the mean
    // below.
    int counts[kTurnsCount] = {};
    double sums[kTurnsCount] = {};
    s.rows.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        LinkRow& r = s.rows[static_cast<std::size_t>(row)];
        bool anyAnalysed = false;
        std::optional<AnalysisFailure> failure;
        for (int k = 0; k < kTurnsCount; ++k) {
            const Outcome& o = outcomes[static_cast<std::size_t>(row * kTurnsCount + k)];
            anyAnalysed = anyAnalysed || o.analysed;
            if (o.failure && !failure) failure = o.failure;
            if (!o.match) continue;
            r.matches.push_back(*o.match);
            ++counts[k];
            if (!std::isnan(o.match->efficiencyPct)) sums[k] += o.match->efficiencyPct;
        }
        // The failure shown is the first in n4 order, and only where no n4 could be analysed at
        // all.
        if (!anyAnalysed) r.failure = failure;
        std::sort(r.matches.begin(), r.matches.end(), better);
    }
    // The antennas: rows with the same name (antennaKey) are one antenna, matched at an
    // n4 where every one of its rows is; a row without a name is one alone.
    std::vector<int> antennaOfRow(static_cast<std::size_t>(rows));
    std::vector<std::string> names;
    for (int row = 0; row < rows; ++row) {
        const std::string name = antennaKey(loads[static_cast<std::size_t>(row)].antenna);
        // An empty name is never searched for, so each unnamed row opens an antenna of its own.
        // For example, names "A", "", "A", "" give antennas 0, 1, 0, 2, and s.antennas is 3.
        auto it = name.empty() ? names.end() : std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
            antennaOfRow[static_cast<std::size_t>(row)] = static_cast<int>(names.size());
            names.push_back(name);
        } else {
            antennaOfRow[static_cast<std::size_t>(row)] = static_cast<int>(it - names.begin());
        }
    }
    s.antennas = static_cast<int>(names.size());
    for (int k = 0; k < kTurnsCount; ++k) {
        // An n4 matching no row is never scored, so bestN4 stays 0 where nothing matches.
        if (counts[k] == 0) continue;
        // An antenna is marked failed at this n4 as soon as one of its rows has no match; the
        // antennas left unmarked are counted.
        std::vector<char> failed(names.size(), 0);
        for (int row = 0; row < rows; ++row)
            if (!outcomes[static_cast<std::size_t>(row * kTurnsCount + k)].match)
                failed[static_cast<std::size_t>(antennaOfRow[static_cast<std::size_t>(row)])] = 1;
        const int antennas =
            static_cast<int>(std::count(failed.begin(), failed.end(), static_cast<char>(0)));
        const double mean = sums[k] / counts[k];
        // Antennas decide first, then rows matched, then mean efficiency. Each comparison is
        // strict and k rises, so on a full tie the smaller n4 keeps the lead. The first n4 with
        // any match always wins over the initial zeros.
        const bool wins = antennas != s.bestAntennas ? antennas > s.bestAntennas
                          : counts[k] != s.bestCount ? counts[k] > s.bestCount
                                                     : mean > s.bestMeanEfficiencyPct;
        if (wins) {
            s.bestN4 = kFirstLinkTurns + k;
            s.bestAntennas = antennas;
            s.bestCount = counts[k];
            s.bestMeanEfficiencyPct = mean;
        }
    }
    // Reached only on a completed grid; the cancelled path above does not finish the report.
    report.finish();
    return s;
}

// The counts follow the row's match order, best first, separated by single blanks.
std::string linkTurnsText(const LinkRow& row) {
    std::string text;
    for (const LinkTurnsMatch& m : row.matches) {
        if (!text.empty()) text += ' ';
        text += std::to_string(m.n4);
    }
    return text;
}

}  // namespace tuner
