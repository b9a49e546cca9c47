#include "match/match.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "common/fp.h"
#include "match/decision.h"
#include "network/currents.h"
#include "network/network.h"

namespace tuner {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- The search ------------------------------------------------------------

// Newton: iterations, the step of the numerical derivatives and the
// halvings of a step that does not improve (all in units of the ranges).
constexpr int kNewtonIterations = 40;
constexpr double kDerivativeStep = 1e-7;
constexpr int kStepHalvings = 12;
// Further starts from other local minima of the grid when the best cell
// leads to no match.
constexpr int kExtraStarts = 3;
// Pattern search: the first step is one cell of the sweep; it halves down to
// this, with at most this many network solutions.
constexpr double kPatternFinestStep = 1e-8;
constexpr int kPatternEvaluations = 600;

double reflectionOf(double reZ, double imZ) {  // see reflectionOfImpedance
    const double reM = reZ - kReferenceOhm;
    const double reP = reZ + kReferenceOhm;
    const double num = std::hypot(reM, imZ);
    const double den = std::hypot(reP, imZ);
    if (!(den > 0.0)) return kInfinity;
    const double g = num / den;
    return std::isfinite(g) ? g : kInfinity;
}

// A point of the rectangle in units of its ranges: u along C1, v along C2,
// both from 0 (the range's first bound) to 1 (its second).
struct Point {
    double u, v;
};

struct Sample {
    Point at{};
    double reZ = 0.0, imZ = 0.0;
    double reflection = kInfinity;  // infinite where the network cannot be solved
    bool solved = false;
};

// A range of zero or non-finite width leaves its axis fixed at its first bound.
bool usableWidth(double width) {
    return width != 0.0 && std::isfinite(width);
}

class Search {
    static double within(double c, double a, double b) {
        return std::clamp(c, std::min(a, b), std::max(a, b));
    }

  public:
    explicit Search(const TCircuitState& state)
        : state_(state),
          c1From_(state.c1Min),
          c1To_(state.c1Max),
          c1Span_(state.c1Max - state.c1Min),
          c2From_(state.c2Min),
          c2To_(state.c2Max),
          c2Span_(state.c2Max - state.c2Min),
          fixedU_(!usableWidth(c1Span_)),
          fixedV_(!usableWidth(c2Span_)) {}

    // lo + u (hi - lo) may round past hi by an ulp: the value is held to the range.
    double c1(Point p) const { return within(c1From_ + p.u * c1Span_, c1From_, c1To_); }
    double c2(Point p) const { return within(c2From_ + p.v * c2Span_, c2From_, c2To_); }
    bool fixedU() const { return fixedU_; }
    bool fixedV() const { return fixedV_; }

    // The point held to the rectangle, a fixed axis at its first bound.
    Point normalised(Point p) const {
        return {fixedU_ ? 0.0 : std::clamp(p.u, 0.0, 1.0),
                fixedV_ ? 0.0 : std::clamp(p.v, 0.0, 1.0)};
    }

    Sample sample(Point p) {
        Sample s;
        s.at = normalised(p);
        ++evaluations_;
        InputQuantities q;
        if (trySolveSetting(state_, c1(s.at), c2(s.at), q)) store(s, q);
        return s;
    }

    // Four points at once, in the vector registers. The batch stops at the
    // first point that faults, which is no candidate; those after it are
    // solved one by one.
    void sampleBatch(const Point (&points)[kSettingsAtOnce], Sample (&out)[kSettingsAtOnce]) {
        SettingBatch batch;
        for (int k = 0; k < kSettingsAtOnce; ++k) {
            out[k] = Sample{};
            out[k].at = normalised(points[k]);
            batch.c1[k] = c1(out[k].at);
            batch.c2[k] = c2(out[k].at);
        }
        InputQuantities q[kSettingsAtOnce];
        const int solved = solveSettings(state_, batch, q);
        for (int k = 0; k < solved; ++k) store(out[k], q[k]);
        evaluations_ += std::min(solved + 1, kSettingsAtOnce);
        for (int k = solved + 1; k < kSettingsAtOnce; ++k) out[k] = sample(out[k].at);
    }

