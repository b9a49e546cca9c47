// The command line as a script runs it, without a toolkit: what each list of
// arguments prints, the one message of each refusal and the texts it asks the
// translator for, and the exit status (0, or 2 for a bad file or bad
// arguments, never anything else).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "design/design_file.h"
#include "loads/row.h"
#include "model/design.h"
#include "search/search.h"
#include "tests/wording/recording_translator.h"

namespace tuner::test {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("cli-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        DesignDocument good;
        good.design = defaultDesign();
        write("good.tuner", good);
        // The sweep divides by C1's lowest value.
        DesignDocument c1From0 = good;
        c1From0.design.c1MinPf = 0;
        write("c1-from-0.tuner", c1From0);
        // Three tapped coils of 20 turns each: more switch positions than searched.
        DesignDocument taps = good;
        taps.search = defaultSearchSpace(good.design);
        for (std::size_t k = 0; k < 3; ++k) taps.search->coils[k].tapped = true;
        write("taps.tuner", taps);
        // A swept dipole, a doublet of widely spread impedances and two
        // antennas of one row, the link tapped over 12 or 20 turns: with 20,
        // windings have more useful switch positions than are all tried.
        DesignDocument swept = good;
        auto add = [&swept](const char* antenna, double f, double r, double x) {
            LoadSpec l;
            l.name = antenna + (" " + std::to_string(f));
            l.antenna = antenna;
            l.frequencyMhz = f;
            l.antennaR = r;
            l.antennaX = x;
            swept.loads.push_back(l);
        };
        for (int i = 0; i <= 20; ++i)
            add("dipol 40 m", 7.0 + 0.01 * i, 60.0 + 0.8 * i, -40.0 + 4.0 * i);
        for (int i = 0; i <= 10; ++i)
            add("dublet 20 m", 14.0 + 0.03 * i, 30.0 + 20 * i, -100.0 + 20.0 * i);
        add("vertical 10 m", 28.3, 36, 5);
        add("end-fed 80 m", 3.55, 1800, -600);
        for (const int linkTurns : {12, 20}) {
            SearchSpace space;
            for (std::size_t k = 0; k < 5; ++k) {
                const double t = good.design.coils[k].turns;
                space.coils[k] = {t, t, 1.0, false};
            }
            space.coils[3] = {1, static_cast<double>(linkTurns), 1.0, true};
            swept.search = space;
            write(linkTurns == 12 ? "link-12.tuner" : "link-20.tuner", swept);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static void write(const char* name, const DesignDocument& document) {
        std::ofstream(folder_ / name) << writeDesign(document);
    }
    static std::string file(const char* name) { return (folder_ / name).string(); }

    struct Run {
        CliResult result;
        std::string out, err;
    };
    static Run run(std::vector<std::string> args, const Translator& tr) {
        args.insert(args.begin(), "tuner");
        std::ostringstream out, err;
        CommandLineContext context;
        context.version = "9.8";
        Run r{runCommandLine(args, out, err, tr, context), {}, {}};
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    static fs::path folder_;
};
fs::path CommandLine::folder_;

TEST_F(CommandLine, WhatPrintsEndsWithZeroAndTheWindowOpensWithItsFile) {
    const RecordingTranslator tr;
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;
        std::string design;      // the window's
        const char* startOfOut;  // what is printed begins with
    };
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"a b.tuner"}, std::nullopt, "a b.tuner", ""},
        {{"--", "-a.tuner"}, std::nullopt, "-a.tuner", ""},
        {{"-h"}, 0, "", "Utilizare: tuner [optiuni] [FISIER.tuner]\n"},
        {{"--version"}, 0, "", "tuner 9.8\n"},
        {{"--table", file("good.tuner")}, 0, "", "name,frequency_mhz,"},
        {{"--table", file("good.tuner"), "--swr-target", " 2 "}, 0, "", "name,frequency_mhz,"},
        {{"--coverage=" + file("good.tuner"), "--frequency", "7.1"}, 0, "", "r_ohm,x_ohm,"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.args, tr);
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
        EXPECT_EQ(r.result.exitStatus, c.status) << r.err;
        EXPECT_EQ(r.result.design, c.design);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind(c.startOfOut, 0), 0u) << r.out.substr(0, 200);
        if (!c.status) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// Every refusal: status 2, nothing printed, one line naming what is wrong,
