// The design search over its default space (L1, L2, L3 from 1 to 20 turns,
// the link 1 to 12 and tapped per row: 8,000 main windings x 12 links) for a
// station of five antennas in ten rows, on one and on two threads; the
// counters give what it found and how many match decisions it made (of the
// 960,000 that deciding every row of every winding would take).
//
//   bench_search --benchmark_filter=Station

#include <benchmark/benchmark.h>

#include <vector>

#include "loads/cables.h"
#include "model/design.h"
#include "search/search.h"

namespace tuner {
namespace {

LoadSpec row(const char* antenna, double f, double r, double x) {
    LoadSpec l;
    l.antenna = antenna;
    l.name = antenna;
    l.frequencyMhz = f;
    l.antennaR = r;
    l.antennaX = x;
    return l;
}

// A 40 m dipole, an 80 m end-fed wire, a 10 m vertical, a 20 m doublet fed
// through 20 m of 450 ohm ladder line and a 15 m dipole, each at both ends
// of its band.
DesignDocument station() {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.loads = {
        row("dipol 40 m", 7.05, 62, -25),      row("dipol 40 m", 7.2, 70, 35),
        row("end-fed 80 m", 3.55, 1800, -600), row("end-fed 80 m", 3.75, 2400, 300),
        row("vertical 10 m", 28.3, 36, 5),     row("vertical 10 m", 29.0, 40, 30),
        row("dublet 20 m", 14.05, 65, -20),    row("dublet 20 m", 14.3, 75, 25),
        row("dipol 15 m", 21.1, 55, -15),      row("dipol 15 m", 21.4, 68, 30),
    };
    const FeedLine ladder = lineOf(*cableNamed("450 ohm ladder line"), 20.0);
    doc.loads[6].line = ladder;
    doc.loads[7].line = ladder;
    return doc;
}

void BM_StationDefaultSpace(benchmark::State& state) {
    const DesignDocument doc = station();
    const SearchSpace space = defaultSearchSpace(doc.design);
    SearchOptions options;
    options.threads = static_cast<int>(state.range(0));
    SearchResult r;
    for (auto _ : state) {
        r = searchDesigns(doc, space, {}, options);
        benchmark::DoNotOptimize(r.designs.data());
    }
    state.counters["antennas_matched"] =
        r.designs.empty() ? 0.0 : r.designs.front().antennasMatched;
    state.counters["antennas"] = r.antennas;
    state.counters["designs"] = static_cast<double>(r.designs.size());
    state.counters["decisions"] = static_cast<double>(r.decisions);
    state.counters["disagreements"] = r.disagreements;
    if (!r.designs.empty()) {
        state.counters["best_worst_eff_pct"] = r.designs.front().worstEfficiencyPct;
    }
}
BENCHMARK(BM_StationDefaultSpace)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace tuner

BENCHMARK_MAIN();
