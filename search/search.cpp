#include "search/search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string_view>
#include <utility>

#include "common/fp.h"
#include "match/decision.h"
#include "model/analysis.h"
#include "model/entries.h"
#include "model/limits.h"

// Why the enumeration finds the most antennas a space allows.
//
// A row's outcome depends on the turns in circuit alone: the band switch
// takes a tapped coil's turns out of circuit and the model ignores them, a
// coil's length follows its turns at its pitch, and the link takes L3's
// length. So for one main winding (the coils that are not tapped) a row has
// one outcome per tap setting (the tapped coils' values), whatever the
// tapped coils' own windings; a winding of the tapped coils allows the tap
// settings up to its turns. Every main winding is decided at every tap
// setting for every row (nothing is sampled), so for every winding of the
// space the set of antennas it can match is known exactly: an antenna is
// matched when each of its rows has an allowed tap setting that matches it,
// and the rows' choices are independent. Hence the count of antennas is
// exact for every winding, and its maximum over the space is found.
//
// Among the windings reaching that count, each row's choice of tap serves
// three aims that can pull apart: the best efficiency per row (which gives the
// winding's best worst efficiency exactly), the lowest voltage per row (its
// lowest highest voltage exactly), and the fewest switch positions (a
// minimum cover of the rows by taps, exact while the subsets to try stay
// within kExactCoverBudget, greedy beyond, each with the best efficiency or
// the lowest voltage within the positions chosen). Each is offered to the
// Pareto front.
//
// A main winding is left as soon as it cannot reach the most antennas found
// so far: an antenna one of whose rows no tap setting matches is matched by
// no winding of that main winding. Such a main winding has no design among
// the best, so the front does not depend on it, nor on the order the threads
// took the work in (equal designs are kept by the enumeration's order).

namespace tuner {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Rows x tap settings held per worker.
constexpr double kMaxRowTapSettings = 262144;
// Whatever SearchOptions::maxDecisions says: the windings are counted in int.
constexpr double kMostDecisions = 1e9;
// The kinds of candidates per winding: best efficiency, lowest voltage, and
// the fewest positions with either.
constexpr int kCandidateKinds = 4;
// The share of the progress the enumeration takes; the verification the rest.
constexpr double kEnumerationShare = 0.95;

// ---------------------------------------------------------------- the space

bool isHalfTurns(double v) {
    return std::isfinite(v) && std::floor(2.0 * v) == 2.0 * v;
}

// The values of one coil's range, ascending.
std::vector<double> valuesOf(const CoilRange& r) {
    std::vector<double> v;
    for (double k = 0;; ++k) {
        const double t = r.from + k * r.step;
        if (t > r.to) break;
        v.push_back(t);
    }
    return v;
}

double valueCount(const CoilRange& r) {
    return std::floor((r.to - r.from) / r.step) + 1.0;
}

bool fixedAtDesign(const CoilRange& r, const CoilGeometry& c) {
    return r.from == c.turns && r.to == c.turns;
}

// A coil's length at `turns`: the design's pitch, the design's own turns
// keeping the design's length exactly.
double lengthAt(const CoilGeometry& c, double turns) {
    return turns == c.turns ? c.lengthMm : c.lengthMm * turns / c.turns;
}

// ---------------------------------------------------------------- outcomes

// A row at one tap setting, as the search decides it.
struct Outcome {
    bool ok = false;  // matched, the stress computed, within the ratings
    double swr = kNaN;
    double c1Pf = kNaN, c2Pf = kNaN;
    double efficiencyPct = kNaN, lossW = kNaN;
    std::array<double, 3> peakVolts{kNaN, kNaN, kNaN};
    double maxPeakV = kNaN;
};

// The element values of a winding: those of the coils, kept from its
// preparation; decide() puts each row's operating point over the rest.
struct CoilModel {
    bool ok = false;
    TunerNetwork network{};

    void take(const TunerNetwork& s) { network = s; }
    void give(TunerNetwork& s) const { s = network; }
};

// Whether a row's figures count as matched.
bool counted(const RowFigures& f) {
    return f.matched && std::isfinite(f.efficiencyPct) && !f.over.any();
}

double maxOf(const std::array<double, 3>& v) {
    return std::max({v[0], v[1], v[2]});
}

// ---------------------------------------------------------------- the setup

struct Setup {
    const DesignDocument& doc;
    std::vector<std::vector<double>> values;   // per coil
    std::vector<std::vector<double>> lengths;  // per coil and value: as a design file gives it back
    std::vector<int> untapped, tapped;         // coil indices
    int mains = 1, taps = 1, choices = 1;
    std::vector<std::vector<int>> tapDigits;  // [tap setting][j]: value index of tapped[j]
    std::vector<std::vector<int>> allowed;    // [winding of the tapped coils]: tap settings
    // The choices (the design's where none given): as the search decides
    // with them (the range margin taken off both ends) and as written.
    std::vector<CapacitorChoice> capacitors, written;
    bool designCapacitors = true;

    int rows = 0, antennas = 0;
    std::vector<int> antennaOfRow;
    std::vector<std::vector<int>> rowsOfAntenna;
    std::vector<char> usable;                      // per row
    std::vector<char> deadAtStart;                 // per antenna: a row never usable
    std::vector<std::vector<TunerDesign>> opsFor;  // [choice][row]: frequency, ranges, load
    double firstFrequency = 0.0;

    explicit Setup(const DesignDocument& d) : doc(d) {}

    // The turns of the coils in circuit for main winding `main` at tap setting `tap`.
    std::array<double, 5> inCircuit(int main, int tap) const {
        std::array<double, 5> t{};
        for (int i = static_cast<int>(untapped.size()) - 1; i >= 0; --i) {
            const int k = untapped[static_cast<std::size_t>(i)];
            const auto& v = values[static_cast<std::size_t>(k)];
            const int n = static_cast<int>(v.size());
            t[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(main % n)];
            main /= n;
        }
        for (std::size_t j = 0; j < tapped.size(); ++j) {
            const int k = tapped[j];
            t[static_cast<std::size_t>(k)] =
                values[static_cast<std::size_t>(k)]
                      [static_cast<std::size_t>(tapDigits[static_cast<std::size_t>(tap)][j])];
        }
        return t;
    }

