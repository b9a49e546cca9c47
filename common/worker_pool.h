#pragma once
// The worker threads every background computation of the program runs on:
// a fixed set of threads created once, taking tasks in the order they were
// submitted. A task gets the stop token of the thread it runs on, which is
// requested when the pool ends (at the program's exit for the shared pool),
// so that a long task can stop at its next check instead of holding the exit.
//
// Nothing here waits for a task: whoever needs a task's result hands it over
// itself (parallelChunks waits for the chunks it started; a window takes
// results through queued calls).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tuner {

// The number of worker threads for `requested` (0: one per processor).
int workerCount(int requested = 0);

class WorkerPool {
  public:
    // Must not throw; may submit further tasks.
    using Task = std::function<void(std::stop_token)>;

    // `threads` workers (0: one per processor).
    explicit WorkerPool(int threads);
    // Asks the tasks under way to stop, drops those not yet started and waits
    // for the workers to leave.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: workerCount() threads, made on first use and ended
    // at the program's exit.
    static WorkerPool& shared();

    // Queues `task`; it runs on the first worker free.
    void submit(Task task);
    int size() const { return static_cast<int>(workers_.size()); }

  private:
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Task> queue_;
    std::vector<std::jthread> workers_;
};

}  // namespace tuner
