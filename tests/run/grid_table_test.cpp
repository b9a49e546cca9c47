// The plotted grid as tab-separated text: it reads back to the grid exactly,
// under any locale, with the capacitances of the sweep's steps.

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <string>
#include <string_view>
#include <vector>

#include "common/state.h"
#include "run/calculator.h"
#include "run/grid_table.h"
#include "tests/support/fake_controls.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {
namespace {

std::vector<std::vector<std::string>> split(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> cells;
        std::size_t c = 0;
        while (true) {
            const std::size_t tab = line.find('\t', c);
            cells.push_back(line.substr(c, tab - c));
            if (tab == std::string::npos) break;
            c = tab + 1;
        }
        rows.push_back(cells);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

double parse(const std::string& text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ec, std::errc{}) << text;
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return value;
}

TEST(GridTable, ReadsBackToThePlottedGridExactly) {
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc(controls, canvas);
    EXPECT_EQ(plottedGridTable(calc.calcState(), calc.viewState()), "");  // before a run

    calc.Button1Click();
    const TCircuitState& s = calc.calcState();
    struct Case {
        ViewControl choose;
        const TResultGrid TCircuitState::*grid;
        const char* name;
    };
    const Case cases[] = {
        {ViewControl::QuantityReI, &TCircuitState::gridReI, "Re(I) (A)"},
        {ViewControl::QuantityImI, &TCircuitState::gridImI, "Im(I) (A)"},
        {ViewControl::QuantityReZ, &TCircuitState::gridReZ, "Re(Z) (Ohm)"},
        {ViewControl::QuantityImZ, &TCircuitState::gridImZ, "Im(Z) (Ohm)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calc.viewControlPressed(c.choose);
        const auto rows = split(plottedGridTable(s, calc.viewState()));
        ASSERT_EQ(rows.size(), 51u);
        EXPECT_EQ(rows[0][0], std::string("C1 (pF) \\ C2=C3 (pF): ") + c.name);
        for (const auto& row : rows) ASSERT_EQ(row.size(), 51u);
        EXPECT_EQ(parse(rows[0][1]), 25.0);
        EXPECT_NEAR(parse(rows[0][50]), 25.0 + 49 * 5.9, 1e-9);
        EXPECT_EQ(parse(rows[1][0]), 50.0);
        EXPECT_NEAR(parse(rows[50][0]), 50.0 + 49 * 19.0, 1e-9);
        for (int i = 1; i <= 50; ++i)
            for (int j = 1; j <= 50; ++j)
                ASSERT_EQ(parse(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]),
                          (s.*c.grid).cell(i, j))
                    << i << ", " << j;
    }
}

// The decimal separator is a point under a locale that writes a comma.
TEST(GridTable, PointUnderACommaLocale) {
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc(controls, canvas);
    calc.Button1Click();
    const std::string expected = plottedGridTable(calc.calcState(), calc.viewState());
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const std::string table = plottedGridTable(calc.calcState(), calc.viewState());
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(table, expected);
    EXPECT_EQ(table.find(','), std::string::npos);
}

}  // namespace
}  // namespace tuner::test