    // The tuner with the given turns (a winding, or the turns in circuit)
    // at the design's pitch and with a capacitor choice, as the search
    // decides with it or, `asWritten`, with the choice's whole ranges.
    TunerDesign designWith(const std::array<double, 5>& turns, int choice,
                           bool asWritten = false) const {
        TunerDesign d = doc.design;
        for (std::size_t k = 0; k < 5; ++k) {
            d.coils[k].turns = turns[k];
            const std::vector<double>& v = values[k];
            const auto at = std::lower_bound(v.begin(), v.end(), turns[k]);
            d.coils[k].lengthMm = at != v.end() && *at == turns[k]
                                      ? lengths[k][static_cast<std::size_t>(at - v.begin())]
                                      : lengthAt(doc.design.coils[k], turns[k]);
        }
        const CapacitorChoice& c =
            (asWritten ? written : capacitors)[static_cast<std::size_t>(choice)];
        d.c1MinPf = c.c1MinPf;
        d.c1MaxPf = c.c1MaxPf;
        d.c2MinPf = c.c2MinPf;
        d.c2MaxPf = c.c2MaxPf;
        applyTies(d);
        return d;
    }
};

// ---------------------------------------------------------------- the front

// The aims of a design as they are compared: the antennas matched, the
// worst efficiency in steps of 0.0001 % and the highest voltage in steps of
// 0.01 V (designs that differ by less are the same to a builder, and are
// not all kept), the switch positions; and the design's place in the
// enumeration, by which the first of equal designs is kept.
struct Score {
    int antennas = 0;
    double worstEff = 0.0, maxV = 0.0;  // in those steps
    int positions = 0;
    std::uint64_t order = 0;
    // Among designs equal in the aims: the antennas whose rows do not all
    // share one position (the switch moves inside the antenna's band).
    int splitAntennas = 0;
};

Score scoreFor(int antennas, double worstEff, double maxV, int positions, std::uint64_t order,
               int splitAntennas = 0) {
    return {antennas,     std::round(worstEff * 1e4), std::round(maxV * 1e2), positions, order,
            splitAntennas};
}

struct Point {
    Score score;
    double worstEff = kNaN, maxV = kNaN;  // as computed
    int choice = 0, main = 0, winding = 0;
    std::vector<int> taps;          // per row; -1 for a row of an antenna not matched
    std::vector<Outcome> outcomes;  // per row at its tap
};

bool sameObjectives(const Score& a, const Score& b) {
    return a.worstEff == b.worstEff && a.maxV == b.maxV && a.positions == b.positions;
}
bool dominates(const Score& a, const Score& b) {
    const bool noWorse = a.worstEff >= b.worstEff && a.maxV <= b.maxV && a.positions <= b.positions;
    return noWorse && !sameObjectives(a, b);
}
// Of designs the same in the aims, the one whose antennas keep one position
// across their bands more often, then the first.
bool keptBefore(const Score& a, const Score& b) {
    if (a.splitAntennas != b.splitAntennas) return a.splitAntennas < b.splitAntennas;
    return a.order < b.order;
}
// a is kept before b: it matches more antennas, or as many and dominates
// it, or is the same and kept before it.
bool beats(const Score& a, const Score& b) {
    if (a.antennas != b.antennas) return a.antennas > b.antennas;
    return dominates(a, b) || (sameObjectives(a, b) && keptBefore(a, b));
}
const Score& scoreOf(const Point& p) {
    return p.score;
}

// Best first: worst efficiency, then voltage, positions, order.
bool bestFirst(const Score& a, const Score& b) {
    if (a.worstEff != b.worstEff) return a.worstEff > b.worstEff;
    if (a.maxV != b.maxV) return a.maxV < b.maxV;
    if (a.positions != b.positions) return a.positions < b.positions;
    return keptBefore(a, b);
}

// ---------------------------------------------------------------- a worker

// One way a row can be served: a position of the winding that matches it.
struct Option {
    double efficiency = 0.0, volts = 0.0;
    int row = 0;    // index into the active rows
    int local = 0;  // index into the winding's useful positions
};

struct Candidate {
    Score score;
    double worstEff = 0.0, maxV = 0.0;
    int winding = 0;
    int slot = 0;  // its taps in Worker::candidateTaps
};

struct Worker {
    TunerNetwork network{};              // the coil model and operating point being decided
    std::vector<CoilModel> models;       // per tap setting
    std::vector<Outcome> outcomes;       // [row][tap setting]
    std::vector<char> rowDecided, dead;  // per row, per antenna
    std::vector<int> hits;               // per row: main windings it ended
    std::vector<int> rowOrder;
    std::vector<double> effUp, vDown;  // per decided row: its best efficiency and voltage
    std::vector<Score> front;          // the shared front when the main winding began
    std::vector<int> bestEff, bestV;   // per row for one winding
    std::vector<char> antennaMatched;  // per antenna for one winding
    std::vector<int> activeRows;
    std::vector<std::uint64_t> masks;  // [tap setting][word] over the active rows
    std::vector<std::uint64_t> uncovered;
    std::vector<int> useful, combo, cover, bestCoverE, bestCoverV;
    std::vector<int> stamp;  // per tap setting
    std::vector<int> inUse;  // the positions of the assignment being offered
    int stampId = 0;
    std::vector<int> candidateTaps;  // [slot][row]
    std::vector<int> freeSlots;      // slots of candidates beaten since
    std::vector<int> scratchTaps;    // per row: the assignment being offered
    std::vector<Candidate> candidates, kept;
    // The exact front of one winding of the tapped coils: its options as
    // (efficiency, voltage, active row, position) best efficiency first, the
    // rows each position matches, the positions each needs of the winding.
    std::vector<Option> options;
    std::vector<std::uint64_t> rowsOfPosition;  // [local position][word]
    std::vector<unsigned> needs;                // [local position]: tapped coils at the winding
    std::vector<double> rowMinV;                // per active row
    std::vector<int> rowPick;                   // per active row: local position
    std::uint32_t sequence = 0;                 // candidates of the winding so far
    long long decisions = 0;
    long long inexactWindings = 0;
};

// Decides row `row` with the coil model and the capacitor choice: the lowest
// SWR, and where it reaches the target the stress and the figures there.
Outcome decide(Worker& w, const Setup& s, const CoilModel& model, int choice, int row) {
    Outcome o;
    if (!model.ok) return o;
    TunerNetwork& state = w.network;
    model.give(state);
    if (setOperatingPoint(
            state, s.opsFor[static_cast<std::size_t>(choice)][static_cast<std::size_t>(row)]))
        return o;
    const TMatch m = settingShown(state);
    ++w.decisions;
    if (!m.solved) return o;
    o.swr = m.swr;
    o.c1Pf = m.c1 * 1e12;
    o.c2Pf = m.c2 * 1e12;
    if (!reachesTarget(m, s.doc.swrTarget)) return o;
    RowAnalysis a;
    a.match = m;
    try {
        a.stress = tunerStress(state, m.c1, m.c2);
    } catch (const FloatError&) {
        return o;
    }
    const RowFigures f = figuresAt(a, s.doc.powerW, s.doc.ratings, s.doc.swrTarget);
    o.ok = counted(f);
    o.efficiencyPct = f.efficiencyPct;
    o.lossW = f.tunerLossW;
    o.peakVolts = f.peakVolts;
    o.maxPeakV = maxOf(f.peakVolts);
    return o;
}

struct Shared {
    std::mutex mutex;
    std::vector<Point> front;
    std::atomic<int> bestAntennas{1};  // the least count worth keeping
    bool changed = false;
    bool called = false;
    std::chrono::steady_clock::time_point lastCall{};
    std::mutex calling;  // one onFront call at a time
};

class Search {
  public:
    // `stop` is looked at before every match decision, so a stop ends the
    // work within one decision per thread; `progress` hears of every row
    // decided, so a large main winding reports as it goes.
    Search(const Setup& setup, Shared& shared, const std::stop_token& stop,
           ProgressReport& progress, int items)
        : s_(setup), shared_(shared), stop_(stop), progress_(progress), items_(items) {}

    void prepareWorker(Worker& w) const {
        const std::size_t rows = static_cast<std::size_t>(s_.rows);
        const std::size_t taps = static_cast<std::size_t>(s_.taps);
        const std::size_t antennas = static_cast<std::size_t>(s_.antennas);
        w.models.resize(taps);
        w.outcomes.resize(rows * taps);
        w.rowDecided.resize(rows);
        w.dead.resize(antennas);
        w.hits.assign(rows, 0);
        w.rowOrder.resize(rows);
        for (std::size_t r = 0; r < rows; ++r) w.rowOrder[r] = static_cast<int>(r);
        w.effUp.resize(rows);
        w.vDown.resize(rows);
        w.front.reserve(256);
        w.bestEff.resize(rows);
        w.bestV.resize(rows);
        w.antennaMatched.resize(antennas);
        w.activeRows.reserve(rows);
        const std::size_t words = (rows + 63) / 64;
        w.masks.resize(taps * words);
        w.uncovered.resize(words);
        w.useful.reserve(taps);
        w.combo.reserve(taps);
        w.cover.reserve(taps);
        w.bestCoverE.reserve(taps);
        w.bestCoverV.reserve(taps);
        w.stamp.assign(taps, 0);
        w.inUse.reserve(taps);
        w.candidateTaps.reserve(taps * kCandidateKinds * rows);
        w.candidates.reserve(taps * kCandidateKinds);
        w.kept.reserve(taps * kCandidateKinds);
        w.scratchTaps.resize(rows);
        w.options.reserve(rows * static_cast<std::size_t>(kExactPositions));
        w.rowsOfPosition.resize(static_cast<std::size_t>(kExactPositions) * words);
        w.needs.resize(static_cast<std::size_t>(kExactPositions));
        w.rowMinV.resize(rows);
        w.rowPick.resize(rows);
    }

