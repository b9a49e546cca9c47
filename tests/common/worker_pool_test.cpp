// The worker pool and the chunks run on it: every chunk once, each worker
// number on one thread at a time, the caller finishing alone where every
// worker of the pool is busy (a task of the pool that splits its own work
// ends with a pool of one worker), and a pool that ends stopping its tasks.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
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

// A report made from a callback that is a temporary keeps it: the callback
// lives as long as the report (under AddressSanitizer a reference to the
// temporary would be a use after its scope).
TEST(ProgressReport, KeepsACallbackHandedInAsATemporary) {
    std::vector<double> seen;
    ProgressReport report([&seen](double v) { seen.push_back(v); });
    report.phase(0.0, 0.5);
    report.report(1.0);
    report.phase(0.5, 1.0);
    report.report(0.5);
    report.finish();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.75), seen.end());
    EXPECT_EQ(seen.back(), 1.0);
}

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

// A long background job (as the design search) splits its work over every
// worker it may have and runs until it is stopped; an interactive task
// submitted meanwhile still runs and ends while that job is provably under
// way (it ends only once the test stops it). On one worker the job yields
// between its chunks; on two it holds one worker at most.
TEST(WorkerPool, InteractiveWorkRunsWhileALongBackgroundJobHoldsThePool) {
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        WorkerPool pool(workers);
        std::stop_source stopJob;
        std::atomic<bool> jobEnded{false};
        std::atomic<int> chunks{0};
        std::latch started(1);
        std::promise<void> ended;
        pool.submit(
            [&](std::stop_token) {
                const Progress none;
                ProgressReport progress(none);
                parallelChunks(pool, 1'000'000'000, 1, workers, stopJob.get_token(), progress,
                               [&](int, int, int) {
                                   if (++chunks == 1) started.count_down();
                                   std::this_thread::sleep_for(std::chrono::microseconds(200));
                               });
                jobEnded = true;
                ended.set_value();
            },
            TaskPriority::Background);
        started.wait();
        // Submitted from outside the pool: interactive.
        std::promise<bool> ranDuringJob;
        pool.submit([&](std::stop_token) { ranDuringJob.set_value(!jobEnded.load()); });
        std::future<bool> ran = ranDuringJob.get_future();
        // Were it queued behind the job, it would wait for ever.
        ASSERT_EQ(ran.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_TRUE(ran.get());
        stopJob.request_stop();
        ended.get_future().wait();
        EXPECT_TRUE(jobEnded);
    }
}

// Background tasks that never yield hold all but one worker: the last is
// the interactive work's. On one worker, interactive tasks waiting are taken
// before background ones queued earlier.
TEST(WorkerPool, BackgroundTasksLeaveAWorkerAndQueueBehindInteractiveOnes) {
    {
        WorkerPool pool(2);
        ASSERT_EQ(pool.backgroundLimit(), 1);
        std::latch release(1);
        std::atomic<int> backgroundStarted{0};
        for (int k = 0; k < 2; ++k)
            pool.submit(
                [&](std::stop_token) {
                    ++backgroundStarted;
                    release.wait();
                },
                TaskPriority::Background);
        std::promise<int> interactive;
        pool.submit([&](std::stop_token) { interactive.set_value(backgroundStarted.load()); });
        std::future<int> seen = interactive.get_future();
        ASSERT_EQ(seen.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_LE(seen.get(), 1);  // the second background task still waits
        release.count_down();
    }
    {
        WorkerPool pool(1);
        std::latch release(1);
        std::mutex m;
        std::vector<char> order;
        pool.submit([&](std::stop_token) { release.wait(); });
        pool.submit(
            [&](std::stop_token) {
                const std::lock_guard lock(m);
                order.push_back('b');
            },
            TaskPriority::Background);
        pool.submit([&](std::stop_token) {
            const std::lock_guard lock(m);
            order.push_back('i');
        });
        release.count_down();
        std::promise<void> drained;
        pool.submit([&](std::stop_token) { drained.set_value(); }, TaskPriority::Background);
        ASSERT_EQ(drained.get_future().wait_for(std::chrono::seconds(60)),
                  std::future_status::ready);
        const std::lock_guard lock(m);
        EXPECT_EQ(order, (std::vector<char>{'i', 'b'}));
    }
}

// A task a background task submits is background work too: queued before
// an interactive task, it still waits while the background task holds the
// one worker background work may have, and the interactive task goes first.
TEST(WorkerPool, ATaskSubmittedByABackgroundTaskIsBackgroundWork) {
    WorkerPool pool(2);
    std::latch submitted(1), release(1);
    std::atomic<bool> helperRan{false};
    pool.submit(
        [&](std::stop_token) {
            pool.submit([&](std::stop_token) { helperRan = true; });
            submitted.count_down();
            release.wait();
        },
        TaskPriority::Background);
    submitted.wait();
    std::promise<bool> probe;
    pool.submit([&](std::stop_token) { probe.set_value(helperRan.load()); });
    std::future<bool> seen = probe.get_future();
    ASSERT_EQ(seen.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(seen.get());
    release.count_down();
}

TEST(WorkerPool, TheSharedPoolHasAWorkerPerProcessor) {
    EXPECT_EQ(WorkerPool::shared().size(), workerCount());
    EXPECT_GE(workerCount(), 1);
    EXPECT_EQ(workerCount(3), 3);
}

}  // namespace
}  // namespace tuner
