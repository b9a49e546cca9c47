#pragma once
// Work split over threads, in chunks handed out in order, with progress and
// early stopping: what every background analysis (the coverage map, the link
// suggestion, the design search) runs on.

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tuner {

// Progress from 0 to 1. May be called from any of the worker threads, one call
// at a time.
using Progress = std::function<void(double)>;

// The number of worker threads for `requested` (0: one per processor).
inline int workerCount(int requested) {
    if (requested > 0) return requested;
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 64u));
}

// Progress of several phases, each a share of the whole, reported from any
// thread one call at a time and only when it moved by a percent or more.
class ProgressReport {
  public:
    explicit ProgressReport(const Progress& callback) : callback_(callback) {}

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
    const Progress& callback_;
    std::mutex mutex_;
    double from_ = 0.0, to_ = 1.0;
    double last_ = -1.0;
};

// Calls body(begin, end, worker) for consecutive chunks of [0, count) on
// `threads` threads, the caller being worker 0, until every chunk is done or
// `stop` is requested. The body must not throw. Returns false where stopped.
template <class Body>
bool parallelChunks(int count, int chunk, int threads, const std::stop_token& stop,
                    ProgressReport& progress, Body&& body) {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    auto work = [&](int worker) {
        for (;;) {
            if (stop.stop_requested()) return;
            const int begin = next.fetch_add(chunk);
            if (begin >= count) return;
            const int end = std::min(count, begin + chunk);
            body(begin, end, worker);
            const int finished = done.fetch_add(end - begin) + (end - begin);
            progress.report(static_cast<double>(finished) / count);
        }
    };
    const int helpers = std::max(0, std::min(threads, (count + chunk - 1) / chunk) - 1);
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(helpers));
    for (int w = 1; w <= helpers; ++w) pool.emplace_back(work, w);
    work(0);
    pool.clear();  // joins
    return !stop.stop_requested();
}

}  // namespace tuner