    // One main winding with one capacitor choice: every row decided at every
    // tap setting, then the candidates of each winding of the tapped coils.
    void evaluate(int item, Worker& w) {
        const int choice = item / s_.mains;
        const int main = item % s_.mains;
        for (int tap = 0; tap < s_.taps; ++tap) {
            if (stop_.stop_requested()) return;
            CoilModel& m = w.models[static_cast<std::size_t>(tap)];
            const TunerDesign d = s_.designWith(s_.inCircuit(main, tap), choice);
            m.ok = !prepareState(w.network, d, s_.firstFrequency).has_value();
            if (m.ok) m.take(w.network);
        }
        {
            std::lock_guard lock(shared_.mutex);
            w.front.clear();
            for (const Point& p : shared_.front) w.front.push_back(scoreOf(p));
        }

        std::fill(w.rowDecided.begin(), w.rowDecided.end(), 0);
        int possible = 0;
        for (int a = 0; a < s_.antennas; ++a) {
            w.dead[static_cast<std::size_t>(a)] = s_.deadAtStart[static_cast<std::size_t>(a)];
            possible += !w.dead[static_cast<std::size_t>(a)];
        }
        if (possible < shared_.bestAntennas.load()) return;
        // The rows that ended a main winding most often first: they end a
        // hopeless one soonest.
        std::sort(w.rowOrder.begin(), w.rowOrder.end(), [&w](int a, int b) {
            const int ha = w.hits[static_cast<std::size_t>(a)];
            const int hb = w.hits[static_cast<std::size_t>(b)];
            return ha != hb ? ha > hb : a < b;
        });
        const std::uint64_t first = orderOf(choice, main, 0, 0);
        w.candidates.clear();
        w.candidateTaps.clear();
        w.freeSlots.clear();
        int rowsDecided = 0;
        for (int r : w.rowOrder) {
            const int a = s_.antennaOfRow[static_cast<std::size_t>(r)];
            if (w.dead[static_cast<std::size_t>(a)]) continue;
            bool any = false;
            double effUp = -1.0, vDown = std::numeric_limits<double>::infinity();
            Outcome* row =
                &w.outcomes[static_cast<std::size_t>(r) * static_cast<std::size_t>(s_.taps)];
            for (int tap = 0; tap < s_.taps; ++tap) {
                if (stop_.stop_requested()) return;
                const Outcome o = decide(w, s_, w.models[static_cast<std::size_t>(tap)], choice, r);
                row[tap] = o;
                if (!o.ok) continue;
                any = true;
                effUp = std::max(effUp, o.efficiencyPct);
                vDown = std::min(vDown, o.maxPeakV);
            }
            w.rowDecided[static_cast<std::size_t>(r)] = 1;
            ++rowsDecided;
            progress_.report((finished_.load() + static_cast<double>(rowsDecided) / s_.rows) /
                             items_);
            w.effUp[static_cast<std::size_t>(r)] = effUp;
            w.vDown[static_cast<std::size_t>(r)] = vDown;
            if (!any) {
                // No winding of this main winding matches the antenna.
                w.dead[static_cast<std::size_t>(a)] = 1;
                --possible;
                ++w.hits[static_cast<std::size_t>(r)];
                if (possible < shared_.bestAntennas.load()) return;
                continue;
            }
            if (possible == shared_.bestAntennas.load() && beatenAlready(w, first)) {
                ++w.hits[static_cast<std::size_t>(r)];
                return;
            }
        }

        for (int winding = 0; winding < s_.taps; ++winding) {
            if (stop_.stop_requested()) return;
            addCandidates(w, choice, main, winding);
        }
        offer(w, choice, main);
    }

    // A main winding is done (however it ended).
    void finished() { ++finished_; }

  private:
    // Whether a design of the front beats every design of this main winding
    // where each must match every antenna still possible: each such design
    // has a worst efficiency no better than the best of any decided row, a
    // highest voltage no lower than the lowest of any decided row, and two
    // positions at least where no tap setting matches every decided row.
    // Designs as good in all three that come later in the enumeration are
    // beaten too (`first` is this main winding's first place in it).
    bool beatenAlready(const Worker& w, std::uint64_t first) const {
        double effUp = std::numeric_limits<double>::infinity(), vDown = 0.0;
        for (int r = 0; r < s_.rows; ++r) {
            if (!w.rowDecided[static_cast<std::size_t>(r)]) continue;
            if (w.dead[static_cast<std::size_t>(s_.antennaOfRow[static_cast<std::size_t>(r)])])
                continue;
            effUp = std::min(effUp, w.effUp[static_cast<std::size_t>(r)]);
            vDown = std::max(vDown, w.vDown[static_cast<std::size_t>(r)]);
        }
        bool one = false;
        for (int tap = 0; tap < s_.taps && !one; ++tap) {
            bool all = true;
            for (int r = 0; r < s_.rows && all; ++r)
                if (w.rowDecided[static_cast<std::size_t>(r)] &&
                    !w.dead[static_cast<std::size_t>(s_.antennaOfRow[static_cast<std::size_t>(r)])])
                    all = outcome(w, r, tap).ok;
            one = all;
        }
        const Score bound = scoreFor(0, effUp, vDown, one ? 1 : 2, first);
        const int best = shared_.bestAntennas.load();
        for (const Score& p : w.front)
            if (p.antennas == best && p.worstEff >= bound.worstEff && p.maxV <= bound.maxV &&
                p.positions <= bound.positions &&
                (!sameObjectives(p, bound) || (p.splitAntennas == 0 && p.order < bound.order)))
                return true;
        return false;
    }

    const Outcome& outcome(const Worker& w, int row, int tap) const {
        return w.outcomes[static_cast<std::size_t>(row) * static_cast<std::size_t>(s_.taps) +
                          static_cast<std::size_t>(tap)];
    }

    // A candidate's place in the enumeration: its winding's (the capacitor
    // choice, the main winding, the winding of the tapped coils), then its
    // place among that winding's candidates.
    std::uint64_t orderOf(int choice, int main, int winding, std::uint32_t sequence) const {
        const std::uint64_t item =
            static_cast<std::uint64_t>(choice) * static_cast<std::uint64_t>(s_.mains) +
            static_cast<std::uint64_t>(main);
        return ((item * static_cast<std::uint64_t>(s_.taps) + static_cast<std::uint64_t>(winding))
                << 32) |
               sequence;
    }

    // Offers the assignment in w.scratchTaps (a position per row, -1 for the
    // rows of antennas not matched) to the main winding's candidates, which
    // stay the non-dominated ones.
    void addCandidate(Worker& w, int choice, int main, int winding, int matched) {
        double worst = std::numeric_limits<double>::infinity(), maxV = 0.0;
        ++w.stampId;
        w.inUse.clear();
        for (int r : w.activeRows) {
            const int tap = w.scratchTaps[static_cast<std::size_t>(r)];
            const Outcome& o = outcome(w, r, tap);
            worst = std::min(worst, o.efficiencyPct);
            maxV = std::max(maxV, o.maxPeakV);
            if (w.stamp[static_cast<std::size_t>(tap)] != w.stampId) {
                w.stamp[static_cast<std::size_t>(tap)] = w.stampId;
                w.inUse.push_back(tap);
            }
        }
        // An antenna whose rows all match at one position in use, none below
        // the worst efficiency or above the highest voltage, moves there: the
        // same aims (or fewer positions) with the switch still in its band.
        for (int a = 0; a < s_.antennas; ++a) {
            if (!w.antennaMatched[static_cast<std::size_t>(a)]) continue;
            const std::vector<int>& rows = s_.rowsOfAntenna[static_cast<std::size_t>(a)];
            const int first = w.scratchTaps[static_cast<std::size_t>(rows.front())];
            bool one = true;
            for (int r : rows) one = one && w.scratchTaps[static_cast<std::size_t>(r)] == first;
            if (one) continue;
            for (int tap : w.inUse) {
                bool fits = true;
                for (int r : rows) {
                    const Outcome& o = outcome(w, r, tap);
                    fits = fits && o.ok && o.efficiencyPct >= worst && o.maxPeakV <= maxV;
                }
                if (!fits) continue;
                for (int r : rows) w.scratchTaps[static_cast<std::size_t>(r)] = tap;
                break;
            }
        }
        int positions = 0;
        ++w.stampId;
        for (int r : w.activeRows) {
            const int tap = w.scratchTaps[static_cast<std::size_t>(r)];
            if (w.stamp[static_cast<std::size_t>(tap)] != w.stampId) {
                w.stamp[static_cast<std::size_t>(tap)] = w.stampId;
                ++positions;
            }
        }
        int split = 0;
        for (int a = 0; a < s_.antennas; ++a) {
            if (!w.antennaMatched[static_cast<std::size_t>(a)]) continue;
            int first = -1;
            for (int r : s_.rowsOfAntenna[static_cast<std::size_t>(a)]) {
                const int tap = w.scratchTaps[static_cast<std::size_t>(r)];
                if (first < 0) first = tap;
                if (tap != first) {
                    ++split;
                    break;
                }
            }
        }
        Candidate c;
        c.score = scoreFor(matched, worst, maxV, positions,
                           orderOf(choice, main, winding, w.sequence++), split);
        for (const Candidate& k : w.candidates)
            if (beats(k.score, c.score)) return;
        for (std::size_t i = 0; i < w.candidates.size();) {
            if (beats(c.score, w.candidates[i].score)) {
                w.freeSlots.push_back(w.candidates[i].slot);
                w.candidates[i] = w.candidates.back();
                w.candidates.pop_back();
            } else {
                ++i;
            }
        }
        c.worstEff = worst;
        c.maxV = maxV;
        c.winding = winding;
        const std::size_t rows = static_cast<std::size_t>(s_.rows);
        if (!w.freeSlots.empty()) {
            c.slot = w.freeSlots.back();
            w.freeSlots.pop_back();
        } else {
            c.slot = static_cast<int>(w.candidateTaps.size() / rows);
            w.candidateTaps.resize(w.candidateTaps.size() + rows);
        }
        std::copy(w.scratchTaps.begin(), w.scratchTaps.end(),
                  w.candidateTaps.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(c.slot) * rows));
        w.candidates.push_back(c);
    }

