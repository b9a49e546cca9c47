#include "coverage/coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "coverage/parallel.h"
#include "match/match.h"
#include "network/network.h"

namespace tuner {

using coverage_detail::parallelChunks;
using coverage_detail::ProgressReport;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kCells = kGammaSteps * kGammaSteps;

// Newton's method for one load: iterations, the step of the numerical
// derivatives and the longest step (both in units of the ranges), and the
// reflection at which it stops.
constexpr int kNewtonIterations = 10;
constexpr double kDerivativeStep = 1e-7;
constexpr double kLongestStep = 0.1;
constexpr double kConverged = 1e-12;
// A sample triangle whose image has an edge longer than this in the
// reflection plane spans a jump of the map (a resonance) rather than a piece
// of the region: its inside is not interpolated.
constexpr double kLongestImageEdge = 0.1;
// Attempts to reach a point next to the region from its neighbours.
constexpr int kEdgeAttempts = 2;

// The capacitor rectangle in units of its ranges, u along C1 and v along C2,
// both from 0 (the first bound) to 1 (the second).
struct Rectangle {
    double c1From, c1To, c2From, c2To;

    static double within(double c, double a, double b) {
        return std::clamp(c, std::min(a, b), std::max(a, b));
    }
    double c1(double u) const { return within(c1From + u * (c1To - c1From), c1From, c1To); }
    double c2(double v) const { return within(c2From + v * (c2To - c2From), c2From, c2To); }
};

// Four settings solved in one batch, each that faults marked so.
void solveFour(const TCircuitState& state, const SettingBatch& batch,
               InputQuantities (&q)[kSettingsAtOnce], bool (&ok)[kSettingsAtOnce]) {
    const int solved = solveSettings(state, batch, q);
    for (int k = 0; k < kSettingsAtOnce; ++k) ok[k] = k < solved;
    for (int k = solved + 1; k < kSettingsAtOnce; ++k)
        ok[k] = trySolveSetting(state, batch.c1[k], batch.c2[k], q[k]);
}

Complex zOf(const InputQuantities& q) {
    return {q.reZ, q.imZ};
}

// What one thread works in: the element values with each probe load, with
// the program's winding resistances (for the match) and with those raised by
// the skin effect (for the efficiency), and once more for a load of the grid.
struct Workspace {
    std::unique_ptr<TCircuitState> dc[3], rf[3], load;

    explicit Workspace(const TCircuitState& base) {
        const double skin = skinEffectFactor(base.freq);
        for (std::size_t k = 0; k < kProbeLoads.size(); ++k) {
            dc[k] = std::make_unique<TCircuitState>(base);
            dc[k]->antennaR = kProbeLoads[k].real();
            dc[k]->antennaX = kProbeLoads[k].imag();
            rf[k] = std::make_unique<TCircuitState>(*dc[k]);
            for (double& r : rf[k]->windingR) r *= skin;
        }
        load = std::make_unique<TCircuitState>(base);
    }
};

// A sample of the rectangle: the load it matches, as a reflection
// coefficient, and the efficiency with that load.
struct Sample {
    double gu = 0.0, gv = 0.0;
    double efficiency = 0.0;  // %
    bool valid = false;
};

// The best setting found so far for a point of the grid, in units of the
// ranges, with its (interpolated) efficiency.
struct Candidate {
    double u = 0.0, v = 0.0;
    double efficiency = -kInfinity;
    bool present = false;
};

struct Refined {
    double c1 = 0.0, c2 = 0.0, u = 0.0, v = 0.0;
    double swr = kInfinity;
};

class CoverageRun {
  public:
    CoverageRun(const TCircuitState& base, const CoverageOptions& options, std::stop_token stop,
                ProgressReport& progress)
        : rect_{base.c1Min, base.c1Max, base.c2Min, base.c2Max},
          n1_(std::max(2, options.samplesC1)),
          n2_(std::max(2, options.samplesC2)),
          threads_(workerCount(options.threads)),
          stop_(std::move(stop)),
          progress_(progress) {
        for (int w = 0; w < threads_; ++w) spaces_.push_back(std::make_unique<Workspace>(base));
        samples_.resize(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_));
        candidates_.resize(kCells);
    }

