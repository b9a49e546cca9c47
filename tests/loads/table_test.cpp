// The table as CSV, as `tuner --table` prints it: the default design's nine
// bands, the columns in their order, numbers that read back, quoting, and a
// failed row that keeps its name and says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "loads/engine.h"
#include "loads/table.h"
#include "model/entries.h"

namespace tuner::test {
namespace {

// The error column as a caller words it: here the record's number, with a
// comma and quotes that the CSV must quote.
const RowErrorWording kErrorCode = [](const RowAnalysis& row) {
    return row.ok() ? std::string()
                    : "error " + std::to_string(static_cast<int>(row.error)) + ", \"row\"";
};

// RFC 4180 fields of one line.
std::vector<std::string> csvLine(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
            if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
                out.back() += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::vector<std::vector<std::string>> csvOf(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) rows.push_back(csvLine(line));
    return rows;
}

double numberOf(const std::string& s) {
    double v = NAN;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << "'" << s << "'";
    return v;
}

// Within the 10 significant digits written.
void expectWritten(const std::string& cell, double value) {
    EXPECT_NEAR(numberOf(cell), value, 1e-9 * std::max(1.0, std::fabs(value))) << cell;
}

TEST(LoadTable, DefaultDesignPrintsTheNineBands) {
    DesignDocument doc;
    doc.design = defaultDesign();
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // a decimal comma where it exists: no effect
    std::ostringstream out;
    EXPECT_TRUE(printLoadTable(doc, kErrorCode, out).written);
    std::setlocale(LC_ALL, "C");
    const auto rows = csvOf(out.str());
    ASSERT_EQ(rows.size(), 10u);
    const std::vector<std::string> first = {
        "name", "frequency_mhz", "r_ohm",          "x_ohm",  "matched",  "c1_pf",    "c2_pf",
        "swr",  "limit",         "efficiency_pct", "loss_w", "vpeak_c1", "vpeak_c2", "vpeak_c3"};
    ASSERT_GE(rows[0].size(), first.size());
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 14), first);
    const std::vector<std::string> last = {"error", "bandwidth_1_5_khz", "bandwidth_2_khz",
                                           "turns"};
    EXPECT_EQ(std::vector<std::string>(rows[0].end() - 4, rows[0].end()), last);

    const std::vector<LoadSpec> bands = defaultLoads(doc.design);
    const double centres[] = {1.9, 3.65, 7.1, 10.125, 14.175, 18.118, 21.225, 24.94, 28.5};
    for (std::size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(bands[k].name);
        const std::vector<std::string>& cells = rows[k + 1];
        ASSERT_EQ(cells.size(), rows[0].size());
        EXPECT_EQ(cells[0], bands[k].name);
        EXPECT_EQ(numberOf(cells[1]), centres[k]);
        EXPECT_EQ(cells[2], "200");
        EXPECT_EQ(cells[3], "0");
        const RowAnalysis row = analyzeRow(doc.design, bands[k]);
        const RowFigures f = figuresAt(row, 100);
        EXPECT_EQ(cells[4], f.matched ? "yes" : "no");
        expectWritten(cells[5], f.c1Pf);
        expectWritten(cells[6], f.c2Pf);
        expectWritten(cells[7], f.swr);
        expectWritten(cells[9], f.efficiencyPct);
        expectWritten(cells[10], f.tunerLossW);
        for (std::size_t v = 0; v < 3; ++v) expectWritten(cells[11 + v], f.peakVolts[v]);
        EXPECT_EQ(cells[cells.size() - 4], "");  // no error
        EXPECT_EQ(cells.back(), "4 3 7 4 0");    // the winding itself
        // The bandwidths, where the SWR at the setting is within 1.5 and 2.
        for (const auto& [cell, band] : {std::pair{cells[cells.size() - 3], row.bandwidth1_5},
                                         std::pair{cells[cells.size() - 2], row.bandwidth2}}) {
            ASSERT_EQ(cell.empty(), !band.exists) << cell;
            if (band.exists && !band.openLow && !band.openHigh) expectWritten(cell, band.kHz());
        }
        EXPECT_EQ(cells[cells.size() - 2].empty(), f.swr > 2.0);
        EXPECT_EQ(cells[8].empty(), f.matched);  // an unmatched band names its bound
    }
    // The band of the window's frequency matches, as the window shows.
    EXPECT_EQ(rows[5][4], "yes");
}