    // The exact front of one winding of the tapped coils over the active
    // rows: every set S of its useful positions that needs this winding (no
    // smaller winding allows S, which gives the same designs) and serves
    // every active row, and for each S, every worst efficiency e a row's
    // option sets, the least highest voltage with every row at a position of
    // S whose efficiency is e or more. Every design of the winding is matched
    // or beaten in all three aims by one of these, and each is a design.
    // False where the useful positions are too many to try every set.
    bool exactCandidates(Worker& w, int choice, int main, int winding, int matched) {
        const std::vector<int>& allowed = s_.allowed[static_cast<std::size_t>(winding)];
        const std::size_t active = w.activeRows.size();
        const std::size_t words = (active + 63) / 64;
        w.useful.clear();
        for (int tap : allowed) {
            bool any = false;
            for (std::size_t i = 0; i < active && !any; ++i)
                any = outcome(w, w.activeRows[i], tap).ok;
            if (!any) continue;
            if (static_cast<int>(w.useful.size()) == kExactPositions) return false;
            w.useful.push_back(tap);
        }
        const int u = static_cast<int>(w.useful.size());
        const std::vector<int>& digits = s_.tapDigits[static_cast<std::size_t>(winding)];
        unsigned allCoils = 0;
        for (std::size_t j = 0; j < s_.tapped.size(); ++j) allCoils |= 1u << j;
        w.options.clear();
        for (int l = 0; l < u; ++l) {
            const int tap = w.useful[static_cast<std::size_t>(l)];
            std::uint64_t* m = &w.rowsOfPosition[static_cast<std::size_t>(l) * words];
            std::fill(m, m + words, 0);
            for (std::size_t i = 0; i < active; ++i) {
                const Outcome& o = outcome(w, w.activeRows[i], tap);
                if (!o.ok) continue;
                m[i / 64] |= std::uint64_t{1} << (i % 64);
                w.options.push_back({o.efficiencyPct, o.maxPeakV, static_cast<int>(i), l});
            }
            unsigned need = 0;
            for (std::size_t j = 0; j < s_.tapped.size(); ++j)
                if (s_.tapDigits[static_cast<std::size_t>(tap)][j] == digits[j]) need |= 1u << j;
            w.needs[static_cast<std::size_t>(l)] = need;
        }
        std::sort(w.options.begin(), w.options.end(), [](const Option& a, const Option& b) {
            if (a.efficiency != b.efficiency) return a.efficiency > b.efficiency;
            if (a.volts != b.volts) return a.volts < b.volts;
            if (a.row != b.row) return a.row < b.row;
            return a.local < b.local;
        });
        const double inf = std::numeric_limits<double>::infinity();
        for (std::uint32_t set = 1; set < (std::uint32_t{1} << u); ++set) {
            if (stop_.stop_requested()) return true;
            unsigned need = 0;
            std::fill(w.uncovered.begin(), w.uncovered.begin() + static_cast<std::ptrdiff_t>(words),
                      0);
            for (int l = 0; l < u; ++l) {
                if (!(set >> l & 1u)) continue;
                need |= w.needs[static_cast<std::size_t>(l)];
                const std::uint64_t* m = &w.rowsOfPosition[static_cast<std::size_t>(l) * words];
                for (std::size_t q = 0; q < words; ++q) w.uncovered[q] |= m[q];
            }
            if (need != allCoils) continue;
            bool full = true;
            for (std::size_t q = 0; q < words && full; ++q) {
                const std::uint64_t want = q + 1 < words || active % 64 == 0
                                               ? ~std::uint64_t{0}
                                               : (std::uint64_t{1} << (active % 64)) - 1;
                full = w.uncovered[q] == want;
            }
            if (!full) continue;
            // Lowering e option by option: each row's least voltage among the
            // options of S at e or above; the highest of them falls.
            std::fill(w.rowMinV.begin(), w.rowMinV.begin() + static_cast<std::ptrdiff_t>(active),
                      inf);
            std::size_t served = 0;
            double lastV = inf, maxV = inf;
            for (std::size_t k = 0; k < w.options.size(); ++k) {
                const Option& o = w.options[k];
                double& v = w.rowMinV[static_cast<std::size_t>(o.row)];
                if ((set >> o.local & 1u) && o.volts < v) {
                    if (v == inf) ++served;
                    const bool wasMax = v == maxV;
                    v = o.volts;
                    w.rowPick[static_cast<std::size_t>(o.row)] = o.local;
                    if (served == active && (wasMax || maxV == inf)) {
                        maxV = 0.0;
                        for (std::size_t i = 0; i < active; ++i)
                            maxV = std::max(maxV, w.rowMinV[i]);
                    }
                }
                // Offer once every option of this efficiency is in.
                if (served != active || !(maxV < lastV)) continue;
                if (k + 1 < w.options.size() && w.options[k + 1].efficiency == o.efficiency)
                    continue;
                lastV = maxV;
                std::fill(w.scratchTaps.begin(), w.scratchTaps.end(), -1);
                for (std::size_t i = 0; i < active; ++i)
                    w.scratchTaps[static_cast<std::size_t>(w.activeRows[i])] =
                        w.useful[static_cast<std::size_t>(w.rowPick[i])];
                addCandidate(w, choice, main, winding, matched);
            }
        }
        return true;
    }

    // The candidates of one winding of the tapped coils.
    void addCandidates(Worker& w, int choice, int main, int winding) {
        const std::vector<int>& allowed = s_.allowed[static_cast<std::size_t>(winding)];
        int matched = 0;
        w.activeRows.clear();
        for (int a = 0; a < s_.antennas; ++a) {
            bool ok = !w.dead[static_cast<std::size_t>(a)];
            for (int r : s_.rowsOfAntenna[static_cast<std::size_t>(a)]) {
                if (!ok) break;
                int e = -1, v = -1;
                for (int tap : allowed) {
                    const Outcome& o = outcome(w, r, tap);
                    if (!o.ok) continue;
                    if (e < 0 || o.efficiencyPct > outcome(w, r, e).efficiencyPct) e = tap;
                    if (v < 0 || o.maxPeakV < outcome(w, r, v).maxPeakV) v = tap;
                }
                w.bestEff[static_cast<std::size_t>(r)] = e;
                w.bestV[static_cast<std::size_t>(r)] = v;
                ok = e >= 0;
            }
            w.antennaMatched[static_cast<std::size_t>(a)] = ok;
            if (!ok) continue;
            ++matched;
            for (int r : s_.rowsOfAntenna[static_cast<std::size_t>(a)]) w.activeRows.push_back(r);
        }
        if (matched == 0 || matched < shared_.bestAntennas.load()) return;
        std::sort(w.activeRows.begin(), w.activeRows.end());

        if (exactCandidates(w, choice, main, winding, matched)) return;
        // Too many positions to try every set: the best efficiency per row,
        // the lowest voltage per row, and the fewest positions with either.
        ++w.inexactWindings;
        auto add = [&](auto&& tapOfRow) {
            std::fill(w.scratchTaps.begin(), w.scratchTaps.end(), -1);
            for (int r : w.activeRows) w.scratchTaps[static_cast<std::size_t>(r)] = tapOfRow(r);
            addCandidate(w, choice, main, winding, matched);
        };
        add([&w](int r) { return w.bestEff[static_cast<std::size_t>(r)]; });
        add([&w](int r) { return w.bestV[static_cast<std::size_t>(r)]; });

        if (!coverRows(w, winding)) return;
        // Within the positions of the cover, the best efficiency or the
        // lowest voltage per row.
        auto within = [&w, this](const std::vector<int>& cover, bool efficiency) {
            return [&w, &cover, efficiency, this](int r) {
                int best = -1;
                for (int tap : cover) {
                    const Outcome& o = outcome(w, r, tap);
                    if (!o.ok) continue;
                    if (best < 0) {
                        best = tap;
                        continue;
                    }
                    const Outcome& b = outcome(w, r, best);
                    if (efficiency ? o.efficiencyPct > b.efficiencyPct : o.maxPeakV < b.maxPeakV)
                        best = tap;
                }
                return best;
            };
        };
        add(within(w.bestCoverE, true));
        add(within(w.bestCoverV, false));
    }

    // The worst efficiency and highest voltage over the active rows when
    // each takes its best (efficiency or voltage) among the taps of `cover`.
    std::pair<double, double> assigned(const Worker& w, const std::vector<int>& cover,
                                       bool efficiency) const {
        double worst = std::numeric_limits<double>::infinity(), maxV = 0.0;
        for (int r : w.activeRows) {
            const Outcome* best = nullptr;
            for (int tap : cover) {
                const Outcome& o = outcome(w, r, tap);
                if (!o.ok) continue;
                if (best == nullptr || (efficiency ? o.efficiencyPct > best->efficiencyPct
                                                   : o.maxPeakV < best->maxPeakV))
                    best = &o;
            }
            worst = std::min(worst, best->efficiencyPct);
            maxV = std::max(maxV, best->maxPeakV);
        }
        return {worst, maxV};
    }