    // False where stopped.
    bool run(CoverageMap& map) {
        map.index.assign(kCells, -1);
        for (int ku = 0; ku < kGammaSteps; ++ku)
            for (int kv = 0; kv < kGammaSteps; ++kv) {
                const Complex g{gammaCoordinate(ku), gammaCoordinate(kv)};
                if (!(std::norm(g) < 1.0)) continue;
                CoveragePoint p;
                p.ku = ku;
                p.kv = kv;
                p.gamma = g;
                p.load = impedanceOf(g);
                map.index[static_cast<std::size_t>(ku * kGammaSteps + kv)] =
                    static_cast<std::int32_t>(map.points.size());
                map.points.push_back(p);
            }
        // A range without width (or not finite) leaves a region without area.
        const bool area = std::isfinite(rect_.c1To - rect_.c1From) &&
                          std::isfinite(rect_.c2To - rect_.c2From) && rect_.c1To != rect_.c1From &&
                          rect_.c2To != rect_.c2From;
        if (!area) return !stop_.stop_requested();

        progress_.phase(0.0, 0.7);
        if (!parallelChunks(n1_, 1, threads_, stop_, progress_,
                            [&](int begin, int end, int w) { sampleRows(begin, end, w); }))
            return false;
        progress_.phase(0.7, 0.72);
        rasterise();

        progress_.phase(0.72, 0.95);
        std::vector<Task> tasks;
        for (std::size_t i = 0; i < map.points.size(); ++i) {
            const CoveragePoint& p = map.points[i];
            const Candidate& c = candidates_[static_cast<std::size_t>(p.ku * kGammaSteps + p.kv)];
            if (c.present) tasks.push_back({static_cast<int>(i), c.u, c.v});
        }
        if (!confirm(map, tasks)) return false;

        progress_.phase(0.95, 1.0);
        std::vector<int> attempts(map.points.size(), 0);
        for (;;) {
            tasks.clear();
            for (std::size_t i = 0; i < map.points.size(); ++i) {
                const CoveragePoint& p = map.points[i];
                if (p.matched || attempts[i] >= kEdgeAttempts) continue;
                const CoveragePoint* from = bestNeighbour(map, p);
                if (from == nullptr) continue;
                ++attempts[i];
                tasks.push_back({static_cast<int>(i), unitU(from->c1), unitV(from->c2)});
            }
            if (tasks.empty()) break;
            const int before = countMatched(map);
            if (!confirm(map, tasks)) return false;
            if (countMatched(map) == before) break;
        }
        return true;
    }

  private:
    struct Task {
        int point;
        double u, v;
    };

    double unitU(double c1) const { return (c1 - rect_.c1From) / (rect_.c1To - rect_.c1From); }
    double unitV(double c2) const { return (c2 - rect_.c2From) / (rect_.c2To - rect_.c2From); }

    double nodeU(int i) const { return static_cast<double>(i) / (n1_ - 1); }
    double nodeV(int j) const { return static_cast<double>(j) / (n2_ - 1); }
    Sample& sample(int i, int j) {
        return samples_[static_cast<std::size_t>(i) * static_cast<std::size_t>(n2_) +
                        static_cast<std::size_t>(j)];
    }

