#pragma once
// One computation at a time on a worker thread for a widget: a newer start
// asks the older one to stop (it ends at its next chunk) and its results,
// should any still arrive, are dropped. Results and progress are delivered on
// the widget's thread. The destructor stops and joins the worker, so no
// callback outlives the widget.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>

namespace tuner {

template <class Result>
class BackgroundJob {
  public:
    // `owner` receives the deliveries; it must outlive the job (a member).
    explicit BackgroundJob(QObject* owner) : owner_(owner) {}
    ~BackgroundJob() { cancel(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs work(stop, progress) on a new worker thread; `done` gets its result
    // and `progressed` its progress (0 to 1), both on the owner's thread, and
    // only while this is still the newest job.
    void start(std::function<Result(std::stop_token, std::function<void(double)>)> work,
               std::function<void(Result)> done, std::function<void(double)> progressed) {
        cancel();
        const unsigned generation = ++generation_;
        auto isCurrent = [this, generation] { return generation == generation_; };
        worker_ = std::jthread([work = std::move(work), done = std::move(done),
                                progressed = std::move(progressed), isCurrent,
                                this](std::stop_token stop) {
            auto report = [&](double f) {
                QMetaObject::invokeMethod(
                    owner_,
                    [progressed, f, isCurrent] {
                        if (isCurrent()) progressed(f);
                    },
                    Qt::QueuedConnection);
            };
            Result r = work(stop, report);
            if (stop.stop_requested()) return;
            QMetaObject::invokeMethod(
                owner_,
                [done, isCurrent, r = std::make_shared<Result>(std::move(r))]() mutable {
                    if (isCurrent()) done(std::move(*r));
                },
                Qt::QueuedConnection);
        });
        running_ = true;
    }

    // Stops the worker (if any) and waits for it; its results never arrive.
    void cancel() {
        ++generation_;
        if (worker_.joinable()) {
            worker_.request_stop();
            worker_.join();
        }
        running_ = false;
    }

    // Called by the owner when the result arrived.
    void finished() { running_ = false; }
    bool running() const { return running_; }

  private:
    QObject* owner_;
    unsigned generation_ = 0;
    bool running_ = false;
    std::jthread worker_;
};

}  // namespace tuner