    // The fewest taps that match every active row: bestCoverE (the best
    // worst efficiency among the smallest covers) and bestCoverV (the lowest
    // voltage). Exact while the subsets stay within kExactCoverBudget, else a
    // greedy cover starting from the winding itself.
    bool coverRows(Worker& w, int winding) {
        const std::vector<int>& allowed = s_.allowed[static_cast<std::size_t>(winding)];
        const std::size_t active = w.activeRows.size();
        const std::size_t words = (active + 63) / 64;
        w.useful.clear();
        for (int tap : allowed) {
            std::uint64_t* m = &w.masks[static_cast<std::size_t>(tap) * words];
            std::fill(m, m + words, 0);
            bool any = false;
            for (std::size_t i = 0; i < active; ++i)
                if (outcome(w, w.activeRows[i], tap).ok) {
                    m[i / 64] |= std::uint64_t{1} << (i % 64);
                    any = true;
                }
            if (any) w.useful.push_back(tap);
        }
        auto full = [&](const std::uint64_t* bits) {
            for (std::size_t k = 0; k < words; ++k) {
                const std::uint64_t want = k + 1 < words || active % 64 == 0
                                               ? ~std::uint64_t{0}
                                               : (std::uint64_t{1} << (active % 64)) - 1;
                if (bits[k] != want) return false;
            }
            return true;
        };

        const int n = static_cast<int>(w.useful.size());
        double budget = kExactCoverBudget;
        double subsets = 1.0;
        bool found = false;
        for (int k = 1; k <= n && !found; ++k) {
            subsets = subsets * (n - k + 1) / k;
            budget -= subsets;
            if (budget < 0) break;
            w.combo.resize(static_cast<std::size_t>(k));
            for (int i = 0; i < k; ++i) w.combo[static_cast<std::size_t>(i)] = i;
            double bestWorst = -1.0, bestV = std::numeric_limits<double>::infinity();
            double bestWorstOfV = -1.0, bestVOfE = std::numeric_limits<double>::infinity();
            for (;;) {
                std::fill(w.uncovered.begin(), w.uncovered.end(), 0);
                for (int i : w.combo) {
                    const std::uint64_t* m =
                        &w.masks[static_cast<std::size_t>(w.useful[static_cast<std::size_t>(i)]) *
                                 words];
                    for (std::size_t q = 0; q < words; ++q) w.uncovered[q] |= m[q];
                }
                if (full(w.uncovered.data())) {
                    w.cover.clear();
                    for (int i : w.combo) w.cover.push_back(w.useful[static_cast<std::size_t>(i)]);
                    const auto [worstE, maxVE] = assigned(w, w.cover, true);
                    if (worstE > bestWorst || (worstE == bestWorst && maxVE < bestVOfE)) {
                        bestWorst = worstE;
                        bestVOfE = maxVE;
                        w.bestCoverE = w.cover;
                    }
                    const auto [worstV, maxVV] = assigned(w, w.cover, false);
                    if (maxVV < bestV || (maxVV == bestV && worstV > bestWorstOfV)) {
                        bestV = maxVV;
                        bestWorstOfV = worstV;
                        w.bestCoverV = w.cover;
                    }
                    found = true;
                }
                // The next subset of k in lexicographic order.
                int i = k - 1;
                while (i >= 0 && w.combo[static_cast<std::size_t>(i)] == n - k + i) --i;
                if (i < 0) break;
                ++w.combo[static_cast<std::size_t>(i)];
                for (int j = i + 1; j < k; ++j)
                    w.combo[static_cast<std::size_t>(j)] =
                        w.combo[static_cast<std::size_t>(j - 1)] + 1;
            }
        }
        if (found) return true;

        // Greedy: the winding itself where it matches a row, then the tap
        // matching the most rows still open.
        w.cover.clear();
        std::fill(w.uncovered.begin(), w.uncovered.end(), 0);
        auto gain = [&](int tap) {
            const std::uint64_t* m = &w.masks[static_cast<std::size_t>(tap) * words];
            int g = 0;
            for (std::size_t q = 0; q < words; ++q) g += std::popcount(m[q] & ~w.uncovered[q]);
            return g;
        };
        auto take = [&](int tap) {
            const std::uint64_t* m = &w.masks[static_cast<std::size_t>(tap) * words];
            for (std::size_t q = 0; q < words; ++q) w.uncovered[q] |= m[q];
            w.cover.push_back(tap);
        };
        if (std::find(w.useful.begin(), w.useful.end(), winding) != w.useful.end()) take(winding);
        while (!full(w.uncovered.data())) {
            int best = -1, bestGain = 0;
            for (int tap : w.useful) {
                const int g = gain(tap);
                if (g > bestGain) {
                    best = tap;
                    bestGain = g;
                }
            }
            if (best < 0) return false;  // cannot happen: every active row has a tap
            take(best);
        }
        w.bestCoverE = w.cover;
        w.bestCoverV = w.cover;
        return true;
    }

    // The candidates of a main winding into the shared front.
    void offer(Worker& w, int choice, int main) {
        // First among themselves.
        w.kept.clear();
        for (const Candidate& c : w.candidates) {
            bool beaten = false;
            for (const Candidate& k : w.kept)
                if (beats(k.score, c.score)) {
                    beaten = true;
                    break;
                }
            if (beaten) continue;
            std::erase_if(w.kept, [&c](const Candidate& k) { return beats(c.score, k.score); });
            w.kept.push_back(c);
        }
        if (w.kept.empty()) return;

        std::lock_guard lock(shared_.mutex);
        for (const Candidate& c : w.kept) {
            const int best = shared_.bestAntennas.load();
            if (c.score.antennas < best) continue;
            if (c.score.antennas > best) {
                // More antennas than any design so far: the front starts again.
                shared_.front.clear();
                shared_.bestAntennas.store(c.score.antennas);
            }
            bool beaten = false;
            for (const Point& p : shared_.front)
                if (beats(scoreOf(p), c.score)) {
                    beaten = true;
                    break;
                }
            if (beaten) continue;
            std::erase_if(shared_.front,
                          [&c](const Point& p) { return beats(c.score, scoreOf(p)); });
            Point p;
            p.score = c.score;
            p.worstEff = c.worstEff;
            p.maxV = c.maxV;
            p.choice = choice;
            p.main = main;
            p.winding = c.winding;
            const int* taps = &w.candidateTaps[static_cast<std::size_t>(c.slot) *
                                               static_cast<std::size_t>(s_.rows)];
            p.taps.assign(taps, taps + s_.rows);
            p.outcomes.resize(static_cast<std::size_t>(s_.rows));
            for (int r = 0; r < s_.rows; ++r)
                if (taps[r] >= 0) p.outcomes[static_cast<std::size_t>(r)] = outcome(w, r, taps[r]);
            shared_.front.push_back(std::move(p));
            shared_.changed = true;
        }
    }

    const Setup& s_;
    Shared& shared_;
    const std::stop_token& stop_;
    ProgressReport& progress_;
    int items_ = 1;
    std::atomic<int> finished_{0};
};

// ---------------------------------------------------------------- records

// The winding of a point: the main winding's turns and the tapped coils'.
std::array<double, 5> windingTurns(const Setup& s, const Point& p) {
    return s.inCircuit(p.main, p.winding);
}

