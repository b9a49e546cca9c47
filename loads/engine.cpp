#include "loads/engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace tuner {

LoadEngine::LoadEngine(int threads) {
    if (threads <= 0) threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int k = 0; k < threads; ++k) workers_.emplace_back([this] { work(); });
}

LoadEngine::~LoadEngine() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

std::uint64_t LoadEngine::submit(const TunerDesign& design, std::vector<RowJob> rows,
                                 RowDone rowDone, Progress progress) {
    // Taken first: once the generation has moved on, no result of the older
    // one is handed over.
    std::lock_guard deliver(deliver_);
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
        design_ = design;
        rows_ = std::move(rows);
        rowDone_ = std::move(rowDone);
        progress_ = std::move(progress);
        next_ = 0;
        done_ = 0;
    }
    wake_.notify_all();
    return generation;
}

void LoadEngine::cancel() {
    std::lock_guard deliver(deliver_);
    std::lock_guard lock(mutex_);
    ++generation_;
    rows_.clear();
    rowDone_ = nullptr;
    progress_ = nullptr;
    next_ = 0;
    done_ = 0;
    idle_.notify_all();
}

void LoadEngine::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return next_ >= rows_.size() && busy_ == 0; });
}

void LoadEngine::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_ < rows_.size(); });
        if (stopping_) return;
        const std::uint64_t generation = generation_;
        const std::size_t index = next_++;
        // Copies: the job may be replaced while this row is analysed.
        const TunerDesign design = design_;
        const LoadSpec load = rows_[index].load;
        const std::uint64_t id = rows_[index].id;
        ++busy_;
        lock.unlock();

        const RowAnalysis result = analyzeRow(design, load);

        {
            std::lock_guard deliver(deliver_);
            RowDone rowDone;
            Progress progress;
            int done = 0, total = 0;
            {
                std::lock_guard relock(mutex_);
                if (generation == generation_) {
                    rowDone = rowDone_;
                    progress = progress_;
                    done = ++done_;
                    total = static_cast<int>(rows_.size());
                }
            }
            // Still the newest: the callbacks run outside the job's lock
            // (but inside deliver_, so submit() waits for them).
            if (rowDone) rowDone(generation, id, result);
            if (progress) progress(generation, done, total);
        }

        lock.lock();
        --busy_;
        if (next_ >= rows_.size() && busy_ == 0) idle_.notify_all();
    }
}

std::vector<RowAnalysis> analyzeRows(const TunerDesign& design, const std::vector<LoadSpec>& loads,
                                     int threads) {
    std::vector<RowAnalysis> results(loads.size());
    if (threads <= 0) threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    threads = std::min<int>(threads, static_cast<int>(loads.size()));
    if (threads <= 1) {
        for (std::size_t k = 0; k < loads.size(); ++k) results[k] = analyzeRow(design, loads[k]);
        return results;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < loads.size();)
            results[k] = analyzeRow(design, loads[k]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

}  // namespace tuner
