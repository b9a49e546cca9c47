// Figures arriving in the band analysis's table of 5,000 rows (the import
// limit), shown in its view on Qt's offscreen platform: results per second
// as the window takes them, a batch per pass of the event loop with one
// change of the view, against one result per pass into columns sized to
// their contents, as the table took them before (every result made the
// header measure the cells again).
//
// And the paste of 5,000 rows as the window's thread does it (the pause of
// the event loop a paste makes): the text read, the rows inserted into the
// model and the view laid out again.
//
//   bench_table --benchmark_filter=Batches
//   bench_table --benchmark_filter=Paste

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <memory>
#include <utility>
#include <vector>

#include "app/bands/load_table_model.h"
#include "app/bands/load_table_view.h"
#include "loads/readers.h"
#include "loads/row.h"
#include "loads/table.h"
#include "model/design.h"

namespace tuner {
namespace {

constexpr int kRows = 5000;

// The table of 5,000 rows in its view, and the analysis every row is given.
struct ShownTable {
    LoadTableModel model;
    LoadTableView view;
    RowAnalysis analysis;
    std::vector<std::uint64_t> ids;

    explicit ShownTable(QHeaderView::ResizeMode columns) {
        const TunerDesign design = defaultDesign();
        const std::vector<LoadSpec> bands = defaultLoads(design);
        std::vector<LoadSpec> loads;
        for (int k = 0; k < kRows; ++k) loads.push_back(bands[static_cast<std::size_t>(k) % 9]);
        model.setLoads(loads);
        view.setModel(&model);
        view.horizontalHeader()->setSectionResizeMode(columns);
        view.resize(1100, 500);
        view.show();
        analysis = analyzeRow(design, bands[4]);
        for (int r = 0; r < kRows; ++r) ids.push_back(model.row(r).id);
        QCoreApplication::processEvents();
    }
};

// As the window takes them: all that arrived since the last pass, at once,
// then the pass (which paints the rows on show). The results go to the
// table's rows in turn, or only to rows on show (every pass repaints).
void BM_ResultsInBatches(benchmark::State& state) {
    ShownTable table(QHeaderView::Interactive);
    const auto batch = static_cast<std::size_t>(state.range(0));
    const std::size_t rows = state.range(1) != 0 ? 16 : table.ids.size();
    std::size_t next = 0;
    std::vector<std::pair<std::uint64_t, RowAnalysis>> results;
    for (auto _ : state) {
        results.clear();
        for (std::size_t k = 0; k < batch; ++k, next = (next + 1) % rows)
            results.emplace_back(table.ids[next], table.analysis);
        table.model.setAnalyses(results);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch));
}
BENCHMARK(BM_ResultsInBatches)
    ->ArgsProduct({{1, 16, 256}, {0, 1}})
    ->ArgNames({"batch", "onShow"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The reference: one result per pass into columns sized to their contents.
void BM_ResultsOneByOneColumnsToContents(benchmark::State& state) {
    ShownTable table(QHeaderView::ResizeToContents);
    std::size_t next = 0;
    for (auto _ : state) {
        table.model.setAnalysis(table.ids[next], table.analysis);
        next = (next + 1) % table.ids.size();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultsOneByOneColumnsToContents)->Unit(benchmark::kMillisecond)->UseRealTime();

// One paste of 5,000 rows into a shown table of nine: the text read, the
// rows inserted and one pass of the event loop; the rows are taken out again
// outside the timing.
void BM_PasteRows(benchmark::State& state) {
    LoadTableModel model;
    LoadTableView view;
    model.setLoads(defaultLoads(defaultDesign()));
    view.setModel(&model);
    view.resize(1100, 500);
    view.show();
    QCoreApplication::processEvents();
    std::string text;
    for (int k = 0; k < kRows; ++k)
        text += "load " + std::to_string(k) + "\t" + std::to_string(1.8 + 0.005 * k) + "\t" +
                std::to_string(20 + k % 400) + "\t" + std::to_string(k % 300 - 150) + "\n";
    std::vector<int> added(static_cast<std::size_t>(kRows));
    for (int k = 0; k < kRows; ++k) added[static_cast<std::size_t>(k)] = 9 + k;
    for (auto _ : state) {
        const ReadResult read = readPastedRows(text);
        model.insertLoads(model.rowCount(), read.rows);
        QCoreApplication::processEvents();
        state.PauseTiming();
        model.removeRows(added);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PasteRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tuner

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
