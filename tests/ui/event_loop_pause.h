#pragma once
// How long the window's event loop went unanswered: the measure the tests of
// a window that must keep answering take.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace tuner::test {

// A bound on a pause holds for the program as it is built to run: an
// optimised build without the sanitizers, which slow every step many times
// over (there the pauses are only reported).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr bool kOptimised = true;
#else
inline constexpr bool kOptimised = false;
#endif

// The longest time the event loop did not answer while `work` ran and until
// `done` said so (a timer asks every millisecond), in milliseconds.
template <class Work, class Done>
qint64 longestPause(Work&& work, Done&& done, int timeoutMs = 60000) {
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, since.restart()); });
    since.start();
    tick.start();
    work();
    longest = std::max(longest, since.elapsed());
    QElapsedTimer total;
    total.start();
    while (!done() && total.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    tick.stop();
    return longest;
}

}  // namespace tuner::test
