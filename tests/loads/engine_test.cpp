// The table's recalculation on the worker pool: every row handed over once
// with what a single analysis gives, progress to the end, a newer
// recalculation (or a cancel) stopping the older one's results at once, and
// no thread of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "common/worker_pool.h"
#include "loads/engine.h"
#include "loads/table.h"

namespace tuner::test {
namespace {

// Each load gets an id counting up from firstId, in order: three loads with firstId 1000 get 1000,
// 1001 and 1002. The tests map id k + 1 back to loads[k], or keep two submissions' ids apart by
// giving them different starts.
std::vector<RowJob> jobsOf(const std::vector<LoadSpec>& loads, std::uint64_t firstId = 1) {
    std::vector<RowJob> jobs;
    for (const LoadSpec& l : loads) jobs.push_back({firstId++, l});
    return jobs;
}

// Collects what the engine hands back, which may come from several pool threads at once, so every
// callback and count() take the mutex. The lambdas capture this, so a Recorder must outlive every
// delivery of the engine it is given to.
struct Recorder {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> delivered;  // generation, row id
    std::map<std::uint64_t, RowAnalysis> byId;
    int lastDone = 0, lastTotal = 0;

    // Keeps each delivery's generation and row id in arrival order, and the latest analysis per
    // id; a second delivery of one id overwrites byId but still adds to delivered, so a duplicate
    // shows up in delivered's size.
    LoadEngine::RowDone rowDone() {
        return [this](std::uint64_t g, std::uint64_t id, const RowAnalysis& r) {
            std::lock_guard lock(mutex);
            delivered.emplace_back(g, id);
            byId[id] = r;
        };
    }
    LoadEngine::Progress progress() {
        // The generation is ignored. done must rise by exactly one per call, so a skipped or
        // repeated progress report fails here even though the callback runs on a pool thread.
        return [this](std::uint64_t, int done, int total) {
            std::lock_guard lock(mutex);
            EXPECT_EQ(done, lastDone + 1);  // one call per row, in order
            lastDone = done;
            lastTotal = total;
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return delivered.size();
    }
};

TEST(LoadEngine, EveryRowOnceWithWhatASingleAnalysisGives) {
    const TunerDesign design = defaultDesign();
    std::vector<LoadSpec> loads = defaultLoads(design);
    // Two rows are changed from the defaults, one of them given a feed line, so that rows differ
    // and a mixed-up id would show.
    loads[3].antennaR = 35;
    loads[5].line = lineOf(*cableNamed("RG-8X"), 12);
    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        LoadEngine engine(threads);
        EXPECT_EQ(engine.threads(), threads);
        Recorder rec;
        const std::uint64_t g = engine.submit(design, jobsOf(loads), rec.rowDone(), rec.progress());
        // After wait() no more callbacks come, which is why rec's fields are read below without
        // the mutex.
        engine.wait();
        ASSERT_EQ(rec.delivered.size(), loads.size());
        // The 9 here and in the later tests is the row count defaultLoads is expected to give, the
        // same as loads.size() checked above.
        EXPECT_EQ(rec.lastDone, 9);
        EXPECT_EQ(rec.lastTotal, 9);
        for (std::size_t k = 0; k < loads.size(); ++k) {
            const RowAnalysis& got = rec.byId.at(k + 1);
            // Compared with EXPECT_EQ, not NEAR: the pool must give bit-for-bit what one
            // analyzeRow on this thread gives.
            const RowAnalysis want = analyzeRow(design, loads[k]);
            ASSERT_TRUE(got.match && want.match);
            EXPECT_EQ(got.match->c1, want.match->c1);
            EXPECT_EQ(got.match->c2, want.match->c2);
            EXPECT_EQ(got.stress->peakVolts, want.stress->peakVolts);
            EXPECT_EQ(got.atTuner, want.atTuner);
        }
        for (const auto& [generation, id] : rec.delivered) EXPECT_EQ(generation, g);
    }
}

TEST(LoadEngine, ANewerRecalculationCancelsTheOlder) {
    const TunerDesign design = defaultDesign();
    std::vector<LoadSpec> many;
    // The older job is forty copies of the default rows, far more than can finish before the newer
    // submit() returns; its ids start at 1000 so they never clash with the newer job's 1 to 9.
    for (int k = 0; k < 40; ++k)
        for (const LoadSpec& l : defaultLoads(design)) many.push_back(l);
    LoadEngine engine(2);
    Recorder rec;
    const std::uint64_t older = engine.submit(design, jobsOf(many, 1000), rec.rowDone());
    const std::uint64_t newer =
        engine.submit(design, jobsOf(defaultLoads(design)), rec.rowDone(), rec.progress());
    // Nothing of the older one is handed over once submit() has returned.
    const std::size_t before = rec.count();
    engine.wait();
    EXPECT_GT(newer, older);
    // Exactly nine deliveries after the snapshot, all of the newer generation: none of the older
    // job's rows still in flight may slip through after submit() returned.
    ASSERT_EQ(rec.delivered.size(), before + 9);
    for (std::size_t k = before; k < rec.delivered.size(); ++k)
        EXPECT_EQ(rec.delivered[k].first, newer);
    EXPECT_LT(before, many.size());  // the older one never finished
    EXPECT_EQ(rec.lastDone, 9);
}

TEST(LoadEngine, CancelStopsTheResultsAndTheEngineCanGoOn) {
    const TunerDesign design = defaultDesign();
    std::vector<LoadSpec> many;
    for (int k = 0; k < 20; ++k)
        for (const LoadSpec& l : defaultLoads(design)) many.push_back(l);
    LoadEngine engine(2);
    Recorder rec;
    engine.submit(design, jobsOf(many), rec.rowDone());
    // cancel() is expected to stop deliveries once it returns, so the count taken next must not
    // grow during wait().
    engine.cancel();
    const std::size_t before = rec.count();
    engine.wait();
    EXPECT_EQ(rec.count(), before);
    EXPECT_LT(before, many.size());

    // The same engine accepts a new job after a cancel and delivers all of it.
    Recorder again;
    engine.submit(design, jobsOf(defaultLoads(design)), again.rowDone());
    engine.wait();
    EXPECT_EQ(again.delivered.size(), 9u);
}

TEST(LoadEngine, EndsWhileRowsAreStillRunning) {
    std::vector<LoadSpec> many;
    for (int k = 0; k < 20; ++k)
        for (const LoadSpec& l : defaultLoads(defaultDesign())) many.push_back(l);
    // rec is declared outside the block so that it outlives the engine whose callbacks point at
    // it.
    Recorder rec;
    {
        LoadEngine engine(2);
        engine.submit(defaultDesign(), jobsOf(many), rec.rowDone());
    }  // ends without waiting for the rows under way
    EXPECT_LT(rec.count(), many.size());
}

// On Linux each entry of /proc/self/task is one thread of this process.
int threadsOfTheProcess() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// However many rows at once it is allowed, the engine and analyzeRows work
// on the process's pool: the process has no more threads while they run.
TEST(LoadEngine, RunsOnThePoolWithNoThreadOfItsOwn) {
    // The shared pool is created before the first count, so its own threads are already in before
    // and only extra threads would raise the count.
    WorkerPool::shared();
    const int before = threadsOfTheProcess();
    std::vector<LoadSpec> many;
    for (int k = 0; k < 4; ++k)
        for (const LoadSpec& l : defaultLoads(defaultDesign())) many.push_back(l);
    int most = 0;
    {
        LoadEngine engine(8);
        Recorder rec;
        engine.submit(defaultDesign(), jobsOf(many), rec.rowDone());
        // analyzeRows runs while the engine's job may still be going, both allowed 8 rows at once,
        // and the threads are counted while both are active.
        analyzeRows(defaultDesign(), many, 8);
        most = threadsOfTheProcess();
        engine.wait();
        EXPECT_EQ(rec.count(), many.size());
    }
    EXPECT_EQ(most, before);
}

TEST(AnalyzeRows, GivesTheSameOnAnyNumberOfThreads) {
    const std::vector<LoadSpec> loads = defaultLoads(defaultDesign());
    // Same rows on one and two threads must give identical numbers; an empty list gives an empty
    // result.
    const std::vector<RowAnalysis> one = analyzeRows(defaultDesign(), loads, 1);
    const std::vector<RowAnalysis> two = analyzeRows(defaultDesign(), loads, 2);
    ASSERT_EQ(one.size(), loads.size());
    ASSERT_EQ(two.size(), loads.size());
    for (std::size_t k = 0; k < loads.size(); ++k) {
        EXPECT_EQ(one[k].match->c1, two[k].match->c1);
        EXPECT_EQ(one[k].stress->coilWatts, two[k].stress->coilWatts);
    }
    EXPECT_TRUE(analyzeRows(defaultDesign(), {}, 2).empty());
}

}  // namespace
}  // namespace tuner::test
