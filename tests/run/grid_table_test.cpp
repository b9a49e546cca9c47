// The plotted grid as tab-separated text: it reads back to the grid exactly,
// under any locale, with the capacitances of the sweep's steps.

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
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

// Splits the text into rows at each newline and each row into cells at each tab, so "a\tb\nc"
// gives {{"a", "b"}, {"c"}}; a final newline adds no empty row, since the loop stops once at
// reaches the end.
std::vector<std::vector<std::string>> split(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // With no newline left, end is npos, and end - at is then large enough that substr takes
        // the rest of the text as the last line.
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> cells;
        std::size_t c = 0;
        while (true) {
            const std::size_t tab = line.find('\t', c);
            // The same holds for the last cell: with no tab left, substr takes the rest of the
            // line.
            cells.push_back(line.substr(c, tab - c));
            if (tab == std::string::npos) break;
            c = tab + 1;
        }
        rows.push_back(cells);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

// std::from_chars ignores the locale and reads only a point as the decimal separator; the test
// fails if the text is not a number or if any character is left unread, and 0.0 is returned then.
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
        // One heading row plus 50 rows for the C1 steps; each row has a corner or C1 cell plus 50
        // cells for the C2 steps.
        ASSERT_EQ(rows.size(), 51u);
        EXPECT_EQ(rows[0][0], std::string("C1 (pF) \\ C2=C3 (pF): ") + c.name);
        for (const auto& row : rows) ASSERT_EQ(row.size(), 51u);
        // With the default entries, C2 runs from 25 pF in steps of (320 - 25) / 50 = 5.9 pF and C1
        // from 50 pF in steps of (1000 - 50) / 50 = 19 pF, so the last column is 25 + 49 x 5.9 =
        // 314.1 pF and the upper bounds are never listed.
        EXPECT_EQ(parse(rows[0][1]), 25.0);
        EXPECT_NEAR(parse(rows[0][50]), 25.0 + 49 * 5.9, 1e-9);
        EXPECT_EQ(parse(rows[1][0]), 50.0);
        EXPECT_NEAR(parse(rows[50][0]), 50.0 + 49 * 19.0, 1e-9);
        // The cells must equal the grid exactly, so they are written with enough digits to read
        // back to the same double.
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
    // Passing nullptr only queries the locale; its name is copied because the next setlocale call
    // may overwrite the returned string.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const std::string table = plottedGridTable(calc.calcState(), calc.viewState());
    // The old locale is restored before the checks, so the tests after this one run under it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(table, expected);
    EXPECT_EQ(table.find(','), std::string::npos);
}

// The capacitances of the axes are sums of decimal steps: they are written
// with at most 10 significant digits (42.7, not 42.699999999999996), and
// read back to within that precision; the grid's values stay exact.
TEST(GridTable, AxisValuesHaveAtMostTenSignificantDigits) {
    struct Range {
        const char* from;
        const char* to;
    };
    // A small range and one up to 1e6 pF check that adding up the decimal steps never shows the
    // error of the sum in the written digits.
    const Range ranges[] = {{"25", "320"}, {"0.1", "0.7"}, {"3.3", "1000000"}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::string(r.from) + ".." + r.to);
        FakeControls controls;
        controls.entries[10] = r.from;
        controls.entries[11] = r.to;
        RecordingCanvas canvas;
        Calculator calc(controls, canvas);
        calc.Button1Click();
        const TCircuitState& s = calc.calcState();
        const auto rows = split(plottedGridTable(s, calc.viewState()));
        ASSERT_EQ(rows.size(), 51u);
        // Counts digits from the first nonzero one, skipping sign, leading zeros and the point:
        // "0.0042" gives 2 and "42.7" gives 3; an all-zero mantissa gives 0.
        auto significantDigits = [](const std::string& text) {
            const std::string mantissa = text.substr(0, text.find_first_of("eE"));
            const std::size_t first = mantissa.find_first_not_of("-0.");
            int digits = 0;
            for (std::size_t k = first; k < mantissa.size(); ++k)
                digits += mantissa[k] >= '0' && mantissa[k] <= '9';
            return digits;
        };
        for (int j = 1; j <= 50; ++j) {
            const std::string& text = rows[0][static_cast<std::size_t>(j)];
            EXPECT_LE(significantDigits(text), 10) << text;
            // The exact column value in farads, converted to pF; a relative tolerance of 1e-9
            // matches what 10 significant digits can carry.
            const double exact = (s.c2Min + (j - 1) * s.c2Step) * 1e12;
            EXPECT_NEAR(parse(text), exact, std::abs(exact) * 1e-9) << text;
        }
        for (int i = 1; i <= 50; ++i) {
            const std::string& text = rows[static_cast<std::size_t>(i)][0];
            EXPECT_LE(significantDigits(text), 10) << text;
        }
    }
    FakeControls controls;
    RecordingCanvas canvas;
    Calculator calc(controls, canvas);
    calc.Button1Click();
    const auto rows = split(plottedGridTable(calc.calcState(), calc.viewState()));
    // Columns 4 and 6 are steps 3 and 5: 25 + 5 x 5.9 = 54.5.
    EXPECT_EQ(rows[0][4], "42.7");  // 25 + 3 x 5.9
    EXPECT_EQ(rows[0][6], "54.5");
}

}  // namespace
}  // namespace tuner::test
