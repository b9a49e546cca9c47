// The sweep as the program meets it: right after the toolkit has drawn into
// the window's surface. Qt's raster drawing runs 256-bit vector code, which
// can leave the upper halves of the vector registers in use; plain SSE code
// that follows then pays a penalty on every instruction until the state is
// cleaned. Each benchmark times the sweep alone (the thread's processor time
// around it), once on a clean vector state and once right after a drawing, so
// that their ratio shows the penalty; upper_in_use is the share of sweeps
// that began with the upper halves in use. The plain baseline, which does
// nothing about the vector state, shows what the drawing costs code that
// does not clean it, on the machine at hand.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif
#include <time.h>

#include "bench/network/sweep_bench_support.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"

namespace {

using tuner::bench::Plain;
using tuner::test::defaultEntriesState;

// What a run draws before its sweep: resistance texts, a white box and a few
// lines, into an image like the window's surface. The box and the lines come
// last: on the machine this was written on, Qt's text drawing leaves the
// vector state clean and its rectangle fill and line drawing do not.
class Drawing {
  public:
    Drawing() : image_(1024, 768, QImage::Format_ARGB32_Premultiplied) { image_.fill(Qt::white); }

    void draw() {
        QPainter p(&image_);
        p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (int k = 0; k < 5; ++k)
            p.drawText(QPoint(40 + 90 * k, 300), QStringLiteral("R = 12.345 mohm"));
        p.fillRect(QRect(560, 380, 410, 330), Qt::white);
        p.setPen(QPen(QColor(232, 3, 0), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(559, 383, 967, 462);
        p.drawLine(559, 383, 600, 700);
    }

    const QImage& image() const { return image_; }

  private:
    QImage image_;
};

// Whether the upper halves of the vector registers are in use (XINUSE bit 2,
// where the processor reports it): the drawing must leave them so for the
// benchmark to mean anything.
bool upperHalvesInUse() {
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || !(a & 4u)) return false;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1u));
    return (lo & 4u) != 0;
#else
    return false;
#endif
}

#if defined(__x86_64__)
[[gnu::target("avx")]] void zeroUpperHalves() {
    _mm256_zeroupper();
}
#endif

// The state a sweep meets when nothing was drawn before it.
void cleanVectorState() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) zeroUpperHalves();
#endif
}

// The processor time of this thread: on a machine shared with other work the
// time the sweep waits for the processor is left out.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class Sweep>
void timeSweep(benchmark::State& st, bool drawFirst, Sweep sweep) {
    auto s = defaultEntriesState();
    Drawing drawing;
    int dirty = 0;
    for (auto _ : st) {
        if (drawFirst)
            drawing.draw();
        else
            cleanVectorState();
        if (upperHalvesInUse()) ++dirty;
        const double start = threadSeconds();
        sweep(*s);
        const double end = threadSeconds();
        benchmark::DoNotOptimize(s->gridReI.cell(50, 50));
        benchmark::ClobberMemory();
        st.SetIterationTime(end - start);
    }
    benchmark::DoNotOptimize(drawing.image().constBits());
    st.SetItemsProcessed(st.iterations() * 2500);
    st.counters["upper_in_use"] = benchmark::Counter(dirty, benchmark::Counter::kAvgIterations);
}

void BM_RunSweep(benchmark::State& st) {
    timeSweep(st, false, [](tuner::TCircuitState& s) { tuner::runSweep(s); });
}
void BM_RunSweepAfterDrawing(benchmark::State& st) {
    timeSweep(st, true, [](tuner::TCircuitState& s) { tuner::runSweep(s); });
}
BENCHMARK(BM_RunSweep)->UseManualTime();
BENCHMARK(BM_RunSweepAfterDrawing)->UseManualTime();

Plain plain{};
void BM_PlainBaseline(benchmark::State& st) {
    timeSweep(st, false, [](tuner::TCircuitState& s) { tuner::bench::plainSweep(s, plain); });
}
void BM_PlainBaselineAfterDrawing(benchmark::State& st) {
    timeSweep(st, true, [](tuner::TCircuitState& s) { tuner::bench::plainSweep(s, plain); });
}
BENCHMARK(BM_PlainBaseline)->UseManualTime();
BENCHMARK(BM_PlainBaselineAfterDrawing)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
