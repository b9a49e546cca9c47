// The worker pool and the chunks run on it: every chunk once, each worker
// number on one thread at a time, the caller finishing alone where every
// worker of the pool is busy (a task of the pool that splits its own work
// ends with a pool of one worker), and a pool that ends stopping its tasks.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stop_token>
#include <vector>

#include "common/parallel.h"
#include "common/worker_pool.h"

namespace tuner {
namespace {

// Records which chunks ran, and fails where a worker number is in use on
// two threads at once or lies outside 0 .. threads - 1.
struct ChunkRecord {
    explicit ChunkRecord(int count, int threads)
        : runs(static_cast<std::size_t>(count)), inUse(static_cast<std::size_t>(threads)) {}

    void body(int begin, int end, int worker) {
        if (worker < 0 || worker >= static_cast<int>(inUse.size())) {
            ++badWorker;
            return;
        }
        if (inUse[static_cast<std::size_t>(worker)].exchange(true)) ++sharedWorker;
        for (int k = begin; k < end; ++k) ++runs[static_cast<std::size_t>(k)];
        inUse[static_cast<std::size_t>(worker)] = false;
    }
    bool everyOnce() const {
        for (const std::atomic<int>& r : runs)
            if (r != 1) return false;
        return true;
    }

    std::vector<std::atomic<int>> runs;
    std::vector<std::atomic<bool>> inUse;
    std::atomic<int> badWorker{0}, sharedWorker{0};
};

TEST(ParallelChunks, EveryChunkOnceAndEachWorkerNumberOnOneThreadAtATime) {
    struct Case {
        int count, chunk, threads;
    };
    const Case cases[] = {{0, 4, 2},    {1, 4, 2},       {7, 1, 1},     {1000, 7, 2},
                          {1000, 7, 8}, {1000, 1000, 4}, {999, 10, 64}, {5, 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in chunks of " << c.chunk << " on "
                                        << c.threads << " threads");
        ChunkRecord record(c.count, c.threads);
        const Progress none;
        ProgressReport progress(none);
        EXPECT_TRUE(parallelChunks(c.count, c.chunk, c.threads, std::stop_token{}, progress,
                                   [&](int b, int e, int w) { record.body(b, e, w); }));
        EXPECT_TRUE(record.everyOnce());
        EXPECT_EQ(record.badWorker, 0);
        EXPECT_EQ(record.sharedWorker, 0);
    }
}

// A task of a pool of one worker splits its work over four: the helpers it
// queues cannot start while it runs, so it does every chunk itself, and one
// level deeper too.
TEST(ParallelChunks, ATaskOfThePoolThatSplitsItsWorkEndsWithOneWorker) {
    WorkerPool pool(1);
    ASSERT_EQ(pool.size(), 1);
    ChunkRecord outer(40, 4);
    std::atomic<int> inner{0};
    std::promise<bool> finished;
    std::future<bool> result = finished.get_future();
    pool.submit([&](std::stop_token) {
        const Progress none;
        ProgressReport progress(none);
        const bool done =
            parallelChunks(pool, 40, 3, 4, std::stop_token{}, progress, [&](int b, int e, int w) {
                outer.body(b, e, w);
                ProgressReport deeper(none);
                parallelChunks(pool, 8, 1, 4, std::stop_token{}, deeper,
                               [&](int bb, int ee, int) { inner += ee - bb; });
            });
        finished.set_value(done);
    });
    // Were the task waiting for helpers that cannot start, it never would end.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    EXPECT_TRUE(outer.everyOnce());
    EXPECT_EQ(outer.sharedWorker, 0);
    EXPECT_EQ(inner, 14 * 8);  // 14 chunks of the outer work, 8 items each
}

// The caller's frame is gone before its helpers start: they find the work
// closed and touch nothing of it (the sanitizers' build would see it).
TEST(ParallelChunks, HelpersStartingAfterTheCallerLeftDoNothing) {
    WorkerPool pool(1);
    std::latch release(1);
    pool.submit([&](std::stop_token) { release.wait(); });  // the only worker is busy
    {
        ChunkRecord record(100, 3);
        const Progress none;
        ProgressReport progress(none);
        EXPECT_TRUE(parallelChunks(pool, 100, 5, 3, std::stop_token{}, progress,
                                   [&](int b, int e, int w) { record.body(b, e, w); }));
        EXPECT_TRUE(record.everyOnce());
    }
    release.count_down();
    std::promise<void> drained;
    pool.submit([&](std::stop_token) { drained.set_value(); });
    EXPECT_EQ(drained.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

TEST(ParallelChunks, AStopEndsTheWorkAndSaysSo) {
    std::stop_source stop;
    std::atomic<int> ran{0};
    const Progress none;
    ProgressReport progress(none);
    EXPECT_FALSE(parallelChunks(10000, 1, 2, stop.get_token(), progress, [&](int, int, int) {
        if (++ran == 10) stop.request_stop();
    }));
    // Each thread finishes the chunk it is in, and takes no other.
    EXPECT_LT(ran, 10 + 2);
}

// A pool that ends asks the task under way to stop and drops those queued:
// its end waits for no long work.
TEST(WorkerPool, EndingStopsTheTaskUnderWayAndDropsTheQueued) {
    std::atomic<bool> started{false}, stopped{false}, queuedRan{false};
    {
        WorkerPool pool(1);
        pool.submit([&](std::stop_token stop) {
            started = true;
            while (!stop.stop_requested()) std::this_thread::yield();
            stopped = true;
        });
        pool.submit([&](std::stop_token) { queuedRan = true; });
        while (!started) std::this_thread::yield();
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(queuedRan);
}

TEST(WorkerPool, TheSharedPoolHasAWorkerPerProcessor) {
    EXPECT_EQ(WorkerPool::shared().size(), workerCount());
    EXPECT_GE(workerCount(), 1);
    EXPECT_EQ(workerCount(3), 3);
}

}  // namespace
}  // namespace tuner