    // The samples of C1 rows [begin, end): the bilinear form of each setting
    // with both sets of winding resistances, four settings at a time.
    void sampleRows(int begin, int end, int worker) {
        Workspace& ws = *spaces_[static_cast<std::size_t>(worker)];
        for (int i = begin; i < end; ++i) {
            for (int j0 = 0; j0 < n2_; j0 += kSettingsAtOnce) {
                SettingBatch batch;
                for (int k = 0; k < kSettingsAtOnce; ++k) {
                    const int j = std::min(j0 + k, n2_ - 1);
                    batch.c1[k] = rect_.c1(nodeU(i));
                    batch.c2[k] = rect_.c2(nodeV(j));
                }
                InputQuantities dc[3][kSettingsAtOnce], rf[3][kSettingsAtOnce];
                bool okDc[3][kSettingsAtOnce], okRf[3][kSettingsAtOnce];
                for (int p = 0; p < 3; ++p) {
                    solveFour(*ws.dc[p], batch, dc[p], okDc[p]);
                    solveFour(*ws.rf[p], batch, rf[p], okRf[p]);
                }
                for (int k = 0; k < kSettingsAtOnce && j0 + k < n2_; ++k) {
                    Sample& s = sample(i, j0 + k);
                    s = Sample{};
                    bool ok = true;
                    for (int p = 0; p < 3; ++p) ok = ok && okDc[p][k] && okRf[p][k];
                    if (!ok) continue;
                    const auto form =
                        bilinearThrough(kProbeLoads, {zOf(dc[0][k]), zOf(dc[1][k]), zOf(dc[2][k])});
                    const auto formRf =
                        bilinearThrough(kProbeLoads, {zOf(rf[0][k]), zOf(rf[1][k]), zOf(rf[2][k])});
                    if (!form || !formRf) continue;
                    const auto zl = form->loadFor(kReferenceOhm);
                    if (!zl || !(zl->real() > 0.0)) continue;
                    const auto eta = formRf->efficiency(*zl);
                    if (!eta) continue;
                    const Complex g = reflectionOf(*zl);
                    s.gu = g.real();
                    s.gv = g.imag();
                    s.efficiency = *eta * 100.0;
                    s.valid = true;
                }
            }
        }
    }

