// The readers of outside loads against a table of good and bad texts: a good
// text gives its rows, a bad one its first fault (kind, line, value) and no
// rows at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/printable.h"
#include "loads/cables.h"
#include "loads/readers.h"
#include "loads/table.h"

namespace tuner::test {
namespace {

using Reader = std::function<ReadResult(std::string_view)>;

// The wrappers give all three readers one signature; the CSV and Touchstone readers take a name
// that prefixes each row's name, as "ant 7 MHz" and "vna 14.2 MHz" below show.
ReadResult paste(std::string_view t) {
    return readPastedRows(t);
}
ReadResult csv(std::string_view t) {
    return readAnalyzerCsv(t, "ant");
}
ReadResult s1p(std::string_view t) {
    return readTouchstone(t, "vna");
}

// Expected name, frequency in MHz, R and X in ohm.
struct Row {
    const char* name;
    double f, r, x;
};

struct Good {
    const char* what;
    ReadResult (*read)(std::string_view);
    const char* text;
    std::vector<Row> rows;
};

// S11 of 100 + j50 ohm on 50 ohm: (50 + j50) / (150 + j50) = 0.4 + j0.2.
const double kMag = std::abs(std::complex<double>(0.4, 0.2));
// The reflection 0.4 + j0.2 has magnitude about 0.447 and angle about 26.57 degrees, written into
// the MA and DB texts so that they must read back as 100 + j50 ohm.
const double kDeg = std::arg(std::complex<double>(0.4, 0.2)) * 180 / 3.14159265358979323846;

// std::to_string prints six decimals, so the read value is only near 100 + j50;
// GoodTextsGiveTheirRows allows 1e-4 ohm for this.
std::string ma() {
    return "# MHz S MA R 50\n14.2 " + std::to_string(kMag) + " " + std::to_string(kDeg) + "\n";
}
// 20 log10 of 0.447 is about -6.99 dB; 14200 kHz is 14.2 MHz, so the option line's unit must be
// applied.
std::string db() {
    return "# kHz S DB R 50\n14200 " + std::to_string(20 * std::log10(kMag)) + " " +
           std::to_string(kDeg) + "\n";
}

const std::vector<Good>& goodTexts() {
    // The two texts are static because Good keeps only a const char*, which must stay valid as
    // long as the static cases do.
    static const std::string maText = ma(), dbText = db();
    static const std::vector<Good> cases = {
        {"paste with names",
         paste,
         "40 m dipole\t7.1\t70\t15\n20 m\t14.2\t2000\t-500\n",
         {{"40 m dipole", 7.1, 70, 15}, {"20 m", 14.2, 2000, -500}}},
        {"paste with header, CRLF and a blank line",
         paste,
         "Nume\tf\tR\tX\r\n\r\nwire\t3,6\t12\t-700\r\n",
         {{"wire", 3.6, 12, -700}}},
        {"paste without names", paste, "7.1\t50\t0\n", {{"7.1 MHz", 7.1, 50, 0}}},
        {"paste with more columns", paste, "a\t1.9\t+40\t-1e2\tignored\n", {{"a", 1.9, 40, -100}}},
        {"csv without header",
         csv,
         "7.000,55.1,-3.2\n7.100,50,0\n",
         {{"ant 7 MHz", 7.0, 55.1, -3.2}, {"ant 7.1 MHz", 7.1, 50, 0}}},
        {"csv with header in Hz, columns in another order",
         csv,
         "# exported\nSWR,Frequency (Hz),X,R\n1.5,14200000,10,60\n",
         {{"ant 14.2 MHz", 14.2, 60, 10}}},
        {"csv with semicolons and decimal commas",
         csv,
         "\"Freq(MHz)\";\"Rs\";\"Xs\";\"Rp\"\n3,5;45,5;-12,25;99\n",
         {{"ant 3.5 MHz", 3.5, 45.5, -12.25}}},
        {"csv in kHz", csv, "f [kHz],r,x\n1900,20,30\n", {{"ant 1.9 MHz", 1.9, 20, 30}}},
        {"s1p RI in Hz with comments",
         s1p,
         "! a comment\n# Hz S RI R 50\n14200000 0.4 0.2 ! trailing\n",
         {{"vna 14.2 MHz", 14.2, 100, 50}}},
        {"s1p MA in MHz", s1p, maText.c_str(), {{"vna 14.2 MHz", 14.2, 100, 50}}},
        {"s1p DB in kHz", s1p, dbText.c_str(), {{"vna 14.2 MHz", 14.2, 100, 50}}},
        {"s1p defaults to GHz S MA 50", s1p, "0.0142 0 0\n", {{"vna 14.2 MHz", 14.2, 50, 0}}},
        {"s1p with another reference", s1p, "# MHz S RI R 75\n7 0 0\n", {{"vna 7 MHz", 7, 75, 0}}},
        {"s1p normalised Z", s1p, "# MHz Z RI R 50\n7 2 -1\n", {{"vna 7 MHz", 7, 100, -50}}},
        {"s1p normalised Y", s1p, "# MHz Y RI R 50\n7 0.5 0\n", {{"vna 7 MHz", 7, 100, 0}}},
        {"s1p version 2",
         s1p,
         "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
         "[Network Data]\n7 0.4 0.2\n[End]\n",
         {{"vna 7 MHz", 7, 100, 50}}},
        {"s1p only the first option line counts",
         s1p,
         "# MHz S RI R 50\n# GHz\n7 0 0\n",
         {{"vna 7 MHz", 7, 50, 0}}},
    };
    return cases;
}

TEST(Readers, GoodTextsGiveTheirRows) {
    for (const Good& g : goodTexts()) {
        SCOPED_TRACE(g.what);
        const ReadResult r = g.read(g.text);
        // A failing read prints its message, so a broken case says what the reader objected to.
        ASSERT_TRUE(r.ok()) << describeReadError(r.error);
        ASSERT_EQ(r.rows.size(), g.rows.size());
        for (std::size_t k = 0; k < g.rows.size(); ++k) {
            EXPECT_EQ(r.rows[k].name, g.rows[k].name);
            EXPECT_NEAR(r.rows[k].frequencyMhz, g.rows[k].f, 1e-9);
            EXPECT_NEAR(r.rows[k].antennaR, g.rows[k].r, 1e-4);
            EXPECT_NEAR(r.rows[k].antennaX, g.rows[k].x, 1e-4);
            // None of the good texts names a feed line, so each row must come back without one.
            EXPECT_FALSE(r.rows[k].line.has_value());
        }
    }
}

// line and column are where the first fault sits, counted from 1; 0 means the fault lies in no
// single line (NoRows) or in no single field of its line (FieldCount, a two-port data row).
struct Bad {
    const char* what;
    ReadResult (*read)(std::string_view);
    std::string text;
    ReadErrorKind kind;
    int line, column;
};

TEST(Readers, BadTextsSayWhereAndAddNothing) {
    const Bad cases[] = {
        {"paste empty", paste, "", ReadErrorKind::NoRows, 0, 0},
        {"paste header only", paste, "name\tf\tR\tX\n", ReadErrorKind::NoRows, 0, 0},
        {"paste two fields", paste, "a\t1\t2\t3\nb\t1\n", ReadErrorKind::FieldCount, 2, 0},
        {"paste a word for R", paste, "a\t7\t50\t0\nb\t7\tfifty\t0\n", ReadErrorKind::NotANumber, 2,
         3},
        {"paste zero frequency", paste, "a\t0\t50\t0\n", ReadErrorKind::FrequencyNotPositive, 1, 2},
        {"paste overflow", paste, "a\t7\t1e400\t0\n", ReadErrorKind::NotFinite, 1, 3},
        {"paste inf", paste, "a\t7\t50\t0\nb\t7\tinf\t0\n", ReadErrorKind::NotANumber, 2, 3},
        {"paste two points", paste, "a\t7\t50\t0\nb\t7.1.2\t50\t0\n", ReadErrorKind::NotANumber, 2,
         2},
        {"csv header without X", csv, "Freq,R,SWR\n7,50,1\n", ReadErrorKind::NoColumns, 1, 0},
        {"csv short line", csv, "7,50,0\n7.1,50\n", ReadErrorKind::FieldCount, 2, 0},
        {"csv negative frequency", csv, "f,r,x\n-7,50,0\n", ReadErrorKind::FrequencyNotPositive, 2,
         1},
        {"csv text in a number", csv, "7,50,0\n7.1,5O,0\n", ReadErrorKind::NotANumber, 2, 2},
        {"csv comments only", csv, "# nothing\n! here\n", ReadErrorKind::NoRows, 0, 0},
        {"s1p unknown option", s1p, "# MHz S XY R 50\n7 0 0\n", ReadErrorKind::BadOption, 1, 3},
        {"s1p reference not above zero", s1p, "# MHz S RI R 0\n7 0 0\n", ReadErrorKind::BadOption,
         1, 5},
        {"s1p H parameters", s1p, "# MHz H RI R 50\n7 0 0\n", ReadErrorKind::NotOnePort, 1, 2},
        {"s1p two-port data", s1p, "# MHz S RI R 50\n7 0 0 1 0 1 0 0 0\n",
         ReadErrorKind::NotOnePort, 2, 0},
        {"s1p two ports in version 2", s1p, "[Version] 2.0\n[Number of Ports] 2\n",
         ReadErrorKind::NotOnePort, 2, 2},
        {"s1p unknown keyword", s1p, "[Version] 2.0\n[Colour] red\n", ReadErrorKind::BadKeyword, 2,
         1},
        {"s1p four values", s1p, "# MHz S RI R 50\n7 0 0 0\n", ReadErrorKind::FieldCount, 2, 0},
        {"s1p S of one (an open circuit)", s1p, "# MHz S RI R 50\n7 0.1 0\n8 1 0\n",
         ReadErrorKind::NotFinite, 3, 2},
        {"s1p zero frequency", s1p, "# MHz S RI R 50\n0 0 0\n", ReadErrorKind::FrequencyNotPositive,
         2, 1},
        {"s1p nan", s1p, "# MHz S RI R 50\n7 nan 0\n", ReadErrorKind::NotANumber, 2, 2},
        {"s1p no data", s1p, "! only a comment\n# MHz S RI R 50\n", ReadErrorKind::NoRows, 0, 0},
        // Beyond the limits of a load.
        {"paste a negative R", paste, "a\t7\t50\t0\nb\t7\t-60\t20\n",
         ReadErrorKind::NegativeResistance, 2, 3},
        {"paste without names, a negative R", paste, "7.1\t-0.4\t3\n",
         ReadErrorKind::NegativeResistance, 1, 2},
        {"csv an analyzer's noise below 0 ohm", csv, "f,r,x\n7.0,0.4,2\n7.1,-0.2,1\n",
         ReadErrorKind::NegativeResistance, 3, 2},
        {"csv R in the third column", csv, "X;Freq;R\n1;7;-0,3\n",
         ReadErrorKind::NegativeResistance, 2, 3},
        {"s1p |S| above 1", s1p, "# MHz S RI R 50\n7 0.2 0\n7.1 1.1 0\n",
         ReadErrorKind::NegativeResistance, 3, 2},
        {"s1p a negative Z", s1p, "# MHz Z RI R 50\n7 -0.01 0\n", ReadErrorKind::NegativeResistance,
         2, 2},
        {"paste 2 GHz", paste, "a\t2000\t50\t0\n", ReadErrorKind::FrequencyOutOfRange, 1, 2},
        {"csv 5 kHz in Hz", csv, "f (Hz),r,x\n5000,50,0\n", ReadErrorKind::FrequencyOutOfRange, 2,
         1},
        {"s1p 1e-300 GHz", s1p, "1e-300 0 0\n", ReadErrorKind::FrequencyOutOfRange, 1, 1},
        {"paste X of 2 megohm", paste, "a\t7\t50\t2e6\n", ReadErrorKind::ImpedanceOutOfRange, 1, 4},
        {"csv R of 1.7e308 ohm", csv, "7,1.7e308,0\n", ReadErrorKind::ImpedanceOutOfRange, 1, 2},
        {"s1p an open circuit", s1p, "# MHz S RI R 50\n7 0.9999999 0\n",
         ReadErrorKind::ImpedanceOutOfRange, 2, 2},
        // Pasted rows read by their header: the line and the switch
        // position held to the limits of a design file.
        {"paste a row short of its X", paste, "name\tf\tR\tX\na\t7\t50\n",
         ReadErrorKind::FieldCount, 2, 0},
        {"paste a cable nobody knows", paste,
         "name\tf\tR\tX\tline\tline_length_m\na\t7\t50\t0\tRG-999\t10\n",
         ReadErrorKind::UnknownCable, 2, 5},
        {"paste a line without its length", paste, "f\tR\tX\tLinie\n7\t50\t0\tRG-213\n",
         ReadErrorKind::NoLength, 2, 4},
        {"paste a velocity factor of 0.05", paste,
         "f\tR\tX\tline\tline_length_m\tline_vf\n7\t50\t0\talta\t10\t0.05\n",
         ReadErrorKind::OutOfRange, 2, 6},
        {"paste a Z0 of 0.5 ohm", paste,
         "f\tR\tX\tline\tline_length_m\tZ0 (ohm)\n7\t50\t0\tother\t10\t0,5\n",
         ReadErrorKind::OutOfRange, 2, 6},
        {"paste a negative length", paste, "f\tR\tX\tline\tLength (m)\n7\t50\t0\tRG-58\t-3\n",
         ReadErrorKind::OutOfRange, 2, 5},
        {"paste k1 of 200", paste, "f\tR\tX\tline\tlungime\tk1\n7\t50\t0\talta\t10\t200\n",
         ReadErrorKind::OutOfRange, 2, 6},
        {"paste a line losing 1,200 dB", paste,
         "f\tR\tX\tline\tline_length_m\tline_k2\n30\t50\t0\talta\t4000\t1\n",
         ReadErrorKind::LineTooLossy, 2, 5},
        {"paste 7050 MHz by header", paste, "f (MHz)\tR\tX\n7050\t50\t0\n",
         ReadErrorKind::FrequencyOutOfRange, 2, 1},
        {"paste four numbers of turns", paste, "f\tR\tX\tturns\n7\t50\t0\t4 3 7 2\n",
         ReadErrorKind::BadTurns, 2, 4},
        {"paste turns as a word that names no winding", paste, "f\tR\tX\tturns\n7\t50\t0\tfour\n",
         ReadErrorKind::BadTurns, 2, 4},
        {"paste 2000 turns", paste, "f\tR\tX\tturns\n7\t50\t0\t4 3 2000 2 0\n",
         ReadErrorKind::OutOfRange, 2, 4},
        // A name holds at most 100 characters, as in a design file.
        {"paste a name of 101 characters", paste,
         "a\t7\t50\t0\n" + std::string(101, 'n') + "\t7\t50\t0\n", ReadErrorKind::NameTooLong, 2,
         1},
        {"paste by header a name of 101 characters", paste,
         "f\tR\tX\tname\n7\t50\t0\t" + std::string(101, 'n') + "\n", ReadErrorKind::NameTooLong, 2,
         4},
    };
    // Each bad text must name its fault's kind and place, leave no rows, and still give a message.
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.what);
        const ReadResult r = b.read(b.text);
        EXPECT_EQ(r.error.kind, b.kind) << describeReadError(r.error);
        EXPECT_EQ(r.error.line, b.line);
        EXPECT_EQ(r.error.column, b.column);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_FALSE(describeReadError(r.error).empty());
    }
}

