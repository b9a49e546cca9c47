#pragma once
// The table's recalculation: rows analysed on worker threads, each in an
// analysis record of its own, each result handed over as soon as its row is
// done. A newer recalculation cancels the older one: rows of the older one
// not yet started are never analysed, and none of its results is handed over
// once the newer one has been submitted.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "loads/row.h"
#include "model/design.h"

namespace tuner {

// One row to analyse; `id` names it to the caller (rows move and go while
// the table is edited).
struct RowJob {
    std::uint64_t id = 0;
    LoadSpec load;
};

class LoadEngine {
  public:
    // Both called on a worker thread, never two at once, never for a
    // recalculation older than the newest submitted. They must not call
    // submit(), cancel() or wait().
    using RowDone =
        std::function<void(std::uint64_t generation, std::uint64_t rowId, const RowAnalysis&)>;
    using Progress = std::function<void(std::uint64_t generation, int done, int total)>;

    // `threads` workers; 0 takes one per processor.
    explicit LoadEngine(int threads = 0);
    ~LoadEngine();
    LoadEngine(const LoadEngine&) = delete;
    LoadEngine& operator=(const LoadEngine&) = delete;

    // Starts analysing `rows` for `design`, cancelling whatever ran before;
    // returns the recalculation's generation (1, 2, ...). Rows are started in
    // their order.
    std::uint64_t submit(const TunerDesign& design, std::vector<RowJob> rows, RowDone rowDone,
                         Progress progress = {});
    // Cancels the running recalculation: no further results are handed over.
    void cancel();
    // Waits until the newest recalculation is finished or cancelled and no
    // worker is inside a row of it.
    void wait();

    int threads() const { return static_cast<int>(workers_.size()); }

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;  // workers: a new job or the end
    std::condition_variable idle_;  // wait(): the job is finished
    std::mutex deliver_;            // held while a result is handed over
    bool stopping_ = false;
    std::uint64_t generation_ = 0;
    TunerDesign design_;
    std::vector<RowJob> rows_;
    RowDone rowDone_;
    Progress progress_;
    std::size_t next_ = 0;  // the next row to start
    int done_ = 0;          // rows finished
    int busy_ = 0;          // workers inside a row
    std::vector<std::thread> workers_;
};

// Every row analysed with `threads` workers (0: one per processor), results
// in the rows' order.
std::vector<RowAnalysis> analyzeRows(const TunerDesign& design, const std::vector<LoadSpec>& loads,
                                     int threads = 0);

}  // namespace tuner
