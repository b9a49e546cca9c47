#include "common/worker_pool.h"

#include <algorithm>
#include <utility>

namespace tuner {

namespace {

// The task a worker thread runs: its pool, its priority and its stop token.
struct RunningTask {
    const WorkerPool* pool = nullptr;
    TaskPriority priority = TaskPriority::Interactive;
    std::stop_token stop;
};
thread_local RunningTask running;

}  // namespace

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
    interactive_.clear();
    background_.clear();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(workerCount());
    return pool;
}

void WorkerPool::submit(Task task) {
    submit(std::move(task), running.pool == this ? running.priority : TaskPriority::Interactive);
}

void WorkerPool::submit(Task task, TaskPriority priority) {
    {
        const std::lock_guard lock(mutex_);
        (priority == TaskPriority::Background ? background_ : interactive_)
            .push_back(std::move(task));
    }
    // Every worker looks: the one woken may find only background work it
    // may not take.
    wake_.notify_all();
}

bool WorkerPool::taskReady() const {
    return !interactive_.empty() ||
           (!background_.empty() && backgroundRunning_ < backgroundLimit());
}

void WorkerPool::work(const std::stop_token& stop) {
    running = {this, TaskPriority::Interactive, stop};
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, stop, [this] { return taskReady(); });
        if (stop.stop_requested()) return;  // the tasks still queued are dropped
        const bool background = interactive_.empty();
        std::deque<Task>& queue = background ? background_ : interactive_;
        Task task = std::move(queue.front());
        queue.pop_front();
        if (background) ++backgroundRunning_;
        lock.unlock();
        running.priority = background ? TaskPriority::Background : TaskPriority::Interactive;
        task(stop);
        task = nullptr;  // what it holds goes before the next wait
        running.priority = TaskPriority::Interactive;
        lock.lock();
        if (background) {
            --backgroundRunning_;
            // A background task may wait for the place this one leaves.
            if (!background_.empty()) wake_.notify_one();
        }
    }
}

void WorkerPool::yieldToInteractive() {
    if (running.pool != this || running.priority != TaskPriority::Background) return;
    for (;;) {
        Task task;
        {
            const std::lock_guard lock(mutex_);
            if (interactive_.empty()) return;
            task = std::move(interactive_.front());
            interactive_.pop_front();
        }
        running.priority = TaskPriority::Interactive;
        task(running.stop);
        task = nullptr;
        running.priority = TaskPriority::Background;
    }
}

}  // namespace tuner