    // Newton's method on Z(u, v) = 50 + j0 from `start`, as a least-squares
    // step (J^T J + tiny) d = -J^T f, which is Newton's step where J is
    // regular and still moves along a free axis where a range has no width.
    // A step leaving the rectangle is cut back to its border; a step that does
    // not lower the reflection is halved.
    Sample newton(Sample at) {
        for (int it = 0; it < kNewtonIterations && std::isfinite(at.reflection); ++it) {
            if (at.reflection < 1e-13) break;
            double j[2][2] = {{0.0, 0.0}, {0.0, 0.0}};  // rows Re, Im; columns u, v
            for (int axis = 0; axis < 2; ++axis) {
                if (axis == 0 ? fixedU() : fixedV()) continue;
                const double base = axis == 0 ? at.at.u : at.at.v;
                const double h = base + kDerivativeStep <= 1.0 ? kDerivativeStep : -kDerivativeStep;
                Point q = at.at;
                (axis == 0 ? q.u : q.v) += h;
                const Sample s = sample(q);
                if (!std::isfinite(s.reflection)) return at;
                j[0][axis] = (s.reZ - at.reZ) / h;
                j[1][axis] = (s.imZ - at.imZ) / h;
            }
            const double f0 = at.reZ - kReferenceOhm;
            const double f1 = at.imZ;
            // Normal equations of the 2 x 2 least-squares step.
            double a00 = j[0][0] * j[0][0] + j[1][0] * j[1][0];
            double a11 = j[0][1] * j[0][1] + j[1][1] * j[1][1];
            const double a01 = j[0][0] * j[0][1] + j[1][0] * j[1][1];
            const double g0 = -(j[0][0] * f0 + j[1][0] * f1);
            const double g1 = -(j[0][1] * f0 + j[1][1] * f1);
            const double ridge = 1e-14 * (a00 + a11);
            a00 += ridge;
            a11 += ridge;
            const double det = a00 * a11 - a01 * a01;
            if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return at;
            Point step{(g0 * a11 - g1 * a01) / det, (a00 * g1 - a01 * g0) / det};
            if (!std::isfinite(step.u) || !std::isfinite(step.v)) return at;

            bool improved = false;
            for (int halving = 0; halving < kStepHalvings; ++halving) {
                const Sample s = sample({at.at.u + step.u, at.at.v + step.v});
                if (s.reflection < at.reflection) {
                    at = s;
                    improved = true;
                    break;
                }
                step = {step.u / 2.0, step.v / 2.0};
            }
            if (!improved) break;
        }
        return at;
    }

    // Compass search on the reflection: the four points a step away along
    // each axis, solved together in one batch; move to the best of them that
    // improves, halve the step when none does.
    Sample pattern(Sample best, double firstStep) {
        if (fixedU_ && fixedV_) return best;  // a single point: nothing to search
        double step = firstStep;
        const int budget = evaluations_ + kPatternEvaluations;
        while (step > kPatternFinestStep && evaluations_ < budget) {
            Point around[kSettingsAtOnce];
            for (int dir = 0; dir < kSettingsAtOnce; ++dir) {
                around[dir] = best.at;
                const bool fixed = dir < 2 ? fixedU() : fixedV();
                if (!fixed)
                    (dir < 2 ? around[dir].u : around[dir].v) += dir % 2 == 0 ? step : -step;
            }
            Sample s[kSettingsAtOnce];
            sampleBatch(around, s);
            int move = -1;
            for (int dir = 0; dir < kSettingsAtOnce; ++dir)
                if (s[dir].reflection < (move < 0 ? best.reflection : s[move].reflection))
                    move = dir;
            if (move < 0) {
                step /= 2.0;
            } else {
                best = s[move];
            }
        }
        return best;
    }

  private:
    static void store(Sample& s, const InputQuantities& q) {
        s.reZ = q.reZ;
        s.imZ = q.imZ;
        s.reflection = reflectionOf(q.reZ, q.imZ);
        s.solved = true;
    }