// worded through the translator: in Romanian with the source's text, and in
// another language (capitals) with no word left over from the sources.
TEST_F(CommandLine, EveryRefusalExitsTwoWithOneTranslatedLine) {
    struct Case {
        std::vector<std::string> args;
        const char* asked;  // a text the message takes from the translator
        std::string says;   // in the Romanian message
    };
    const std::string good = file("good.tuner");
    const std::string missing = file("missing.tuner");
    const Case cases[] = {
        {{"--no-such"}, "%1: optiune necunoscuta (tuner --help le arata pe toate)", "--no-such:"},
        {{"-hx"}, "%1: optiune necunoscuta (tuner --help le arata pe toate)", "-hx:"},
        {{"--table"}, "dupa --%1 lipseste <%2>", "dupa --table lipseste <FISIER.tuner>"},
        {{"--coverage", good, "--frequency"}, "dupa --%1 lipseste <%2>", "lipseste <MHz>"},
        {{"--help=yes"}, "%1 nu ia nicio valoare", "--help nu ia"},
        {{"--table", good, "--table", good}, "--%1 se da o singura data", "--table se da"},
        {{"--table", good, "--coverage", good},
         "--%1 si --%2 nu merg impreuna: alegeti una dintre ele",
         "--table si --coverage"},
        {{"--table", good, "--frequency", "7"}, "--frequency merge doar cu --coverage", ""},
        {{"--swr-target", "2"},
         "--swr-target merge doar cu --table, --coverage sau --optimize",
         ""},
        {{"--table", good, "--write", "x.tuner"}, "--write merge doar cu --optimize", ""},
        {{"--optimize", good, "x.tuner"}, "--%1 nu ia si un fisier de deschis", "--optimize"},
        {{"a.tuner", "b.tuner", "c.tuner"}, "un singur fisier de proiect, nu %1", "nu 3"},
        // The files: missing, or what the core refuses of them.
        {{"--table", missing}, "Fisierul %1 nu poate fi citit (%2).", missing},
        {{"--coverage", missing}, "Fisierul %1 nu poate fi citit (%2).", missing},
        {{"--optimize", missing}, "Fisierul %1 nu poate fi citit (%2).", missing},
        {{"--coverage", good, "--frequency", "7,1"},
         "--frequency %1: nu este un numar de MHz",
         "--frequency 7,1:"},
        {{"--coverage", good, "--frequency", "0"},
         "frecventa de %1 MHz nu este intre %2 si %3 MHz",
         good + ": frecventa de 0 MHz nu este intre 0.01 si 1000 MHz"},
        {{"--coverage", file("c1-from-0.tuner")},
         "proiectul nu poate fi calculat la %1 MHz: %2",
         "baleiajul condensatoarelor da o impartire la zero"},
        {{"--table", good, "--swr-target", "3.5"},
         "--swr-target %1: un SWR de la %2 la %3",
         "--swr-target 3.5: un SWR de la 1.01 la 3"},
        {{"--optimize", good, "--swr-target", "1"}, "--swr-target %1: un SWR de la %2 la %3", ""},
        {{"--optimize", file("taps.tuner")},
         "Prea multe pozitii ale comutatorului pe rand: %1 (cel mult %2); comutati mai putine "
         "bobine sau ingustati domeniile lor",
         "taps.tuner: Prea multe pozitii"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + ' ';
        SCOPED_TRACE(shown);
        const RecordingTranslator romanian;
        const Run r = run(c.args, romanian);
        EXPECT_EQ(r.result.exitStatus, kExitBadInput);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tuner: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(romanian.asked(c.asked)) << r.err;

        const RecordingTranslator capitals(RecordingTranslator::Language::Capitals);
        const Run other = run(c.args, capitals);
        EXPECT_EQ(other.result.exitStatus, kExitBadInput);
        EXPECT_EQ(wordsInSmallLetters(other.err), "") << other.err;
    }
}

// A CSV that could not be written is a failure too, named with the file.
TEST_F(CommandLine, AnOutputThatFailsExitsTwo) {
    for (const std::string option : {"--table", "--coverage"}) {
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);
        const RecordingTranslator tr;
        const CliResult r = runCommandLine({"tuner", option, file("good.tuner")}, out, err, tr, {});
        EXPECT_EQ(r.exitStatus, kExitBadInput) << option;
        EXPECT_NE(err.str().find("good.tuner: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nu a putut fi scris"), std::string::npos) << err.str();
    }
}

