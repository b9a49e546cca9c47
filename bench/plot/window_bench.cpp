/*
 * Main of the drawing benchmarks: it picks Qt's offscreen platform unless QT_QPA_PLATFORM is set,
 * shows one TForm1, runs one calculation with its default entries, and only then publishes the
 * window to window() and runs the benchmarks.
 */
#include "bench/plot/window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace tuner::bench {

namespace {
// Null until main has shown the form and run its calculation; window() dereferences it unchecked,
// so it must not be called earlier.
TForm1* shown = nullptr;
}

TForm1& window() {
    return *shown;
}

void rightPress(QWidget* control) {
    const QPointF at(3.0, 3.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
}

}  // namespace tuner::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given only the program's name, so every benchmark flag reaches benchmark::Initialize
    // untouched.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    tuner::TForm1 form;
    // Any error the form reports aborts the process, so no timing is ever taken of a failed state.
    form.setErrorReporter(
        [](const QString& text) { qFatal("benchmark run failed: %s", qPrintable(text)); });
    form.show();
    form.Button1Click();
    // Drains the paint and layout events the show and the calculation queued, before any timing
    // starts.
    QCoreApplication::processEvents();
    tuner::bench::shown = &form;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
