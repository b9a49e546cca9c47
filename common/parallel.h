#pragma once
// Work split into chunks handed out in order, with progress and early
// stopping, on the process's worker pool (common/worker_pool.h): what every
// background analysis (the table's rows for `tuner --table`, the coverage
// map, the link suggestion, the design search) runs on.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

#include "common/worker_pool.h"

namespace tuner {

// Progress from 0 to 1. May be called from any of the worker threads, one call
// at a time.
using Progress = std::function<void(double)>;

// Progress of several phases, each a share of the whole, reported from any
// thread one call at a time and only when it moved by a percent or more.
class ProgressReport {
  public:
    // Keeps its own copy of the callback, so a temporary may be handed in.
    explicit ProgressReport(Progress callback) : callback_(std::move(callback)) {}

    void phase(double from, double to) {
        from_ = from;
        to_ = to;
        report(0.0);
    }
    // `fraction` of the current phase is done.
    void report(double fraction) {
        if (!callback_) return;
        const double value = from_ + (to_ - from_) * std::clamp(fraction, 0.0, 1.0);
        std::lock_guard lock(mutex_);
        if (value < last_ + 0.01 && value < 1.0) return;
        last_ = value;
        callback_(value);
    }
    void finish() {
        if (!callback_) return;
        std::lock_guard lock(mutex_);
        if (last_ < 1.0) callback_(1.0);
        last_ = 1.0;
    }

  private:
    const Progress callback_;
    std::mutex mutex_;
    double from_ = 0.0, to_ = 1.0;
    double last_ = -1.0;
};

namespace detail {

// What the caller of parallelChunks shares with the helpers it queued. A
// helper that starts after the caller has left finds it closed and does
// nothing; the caller waits only for helpers inside a chunk.
struct ChunkShare {
    std::mutex mutex;
    std::condition_variable left;
    bool closed = false;
    int inside = 0;                                                     // helpers at work
    int nextWorker = 1;                                                 // the caller is worker 0
    std::function<void(int worker, const std::stop_token& pool)> work;  // while not closed
};

}  // namespace detail

// Calls body(begin, end, worker) for consecutive chunks of [0, count) until
// every chunk is done or `stop` is requested, on the calling thread (worker 0)
// and at most threads - 1 tasks of `pool` (workers 1 .. threads - 1, each
// number used by one thread at a time). The caller works through the chunks
// itself, so the call ends even where every worker of the pool is busy (a
// task of the pool may call it); it then waits only for helpers inside a
// chunk. Between chunks, a call on a background task of `pool` runs the
// interactive tasks waiting first (WorkerPool::yieldToInteractive). The body
// must not throw. Returns false where stopped.
template <class Body>
bool parallelChunks(WorkerPool& pool, int count, int chunk, int threads,
                    const std::stop_token& stop, ProgressReport& progress, Body&& body) {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    auto work = [&](int worker, const std::stop_token& poolStop) {
        for (;;) {
            if (stop.stop_requested() || poolStop.stop_requested()) return;
            const int begin = next.fetch_add(chunk);
            if (begin >= count) return;
            const int end = std::min(count, begin + chunk);
            body(begin, end, worker);
            const int finished = done.fetch_add(end - begin) + (end - begin);
            progress.report(static_cast<double>(finished) / count);
            // Background work lets waiting interactive tasks go first.
            pool.yieldToInteractive();
        }
    };
    const int helpers = std::max(0, std::min(threads, (count + chunk - 1) / chunk) - 1);
    if (helpers == 0) {
        work(0, std::stop_token{});
        return !stop.stop_requested();
    }
    auto share = std::make_shared<detail::ChunkShare>();
    share->work = work;
    for (int h = 0; h < helpers; ++h)
        pool.submit([share](std::stop_token poolStop) {
            int worker = 0;
            {
                const std::lock_guard lock(share->mutex);
                if (share->closed) return;
                worker = share->nextWorker++;
                ++share->inside;
            }
            share->work(worker, poolStop);
            const std::lock_guard lock(share->mutex);
            if (--share->inside == 0) share->left.notify_all();
        });
    work(0, std::stop_token{});
    std::unique_lock lock(share->mutex);
    share->closed = true;
    share->left.wait(lock, [&] { return share->inside == 0; });
    share->work = nullptr;
    return !stop.stop_requested();
}

// The same on the process's pool.
template <class Body>
bool parallelChunks(int count, int chunk, int threads, const std::stop_token& stop,
                    ProgressReport& progress, Body&& body) {
    return parallelChunks(WorkerPool::shared(), count, chunk, threads, stop, progress,
                          std::forward<Body>(body));
}

}  // namespace tuner