// Whether a message is safe on a terminal: UTF-8 without a control
// character but its one closing line break.
bool safeOnATerminal(const std::string& text) {
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < 0x20 || b == 0x7F) return false;
        // U+0080..U+009F, C2 80 .. C2 9F.
        if (b == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0) return false;
    }
    return text.empty() || text.back() == '\n';
}

// A file's name reaches the terminal printable (escape sequences, a bell, a
// line break and bytes that are no UTF-8 as \xNN) and shortened to its start
// and end, in every message that names a file.
TEST_F(CommandLine, HostileFileNamesAreQuotedPrintableAndShort) {
    const std::string longName = folder_.string() + "/" + std::string(100000, 'a') + "-end.tuner";
    struct Case {
        std::string name;
        const char* shows;  // what the message shows of it
    };
    const Case names[] = {
        {"\x1B]0;owned\x07\x1B[2Jclear.tuner", "\\x1B]0;owned\\x07\\x1B[2Jclear.tuner"},
        {"two\nlines.tuner", "two\\x0Alines.tuner"},
        {"bad-\xFF\xC3(utf8.tuner", "bad-\\xFF\\xC3(utf8.tuner"},
        {"csi-\xC2\x9B"
         "31m.tuner",
         "csi-\\xC2\\x9B31m.tuner"},
        {longName, "aaaa-end.tuner"},
    };
    const RecordingTranslator tr;
    for (const Case& c : names) {
        SCOPED_TRACE(c.shows);
        const std::vector<std::vector<std::string>> commands = {
            {"--table", c.name},
            {"--coverage", c.name},
            {"--optimize", c.name},
            {"--optimize", file("good.tuner"), "--write", c.name + "/x.tuner"},
        };
        for (const auto& args : commands) {
            const Run r = run(args, tr);
            EXPECT_EQ(r.result.exitStatus, kExitBadInput);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(safeOnATerminal(r.err)) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            EXPECT_LT(r.err.size(), 600u);
            EXPECT_NE(r.err.find(c.shows), std::string::npos) << r.err;
        }
    }
    // The long name keeps its start too, its middle cut.
    const Run r = run({"--table", longName}, tr);
    EXPECT_NE(r.err.find(" " + folder_.string() + "/aaa"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a...a"), std::string::npos) << r.err;
}

// --optimize prints its designs either way, and says on standard error, in
// one line, when the front is not exact: how many windings had more useful
// switch positions than are all tried, and that limit.
TEST_F(CommandLine, OptimizeSaysWhenTheFrontIsNotExact) {
    const char* said =
        "%1: proiectele nu sunt frontul exact: %2 infasurari ale bobinelor cu priza au peste %3 "
        "pozitii utile ale comutatorului; pentru ele s-au incercat doar cea mai buna eficienta, "
        "cea mai mica tensiune si cele mai putine pozitii";
    for (const char* name : {"link-12.tuner", "link-20.tuner"}) {
        SCOPED_TRACE(name);
        const bool exact = std::string(name) == "link-12.tuner";
        const RecordingTranslator tr;
        const Run r = run({"--optimize", file(name)}, tr);
        EXPECT_EQ(r.result.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out.find('\n') != std::string::npos && r.out.find('\n') + 1 < r.out.size(),
                  true)
            << "no design printed: " << r.out;
        EXPECT_EQ(tr.asked(said), !exact);
        if (exact) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        const std::string start = "tuner: " + file(name) + ": proiectele nu sunt frontul exact: ";
        ASSERT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        const std::string rest = r.err.substr(start.size());
        std::size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        ASSERT_GT(digits, 0u) << r.err;
        EXPECT_GT(std::stoll(rest.substr(0, digits)), 0);
        const std::string limit = " infasurari ale bobinelor cu priza au peste " +
                                  std::to_string(kExactPositions) + " pozitii utile";
        EXPECT_EQ(rest.compare(digits, limit.size(), limit), 0) << r.err;
    }
}

// --optimize --write: a file that cannot be written is said before the
// search, with nothing on standard output; "-" is refused, not made a file.
TEST_F(CommandLine, OptimizeWritesNothingWhereItCannotSave) {
    const std::string good = file("good.tuner");
    fs::create_directories(folder_ / "a-folder");
    struct Case {
        std::string write;
        const char* says;
    };
    const Case cases[] = {
        {"-", "--write -: iesirea standard primeste deja tabelul proiectelor"},
        {(folder_ / "no-such-folder" / "best.tuner").string(), "nu exista fisierul sau dosarul"},
        {(folder_ / "a-folder").string(), "este un dosar"},
        {(folder_ / "good.tuner" / "best.tuner").string(), "o parte a caii nu este un dosar"},
    };
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        const RecordingTranslator tr;
        const Run r = run({"--optimize", good, "--write", c.write}, tr);
        EXPECT_EQ(r.result.exitStatus, kExitBadInput);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(folder_ / "-"));
    fs::current_path(before);
}

// The help: every option with its value, each description whole, no line
// longer than 79 characters, and in another language nothing left of the
// sources' words.
TEST_F(CommandLine, TheHelpListsEveryOptionInTheTranslatorsLanguage) {
    const RecordingTranslator capitals(RecordingTranslator::Language::Capitals);
    const Run r = run({"--help"}, capitals);
    ASSERT_EQ(r.result.exitStatus, kExitSuccess);
    EXPECT_EQ(wordsInSmallLetters(r.out), "") << r.out;
    for (const char* option : {"-h, --help, -?", "-v, --version", "--table <FISIER.TUNER>",
                               "--coverage <FISIER.TUNER>", "--optimize <FISIER.TUNER>",
                               "--frequency <MHz>", "--swr-target <SWR>", "--write <OUT.tuner>"})
        EXPECT_NE(r.out.find(std::string("\n  ") + option + ' '), std::string::npos) << option;
    // The descriptions start in one column, after the longest option.
    const std::string first = "  -h, --help, -?";
    const std::size_t at = r.out.find(first);
    ASSERT_NE(at, std::string::npos);
    const std::size_t column = r.out.find_first_not_of(' ', at + first.size()) - at;
    std::istringstream lines(r.out);
    std::string line, descriptions;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
        if (line.rfind("  ", 0) == 0 && line.size() > column)
            descriptions += line.substr(column) + ' ';
    }
    // Each description whole, as the translator gave it, wrapped at blanks.
    int listed = 0;
    const auto asked = capitals.texts();
    for (const auto& [context, source] : asked) {
        if (source.back() != '.' || source.rfind("Calculator", 0) == 0) continue;
        ++listed;
        const std::string text = capitals.translate(context.c_str(), source.c_str());
        EXPECT_NE(descriptions.find(text + ' '), std::string::npos) << text << "\nin\n" << r.out;
    }
    EXPECT_EQ(listed, 9);  // eight options and the design file
}

}  // namespace
}  // namespace tuner::test