    // The image of every sample cell, as two triangles, laid over the grid:
    // each grid point inside keeps the interpolated setting of the triangle
    // with the best interpolated efficiency.
    void rasterise() {
        struct Vertex {
            double x, y, u, v, e;
        };
        auto vertex = [&](int i, int j) {
            const Sample& s = sample(i, j);
            return Vertex{s.gu, s.gv, nodeU(i), nodeV(j), s.efficiency};
        };
        auto triangle = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
            const double ab = std::hypot(b.x - a.x, b.y - a.y);
            const double bc = std::hypot(c.x - b.x, c.y - b.y);
            const double ca = std::hypot(a.x - c.x, a.y - c.y);
            if (!(std::max({ab, bc, ca}) < kLongestImageEdge)) return;
            const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (!(std::fabs(det) > 0.0)) return;
            auto firstIndex = [](double lo) {
                return std::max(0, static_cast<int>(std::ceil((lo + 0.99) * 50.0 - 1e-9)));
            };
            auto lastIndex = [](double hi) {
                return std::min(kGammaSteps - 1,
                                static_cast<int>(std::floor((hi + 0.99) * 50.0 + 1e-9)));
            };
            const int ku0 = firstIndex(std::min({a.x, b.x, c.x}));
            const int ku1 = lastIndex(std::max({a.x, b.x, c.x}));
            const int kv0 = firstIndex(std::min({a.y, b.y, c.y}));
            const int kv1 = lastIndex(std::max({a.y, b.y, c.y}));
            for (int ku = ku0; ku <= ku1; ++ku)
                for (int kv = kv0; kv <= kv1; ++kv) {
                    const double x = gammaCoordinate(ku), y = gammaCoordinate(kv);
                    const double wb = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
                    const double wc = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
                    const double wa = 1.0 - wb - wc;
                    constexpr double kSlack = -1e-9;
                    if (wa < kSlack || wb < kSlack || wc < kSlack) continue;
                    const double e = wa * a.e + wb * b.e + wc * c.e;
                    Candidate& cand = candidates_[static_cast<std::size_t>(ku * kGammaSteps + kv)];
                    if (cand.present && !(e > cand.efficiency)) continue;
                    cand = {wa * a.u + wb * b.u + wc * c.u, wa * a.v + wb * b.v + wc * c.v, e,
                            true};
                }
        };
        for (int i = 0; i + 1 < n1_; ++i)
            for (int j = 0; j + 1 < n2_; ++j) {
                if (!sample(i, j).valid || !sample(i + 1, j).valid || !sample(i + 1, j + 1).valid ||
                    !sample(i, j + 1).valid)
                    continue;
                const Vertex a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                             d = vertex(i, j + 1);
                triangle(a, b, c);
                triangle(a, c, d);
            }
    }

    // Newton's method on Zin(u, v) = 50 for the load of `state`, from (u, v):
    // the value and both derivatives solved in one batch. Returns the setting
    // with the lowest SWR it solved.
    Refined refine(const TCircuitState& state, double u, double v) const {
        Refined best;
        for (int it = 0; it < kNewtonIterations; ++it) {
            const double hu = u + kDerivativeStep <= 1.0 ? kDerivativeStep : -kDerivativeStep;
            const double hv = v + kDerivativeStep <= 1.0 ? kDerivativeStep : -kDerivativeStep;
            SettingBatch batch;
            const double us[kSettingsAtOnce] = {u, u + hu, u, u};
            const double vs[kSettingsAtOnce] = {v, v, v + hv, v};
            for (int k = 0; k < kSettingsAtOnce; ++k) {
                batch.c1[k] = rect_.c1(us[k]);
                batch.c2[k] = rect_.c2(vs[k]);
            }
            InputQuantities q[kSettingsAtOnce];
            bool ok[kSettingsAtOnce];
            solveFour(state, batch, q, ok);
            if (!ok[0]) break;
            const Complex z0 = zOf(q[0]);
            const double swr = swrOf(z0);
            if (swr < best.swr) best = {batch.c1[0], batch.c2[0], u, v, swr};
            if (std::abs(reflectionOf(z0)) < kConverged || !ok[1] || !ok[2]) break;
            const Complex du = (zOf(q[1]) - z0) / hu, dv = (zOf(q[2]) - z0) / hv;
            const Complex f = z0 - kReferenceOhm;
            const double det = du.real() * dv.imag() - dv.real() * du.imag();
            if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) break;
            double su = -(f.real() * dv.imag() - dv.real() * f.imag()) / det;
            double sv = -(du.real() * f.imag() - f.real() * du.imag()) / det;
            if (!std::isfinite(su) || !std::isfinite(sv)) break;
            const double length = std::hypot(su, sv);
            if (length > kLongestStep) {
                su *= kLongestStep / length;
                sv *= kLongestStep / length;
            }
            u = std::clamp(u + su, 0.0, 1.0);
            v = std::clamp(v + sv, 0.0, 1.0);
        }
        return best;
    }

    // Refines every task's point from its setting; a point is matched where
    // the solution at the refined setting confirms it.
    bool confirm(CoverageMap& map, const std::vector<Task>& tasks) {
        return parallelChunks(
            static_cast<int>(tasks.size()), 16, threads_, stop_, progress_,
            [&](int begin, int end, int worker) {
                TCircuitState& state = *spaces_[static_cast<std::size_t>(worker)]->load;
                for (int t = begin; t < end; ++t) {
                    const Task& task = tasks[static_cast<std::size_t>(t)];
                    CoveragePoint& p = map.points[static_cast<std::size_t>(task.point)];
                    state.antennaR = p.load.real();
                    state.antennaX = p.load.imag();
                    const Refined r = refine(state, task.u, task.v);
                    if (!(r.swr < kMatchSwr)) continue;
                    double efficiency = 0.0;
                    try {
                        efficiency = tunerStress(state, r.c1, r.c2).efficiencyRf;
                    } catch (const FloatError&) {
                        continue;
                    }
                    // A second route to a point keeps the better efficiency.
                    if (p.matched && !(efficiency > p.efficiencyPct)) continue;
                    p.matched = true;
                    p.c1 = r.c1;
                    p.c2 = r.c2;
                    p.swr = r.swr;
                    p.efficiencyPct = efficiency;
                }
            });
    }

    // The matched neighbour (of eight) with the best efficiency.
    static const CoveragePoint* bestNeighbour(const CoverageMap& map, const CoveragePoint& p) {
        const CoveragePoint* best = nullptr;
        for (int du = -1; du <= 1; ++du)
            for (int dv = -1; dv <= 1; ++dv) {
                const CoveragePoint* q = map.at(p.ku + du, p.kv + dv);
                if (q == nullptr || q == &p || !q->matched) continue;
                if (best == nullptr || q->efficiencyPct > best->efficiencyPct) best = q;
            }
        return best;
    }

    static int countMatched(const CoverageMap& map) {
        return static_cast<int>(std::count_if(map.points.begin(), map.points.end(),
                                              [](const CoveragePoint& p) { return p.matched; }));
    }

    Rectangle rect_;
    int n1_, n2_;
    int threads_;
    std::stop_token stop_;
    ProgressReport& progress_;
    std::vector<std::unique_ptr<Workspace>> spaces_;
    std::vector<Sample> samples_;
    std::vector<Candidate> candidates_;
};

}  // namespace

