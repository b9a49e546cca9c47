#pragma once
// The design search: the winding of the five coils, the band switch's taps
// per row and the capacitor choice that match the most antennas of a design
// document, and among those the designs no other beats in worst efficiency,
// highest capacitor voltage and switch positions.
//
// Inputs: a DesignDocument (its design gives the coils' diameters and
// pitches and the default capacitor ranges; its loads are the rows; its
// power, ratings and SWR target say what counts as matched) and a
// SearchSpace (the turns each coil may have, which coils the band switch may
// tap per row, the capacitor ranges the builder can get). The rows' own
// `turns` are ignored: the search chooses the switch positions.
//
// Output: a SearchResult, whose designs are the non-dominated set of the
// designs matching the most antennas, best first, each verified row by row
// with analyzeRow / figuresAt exactly as the band analysis's table computes
// it: the figures in it are the table's. documentFor writes one of them back
// as a DesignDocument.
//
// Threads: searchDesigns runs on the calling thread and options.threads - 1
// helpers (common/parallel.h); it returns when the search and the
// verification are done or stopped. The callbacks are called on any of these
// threads, one call at a time; they must not throw, block for long or call
// searchDesigns again. Apart from the designs it keeps, the search allocates
// nothing per winding: each thread reuses its own state and tables.
//
// Cancellation: once `stop` is requested each worker ends after the match
// decision it is making (the token is looked at before every one) and
// searchDesigns returns SearchStatus::Cancelled without designs (the fronts
// handed to options.onFront so far stay what they were).
//
// Progress: options.progress receives 0 .. 1 (the enumeration is most of it,
// the verification the last part), in steps of a percent or more, and 1 at
// the end of a search that is done.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "common/parallel.h"
#include "loads/row.h"
#include "model/design.h"

namespace tuner {

// CoilRange, CapacitorChoice and SearchSpace are part of the design
// document (model/design.h), which keeps the search a builder set up.

// L1, L2, L3 from 1 to 20 turns, the link L4 from 1 to 12 and tapped per
// row, L5 fixed at the design's turns; the design's capacitors.
SearchSpace defaultSearchSpace(const TunerDesign& design);

// The largest number of tap settings per row: the product of the tapped
// coils' numbers of values. Each main winding decides every row at every tap
// setting, and each winding of the tapped coils then chooses among those up
// to its own turns; the product bounds both.
inline constexpr int kMaxTapSettings = 1024;
// The most tap settings a min-cover of the switch positions tries exactly
// (the subsets of the useful taps, smallest first); beyond it, a greedy cover.
inline constexpr int kExactCoverBudget = 4096;
// The most useful positions (tap settings matching a row) of one winding of
// the tapped coils whose every set is tried: the front is exact for a
// winding with up to this many, and built from the best efficiency, the
// lowest voltage and the fewest positions beyond (SearchResult counts those).
inline constexpr int kExactPositions = 12;

// What is wrong with a search's inputs: a record, worded by englishText for
// the command line and by the window in its own language.
enum class SearchProblem {
    NoRows,          // the document has no loads
    CoilRange,       // a coil's range: a bound not finite, from > to, not whole or half turns
    CoilStep,        // a step other than 1 or 0.5
    CoilTurns,       // a range reaching below half a turn (only the design's own turns may be 0)
    NoPitch,         // a coil whose turns vary, but the design's turns or length give no pitch
    TooManyTaps,     // more tap settings per row than kMaxTapSettings
    TooLarge,        // more decisions than SearchOptions::maxDecisions
    CapacitorRange,  // a capacitor choice with a bound not finite or not above zero
    RangeMargin,     // the range margin outside 0 .. 40 % (limit holds the most)
};

struct SearchMessage {
    SearchProblem problem = SearchProblem::NoRows;
    int coil = 0;        // 1 .. 5 for the coil problems
    int capacitor = -1;  // the choice's index for CapacitorRange
    double count = 0.0;  // TooManyTaps, TooLarge: what the inputs ask for
    double limit = 0.0;  // ... and the most allowed

