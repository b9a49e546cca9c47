#include "common/worker_pool.h"

#include <algorithm>
#include <utility>

namespace tuner {

int workerCount(int requested) {
    if (requested > 0) return requested;
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 64u));
}

WorkerPool::WorkerPool(int threads) {
    const int n = workerCount(threads);
    workers_.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

WorkerPool::~WorkerPool() {
    // Every task under way is asked to stop before any worker is waited for.
    for (std::jthread& w : workers_) w.request_stop();
    workers_.clear();  // joins
    queue_.clear();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(workerCount());
    return pool;
}

void WorkerPool::submit(Task task) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, stop, [this] { return !queue_.empty(); });
        if (stop.stop_requested()) return;  // the tasks still queued are dropped
        Task task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task(stop);
        task = nullptr;  // what it holds goes before the next wait
        lock.lock();
    }
}

}  // namespace tuner
