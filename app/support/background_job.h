#pragma once
// One computation at a time for a widget, on the process's worker pool
// (common/worker_pool.h): a newer start asks the older one to stop (it ends
// at its next check) and drops whatever it still hands over. Results and
// progress are delivered on the widget's thread, and only while the
// computation is the newest. Nothing here ever waits for a worker: cancelling
// and the destructor return at once, and once they have returned no delivery
// of the computation reaches the widget.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "common/worker_pool.h"

namespace tuner {

template <class Result>
class BackgroundJob {
  public:
    // Progress from 0 to 1, from the worker.
    using Report = std::function<void(double)>;
    // Runs a function on the owner's thread, should the computation still be
    // the newest then (for what it hands over before its result).
    using Post = std::function<void(std::function<void()>)>;

    // `owner` receives the deliveries; the job is one of its members. A long
    // computation nobody waits for runs as background work of the pool
    // (TaskPriority::Background), which interactive work goes before.
    explicit BackgroundJob(QObject* owner, TaskPriority priority = TaskPriority::Interactive)
        : owner_(owner), priority_(priority) {}
    ~BackgroundJob() { cancel(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs work(stop, report) or work(stop, report, post) on the pool; `done`
    // gets its result and `progressed` its progress, both on the owner's
    // thread. A computation stopped (by a newer start, cancel() or the pool's
    // end) delivers no result.
    template <class Work>
    void start(Work work, std::function<void(Result)> done,
               std::function<void(double)> progressed) {
        cancel();
        auto run = std::make_shared<Run>(owner_);
        run_ = run;
        running_ = true;
        WorkerPool::shared().submit(
            [run, work = std::move(work), done = std::move(done),
             progressed = std::move(progressed)](std::stop_token poolStop) mutable {
                // The program's end stops the computation too.
                const std::stop_callback ending(poolStop, [&run] { run->stop.request_stop(); });
                const std::stop_token stop = run->stop.get_token();
                if (stop.stop_requested()) return;
                const Report report = [run, progressed](double f) {
                    if (progressed) post(run, [progressed, f] { progressed(f); });
                };
                const Post poster = [run](std::function<void()> f) { post(run, std::move(f)); };
                Result result = [&] {
                    if constexpr (std::is_invocable_v<Work&, std::stop_token, Report, Post>)
                        return work(stop, report, poster);
                    else
                        return work(stop, report);
                }();
                if (stop.stop_requested()) return;
                post(run, [done, r = std::make_shared<Result>(std::move(result))] {
                    done(std::move(*r));
                });
            },
            priority_);
    }

    // Stops the computation (if any) without waiting for it; nothing of it
    // arrives any more.
    void cancel() {
        if (run_) run_->close();
        run_.reset();
        running_ = false;
    }

    // Called by the owner when the result arrived.
    void finished() { running_ = false; }
    bool running() const { return running_; }

  private:
    // One computation, held by the job and by its task on the pool.
    struct Run {
        explicit Run(QObject* owner) : receiver(owner) {}

        // From the owner's thread: nothing of it arrives any more.
        void close() {
            current = false;
            stop.request_stop();
            const std::lock_guard lock(mutex);
            receiver = nullptr;
        }

        std::stop_source stop;
        std::mutex mutex;
        QObject* receiver;    // null once closed; guarded by `mutex`
        bool current = true;  // read and written on the owner's thread only
    };

    // From the worker: `f` is queued for the owner's thread, where it runs
    // while `run` is still the newest computation. The lock is held only while
    // the call is queued, so that once close() has returned none is queued,
    // and those queued before are dropped there (or with the owner).
    template <class F>
    static void post(const std::shared_ptr<Run>& run, F f) {
        const std::lock_guard lock(run->mutex);
        if (run->receiver == nullptr) return;
        QMetaObject::invokeMethod(
            run->receiver,
            [run, f = std::move(f)]() mutable {
                if (run->current) f();
            },
            Qt::QueuedConnection);
    }

    QObject* owner_;
    TaskPriority priority_;
    std::shared_ptr<Run> run_;
    bool running_ = false;
};

}  // namespace tuner
