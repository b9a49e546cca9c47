// The plot's lines at the machine's limit: the Re I drawing into the
// window's real surface beside a floor in the same binary (the same
// projection written with plain arithmetic and a plain integer line loop into
// a pixel buffer), and what the user waits for: a view-control press with its
// redraw and the repaint of what changed, and a whole START CALCULE press with
// its repaint, each beside the bare sweep (bench/network) in the same binary,
// so that their ratio to it comes from one run. Runs on Qt's offscreen
// platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "app/window/form1.h"
#include "bench/network/sweep_bench_support.h"
#include "bench/plot/window_bench.h"
#include "plot/plot.h"
#include "tests/support/fixtures.h"

namespace {

using tuner::bench::rightPress;
using tuner::bench::window;

// The drawing of Re I into the window's surface, as desen1 makes it.
void BM_ReIDrawing(benchmark::State& state) {
    tuner::TForm1& form = window();
    tuner::TViewState view = form.viewState();
    view.quantity = '1';
    for (auto _ : state) {
        tuner::desen1(form.canvas(), form.calcState(), view);
        form.canvas().finish();
    }
}
BENCHMARK(BM_ReIDrawing)->Unit(benchmark::kMicrosecond);

// The floor of that drawing: every node of the Re I surface projected with
// plain double arithmetic in the order the plot uses, and every segment whose
// ends lie in the clip window drawn by a plain integer line loop (end pixel
// left out) into a buffer of the window's size.
struct Floor {
    static constexpr int kWidth = 1023;
    static constexpr int kHeight = 703;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);
    std::int64_t segments = 0;
    std::int64_t painted = 0;

    void line(tuner::Pixel from, tuner::Pixel to, std::uint32_t colour) {
        const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
        const int sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
        const int major = dx >= dy ? dx : dy, minor = dx >= dy ? dy : dx;
        int x = from.x, y = from.y, error = major;
        for (int k = 0; k < major; ++k) {
            pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = colour;
            error += 2 * minor;
            if (error >= 2 * major) {
                error -= 2 * major;
                if (dx >= dy)
                    y += sy;
                else
                    x += sx;
            }
            if (dx >= dy)
                x += sx;
            else
                y += sy;
        }
        painted += major;
        ++segments;
    }
};

void BM_ReIFloor(benchmark::State& state) {
    const tuner::TCircuitState& s = window().calcState();
    const tuner::TViewState& view = window().viewState();
    Floor floor;
    for (auto _ : state) {
        floor.segments = floor.painted = 0;
        const double turn = view.turnAngle + std::numbers::pi / 2.0;
        const double cosTilt = std::cos(view.tiltAngle);
        const double hc1 = std::cos(turn), hc2 = std::sin(turn);
        const double vc1 = cosTilt * std::cos(view.turnAngle);
        const double vc2 = cosTilt * std::sin(view.turnAngle);
        const double vz = std::sin(view.tiltAngle);
        const tuner::TResultGrid& grid = s.gridReI;
        // The plot's scale (400 x 280 pixels for the capacitor ranges) and
        // its place in the window (510, 390).
        auto node = [&](int i, int j) {
            const double c1 = s.c1Min + (i - 1) * s.c1Step;
            const double c2 = s.c2Min + (j - 1) * s.c2Step;
            const double z = grid.cell(i, j) * s.c1Max / grid.gridMax / view.zoom;
            const double p = hc1 * c1 + hc2 * c2 + 0.0 * z;
            const double q = vc1 * c1 + vc2 * c2 + vz * z;
            const auto x = static_cast<std::int64_t>((p - s.c1Min) / (s.c1Max - s.c1Min) * 400.0);
            const auto y = static_cast<std::int64_t>((q - s.c2Min) / (s.c2Max - s.c2Min) * 280.0);
            return tuner::Pixel{static_cast<std::int32_t>(x + view.shiftX + 510),
                                static_cast<std::int32_t>(view.shiftY + 390 - y)};
        };
        auto segment = [&](tuner::Pixel from, tuner::Pixel to) {
            if (tuner::inClipWindow(from.x, from.y) && tuner::inClipWindow(to.x, to.y))
                floor.line(from, to, 0xFF000000u);
        };
        const int lo = 2, hi = s.gridSize - 1;
        for (int i = lo; i <= hi; ++i) {
            tuner::Pixel from = node(i, lo);
            for (int j = lo; j < hi; ++j) {
                const tuner::Pixel to = node(i, j + 1);
                segment(from, to);
                from = to;
            }
        }
        for (int j = lo; j <= hi; ++j) {
            tuner::Pixel from = node(lo, j);
            for (int i = lo; i < hi; ++i) {
                const tuner::Pixel to = node(i + 1, j);
                segment(from, to);
                from = to;
            }
        }
        benchmark::DoNotOptimize(floor.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["segments"] = static_cast<double>(floor.segments);
    state.counters["pixels"] = static_cast<double>(floor.painted);
}
BENCHMARK(BM_ReIFloor)->Unit(benchmark::kMicrosecond);

// The window puts on the screen what it asked to update: the events posted
// so far are delivered, its update request among them.
void repaint() {
    QCoreApplication::sendPostedEvents();
}

// A view-control press as the user waits for it: the handler, the redraw
// of the plot, and the window's repaint of what the redraw changed. The
// presses alternate between two controls so that the view comes back.
void BM_ViewControlPressRepaint(benchmark::State& state, const char* first, const char* second) {
    tuner::TForm1& form = window();
    QWidget* const controls[2] = {form.findChild<QWidget*>(QString::fromLatin1(first)),
                                  form.findChild<QWidget*>(QString::fromLatin1(second))};
    repaint();
    int next = 0;
    for (auto _ : state) {
        rightPress(controls[next]);
        repaint();
        next ^= 1;
    }
    rightPress(form.findChild<QWidget*>(QStringLiteral("RadioButton1")));
    repaint();
}
BENCHMARK_CAPTURE(BM_ViewControlPressRepaint, ReZRadio, "RadioButton3", "RadioButton3")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewControlPressRepaint, ReIRotate, "Button4", "Button5")
    ->Unit(benchmark::kMicrosecond);

// START CALCULE from the press to the finished image, and then on the screen.
void BM_StartPressRepaint(benchmark::State& state) {
    tuner::TForm1& form = window();
    repaint();
    for (auto _ : state) {
        form.Button1Click();
        repaint();
    }
}
BENCHMARK(BM_StartPressRepaint)->Unit(benchmark::kMicrosecond);

// The whole sweep written plainly with bare doubles and no checks: the yard
// stick the presses above are measured against.
void BM_BareSweep(benchmark::State& state) {
    auto s = tuner::test::defaultEntriesState();
    tuner::bench::Plain plain{};
    for (auto _ : state) {
        tuner::bench::plainSweep(*s, plain);
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
