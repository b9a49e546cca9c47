#pragma once
// Which whole numbers of turns of the link L4 match each load, and the one
// that matches the most antennas.

#include <array>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "common/fp.h"
#include "coverage/coverage.h"
#include "coverage/two_port.h"
#include "model/design.h"

namespace tuner {

inline constexpr int kFirstLinkTurns = 1;
inline constexpr int kLastLinkTurns = 12;

// A load as the tuner sees it: the frequency and the impedance at its
// antenna terminals.
struct LinkLoad {
    double frequencyMhz = 0.0;
    double r = 0.0, x = 0.0;  // ohm
    std::string antenna{};    // rows of one antenna share it; empty: a row alone
    // The row's band switch position (LoadSpec::turns): the coils in circuit
    // as the table analyses the row; none: the whole winding.
    std::optional<std::array<double, 5>> turns{};
};

struct LinkTurnsMatch {
    int n4 = 0;
    double c1 = 0.0, c2 = 0.0;  // F, the matched setting
    double swr = 0.0;
    double efficiencyPct = 0.0;  // with the skin effect; NaN where it cannot be computed
};

struct LinkRow {
    std::vector<LinkTurnsMatch> matches;     // SWR within the target, best efficiency first
    std::optional<AnalysisFailure> failure;  // where no n4 could be analysed at this load
};

struct LinkSuggestion {
    CoverageStatus status = CoverageStatus::Done;
    std::vector<LinkRow> rows;  // one per load, in order
    int antennas = 0;           // the antennas of the rows
    int bestN4 = 0;             // 0 where no n4 matches any row
    int bestAntennas = 0;       // antennas bestN4 matches (every row of each)
    int bestCount = 0;          // rows bestN4 matches
    double bestMeanEfficiencyPct = 0.0;
};

// For every load, every n4 from kFirstLinkTurns to kLastLinkTurns (the link
// wound with n4 turns, the rest of the design as it is; for a load with a
// switch position the coils in circuit as the position sets them,
// designForRow, its link turns brought down to n4 where it holds more, as
// "Aplica n4" does): the setting shown (settingShown) and whether its SWR
// reaches options.swrTarget. So at the design's own n4 every row is answered
// as the table analyses it. A position with more turns than the winding in
// another coil matches at no n4. Then the n4 that matches the most
// antennas (an antenna counts where every one of its rows is matched), ties
// broken by the rows matched, then by the mean efficiency over those rows.
// Runs on options.threads threads; stops early, with Cancelled, once `stop`
// is requested.
LinkSuggestion suggestLinkTurns(const TunerDesign& design, const std::vector<LinkLoad>& loads,
                                std::stop_token stop = {}, const CoverageProgress& progress = {},
                                const CoverageOptions& options = {});

// The matching n4 of a row separated by blanks, best first ("2 3"); empty
// where none matches.
std::string linkTurnsText(const LinkRow& row);

}  // namespace tuner
