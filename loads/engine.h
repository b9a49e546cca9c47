#pragma once
// The table's recalculation: rows analysed on the process's worker pool
// (common/worker_pool.h), each in an analysis record of its own, each result
// handed over as soon as its row is done. A newer recalculation cancels the
// older one: rows of the older one not yet started are never analysed, and
// none of its results is handed over once the newer one has been submitted.
// Nothing here waits for a row under way but wait(): a row being analysed
// when its recalculation is cancelled (or the engine ends) finishes on its
// worker and its result is dropped.

#include <cstdint>
#include <functional>
#include <memory>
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

    // At most `threads` rows at once (0: as many as the pool has workers).
    explicit LoadEngine(int threads = 0);
    // Cancels the recalculation under way without waiting for it.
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
    // worker is inside a row of it (for tests and benchmarks, never a window).
    void wait();

    int threads() const { return threads_; }

  private:
    struct Job;
    int threads_;
    std::shared_ptr<Job> job_;  // shared with the pool's tasks
};

// Every row analysed with `threads` workers (0: one per processor), the
// caller among them, results in the rows' order.
std::vector<RowAnalysis> analyzeRows(const TunerDesign& design, const std::vector<LoadSpec>& loads,
                                     int threads = 0);

}  // namespace tuner