    const TCircuitState& state_;
    double c1From_, c1To_, c1Span_, c2From_, c2To_, c2Span_;
    bool fixedU_, fixedV_;
    int evaluations_ = 0;
};

// Cells of the sweep as points of the rectangle: cell i lies at
// (i - 1) / gridSize of the C1 range, as the sweep placed it.
struct Cell {
    int i = 0, j = 0;
    double rank = kInfinity;  // |G|^2, which orders cells as |G| does
};

// |G|^2 of every stored cell, without a square root: the grid is scanned
// for its best cell and, where that leads to no match, for local minima.
class CellRanks {
  public:
    CellRanks(const TCircuitState& s, int n) : n_(n) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const double r = s.gridReZ.cell(i, j), x = s.gridImZ.cell(i, j);
                const double num = (r - kReferenceOhm) * (r - kReferenceOhm) + x * x;
                const double den = (r + kReferenceOhm) * (r + kReferenceOhm) + x * x;
                const double g = num / den;
                rank_[i - 1][j - 1] = den > 0.0 && std::isfinite(g) ? g : kInfinity;
            }
    }

    double at(int i, int j) const { return rank_[i - 1][j - 1]; }

    Cell best() const {
        Cell b;
        for (int i = 1; i <= n_; ++i)
            for (int j = 1; j <= n_; ++j)
                if (at(i, j) < b.rank) b = {i, j, at(i, j)};
        return b;
    }

    // Up to `count` cells other than `skip` that are lower than their eight
    // neighbours, best first.
    int localMinima(Cell skip, Cell* out, int count) const {
        int found = 0;
        for (int i = 1; i <= n_; ++i)
            for (int j = 1; j <= n_; ++j) {
                const double g = at(i, j);
                if ((i == skip.i && j == skip.j) || !std::isfinite(g) || !isMinimum(i, j)) continue;
                if (found == count && !(g < out[count - 1].rank)) continue;
                // Insert in order; when the list is full the last one drops out.
                int k = found < count ? found++ : count - 1;
                for (; k > 0 && g < out[k - 1].rank; --k) out[k] = out[k - 1];
                out[k] = {i, j, g};
            }
        return found;
    }

  private:
    bool isMinimum(int i, int j) const {
        const double g = at(i, j);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                const int ni = i + di, nj = j + dj;
                if ((di == 0 && dj == 0) || ni < 1 || nj < 1 || ni > n_ || nj > n_) continue;
                if (!(g < at(ni, nj))) return false;
            }
        return true;
    }

    int n_;
    double rank_[kGridRoom][kGridRoom];
};

// (1 + |G|) / (1 - |G|); infinite for a total mismatch.
double swrOf(double reflection) {
    return reflection < 1.0 ? (1.0 + reflection) / (1.0 - reflection) : kInfinity;
}

bool isMatch(double reflection) {
    return swrOf(reflection) < kMatchSwr;
}

// ---- What the parts endure -----------------------------------------------

constexpr double kMu0 = 4.0 * std::numbers::pi * 1e-7;
constexpr double kRatedPower = kStressPowerW;  // W into the tuner

struct Powers {
    double input, antenna, losses;
};

Powers powersOf(const BranchCurrents& x, const std::array<double, 5>& r, double antennaR) {
    // x1 flows through L1, x2 through L2, x3 through L3 and x5 through L4 and L5.
    const double loop = std::norm(x[4]);
    Powers p{};
    p.input = sourceVoltage * x[5].real();  // Re(70 * conj(I)), 70 V being real
    p.antenna = loop * antennaR;
    p.losses = std::norm(x[0]) * r[0] + std::norm(x[1]) * r[1] + std::norm(x[2]) * r[2] +
               loop * (r[3] + r[4]);
    return p;
}

double efficiencyPercent(const Powers& p) {
    if (!(p.input > 0.0)) raiseFpError(FloatError::Kind::Invalid);
    return fp::mul(fp::div(p.antenna, p.input), 100.0);
}

}  // namespace

double reflectionOfImpedance(double reZ, double imZ) {
    return reflectionOf(reZ, imZ);
}

double swrOfReflection(double reflection) {
    return swrOf(reflection);
}

