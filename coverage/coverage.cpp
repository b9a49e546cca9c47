#include "coverage/coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "match/decision.h"
#include "match/match.h"
#include "network/network.h"

namespace tuner {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kCells = kGammaSteps * kGammaSteps;
// Grid points handed to a worker at a time.
constexpr int kChunk = 64;

// The grid's points inside the circle, u major and v minor, and its index.
void layOutGrid(CoverageMap& map) {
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
}

}  // namespace

const CoveragePoint* CoverageMap::at(int ku, int kv) const {
    if (ku < 0 || kv < 0 || ku >= kGammaSteps || kv >= kGammaSteps || index.empty()) return nullptr;
    const std::int32_t i = index[static_cast<std::size_t>(ku * kGammaSteps + kv)];
    return i < 0 ? nullptr : &points[static_cast<std::size_t>(i)];
}

int gammaIndex(double g) {
    // The inverse of gammaCoordinate: k = (g kGammaSteps + kGammaSteps - 1) / 2.
    const double k = (g * kGammaSteps + (kGammaSteps - 1)) / 2.0;
    if (!(k > 0.0)) return 0;
    return std::min(static_cast<int>(std::lround(k)), kGammaSteps - 1);
}

const CoveragePoint* CoverageMap::nearest(Complex gamma) const {
    if (!(std::norm(gamma) < 1.0)) return nullptr;
    const CoveragePoint* p = at(gammaIndex(gamma.real()), gammaIndex(gamma.imag()));
    if (p != nullptr) return p;
    // Near the circle the nearest grid point may lie beyond it: the nearest
    // one inside, among the neighbours.
    const int ku = gammaIndex(gamma.real()), kv = gammaIndex(gamma.imag());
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

CoverageResult computeCoverage(const TunerDesign& design, double frequencyMhz, std::stop_token stop,
                               const CoverageProgress& progress, const CoverageOptions& options) {
    CoverageResult result;
    result.map.frequencyMhz = frequencyMhz;
    result.map.swrTarget = options.swrTarget;
    TunerNetwork base{};
    if (auto failure = prepareState(base, design, frequencyMhz)) {
        result.status = CoverageStatus::Failed;
        result.failure = failure;
        return result;
    }
    ProgressReport report(progress);
    CoverageMap& map = result.map;
    layOutGrid(map);
    const int threads = workerCount(options.threads);
    // Each worker changes the load of a network of its own.
    std::vector<WorkerNetwork> networks(static_cast<std::size_t>(threads), WorkerNetwork{base});
    // Every point is decided by the match decision with its own load: matched
    // exactly when the lowest SWR inside the ranges reaches the target, with
    // the efficiency at the setting shown (settingShown).
    const bool finished = parallelChunks(
        static_cast<int>(map.points.size()), kChunk, threads, stop, report,
        [&](int begin, int end, int worker) {
            TunerNetwork& network = networks[static_cast<std::size_t>(worker)].network;
            for (int i = begin; i < end; ++i) {
                CoveragePoint& p = map.points[static_cast<std::size_t>(i)];
                network.antennaR = p.load.real();
                network.antennaX = p.load.imag();
                const TMatch m = settingShown(network);
                if (!reachesTarget(m, options.swrTarget)) continue;
                p.matched = true;
                p.c1 = m.c1;
                p.c2 = m.c2;
                p.swr = m.swr;
                try {
                    p.efficiencyPct = tunerStress(network, m.c1, m.c2).efficiencyRf;
                } catch (const FloatError&) {
                    p.efficiencyPct = 0.0;
                }
            }
        });
    if (!finished) {
        result.status = CoverageStatus::Cancelled;
        map.points.clear();
        map.index.clear();
        return result;
    }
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