// The positions a point's rows use, ascending.
std::vector<int> usedTaps(const Point& p) {
    std::vector<int> used;
    for (int t : p.taps)
        if (t >= 0) used.push_back(t);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

// The position most rows use (the smallest of equals).
int mostUsedTap(const Point& p) {
    std::map<int, int> uses;
    for (int t : p.taps)
        if (t >= 0) ++uses[t];
    int best = -1, count = 0;
    for (const auto& [t, n] : uses)
        if (n > count) {
            best = t;
            count = n;
        }
    return best;
}

int distinctPositions(const std::vector<SearchRow>& rows) {
    std::vector<std::array<double, 5>> seen;
    for (const SearchRow& r : rows)
        if (std::find(seen.begin(), seen.end(), r.turns) == seen.end()) seen.push_back(r.turns);
    return static_cast<int>(seen.size());
}

// The antennas matched whose rows do not all share one position.
int splitAntennas(const Setup& s, const SearchDesign& d) {
    int split = 0;
    for (const std::vector<int>& rows : s.rowsOfAntenna) {
        bool matched = true, one = true;
        for (int r : rows) {
            const SearchRow& row = d.rows[static_cast<std::size_t>(r)];
            matched = matched && row.matched;
            one = one && row.turns == d.rows[static_cast<std::size_t>(rows.front())].turns;
        }
        split += matched && !one;
    }
    return split;
}

// The summary of a design from its rows.
void summarise(const Setup& s, SearchDesign& d) {
    d.antennas = s.antennas;
    d.rowCount = s.rows;
    d.rowsMatched = 0;
    std::vector<char> matched(static_cast<std::size_t>(s.antennas), 1);
    for (int r = 0; r < s.rows; ++r) {
        const bool m = d.rows[static_cast<std::size_t>(r)].matched;
        d.rowsMatched += m;
        if (!m) matched[static_cast<std::size_t>(s.antennaOfRow[static_cast<std::size_t>(r)])] = 0;
    }
    d.antennasMatched = static_cast<int>(std::count(matched.begin(), matched.end(), 1));
    d.worstEfficiencyPct = d.maxLossW = d.maxPeakV = kNoFigure;
    for (int r = 0; r < s.rows; ++r) {
        if (!matched[static_cast<std::size_t>(s.antennaOfRow[static_cast<std::size_t>(r)])])
            continue;
        const RowFigures& f = d.rows[static_cast<std::size_t>(r)].figures;
        const double v = maxOf(f.peakVolts);
        d.worstEfficiencyPct = std::isnan(d.worstEfficiencyPct)
                                   ? f.efficiencyPct
                                   : std::min(d.worstEfficiencyPct, f.efficiencyPct);
        d.maxLossW = std::isnan(d.maxLossW) ? f.tunerLossW : std::max(d.maxLossW, f.tunerLossW);
        d.maxPeakV = std::isnan(d.maxPeakV) ? v : std::max(d.maxPeakV, v);
    }
    d.switchPositions = distinctPositions(d.rows);
}

SearchDesign designHead(const Setup& s, const Point& p) {
    SearchDesign d;
    d.winding = s.designWith(windingTurns(s, p), p.choice, true);
    d.capacitorChoice = s.designCapacitors ? -1 : p.choice;
    d.rows.resize(static_cast<std::size_t>(s.rows));
    return d;
}

void setTurns(const Setup& s, const Point& p, SearchRow& row, int tap) {
    row.turns = s.inCircuit(p.main, tap);
    const std::array<double, 5> winding = windingTurns(s, p);
    row.tapped = row.turns != winding;
}

// A design of the front as the search sees it, for onFront.
SearchDesign interimDesign(const Setup& s, const Point& p) {
    SearchDesign d = designHead(s, p);
    const int fallback = mostUsedTap(p);
    for (int r = 0; r < s.rows; ++r) {
        SearchRow& row = d.rows[static_cast<std::size_t>(r)];
        const int tap = p.taps[static_cast<std::size_t>(r)];
        setTurns(s, p, row, tap >= 0 ? tap : fallback);
        row.figures.powerW = s.doc.powerW;
        if (tap < 0) continue;
        const Outcome& o = p.outcomes[static_cast<std::size_t>(r)];
        row.matched = o.ok;
        row.figures.matched = o.ok;
        row.figures.swr = o.swr;
        row.figures.c1Pf = o.c1Pf;
        row.figures.c2Pf = o.c2Pf;
        row.figures.efficiencyPct = o.efficiencyPct;
        row.figures.tunerLossW = o.lossW;
        row.figures.peakVolts = o.peakVolts;
    }
    summarise(s, d);
    d.antennasMatched = p.score.antennas;
    d.worstEfficiencyPct = p.worstEff;
    d.maxPeakV = p.maxV;
    d.switchPositions = p.score.positions;
    return d;
}

std::vector<Point> sortedFront(std::vector<Point> front) {
    std::sort(front.begin(), front.end(),
              [](const Point& a, const Point& b) { return bestFirst(scoreOf(a), scoreOf(b)); });
    return front;
}

// Hands the front to onFront where it changed: during the search at most
// once per frontInterval and never while another call is under way; at its
// end (`last`) in any case.
void callFront(const Setup& s, Shared& shared, const SearchOptions& options, bool last = false) {
    if (!options.onFront) return;
    std::unique_lock calling(shared.calling, std::defer_lock);
    if (last)
        calling.lock();
    else if (!calling.try_lock())
        return;
    std::vector<Point> copy;
    {
        std::lock_guard lock(shared.mutex);
        const auto now = std::chrono::steady_clock::now();
        if (!shared.changed) return;
        if (!last && shared.called && now - shared.lastCall < options.frontInterval) return;
        shared.changed = false;
        shared.called = true;
        shared.lastCall = now;
        copy = shared.front;
    }
    std::vector<SearchDesign> designs;
    for (const Point& p : sortedFront(std::move(copy))) designs.push_back(interimDesign(s, p));
    options.onFront(designs);
}

// ---------------------------------------------------------------- verification

// A row analysed at one switch position, shared by the designs that set the
// tuner alike for it.
struct Job {
    int row = 0;
    TunerDesign winding;
    LoadSpec load;
    RowAnalysis analysis;
};

using JobKey = std::pair<int, std::array<std::uint64_t, 22>>;

JobKey keyOf(int row, const TunerDesign& d) {
    std::array<std::uint64_t, 22> bits{};
    std::size_t i = 0;
    for (const CoilGeometry& c : d.coils) {
        bits[i++] = std::bit_cast<std::uint64_t>(c.turns);
        bits[i++] = std::bit_cast<std::uint64_t>(c.diameterMm);
        bits[i++] = std::bit_cast<std::uint64_t>(c.lengthMm);
    }
    for (double v :
         {d.frequencyMhz, d.c1MinPf, d.c1MaxPf, d.c2MinPf, d.c2MaxPf, d.antennaR, d.antennaX})
        bits[i++] = std::bit_cast<std::uint64_t>(v);
    return {row, bits};
}

LoadSpec loadAt(const DesignDocument& doc, int row, const SearchRow& r) {
    LoadSpec load = doc.loads[static_cast<std::size_t>(row)];
    load.turns.reset();
    if (r.tapped) load.turns = r.turns;
    return load;
}

struct Verification {
    std::vector<Job> jobs;
    std::map<JobKey, int> index;

    int jobFor(const DesignDocument& doc, const TunerDesign& winding, int row, const SearchRow& r) {
        LoadSpec load = loadAt(doc, row, r);
        const JobKey key = keyOf(row, designForRow(winding, load));
        const auto [it, added] = index.emplace(key, static_cast<int>(jobs.size()));
        if (added) jobs.push_back({row, winding, std::move(load), {}});
        return it->second;
    }
};

// Whether verified figures a are better for a row than b: matched first,
// then the efficiency, else the lower SWR.
bool betterRow(const SearchRow& a, const SearchRow& b) {
    if (a.matched != b.matched) return a.matched;
    if (a.matched) return a.figures.efficiencyPct > b.figures.efficiencyPct;
    const double sa =
        std::isnan(a.figures.swr) ? std::numeric_limits<double>::infinity() : a.figures.swr;
    const double sb =
        std::isnan(b.figures.swr) ? std::numeric_limits<double>::infinity() : b.figures.swr;
    return sa < sb;
}

// The main windings are visited k x stride mod n, a stride near n / golden
// ratio and prime to n: the first ones visited lie all over the space, so
// that good designs are found early and bound the rest sooner. The order the
// designs are kept by is the enumeration's, not this one.
std::uint64_t spreadingStride(int n) {
    if (n <= 2) return 1;
    std::uint64_t stride = static_cast<std::uint64_t>(n * 0.6180339887498949);
    while (std::gcd(stride, static_cast<std::uint64_t>(n)) != 1) ++stride;
    return stride;
}

// ---------------------------------------------------------------- checks

std::optional<SearchMessage> checkCoil(const TunerDesign& design, const CoilRange& r, int k) {
    const CoilGeometry& c = design.coils[static_cast<std::size_t>(k)];
    SearchMessage m;
    m.coil = k + 1;
    if (fixedAtDesign(r, c) && std::isfinite(r.from)) {
        if (r.step == 1.0 || r.step == 0.5) return std::nullopt;
        m.problem = SearchProblem::CoilStep;
        return m;
    }
    if (!isHalfTurns(r.from) || !isHalfTurns(r.to) || r.from > r.to) {
        m.problem = SearchProblem::CoilRange;
        return m;
    }
    if (r.step != 1.0 && r.step != 0.5) {
        m.problem = SearchProblem::CoilStep;
        return m;
    }
    if (r.from < 0.5) {
        m.problem = SearchProblem::CoilTurns;
        return m;
    }
    // The link takes L3's length: it needs no pitch of its own.
    const bool needsPitch = k != 3 && !(r.from == r.to && r.from == c.turns);
    if (needsPitch && !(std::isfinite(c.turns) && c.turns > 0.0 && std::isfinite(c.lengthMm) &&
                        c.lengthMm > 0.0)) {
        m.problem = SearchProblem::NoPitch;
        return m;
    }
    return std::nullopt;
}

// The design as the entries show it, or as it is where they cannot.
TunerDesign shownOrSame(const TunerDesign& d) {
    try {
        return asEntriesShow(d);
    } catch (const FloatError&) {
        return d;
    }
}

// The values of each coil, the main windings and the tap settings, and the
// capacitor choices.
void setSpace(Setup& s, const SearchSpace& space) {
    const DesignDocument& doc = s.doc;
    for (std::size_t k = 0; k < 5; ++k) {
        const CoilRange& r = space.coils[k];
        s.values.push_back(fixedAtDesign(r, doc.design.coils[k]) ? std::vector<double>{r.from}
                                                                 : valuesOf(r));
        (r.tapped ? s.tapped : s.untapped).push_back(static_cast<int>(k));
    }
    for (int k : s.untapped)
        s.mains *= static_cast<int>(s.values[static_cast<std::size_t>(k)].size());
    for (int k : s.tapped) s.taps *= static_cast<int>(s.values[static_cast<std::size_t>(k)].size());
    s.tapDigits.resize(static_cast<std::size_t>(s.taps));
    for (int t = 0; t < s.taps; ++t) {
        std::vector<int>& digits = s.tapDigits[static_cast<std::size_t>(t)];
        digits.resize(s.tapped.size());
        int rest = t;
        for (int j = static_cast<int>(s.tapped.size()) - 1; j >= 0; --j) {
            const int n = static_cast<int>(
                s.values[static_cast<std::size_t>(s.tapped[static_cast<std::size_t>(j)])].size());
            digits[static_cast<std::size_t>(j)] = rest % n;
            rest /= n;
        }
    }
    s.allowed.resize(static_cast<std::size_t>(s.taps));
    for (int w = 0; w < s.taps; ++w)
        for (int t = 0; t < s.taps; ++t) {
            bool fits = true;
            for (std::size_t j = 0; j < s.tapped.size(); ++j)
                fits = fits && s.tapDigits[static_cast<std::size_t>(t)][j] <=
                                   s.tapDigits[static_cast<std::size_t>(w)][j];
            if (fits) s.allowed[static_cast<std::size_t>(w)].push_back(t);
        }
    s.designCapacitors = space.capacitors.empty();
    if (s.designCapacitors)
        s.capacitors = {
            {doc.design.c1MinPf, doc.design.c1MaxPf, doc.design.c2MinPf, doc.design.c2MaxPf}};
    else
        s.capacitors = space.capacitors;
    // Lengths and capacitances as a design file written with them reads
    // back (the entries keep two decimals): the designs found are analysed
    // with the values that are written, so the file gives the same figures.
    std::size_t most = 0;
    for (const auto& v : s.values) most = std::max(most, v.size());
    s.lengths.resize(5);
    for (std::size_t i = 0; i < most; ++i) {
        TunerDesign d = doc.design;
        for (std::size_t k = 0; k < 5; ++k)
            if (i < s.values[k].size()) {
                d.coils[k].turns = s.values[k][i];
                d.coils[k].lengthMm = lengthAt(doc.design.coils[k], s.values[k][i]);
            }
        const TunerDesign shown = shownOrSame(d);
        for (std::size_t k = 0; k < 5; ++k)
            if (i < s.values[k].size()) s.lengths[k].push_back(shown.coils[k].lengthMm);
    }
    for (CapacitorChoice& c : s.capacitors) {
        TunerDesign d = doc.design;
        d.c1MinPf = c.c1MinPf;
        d.c1MaxPf = c.c1MaxPf;
        d.c2MinPf = c.c2MinPf;
        d.c2MaxPf = c.c2MaxPf;
        const TunerDesign shown = shownOrSame(d);
        c = {shown.c1MinPf, shown.c1MaxPf, shown.c2MinPf, shown.c2MaxPf};
    }
    // The range margin: the ends of each range brought in by its share.
    s.written = s.capacitors;
    const double share = space.rangeMarginPct / 100.0;
    if (share > 0.0)
        for (CapacitorChoice& c : s.capacitors) {
            auto narrow = [share](double& a, double& b) {
                const double cut = share * (b - a);
                a += cut;
                b -= cut;
            };
            narrow(c.c1MinPf, c.c1MaxPf);
            narrow(c.c2MinPf, c.c2MaxPf);
        }
    s.choices = static_cast<int>(s.capacitors.size());
}

// The rows: their antennas, and the load at the tuner from the table's own
// analysis (a row it cannot analyse for any tuner is never matched). False
// where no row can be analysed.
bool setRows(Setup& s) {
    const DesignDocument& doc = s.doc;
    s.rows = static_cast<int>(doc.loads.size());
    std::map<std::string, int> antennaIndex;
    s.opsFor.assign(static_cast<std::size_t>(s.choices),
                    std::vector<TunerDesign>(static_cast<std::size_t>(s.rows)));
    bool anyUsable = false;
    TunerNetwork probe{};
    for (int r = 0; r < s.rows; ++r) {
        LoadSpec load = doc.loads[static_cast<std::size_t>(r)];
        const auto [it, added] = antennaIndex.emplace(antennaKey(antennaOf(load)),
                                                      static_cast<int>(antennaIndex.size()));
        if (added) s.rowsOfAntenna.emplace_back();
        s.antennaOfRow.push_back(it->second);
        s.rowsOfAntenna[static_cast<std::size_t>(it->second)].push_back(r);
        load.turns.reset();
        const RowAnalysis a = analyzeRow(doc.design, load);
        bool usable = a.error == RowError::None || a.error == RowError::NoSetting ||
                      (a.error == RowError::Analysis && a.failure &&
                       a.failure->step != AnalysisStep::OperatingPoint);
        for (int c = 0; c < s.choices; ++c) {
            TunerDesign& op = s.opsFor[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            const CapacitorChoice& cap = s.capacitors[static_cast<std::size_t>(c)];
            op = doc.design;
            op.c1MinPf = cap.c1MinPf;
            op.c1MaxPf = cap.c1MaxPf;
            op.c2MinPf = cap.c2MinPf;
            op.c2MaxPf = cap.c2MaxPf;
            op.frequencyMhz = load.frequencyMhz;
            op.antennaR = a.atTuner.real();
            op.antennaX = a.atTuner.imag();
        }
        if (usable && setOperatingPoint(probe, s.opsFor[0][static_cast<std::size_t>(r)]))
            usable = false;
        s.usable.push_back(usable);
        if (usable && !anyUsable) {
            anyUsable = true;
            s.firstFrequency = load.frequencyMhz;
        }
    }
    s.antennas = static_cast<int>(antennaIndex.size());
    s.deadAtStart.assign(static_cast<std::size_t>(s.antennas), 0);
    for (int r = 0; r < s.rows; ++r)
        if (!s.usable[static_cast<std::size_t>(r)])
            s.deadAtStart[static_cast<std::size_t>(s.antennaOfRow[static_cast<std::size_t>(r)])] =
                1;
    return anyUsable;
}

// Every row of every design of the front analysed by the table's own
// analysis: the designs with those figures, those the table disagrees with
// left out and counted, into result as the front again by those figures.
// False where stopped.
bool verifyFront(const Setup& s, const std::vector<Point>& front, int threads,
                 const std::stop_token& stop, ProgressReport& progress, SearchResult& result) {
    const DesignDocument& doc = s.doc;
    Verification v;
    struct Pending {
        SearchDesign design;
        std::vector<std::vector<int>> jobsOfRow;  // the positions tried per row
        std::vector<std::vector<int>> tapsOfRow;
    };
    std::vector<Pending> pending;
    for (const Point& p : front) {
        Pending d{designHead(s, p), {}, {}};
        // Analysed as the search decided it (the range margin off the ends).
        const TunerDesign analysed = s.designWith(windingTurns(s, p), p.choice);
        const std::vector<int> used = usedTaps(p);
        d.jobsOfRow.resize(static_cast<std::size_t>(s.rows));
        d.tapsOfRow.resize(static_cast<std::size_t>(s.rows));
        for (int r = 0; r < s.rows; ++r) {
            const int tap = p.taps[static_cast<std::size_t>(r)];
            auto& tried = d.tapsOfRow[static_cast<std::size_t>(r)];
            if (tap >= 0)
                tried.push_back(tap);
            else
                tried = used;
            for (int t : tried) {
                SearchRow row;
                setTurns(s, p, row, t);
                d.jobsOfRow[static_cast<std::size_t>(r)].push_back(v.jobFor(doc, analysed, r, row));
            }
        }
        pending.push_back(std::move(d));
    }
    const bool verified = parallelChunks(static_cast<int>(v.jobs.size()), 1, threads, stop,
                                         progress, [&v](int begin, int end, int) {
                                             for (int j = begin; j < end; ++j) {
                                                 Job& job = v.jobs[static_cast<std::size_t>(j)];
                                                 job.analysis = analyzeRow(job.winding, job.load);
                                             }
                                         });
    if (!verified) return false;

    std::vector<SearchDesign> designs;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Point& p = front[i];
        SearchDesign& d = pending[i].design;
        bool disagrees = false;
        for (int r = 0; r < s.rows; ++r) {
            SearchRow& row = d.rows[static_cast<std::size_t>(r)];
            const auto& tried = pending[i].tapsOfRow[static_cast<std::size_t>(r)];
            const auto& jobs = pending[i].jobsOfRow[static_cast<std::size_t>(r)];
            for (std::size_t k = 0; k < tried.size(); ++k) {
                SearchRow candidate;
                setTurns(s, p, candidate, tried[k]);
                candidate.figures = figuresAt(v.jobs[static_cast<std::size_t>(jobs[k])].analysis,
                                              doc.powerW, doc.ratings, doc.swrTarget);
                candidate.matched = counted(candidate.figures);
                if (k == 0 || betterRow(candidate, row)) row = candidate;
            }
            if (p.taps[static_cast<std::size_t>(r)] >= 0 &&
                p.outcomes[static_cast<std::size_t>(r)].ok && !row.matched)
                disagrees = true;
        }
        if (disagrees) {
            ++result.disagreements;
            continue;
        }
        summarise(s, d);
        d.verified = true;
        designs.push_back(std::move(d));
    }

    // The front again, by the table's figures.
    int most = 0;
    for (const SearchDesign& d : designs) most = std::max(most, d.antennasMatched);
    std::vector<std::pair<Score, std::size_t>> scores;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const SearchDesign& d = designs[i];
        if (most == 0 || d.antennasMatched != most) continue;
        scores.push_back(
            {scoreFor(d.antennasMatched, d.worstEfficiencyPct, d.maxPeakV, d.switchPositions,
                      static_cast<std::uint64_t>(i), splitAntennas(s, d)),
             i});
    }
    std::vector<std::pair<Score, std::size_t>> kept;
    for (const auto& [score, i] : scores) {
        bool beaten = false;
        for (const auto& [other, j] : scores)
            if (j != i && beats(other, score)) beaten = true;
        if (!beaten) kept.push_back({score, i});
    }
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return bestFirst(a.first, b.first); });
    for (const auto& [score, i] : kept) result.designs.push_back(std::move(designs[i]));
    return true;
}

}  // namespace