TMatch findMatch(const TCircuitState& state) {
    Search search(state);
    const int n = state.cellsPerAxis();
    const double cellStep = 1.0 / (n > 0 ? n : kGridSize);
    auto pointOf = [cellStep](Cell c) { return Point{(c.i - 1) * cellStep, (c.j - 1) * cellStep}; };

    Sample best;
    if (n > 0) {
        const CellRanks ranks(state, n);
        const Cell first = ranks.best();
        if (first.i != 0) best = search.newton(search.sample(pointOf(first)));
        if (!isMatch(best.reflection)) {
            Cell others[kExtraStarts];
            const int count = ranks.localMinima(first, others, kExtraStarts);
            for (int k = 0; k < count && !isMatch(best.reflection); ++k) {
                const Sample s = search.newton(search.sample(pointOf(others[k])));
                if (s.reflection < best.reflection) best = s;
            }
        }
    }
    if (!best.solved) best = search.sample({0.0, 0.0});
    if (!isMatch(best.reflection)) {
        best = search.pattern(best, cellStep);
        best = search.newton(best);
    }

    TMatch m;
    m.c1 = search.c1(best.at);
    m.c2 = search.c2(best.at);
    m.reZ = best.reZ;
    m.imZ = best.imZ;
    m.reflection = best.reflection;
    m.swr = swrOf(best.reflection);
    m.matched = m.swr < kMatchSwr;
    m.solved = best.solved;
    // The match decision has the last word wherever it solved a setting: the
    // setting it shows (among several exact matches the least lossy), so that
    // every verdict and every figure of the program comes from the same
    // setting, to the last bit. Its SWR is the lowest of the rectangle up to
    // rounding; the search above stands where the decision solved nothing.
    const TMatch shown = settingShown(state);
    if (shown.solved) m = shown;
    return m;
}

double skinEffectFactor(double frequency) {
    if (!(frequency > 0.0)) return 1.0;
    const double delta = std::sqrt(kCopperResistivity / (std::numbers::pi * frequency * kMu0));
    return std::max(1.0, kWireDiameter / (4.0 * delta) + 0.25);
}

TStress tunerStress(const TunerNetwork& network, double c1, double c2) {
    // Powers and voltages describe a real tuner only: a positive frequency
    // and capacitances, no negative resistance (typed as negative turns or
    // antenna resistance).
    bool passive = network.freq > 0.0 && c1 > 0.0 && c2 > 0.0 && network.antennaR >= 0.0;
    for (double r : network.windingR) passive = passive && r >= 0.0;
    if (!passive) raiseFpError(FloatError::Kind::Invalid);
    TStress t;
    const BranchCurrents x = solveBranchCurrents(network, c1, c2, network.windingR);
    const Powers dc = powersOf(x, network.windingR, network.antennaR);
    t.inputPower = dc.input;
    t.antennaPower = dc.antenna;
    t.coilLosses = dc.losses;
    t.efficiencyDc = efficiencyPercent(dc);

    t.skinFactor = skinEffectFactor(network.freq);
    std::array<double, 5> rf = network.windingR;
    for (double& r : rf) r = fp::mul(r, t.skinFactor);
    const BranchCurrents xRf = solveBranchCurrents(network, c1, c2, rf);
    const Powers pRf = powersOf(xRf, rf, network.antennaR);
    t.efficiencyRf = efficiencyPercent(pRf);

    // The phasors are RMS at the 70 V source; currents scale with the square
    // root of the power, dissipations with the power. Plain arithmetic: these
    // figures never fail a stress that the efficiencies and voltages allow.
    const double rfPowerScale = kRatedPower / pRf.input;  // input > 0, checked above
    const double rfCurrentScale = std::sqrt(rfPowerScale);
    const std::array<std::complex<double>, 5> throughCoil = {xRf[0], xRf[1], xRf[2], xRf[4],
                                                             xRf[4]};
    for (std::size_t k = 0; k < 5; ++k) {
        t.coilAmps[k] = std::abs(throughCoil[k]) * rfCurrentScale;
        t.coilWatts[k] = std::norm(throughCoil[k]) * rf[k] * rfPowerScale;
    }

    // |V| = |I| / (w C) across each capacitor, scaled from the 70 V source to
    // 100 W into the tuner, as a peak value.
    const double scale = fp::mul(fp::sqrt(fp::div(kRatedPower, dc.input)), std::numbers::sqrt2);
    const double w = network.omega;
    t.peakVolts[0] = fp::mul(fp::div(std::abs(x[5]), fp::mul(w, c1)), scale);
    t.peakVolts[1] = fp::mul(fp::div(std::abs(x[0]), fp::mul(w, c2)), scale);
    t.peakVolts[2] = fp::mul(fp::div(std::abs(x[3]), fp::mul(w, c2)), scale);
    return t;
}

}  // namespace tuner
