#include "loads/engine.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <utility>

#include "common/parallel.h"
#include "common/worker_pool.h"

namespace tuner {

// The engine's recalculation, held by the engine and by each task of the
// pool working on it, so that the engine can end while a row is analysed.
struct LoadEngine::Job {
    std::mutex mutex;
    std::condition_variable idle;  // wait(): the recalculation is finished
    std::mutex deliver;            // held while a result is handed over
    std::uint64_t generation = 0;
    TunerDesign design;
    std::vector<RowJob> rows;
    RowDone rowDone;
    Progress progress;
    std::size_t next = 0;  // the next row to start
    int done = 0;          // rows finished
    int busy = 0;          // tasks inside a row
    int runners = 0;       // tasks of the pool taking rows

    bool finished() const { return (next >= rows.size() || runners == 0) && busy == 0; }

    // One task of the pool: takes rows of the newest recalculation until
    // none is left.
    static void run(const std::shared_ptr<Job>& job, const std::stop_token& poolStop) {
        std::unique_lock lock(job->mutex);
        for (;;) {
            if (job->next >= job->rows.size() || poolStop.stop_requested()) {
                --job->runners;
                if (job->finished()) job->idle.notify_all();
                return;
            }
            const std::uint64_t generation = job->generation;
            const std::size_t index = job->next++;
            // Copies: the recalculation may be replaced while this row is analysed.
            const TunerDesign design = job->design;
            const LoadSpec load = job->rows[index].load;
            const std::uint64_t id = job->rows[index].id;
            ++job->busy;
            lock.unlock();

            const RowAnalysis result = analyzeRow(design, load);

            {
                const std::lock_guard deliver(job->deliver);
                RowDone rowDone;
                Progress progress;
                int done = 0, total = 0;
                {
                    const std::lock_guard relock(job->mutex);
                    if (generation == job->generation) {
                        rowDone = job->rowDone;
                        progress = job->progress;
                        done = ++job->done;
                        total = static_cast<int>(job->rows.size());
                    }
                }
                // Still the newest: the callbacks run outside the job's lock
                // (but inside `deliver`, so submit() waits for them).
                if (rowDone) rowDone(generation, id, result);
                if (progress) progress(generation, done, total);
            }

            lock.lock();
            --job->busy;
            if (job->finished()) job->idle.notify_all();
        }
    }

    // Drops the recalculation under way: its rows not started are never
    // started, none of its results is handed over. Called with both locks.
    void drop() {
        ++generation;
        rows.clear();
        rowDone = nullptr;
        progress = nullptr;
        next = 0;
        done = 0;
        idle.notify_all();
    }
};

LoadEngine::LoadEngine(int threads)
    : threads_(workerCount(threads)), job_(std::make_shared<Job>()) {}

LoadEngine::~LoadEngine() {
    const std::lock_guard deliver(job_->deliver);
    const std::lock_guard lock(job_->mutex);
    job_->drop();
}

std::uint64_t LoadEngine::submit(const TunerDesign& design, std::vector<RowJob> rows,
                                 RowDone rowDone, Progress progress) {
    std::uint64_t generation;
    int start = 0;
    {
        // Taken first: once the generation has moved on, no result of the
        // older one is handed over.
        const std::lock_guard deliver(job_->deliver);
        const std::lock_guard lock(job_->mutex);
        generation = ++job_->generation;
        job_->design = design;
        job_->rows = std::move(rows);
        job_->rowDone = std::move(rowDone);
        job_->progress = std::move(progress);
        job_->next = 0;
        job_->done = 0;
        // Tasks still taking rows take the new ones too.
        const int wanted = std::min<int>(threads_, static_cast<int>(job_->rows.size()));
        start = std::max(0, wanted - job_->runners);
        job_->runners += start;
    }
    for (int k = 0; k < start; ++k)
        WorkerPool::shared().submit(
            [job = job_](std::stop_token poolStop) { Job::run(job, poolStop); });
    return generation;
}

void LoadEngine::cancel() {
    const std::lock_guard deliver(job_->deliver);
    const std::lock_guard lock(job_->mutex);
    job_->drop();
}

void LoadEngine::wait() {
    std::unique_lock lock(job_->mutex);
    job_->idle.wait(lock, [this] { return job_->finished(); });
}

std::vector<RowAnalysis> analyzeRows(const TunerDesign& design, const std::vector<LoadSpec>& loads,
                                     int threads) {
    std::vector<RowAnalysis> results(loads.size());
    const Progress none;
    ProgressReport progress(none);
    parallelChunks(static_cast<int>(loads.size()), 1, workerCount(threads), std::stop_token{},
                   progress, [&](int begin, int end, int) {
                       for (int k = begin; k < end; ++k)
                           results[static_cast<std::size_t>(k)] =
                               analyzeRow(design, loads[static_cast<std::size_t>(k)]);
                   });
    return results;
}

}  // namespace tuner