    friend bool operator==(const SearchMessage&, const SearchMessage&) = default;
};

// The message in English, e.g. "L3: the step must be 1 or 0.5 turns".
std::string englishText(const SearchMessage& message);

// One row of a design: the band switch's position and the row's figures.
struct SearchRow {
    std::array<double, 5> turns{};  // L1 .. L5 in circuit
    bool tapped = false;            // turns differ from the winding's
    // Counted as matched: the lowest SWR reaches the SWR target, the stress
    // there could be computed, and no part is over its rating.
    bool matched = false;
    RowFigures figures;  // at the document's power, against its ratings
};

// A row of an antenna the design does not match adds no switch position: it
// takes, of the positions the other rows use, the one that serves it best
// (matched with the best efficiency, else the lowest SWR).
struct SearchDesign {
    // The document's design with the winding's turns and lengths of L1 .. L5
    // (ties applied) and the chosen capacitor ranges.
    TunerDesign winding;
    int capacitorChoice = -1;     // index into SearchSpace::capacitors; -1: the design's
    std::vector<SearchRow> rows;  // in the document's order
    int antennasMatched = 0, antennas = 0;
    int rowsMatched = 0, rowCount = 0;
    // Over the rows of the antennas matched: the worst efficiency (with the
    // skin effect), the most power lost in the tuner and the highest peak
    // voltage of C1, C2, C3, at the document's power. NaN where no antenna
    // is matched.
    double worstEfficiencyPct = kNoFigure;
    double maxLossW = kNoFigure;
    double maxPeakV = kNoFigure;
    // The distinct band switch positions the rows use (1: all at the
    // winding itself, or all at one tap).
    int switchPositions = 0;
    // True for the designs of a SearchResult (figures by analyzeRow); false
    // for those handed to options.onFront during the search (figures by the
    // search's own decision and stress; rows of an antenna not matched
    // without figures).
    bool verified = false;
};

enum class SearchStatus {
    Done,
    Cancelled,  // stop was requested
    Invalid,    // the inputs are not searchable: see message
};

struct SearchResult {
    SearchStatus status = SearchStatus::Done;
    std::optional<SearchMessage> message;  // with Invalid
    // The non-dominated designs among those matching the most antennas, by
    // worst efficiency, best first. Empty where no antenna can be matched.
    std::vector<SearchDesign> designs;
    int antennas = 0;         // distinct antennas of the rows (antennaOf)
    double windings = 0.0;    // windings enumerated (with the capacitor choices)
    long long decisions = 0;  // match decisions made
    // Designs the search called matched on a row that the table's analysis
    // does not match: left out of `designs`. Expected to be 0.
    int disagreements = 0;
    // Windings of the tapped coils with more than kExactPositions useful
    // positions: their designs were not all tried, so the front is exact
    // only where this is 0.
    long long inexactWindings = 0;
    bool frontExact() const { return inexactWindings == 0; }
};

// The best designs found so far, while the search runs (verified == false).
using FrontCallback = std::function<void(const std::vector<SearchDesign>&)>;

struct SearchOptions {
    int threads = 0;  // 0: one per processor
    Progress progress{};
    FrontCallback onFront{};
    // The least time between two calls of onFront.
    std::chrono::milliseconds frontInterval{250};
    // The most match decisions a search may ask for (about 20 us each; at
    // most 1e9 whatever is set here).
    double maxDecisions = 5e7;
};

// Why the inputs cannot be searched, or none.
std::optional<SearchMessage> checkSearch(const DesignDocument& document, const SearchSpace& space,
                                         const SearchOptions& options = {});

// The search over `space`. Never throws for any inputs.
SearchResult searchDesigns(const DesignDocument& document, const SearchSpace& space,
                           std::stop_token stop = {}, const SearchOptions& options = {});
// The search over defaultSearchSpace(document.design).
SearchResult searchDesigns(const DesignDocument& document, std::stop_token stop = {},
                           const SearchOptions& options = {});

// The document with a design of the search in it: the winding and the
// capacitor ranges in `design`, each row's `turns` set where its switch
// position differs from the winding and cleared where it does not, the rest
// as it was. Analysing its rows (analyzeRow, figuresAt) gives the design's
// rows.
DesignDocument documentFor(const DesignDocument& document, const SearchDesign& design);

}  // namespace tuner