TEST(LoadTable, PowerLinesQuotingAndFailedRows) {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.powerW = 400;
    LoadSpec quoted;
    quoted.name = "dipole, \"inv V\"";
    quoted.frequencyMhz = 7.1;
    quoted.antennaR = 70;
    quoted.antennaX = 15;
    quoted.line = lineOf(*cableNamed("RG-213"), 30);
    LoadSpec bad = quoted;
    bad.name = "no frequency";
    bad.frequencyMhz = 0;
    doc.loads = {quoted, bad};
    std::ostringstream out;
    EXPECT_TRUE(printLoadTable(doc, kErrorCode, out).written);
    EXPECT_NE(out.str().find("\"dipole, \"\"inv V\"\"\""), std::string::npos);
    const auto rows = csvOf(out.str());
    ASSERT_EQ(rows.size(), 3u);
    const auto col = [&](const char* name) {
        const auto& h = rows[0];
        return static_cast<std::size_t>(std::find(h.begin(), h.end(), name) - h.begin());
    };
    EXPECT_EQ(rows[1][0], quoted.name);
    const RowFigures f = figuresAt(analyzeRow(doc.design, quoted), 400);
    expectWritten(rows[1][col("vpeak_c1")], f.peakVolts[0]);
    expectWritten(rows[1][col("loss_w")], f.tunerLossW);
    expectWritten(rows[1][col("line_loss_w")], f.lineLossW);
    EXPECT_EQ(rows[1][col("line")], "RG-213");
    EXPECT_NE(rows[1][col("r_ohm")], "70");  // the line moves the impedance

    EXPECT_EQ(rows[2][0], "no frequency");
    EXPECT_EQ(rows[2][col("matched")], "");
    EXPECT_EQ(rows[2][col("c1_pf")], "");
    EXPECT_EQ(rows[2][col("error")], "error 1, \"row\"");
    EXPECT_EQ(rows[1][col("error")], "");
    EXPECT_EQ(rows[2].size(), rows[0].size());

    // A table the stream would not take says so.
    std::ostringstream closed;
    closed.setstate(std::ios::badbit);
    EXPECT_FALSE(printLoadTable(doc, kErrorCode, closed).written);
}

