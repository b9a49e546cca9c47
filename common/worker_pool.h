#pragma once
// The worker threads every background computation of the program runs on:
// a fixed set of threads created once, taking tasks in the order they were
// submitted, interactive ones first. A long computation nobody waits for
// (the design search) runs as background work: it holds at most all but one
// worker (one on a pool of one), and its chunks let interactive tasks that
// wait run before them (yieldToInteractive), so that what a window waits for
// (the table, the map, the link bar) never waits behind it. A task gets the stop token of the
// thread it runs on, which is requested when the pool ends (at the program's exit for the shared
// pool), so that a long task can stop at its next check instead of holding the exit.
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

enum class TaskPriority {
    Interactive,  // taken first
    Background,   // at most all but one worker; yields to interactive work
};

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

    // Queues `task`; it runs on the first worker free, interactive tasks
    // before background ones. Without a priority, a task submitted by a task
    // of this pool has that task's priority (a background computation's
    // helpers are background work too), any other is interactive.
    void submit(Task task);
    void submit(Task task, TaskPriority priority);
    int size() const { return static_cast<int>(workers_.size()); }
    // The most workers background tasks hold at once.
    int backgroundLimit() const { return size() > 1 ? size() - 1 : 1; }

    // Called by a task of this pool between pieces of its work: where it is
    // background work, runs the interactive tasks waiting, on this thread,
    // before it goes on. Does nothing elsewhere.
    void yieldToInteractive();

  private:
    void work(const std::stop_token& stop);
    // Whether a worker may take a task now; the lock is held.
    bool taskReady() const;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Task> interactive_;
    std::deque<Task> background_;
    int backgroundRunning_ = 0;
    std::vector<std::jthread> workers_;
};

}  // namespace tuner