SearchSpace defaultSearchSpace(const TunerDesign& design) {
    SearchSpace s;
    for (int k = 0; k < 3; ++k) s.coils[static_cast<std::size_t>(k)] = {1.0, 20.0, 1.0, false};
    s.coils[3] = {1.0, 12.0, 1.0, true};
    s.coils[4] = {design.coils[4].turns, design.coils[4].turns, 1.0, false};
    return s;
}

std::string englishText(const SearchMessage& m) {
    // Appended piece by piece: GCC 12 warns (falsely) on chains of operator+.
    std::string out;
    auto put = [&out](std::initializer_list<std::string_view> pieces) {
        for (std::string_view p : pieces) out.append(p);
    };
    const std::string coil = std::to_string(m.coil);
    switch (m.problem) {
        case SearchProblem::NoRows:
            put({"There are no loads to design for."});
            break;
        case SearchProblem::CoilRange:
            put({"L", coil,
                 ": the turns must run from a number to one not smaller, in whole or half turns."});
            break;
        case SearchProblem::CoilStep:
            put({"L", coil, ": the step must be 1 or 0.5 turns."});
            break;
        case SearchProblem::CoilTurns:
            put({"L", coil, ": the turns must be at least 0.5."});
            break;
        case SearchProblem::NoPitch:
            put({"L", coil, ": the design gives no turns and length to take the pitch from."});
            break;
        case SearchProblem::TooManyTaps:
            put({"The tapped coils give ", roundTripText(m.count),
                 " tap settings per row; at most ", roundTripText(m.limit), " are searched."});
            break;
        case SearchProblem::TooLarge:
            put({"The search would make ", roundTripText(m.count), " match decisions; at most ",
                 roundTripText(m.limit), " are made."});
            break;
        case SearchProblem::CapacitorRange:
            put({"Capacitor choice ", std::to_string(m.capacitor + 1),
                 ": every bound must be a number above zero."});
            break;
        case SearchProblem::RangeMargin:
            put({"The range margin must lie from 0 to ", roundTripText(m.limit), " %."});
            break;
    }
    return out;
}

