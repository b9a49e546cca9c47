#include "bench/plot/window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

namespace tuner::bench {

namespace {
TForm1* shown = nullptr;
}

TForm1& window() {
    return *shown;
}

}  // namespace tuner::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    tuner::TForm1 form;
    form.setErrorReporter(
        [](const QString& text) { qFatal("benchmark run failed: %s", qPrintable(text)); });
    form.show();
    form.Button1Click();
    QCoreApplication::processEvents();
    tuner::bench::shown = &form;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
