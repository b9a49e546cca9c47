// Drawing costs as the user meets them: desen1 into the window's QImage
// surface for a current and an impedance quantity (state from a real run), a
// view-control press with its redraw, a whole START CALCULE press, and the
// window's repaint of the finished surface. Runs on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/window/form1.h"
#include "bench/plot/window_bench.h"
#include "plot/plot.h"

namespace {

using tuner::bench::rightPress;
using tuner::bench::window;

void BM_Desen1(benchmark::State& state, char quantity) {
    tuner::TForm1& form = window();
    tuner::TViewState view = form.viewState();
    view.quantity = quantity;
    for (auto _ : state) {
        tuner::desen1(form.canvas(), form.calcState(), view);
        form.canvas().finish();
    }
}
BENCHMARK_CAPTURE(BM_Desen1, ReI, '1')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Desen1, ReZ, '3')->Unit(benchmark::kMillisecond);

// A press on a quantity radio button: the handler, its redraw and the end of
// the drawing, as the user waits for it.
void BM_ViewControlPress(benchmark::State& state) {
    tuner::TForm1& form = window();
    QWidget* const reZ = form.findChild<QWidget*>(QStringLiteral("RadioButton3"));
    for (auto _ : state) rightPress(reZ);
    rightPress(form.findChild<QWidget*>(QStringLiteral("RadioButton1")));
}
BENCHMARK(BM_ViewControlPress)->Unit(benchmark::kMillisecond);

// START CALCULE from the press to the finished image.
void BM_Button1Click(benchmark::State& state) {
    tuner::TForm1& form = window();
    for (auto _ : state) form.Button1Click();
}
BENCHMARK(BM_Button1Click)->Unit(benchmark::kMillisecond);

// The window painting its finished surface under its controls.
void BM_WindowPaint(benchmark::State& state) {
    tuner::TForm1& form = window();
    for (auto _ : state) benchmark::DoNotOptimize(form.grab());
}
BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);

}  // namespace