// A name of 100 characters is kept whole, counted as characters, not bytes.
TEST(Readers, ANameOfTheMostCharactersIsKept) {
    // One hundred two-byte letters, 200 bytes: accepted only if the limit counts characters, read
    // both as a first column without a header and by the name header.
    std::string name;
    for (int k = 0; k < 100; ++k) name += "\xC4\x83";  // a-breve, two bytes
    for (const std::string& text :
         {name + "\t7\t50\t0\n", "f\tR\tX\tname\n7\t50\t0\t" + name + "\n"}) {
        const ReadResult r = paste(text);
        ASSERT_TRUE(r.ok()) << describeReadError(r.error);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].name, name);
    }
}

// What a message quotes of the text is printable, whatever the bytes; and a
// negative R says where it comes from.
TEST(Readers, MessagesQuoteTheTextPrintably) {
    struct Case {
        const char* what;
        ReadResult (*read)(std::string_view);
        std::string text;
        std::string found;
    };
    // Control bytes are shown as escapes and invalid UTF-8 bytes as \x codes, while valid letters
    // stay as they are; a long field is cut to 40 characters and "...". A Touchstone Z of -0.01 at
    // 50 ohm quotes the computed -0.5 ohm, not the raw text.
    const Case cases[] = {
        {"an escape sequence", paste, "a\t7\t50\t0\nb\t7\t\x1B[2J\t0\n", "\\x1B[2J"},
        {"bytes that are not UTF-8", csv, "7,\xC3\x28,0\n", "\\xC3("},
        {"a Romanian letter stays", paste,
         "a\t7\t50\t0\nb\t7\t\xC8\x99"
         "ase\t0\n",
         "\xC8\x99"
         "ase"},
        {"a long field is cut", paste, "a\t7\t50\t0\nb\t7\t" + std::string(100, 'x') + "\t0\n",
         std::string(40, 'x') + "..."},
        {"the R an analyzer read", csv, "7,-0.25,0\n", "-0.25"},
        {"the R of a Touchstone point", s1p, "# MHz Z RI R 50\n7 -0.01 0\n", "-0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = c.read(c.text);
        EXPECT_EQ(r.error.found, c.found);
        const std::string text = describeReadError(r.error);
        EXPECT_NE(text.find(c.found), std::string::npos) << text;
        // No byte below 0x20 may reach the message, which a terminal or a message box shows as it
        // is.
        EXPECT_EQ(std::count_if(text.begin(), text.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }),
                  0);
        // A negative R must mention noise, since it comes from an analyzer's reading.
        if (r.error.kind == ReadErrorKind::NegativeResistance) {
            EXPECT_NE(text.find("noise"), std::string::npos) << text;
        }
    }
}