// The ratings of the document name the parts over them in the "over"
// column; without ratings the column stays empty.
TEST(LoadTable, TheDocumentsRatingsFillTheOverColumn) {
    struct Case {
        const char* what;
        Ratings ratings;
        const char* over20m;  // the 20 m band's parts over their ratings
    };
    const Case cases[] = {
        {"no ratings", {}, ""},
        {"generous ratings", {1e5, 1e5, 1e3}, ""},
        {"C1 of 1 V", {1.0, std::nullopt, std::nullopt}, "C1"},
        {"C2 = C3 of 1 V", {std::nullopt, 1.0, std::nullopt}, "C2 C3"},
        {"coils of 1 mA", {std::nullopt, std::nullopt, 1e-3}, "L1 L2 L3 L4 L5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignDocument doc;
        doc.design = defaultDesign();
        doc.ratings = c.ratings;
        std::ostringstream out;
        ASSERT_TRUE(printLoadTable(doc, kErrorCode, out).written);
        const auto rows = csvOf(out.str());
        ASSERT_EQ(rows.size(), 10u);
        const auto over = static_cast<std::size_t>(
            std::find(rows[0].begin(), rows[0].end(), "over") - rows[0].begin());
        ASSERT_LT(over, rows[0].size());
        EXPECT_EQ(rows[5][0], "20 m");
        EXPECT_EQ(rows[5][over], c.over20m);
    }
}

// A design file's values as the window holds them after opening it (two
// decimals through the entries): the command line's table is the window's.
TEST(LoadTable, TheTableIsOfTheDesignAsTheEntriesShowIt) {
    struct Case {
        const char* what;
        void (*edit)(TunerDesign&);
    };
    const Case cases[] = {
        {"4.333 turns", [](TunerDesign& d) { d.coils[0].turns = 4.333; }},
        {"a diameter of 50.005 mm", [](TunerDesign& d) { d.coils[0].diameterMm = 50.005; }},
        {"C2 up to 319.996 pF", [](TunerDesign& d) { d.c2MaxPf = 319.996; }},
        {"an antenna of 200.004 - j0.006 ohm",
         [](TunerDesign& d) {
             d.antennaR = 200.004;
             d.antennaX = -0.006;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignDocument file;
        file.design = defaultDesign();
        c.edit(file.design);
        // What the window's entries hold after opening the file and a run.
        EntryTexts texts = entryTextsOf(file.design);
        DesignDocument window = file;
        window.design = normaliseEntries(texts);
        ASSERT_FALSE(window.design == file.design);

        std::ostringstream fromFile, fromWindow;
        ASSERT_TRUE(printLoadTable(file, kErrorCode, fromFile).written);
        ASSERT_TRUE(printLoadTable(window, kErrorCode, fromWindow).written);
        EXPECT_EQ(fromFile.str(), fromWindow.str());
        // The file's exact numbers give other figures.
        const std::vector<LoadSpec> exact = loadsOrDefault(file), shown = loadsOrDefault(window);
        EXPECT_NE(
            loadTableText(exact, analyzeRows(file.design, exact), kErrorCode, 100, {}, ','),
            loadTableText(shown, analyzeRows(window.design, shown), kErrorCode, 100, {}, ','));
    }
}

TEST(LoadTable, TabSeparatedCopyKeepsEveryCellOnItsLine) {
    LoadSpec l;
    l.name = "two\tlines\nname";
    l.frequencyMhz = 14.2;
    l.antennaR = 50;
    const std::string text =
        loadTableText({l}, analyzeRows(defaultDesign(), {l}), kErrorCode, 100, {}, '\t');
    const std::size_t firstBreak = text.find('\n');
    const std::string second = text.substr(firstBreak + 1);
    EXPECT_EQ(second.find('\n'), second.size() - 1);
    EXPECT_EQ(second.rfind("two lines name\t", 0), 0u);
    EXPECT_EQ(std::count(second.begin(), second.end(), '\t') + 1,
              static_cast<long>(loadTableColumns().size()));
}

// Text cells a spreadsheet would run as a formula, or a terminal as a
// command, are written as spreadsheet exports write them; numbers, negative
// ones too, stay plain numbers.
TEST(LoadTable, TextCellsAreSafeInASpreadsheetAndNumbersStayNumbers) {
    struct Case {
        std::string name;
        const char* csv;  // the cell as the CSV line holds it
        const char* tsv;  // as the tab-separated copy holds it
    };
    const Case cases[] = {
        {"=1+2", "\"'=1+2\"", "'=1+2"},
        {"+1", "\"'+1\"", "'+1"},
        {"-12.5", "\"'-12.5\"", "'-12.5"},
        {"@SUM(A1:A9)", "\"'@SUM(A1:A9)\"", "'@SUM(A1:A9)"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
         "'=HYPERLINK(\"http://x\",\"y\")"},
        {"  =x", "\"'  =x\"", "'  =x"},
        {"\t=x", "\"' =x\"", "' =x"},
        {"\rtext", "\"' text\"", "' text"},
        {"esc\x1B[2Jbell\a", "esc [2Jbell ", "esc [2Jbell "},
        {std::string("nul\0byte", 8), "nul byte", "nul byte"},
        {"two\nlines", "two lines", "two lines"},
        {"csi\xC2\x9B"
         "31m",
         "csi 31m", "csi 31m"},
        {"del\x7F", "del ", "del "},
        {"bad\xFF", "bad\xEF\xBF\xBD", "bad\xEF\xBF\xBD"},
        {"40 m dipol", "40 m dipol", "40 m dipol"},
        {"a, b", "\"a, b\"", "a, b"},
        {"a-b=c", "a-b=c", "a-b=c"},
        {"\xC8\x99"
         "ant",
         "\xC8\x99"
         "ant",
         "\xC8\x99"
         "ant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        LoadSpec l;
        l.name = c.name;
        l.frequencyMhz = 14.2;
        l.antennaR = 50;
        l.antennaX = -12.5;
        l.line = FeedLine{c.name, 50, 0.66, 10, 0.1, 0.001};
        const std::vector<RowAnalysis> rows = analyzeRows(defaultDesign(), {l});
        for (const char separator : {',', '\t'}) {
            const std::string text =
                loadTableText({l}, rows, kErrorCode, 100, {}, separator, {}, kDefaultSwrTarget);
            const std::string line = text.substr(text.find('\n') + 1);
            const std::string cell = separator == ',' ? c.csv : c.tsv;
            EXPECT_EQ(line.rfind(cell + separator, 0), 0u) << line;
            // The cable's name is a text cell too.
            EXPECT_NE(line.find(separator + cell + separator + "10" + separator), std::string::npos)
                << line;
            // The reactance is a number, sign and all.
            EXPECT_NE(line.find(std::string(1, separator) + "-12.5" + separator), std::string::npos)
                << line;
            // One line, and no control character but the separator.
            EXPECT_EQ(line.find('\n'), line.size() - 1);
            for (std::size_t k = 0; k + 1 < line.size(); ++k) {
                const auto b = static_cast<unsigned char>(line[k]);
                EXPECT_TRUE(b >= 0x20 || line[k] == separator) << k;
            }
        }
        // The CSV reads back as the text written.
        const std::string csv =
            loadTableText({l}, rows, kErrorCode, 100, {}, ',', {}, kDefaultSwrTarget);
        EXPECT_EQ(csvOf(csv)[1][0], csvLine(c.csv)[0]);
    }
}

// The turns column holds the turns in circuit of every row: a row's switch
// position, and the winding's own turns for a row on the whole winding, in
// the command line's CSV as in the copy the window makes with its winding.
TEST(LoadTable, TheTurnsColumnIsTheSameOnTheCommandLineAndInTheWindow) {
    DesignDocument doc;
    doc.design = defaultDesign();
    LoadSpec whole{"whole winding", 14.2, 60, 10, std::nullopt};
    LoadSpec tapped = whole;
    tapped.name = "tapped";
    tapped.turns = std::array<double, 5>{4, 3, 5.5, 2, 0};
    doc.loads = {whole, tapped};
    std::ostringstream out;
    ASSERT_TRUE(printLoadTable(doc, kErrorCode, out).written);
    const auto cli = csvOf(out.str());
    const TunerDesign shown = asEntriesShow(doc.design);
    const std::string window = loadTableText(doc.loads, analyzeRows(shown, doc.loads), kErrorCode,
                                             100, {}, ',', {}, kDefaultSwrTarget, &shown);
    const auto copy = csvOf(window);
    const auto& header = cli[0];
    const std::size_t turns =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), "turns") - header.begin());
    ASSERT_LT(turns, header.size());
    EXPECT_EQ(cli[1][turns], "4 3 7 4 0");
    EXPECT_EQ(cli[2][turns], "4 3 5.5 2 0");
    for (std::size_t r = 1; r < 3; ++r) EXPECT_EQ(copy[r][turns], cli[r][turns]) << r;
}

}  // namespace
}  // namespace tuner::test