const CoveragePoint* CoverageMap::at(int ku, int kv) const {
    if (ku < 0 || kv < 0 || ku >= kGammaSteps || kv >= kGammaSteps || index.empty()) return nullptr;
    const std::int32_t i = index[static_cast<std::size_t>(ku * kGammaSteps + kv)];
    return i < 0 ? nullptr : &points[static_cast<std::size_t>(i)];
}

const CoveragePoint* CoverageMap::nearest(Complex gamma) const {
    if (!(std::norm(gamma) < 1.0)) return nullptr;
    auto indexOf = [](double g) {
        return std::clamp(static_cast<int>(std::lround((g + 0.99) * 50.0)), 0, kGammaSteps - 1);
    };
    const CoveragePoint* p = at(indexOf(gamma.real()), indexOf(gamma.imag()));
    if (p != nullptr) return p;
    // Near the circle the nearest grid point may lie beyond it: the nearest
    // one inside, among the neighbours.
    const int ku = indexOf(gamma.real()), kv = indexOf(gamma.imag());
    double bestDistance = kInfinity;
    for (int du = -1; du <= 1; ++du)
        for (int dv = -1; dv <= 1; ++dv) {
            const CoveragePoint* q = at(ku + du, kv + dv);
            if (q == nullptr) continue;
            const double d = std::norm(q->gamma - gamma);
            if (d < bestDistance) {
                bestDistance = d;
                p = q;
            }
        }
    return p;
}

int workerCount(int requested) {
    if (requested > 0) return requested;
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 64u));
}

CoverageResult computeCoverage(const TunerDesign& design, double frequencyMhz, std::stop_token stop,
                               const CoverageProgress& progress, const CoverageOptions& options) {
    CoverageResult result;
    result.map.frequencyMhz = frequencyMhz;
    auto base = std::make_unique<TCircuitState>();
    if (auto failure = prepareState(*base, design, frequencyMhz)) {
        result.status = CoverageStatus::Failed;
        result.failure = failure;
        return result;
    }
    ProgressReport report(progress);
    CoverageRun run(*base, options, stop, report);
    if (!run.run(result.map)) {
        result.status = CoverageStatus::Cancelled;
        result.map.points.clear();
        result.map.index.clear();
        return result;
    }
    CoverageMap& map = result.map;
    map.matchedCount = 0;
    map.minEfficiencyPct = kInfinity;
    map.maxEfficiencyPct = -kInfinity;
    for (const CoveragePoint& p : map.points) {
        if (!p.matched) continue;
        ++map.matchedCount;
        map.minEfficiencyPct = std::min(map.minEfficiencyPct, p.efficiencyPct);
        map.maxEfficiencyPct = std::max(map.maxEfficiencyPct, p.efficiencyPct);
    }
    if (map.matchedCount == 0) map.minEfficiencyPct = map.maxEfficiencyPct = 0.0;
    report.finish();
    result.status = CoverageStatus::Done;
    return result;
}

}  // namespace tuner