// A file to import: refused without being opened where it is no regular
// file (a pipe would wait for a writer), read by its name's extension.
TEST(Readers, FilesToImport) {
    namespace fs = std::filesystem;
    // A folder per process id keeps parallel runs apart, and it is emptied first in case an
    // earlier run left it behind.
    const fs::path folder =
        fs::temp_directory_path() / ("load-files-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    auto write = [&folder](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const fs::path pipe = folder / "analyzer.csv";
    // A named pipe: opening it for reading would block until a writer appears, so readLoadFile
    // must refuse it before opening.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path path;
        ReadErrorKind kind;
        std::vector<Row> rows;
    };
    // Names come from the file's name without its extension, upper-case ".S1P" included, and
    // "scan.2024.csv" keeps its inner dot; bad.txt's comma-separated line must be refused for its
    // R of -1.
    const Case cases[] = {
        {"a pipe", pipe, ReadErrorKind::NotAFile, {}},
        {"a folder", folder, ReadErrorKind::NotAFile, {}},
        {"a device", "/dev/zero", ReadErrorKind::NotAFile, {}},
        {"no such file", folder / "none.csv", ReadErrorKind::Unreadable, {}},
        {"a Touchstone file",
         write("dipole.S1P", "# MHz S RI R 50\n7 0 0\n"),
         ReadErrorKind::None,
         {{"dipole 7 MHz", 7, 50, 0}}},
        {"an analyzer's CSV",
         write("scan.2024.csv", "7,55,-3\n"),
         ReadErrorKind::None,
         {{"scan.2024 7 MHz", 7, 55, -3}}},
        {"a bad CSV", write("bad.txt", "7,-1,0\n"), ReadErrorKind::NegativeResistance, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readLoadFile(c.path);
        EXPECT_EQ(r.error.kind, c.kind) << describeReadError(r.error);
        ASSERT_EQ(r.rows.size(), c.rows.size());
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(r.rows[k].name, c.rows[k].name);
            EXPECT_EQ(r.rows[k].frequencyMhz, c.rows[k].f);
            EXPECT_NEAR(r.rows[k].antennaR, c.rows[k].r, 1e-9);
            EXPECT_NEAR(r.rows[k].antennaX, c.rows[k].x, 1e-9);
        }
    }
    // A missing file also keeps the errno it failed with.
    EXPECT_EQ(readLoadFile(folder / "none.csv").error.systemError, ENOENT);
    // Over the limit: refused unread (the file is sparse).
    const fs::path big = write("big.csv", "");
    fs::resize_file(big, kMaxReadBytes + 1);
    EXPECT_EQ(readLoadFile(big).error.kind, ReadErrorKind::TooLarge);
    fs::remove_all(folder);
}

