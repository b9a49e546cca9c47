// The band analysis's background work on the process's worker pool: typing
// into the main window's entries with the table, the link suggestion and the
// map showing keeps the process at the pool's threads; a long computation
// replaced or left by its widget never holds the window's thread, and only
// the newest result lands; closing the window while the search, the map and
// the link are computed neither waits nor crashes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bands/coverage_pane.h"
#include "app/bands/design_search_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/workbench_window.h"
#include "app/support/background_job.h"
#include "common/worker_pool.h"
#include "model/entries.h"
#include "search/search.h"
#include "tests/ui/event_loop_pause.h"
#include "tests/ui/fake_entries.h"

namespace tuner::test {
namespace {

int threadsOfTheProcess() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Runs the event loop until `done` or the timeout.
template <class Done>
bool waitUntil(Done&& done, int timeoutMs = 60000) {
    QElapsedTimer total;
    total.start();
    while (!done() && total.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

TunerDesign entriesDesign() {
    EntryTexts texts = defaultEntryTexts();
    return normaliseEntries(texts);
}

// The band analysis with the map's tab showing, its first figures, link
// turns and map in.
class BackgroundWork : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<WorkbenchWindow>(session);
        window->setMessageReporter([](const QString&, const QString&) {});
        window->show();
        window->showCoverage();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle() {
        ASSERT_TRUE(waitUntil([this] {
            return window->upToDate() && window->linkTurnsUpToDate() &&
                   !window->coverage().outOfDate();
        }));
    }

    FakeEntries entries;
    DesignSession session{entries};
    std::unique_ptr<WorkbenchWindow> window;
};

// Keys into an entry of the main window, some quicker than the pause that
// starts a recalculation and some slower, so that the table's rows, the link
// suggestion and the map are started again and again and replaced before
// they end. The process never has more threads than the pool's and those it
// had before (the toolkit may start a thread of its own or two).
TEST_F(BackgroundWork, TypingIntoTheEntriesKeepsTheProcessAtThePoolsThreads) {
    WorkerPool::shared();
    const int before = threadsOfTheProcess();
    int most = before;
    QTimer sample;
    sample.setInterval(1);
    QObject::connect(&sample, &QTimer::timeout,
                     [&] { most = std::max(most, threadsOfTheProcess()); });
    sample.start();
    const int c1Max = entryNamed("c1Max")->edit;
    const char* texts[] = {"1", "10", "100", "1000", "100", "10", "1", "12", "120", "1200"};
    const int pauses[] = {40, 190, 20, 260, 60, 170, 30, 400, 25, 200};
    for (std::size_t k = 0; k < std::size(texts); ++k) {
        entries.change(c1Max, texts[k]);
        QTest::qWait(pauses[k]);
    }
    settle();
    sample.stop();
    ASSERT_FALSE(HasFatalFailure());
    std::cout << "threads: " << before << " before, at most " << most << " while typing (pool of "
              << WorkerPool::shared().size() << ")\n";
    EXPECT_LE(most, before + 2);
    EXPECT_EQ(window->coverage().design().c1MaxPf, 1200.0);
}

// A stand-in for a widget with a computation of its own.
struct Owner : QObject {
    BackgroundJob<int> job{this};
};

// A computation whose chunk takes `chunkMs` between two looks at its stop
// token, and which gives `value`; `ended` counts the computations that ended.
auto longComputation(int value, int chunkMs, std::shared_ptr<std::atomic<int>> ended) {
    return [value, chunkMs, ended](std::stop_token stop, std::function<void(double)> report) {
        for (int k = 0; k < 3 && !stop.stop_requested(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(chunkMs));
            report((k + 1) / 3.0);
        }
        ++*ended;
        return value;
    };
}

// A newer computation replaces one that is in a long chunk: the window's
// thread does not wait for the chunk to end, and only the newer result
// arrives, once. (Cancelling joined the old worker, freezing the window for
// the rest of its chunk.)
TEST(BackgroundJobOnThePool, ReplacingALongComputationNeverHoldsTheWindow) {
    Owner owner;
    std::vector<int> delivered;
    auto ended = std::make_shared<std::atomic<int>>(0);
    owner.job.start(longComputation(1, 1500, ended), [&](int r) { delivered.push_back(r); }, {});
    QTest::qWait(100);  // the older one is inside its first chunk
    const qint64 pause = longestPause(
        [&] {
            owner.job.start(longComputation(2, 1, ended),
                            [&](int r) {
                                delivered.push_back(r);
                                owner.job.finished();
                            },
                            {});
        },
        [&] { return *ended == 2; });
    QTest::qWait(100);  // whatever the older one still hands over
    std::cout << "longest pause replacing a computation: " << pause << " ms\n";
    EXPECT_EQ(*ended, 2);
    EXPECT_EQ(delivered, std::vector<int>{2});
    EXPECT_FALSE(owner.job.running());
    if (kOptimised) {
        EXPECT_LT(pause, 500);
    }
}

// Many starts in a row: only the last one's result lands.
TEST(BackgroundJobOnThePool, OnlyTheNewestResultLands) {
    Owner owner;
    std::vector<int> delivered;
    auto ended = std::make_shared<std::atomic<int>>(0);
    for (int k = 1; k <= 20; ++k)
        owner.job.start(longComputation(k, 2, ended), [&](int r) { delivered.push_back(r); }, {});
    // Those replaced before they started never run.
    ASSERT_TRUE(waitUntil([&] { return !delivered.empty(); }));
    QTest::qWait(100);
    EXPECT_EQ(delivered, std::vector<int>{20});
}

// The widget goes while its computation is in a long chunk: it does not wait
// for it, and nothing of the computation reaches it afterwards (the
// sanitizers' build would see a delivery into the widget that is gone).
TEST(BackgroundJobOnThePool, AWidgetThatGoesWaitsForNothingAndHearsNothing) {
    auto delivered = std::make_shared<int>(0);
    auto ended = std::make_shared<std::atomic<int>>(0);
    auto* owner = new Owner;
    // Both would read the widget, were they called.
    owner->job.start(
        longComputation(1, 1000, ended),
        [owner, delivered](int) { *delivered += owner->job.running() ? 1 : 2; },
        [owner, delivered](double) { *delivered += owner->job.running() ? 1 : 2; });
    QTest::qWait(50);
    const qint64 pause = longestPause([&] { delete owner; }, [&] { return *ended == 1; });
    QTest::qWait(100);
    std::cout << "longest pause deleting a widget under way: " << pause << " ms\n";
    EXPECT_EQ(*ended, 1);
    EXPECT_EQ(*delivered, 0);
    if (kOptimised) {
        EXPECT_LT(pause, 500);
    }
}

// The window closes while the design search over the default space, a map
// and perhaps the link suggestion are computed: it waits for none of them, and
// nothing of them arrives afterwards.
TEST_F(BackgroundWork, ClosingTheWindowWhileEverythingIsComputedNeitherWaitsNorCrashes) {
    window->designSearch().showSpace(defaultSearchSpace(entriesDesign()));
    window->designSearch().start();
    ASSERT_TRUE(window->designSearch().running());
    window->showCoverage();  // the search goes on behind another tab
    entries.change(entryNamed("c2Max")->edit, "330");
    ASSERT_TRUE(waitUntil([this] { return window->coverage().busy(); }, 10000));
    ASSERT_TRUE(window->designSearch().running());
    bool closed = false;
    const qint64 pause = longestPause(
        [&] {
            window.reset();
            closed = true;
        },
        [&] { return closed; });
    QTest::qWait(300);
    std::cout << "longest pause closing the window: " << pause << " ms\n";
    if (kOptimised) {
        EXPECT_LT(pause, 500);
    }
}

}  // namespace
}  // namespace tuner::test