std::optional<SearchMessage> checkSearch(const DesignDocument& doc, const SearchSpace& space,
                                         const SearchOptions& options) {
    if (doc.loads.empty()) return SearchMessage{SearchProblem::NoRows};
    for (int k = 0; k < 5; ++k)
        if (auto m = checkCoil(doc.design, space.coils[static_cast<std::size_t>(k)], k)) return m;
    for (std::size_t i = 0; i < space.capacitors.size(); ++i) {
        const CapacitorChoice& c = space.capacitors[i];
        for (double v : {c.c1MinPf, c.c1MaxPf, c.c2MinPf, c.c2MaxPf})
            if (!(std::isfinite(v) && v > 0.0)) {
                SearchMessage m{SearchProblem::CapacitorRange};
                m.capacitor = static_cast<int>(i);
                return m;
            }
    }
    if (!kRangeMarginPctRange.contains(space.rangeMarginPct)) {
        SearchMessage m{SearchProblem::RangeMargin};
        m.count = space.rangeMarginPct;
        m.limit = kRangeMarginPctRange.high;
        return m;
    }
    double mains = 1.0, taps = 1.0;
    for (const CoilRange& r : space.coils) (r.tapped ? taps : mains) *= valueCount(r);
    const double rows = static_cast<double>(doc.loads.size());
    const double tapLimit =
        std::min<double>(kMaxTapSettings, std::floor(kMaxRowTapSettings / rows));
    if (taps > tapLimit) {
        SearchMessage m{SearchProblem::TooManyTaps};
        m.count = taps;
        m.limit = tapLimit;
        return m;
    }
    const double choices = std::max<double>(1.0, static_cast<double>(space.capacitors.size()));
    const double decisions = choices * mains * taps * rows;
    const double limit = std::min(options.maxDecisions, kMostDecisions);
    if (!(decisions <= limit)) {
        SearchMessage m{SearchProblem::TooLarge};
        m.count = decisions;
        m.limit = limit;
        return m;
    }
    return std::nullopt;
}

SearchResult searchDesigns(const DesignDocument& doc, const SearchSpace& space,
                           std::stop_token stop, const SearchOptions& options) {
    SearchResult result;
    if (auto m = checkSearch(doc, space, options)) {
        result.status = SearchStatus::Invalid;
        result.message = m;
        return result;
    }

    Setup s(doc);
    setSpace(s, space);
    const bool anyUsable = setRows(s);
    result.antennas = s.antennas;
    result.windings = static_cast<double>(s.choices) * s.mains * s.taps;

    const int threads = workerCount(options.threads);
    ProgressReport progress(options.progress);
    progress.phase(0.0, kEnumerationShare);
    Shared shared;
    const int items = anyUsable ? s.choices * s.mains : 0;
    Search search(s, shared, stop, progress, std::max(items, 1));
    std::vector<Worker> workers(static_cast<std::size_t>(threads));
    for (Worker& w : workers) search.prepareWorker(w);
    const std::uint64_t stride = spreadingStride(items);
    const bool finished =
        parallelChunks(items, 1, threads, stop, progress, [&](int begin, int end, int worker) {
            Worker& w = workers[static_cast<std::size_t>(worker)];
            for (int k = begin; k < end; ++k) {
                search.evaluate(static_cast<int>(static_cast<std::uint64_t>(k) * stride %
                                                 static_cast<std::uint64_t>(items)),
                                w);
                search.finished();
            }
            callFront(s, shared, options);
        });
    for (const Worker& w : workers) {
        result.decisions += w.decisions;
        result.inexactWindings += w.inexactWindings;
    }
    if (!finished) {
        result.status = SearchStatus::Cancelled;
        return result;
    }
    callFront(s, shared, options, true);

    // Every row of every design of the front by the table's analysis.
    progress.phase(kEnumerationShare, 1.0);
    if (!verifyFront(s, sortedFront(std::move(shared.front)), threads, stop, progress, result)) {
        result.status = SearchStatus::Cancelled;
        result.designs.clear();
        return result;
    }
    progress.finish();
    return result;
}

SearchResult searchDesigns(const DesignDocument& document, std::stop_token stop,
                           const SearchOptions& options) {
    return searchDesigns(document, defaultSearchSpace(document.design), std::move(stop), options);
}

DesignDocument documentFor(const DesignDocument& document, const SearchDesign& design) {
    DesignDocument out = document;
    out.design = design.winding;
    for (std::size_t r = 0; r < out.loads.size() && r < design.rows.size(); ++r)
        out.loads[r] = loadAt(document, static_cast<int>(r), design.rows[r]);
    return out;
}

}  // namespace tuner