// The header of pasted rows names the table's columns however the window
// or a spreadsheet writes them.
TEST(PastedRows, HeadersNameTheTablesColumns) {
    // toMhz starts at 0 and every case expects a value, so pastedColumnOf writes the factor for
    // every header: 1 unless a frequency header names kHz (1e-3) or Hz (1e-6). Case, blanks around
    // the name and a doubled blank inside do not matter.
    struct Case {
        const char* header;
        PastedColumn column;
        double toMhz;
    };
    const Case cases[] = {
        {"name", PastedColumn::Name, 1},
        {" Nume ", PastedColumn::Name, 1},
        {"frequency_mhz", PastedColumn::Frequency, 1},
        {"f (MHz)", PastedColumn::Frequency, 1},
        {"F (kHz)", PastedColumn::Frequency, 1e-3},
        {"Freq [Hz]", PastedColumn::Frequency, 1e-6},
        {"frecventa", PastedColumn::Frequency, 1},
        {"antenna_r_ohm", PastedColumn::AntennaR, 1},
        {"R antena (ohm)", PastedColumn::AntennaR, 1},
        {"R  antenna (ohm)", PastedColumn::AntennaR, 1},
        {"R", PastedColumn::AntennaR, 1},
        {"antenna_x_ohm", PastedColumn::AntennaX, 1},
        {"X antenna (ohm)", PastedColumn::AntennaX, 1},
        {"xs", PastedColumn::AntennaX, 1},
        {"line", PastedColumn::Line, 1},
        {"Linie", PastedColumn::Line, 1},
        {"line_length_m", PastedColumn::LineLength, 1},
        {"Lungime (m)", PastedColumn::LineLength, 1},
        {"Length (m)", PastedColumn::LineLength, 1},
        {"line_z0_ohm", PastedColumn::LineZ0, 1},
        {"Z0 (ohm)", PastedColumn::LineZ0, 1},
        {"line_vf", PastedColumn::LineVf, 1},
        {"Factor de viteza", PastedColumn::LineVf, 1},
        {"Velocity factor", PastedColumn::LineVf, 1},
        {"line_k1", PastedColumn::LineK1, 1},
        {"k1 (dB/100 m)", PastedColumn::LineK1, 1},
        {"line_k2", PastedColumn::LineK2, 1},
        {"k2 (dB/100 m)", PastedColumn::LineK2, 1},
        {"turns", PastedColumn::Turns, 1},
        {"Spire comutate", PastedColumn::Turns, 1},
        {"Switch turns", PastedColumn::Turns, 1},
        // The figures the table computes, as the copy names them; r_ohm and
        // x_ohm are at the tuner, after the line.
        {"r_ohm", PastedColumn::Figure, 1},
        {"x_ohm", PastedColumn::Figure, 1},
        {"swr", PastedColumn::Figure, 1},
        {"bandwidth_2_khz", PastedColumn::Figure, 1},
        {"comment", PastedColumn::Unknown, 1},
        {"", PastedColumn::Unknown, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        double toMhz = 0;
        EXPECT_EQ(pastedColumnOf(c.header, &toMhz), c.column);
        EXPECT_EQ(toMhz, c.toMhz);
    }
}

// Rows with a header: every column of the table it names is read, in any
// order, the figures are skipped and every other column that holds
// something is reported.
TEST(PastedRows, RowsAreReadByTheirHeader) {
    // A line named after a known cable gets its constants; "other" with only a length gets a new
    // FeedLine's values for the rest, as customDefaults shows.
    FeedLine rg213 = lineOf(*cableNamed("RG-213"), 25);
    FeedLine custom;
    custom.lengthM = 12.5;
    custom.impedanceOhm = 450;
    custom.velocityFactor = 0.91;
    custom.lossK1 = 0.02;
    custom.lossK2 = 0.001;
    FeedLine customDefaults;
    customDefaults.lengthM = 3;
    struct Case {
        const char* what;
        std::string text;
        std::vector<LoadSpec> rows;
        std::vector<IgnoredColumn> ignored;
    };
    // Builds an expected row, with no line and no switch position unless they are given.
    auto load = [](std::string name, double f, double r, double x,
                   std::optional<FeedLine> line = std::nullopt,
                   std::optional<std::array<double, 5>> turns = std::nullopt) {
        LoadSpec l;
        l.name = std::move(name);
        l.frequencyMhz = f;
        l.antennaR = r;
        l.antennaX = x;
        l.line = std::move(line);
        l.turns = turns;
        return l;
    };
    // Rows are compared whole. r_ohm and x_ohm are values at the tuner and are skipped for the
    // antenna's columns. An ignored column is reported by its 1-based position and header, but
    // only if it holds something; without a header, the values past X are reported with an empty
    // header.
    const Case cases[] = {
        {"the window's copy: the antenna's R and X, not those at the tuner",
         "name\tfrequency_mhz\tr_ohm\tx_ohm\tswr\tantenna_r_ohm\tantenna_x_ohm\tline\t"
         "line_length_m\tline_z0_ohm\tline_vf\tline_k1\tline_k2\terror\tturns\n"
         "dipole\t7.1\t31\t-4\t1.2\t70\t15\tRG-213\t25\t50\t0.66\t0.1\t0.2\t\t4 3 7 2 0\n"
         "loop\t14.2\t5\t6\t\t2\t300\talta\t12.5\t450\t0.91\t0.02\t0.001\t\t\n"
         "wire\t3.6\t12\t-700\t\t12\t-700\t\t\t\t\t\t\t\ttoata infasurarea\n",
         {load("dipole", 7.1, 70, 15, rg213, std::array<double, 5>{4, 3, 7, 2, 0}),
          load("loop", 14.2, 2, 300, custom), load("wire", 3.6, 12, -700)},
         {}},
        {"the table's Romanian headers, in another order, decimal commas",
         "X antena (ohm)\tR antena (ohm)\tNume\tf (MHz)\tLinie\tLungime (m)\tSpire comutate\n"
         "-3,5\t48\tyagi\t28,5\tfara\t\t1 0 2,5 0 0\n",
         {load("yagi", 28.5, 48, -3.5, std::nullopt, std::array<double, 5>{1, 0, 2.5, 0, 0})},
         {}},
        {"English headers; a custom line without its constants takes a new line's",
         "Name\tf (kHz)\tR antenna (ohm)\tX antenna (ohm)\tLine\tLength (m)\n"
         "vertical\t1900\t20\t30\tother\t3\n",
         {load("vertical", 1900 * 1e-3, 20, 30, customDefaults)},
         {}},
        {"columns of no name of the table are reported, an empty one is not",
         "f\tR\tX\tcomment\t\tdate\n7\t50\t0\tnew\t\t\n",
         {load("7 MHz", 7, 50, 0)},
         {{4, "comment"}, {6, "date"}}},
        {"a first column of another name holds the names",
         "Banda\tf\tR\tX\n40 m\t7.1\t50\t0\n",
         {load("40 m", 7.1, 50, 0)},
         {}},
        {"a second frequency column is not read",
         "f\tR\tX\tfrequency\n7\t50\t0\t9\n",
         {load("7 MHz", 7, 50, 0)},
         {{4, "frequency"}}},
        {"without a header, the values past X are reported",
         "a\t7\t50\t0\t\tnote\nb\t14\t50\t0\n",
         {load("a", 7, 50, 0), load("b", 14, 50, 0)},
         {{6, ""}}},
        {"a title's names stand for the columns past X",
         "Nume\tFrecv\tRez\tReact\tObs\na\t7\t50\t0\tok\n",
         {load("a", 7, 50, 0)},
         {{5, "Obs"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readPastedRows(c.text);
        ASSERT_TRUE(r.ok()) << describeReadError(r.error);
        ASSERT_EQ(r.rows.size(), c.rows.size());
        // Whole rows are compared, so a stray line or switch position fails as surely as a wrong
        // R.
        for (std::size_t k = 0; k < c.rows.size(); ++k) EXPECT_EQ(r.rows[k], c.rows[k]) << k;
        EXPECT_EQ(r.ignored, c.ignored);
    }
}

// The table's copy, pasted back, gives its rows again: every input column,
// the line's constants and the switch position included.
TEST(PastedRows, TheTablesCopyPastesBackUnchanged) {
    std::vector<LoadSpec> loads(4);
    // Aggregate order: name, frequency, R, X, line.
    loads[0] = {"160 m\tinverted L", 1.9, 12.5, -340, lineOf(*cableNamed("RG-58"), 30.25)};
    FeedLine ladder;
    ladder.lengthM = 21;
    ladder.impedanceOhm = 600;
    ladder.velocityFactor = 0.95;
    ladder.lossK1 = 0.011;
    ladder.lossK2 = 0.0005;
    loads[1] = {"40 m, doublet", 7.05, 1234.5678, 987.25, ladder};
    loads[2] = {"\"20 m\" yagi", 14.2, 50, 0, std::nullopt};
    loads[2].turns = std::array<double, 5>{4, 3, 7.5, 2, 0};
    // R of 0 and X of minus one megohm sit at the edges of a load's limits and must survive the
    // trip.
    loads[3] = {"", 28.5, 0, -1e6, std::nullopt};
    loads[3].name = "28.5 MHz";
    // Empty analyses, so the copy carries no figures, only the input columns separated by tabs.
    const std::vector<RowAnalysis> none(loads.size());
    const std::string copy = loadTableText(loads, none, {}, 100, {}, '\t');
    const ReadResult r = readPastedRows(copy);
    ASSERT_TRUE(r.ok()) << describeReadError(r.error);
    EXPECT_TRUE(r.ignored.empty());
    // Only the tab in the first name changes; every other row must come back equal.
    loads[0].name = "160 m inverted L";  // a tab in a name is a blank in the copy
    ASSERT_EQ(r.rows.size(), loads.size());
    for (std::size_t k = 0; k < loads.size(); ++k) EXPECT_EQ(r.rows[k], loads[k]) << k;
}

TEST(Readers, LimitsOnSizeAndRows) {
    std::string many;
    // kMaxReadRows + 1 rows: the fault is on the first line past the limit, and nothing of the
    // ones before it is kept.
    for (std::size_t k = 0; k <= kMaxReadRows; ++k) many += "7,50,0\n";
    const ReadResult tooMany = readAnalyzerCsv(many, "");
    EXPECT_EQ(tooMany.error.kind, ReadErrorKind::TooManyRows);
    EXPECT_EQ(tooMany.error.line, static_cast<int>(kMaxReadRows) + 1);
    EXPECT_TRUE(tooMany.rows.empty());
    // One byte over kMaxReadBytes, spaces only: each reader refuses it by size before looking at
    // the text.
    const std::string huge(kMaxReadBytes + 1, ' ');
    for (Reader read : {Reader(paste), Reader(csv), Reader(s1p)})
        EXPECT_EQ(read(huge).error.kind, ReadErrorKind::TooLarge);
}

TEST(Readers, NamesOfImportedRows) {
    // The frequency is printed short and rounded, 14.200000000000001 as 14.2 and 3.5999999 as 3.6;
    // an empty prefix leaves no leading blank.
    EXPECT_EQ(importedRowName("ant", 14.2), "ant 14.2 MHz");
    EXPECT_EQ(importedRowName("", 14.200000000000001), "14.2 MHz");
    EXPECT_EQ(importedRowName("x", 3.5999999), "x 3.6 MHz");
    // A file's long name is cut, by characters, so that the row's name fits
    // a design file; the frequency stays whole.
    std::string accented;
    for (int k = 0; k < 200; ++k) accented += "\xC8\x99";
    const std::string name = importedRowName(accented, 14.2);
    // " 14.2 MHz" takes 9 characters, so the name keeps kMaxNameCharacters - 9 two-byte letters, 2
    // * (kMaxNameCharacters - 9) bytes, and ends exactly at the limit.
    EXPECT_EQ(name, accented.substr(0, 2 * (kMaxNameCharacters - 9)) + " 14.2 MHz");
    EXPECT_EQ(characterCount(name), kMaxNameCharacters);
    // Its rows' antenna too.
    const ReadResult csv = readAnalyzerCsv("f,r,x\n7.0,40,-10\n", accented);
    ASSERT_TRUE(csv.ok());
    // The antenna is cut to kMaxNameCharacters characters, two bytes each here, with no frequency
    // to leave room for.
    EXPECT_EQ(csv.rows[0].antenna, accented.substr(0, 2 * kMaxNameCharacters));
}

// The points of one imported sweep are one antenna, named after the file;
// pasted rows are each their own.
TEST(Readers, AnImportedSweepIsOneAntenna) {
    const ReadResult csv = readAnalyzerCsv("f,r,x\n7.0,40,-10\n7.1,45,0\n7.2,52,12\n", "dipole");
    const ReadResult s1p = readTouchstone("# MHz Z RI R 50\n7.0 0.8 -0.2\n7.2 1.1 0.3\n", "dipole");
    for (const ReadResult* read : {&csv, &s1p}) {
        ASSERT_TRUE(read->ok());
        ASSERT_GE(read->rows.size(), 2u);
        // Every point of one sweep carries the file's name as its antenna.
        for (const LoadSpec& row : read->rows) EXPECT_EQ(antennaOf(row), "dipole");
    }
    const ReadResult pasted = readPastedRows("a\t7\t50\t0\nb\t14\t60\t5\n");
    ASSERT_TRUE(pasted.ok());
    ASSERT_EQ(pasted.rows.size(), 2u);
    // Pasted rows name no file, and two of them must not share an antenna.
    EXPECT_NE(antennaOf(pasted.rows[0]), antennaOf(pasted.rows[1]));
}

}  // namespace
}  // namespace tuner::test
