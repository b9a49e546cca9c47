// The records in words: every value of each record has a text of its own,
// every piece of a sentence goes through the translator (none in English
// inside the Romanian, none left Romanian in another language), and the place
// markers are filled once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "loads/row.h"
#include "model/design.h"
#include "tests/wording/recording_translator.h"
#include "wording/wording.h"

namespace tuner::test {
namespace {

// One text of a record: which group of values it belongs to, which value.
struct Worded {
    std::string group;
    std::string value;
    std::string text;
};

DesignMessage designMessage(DesignProblem problem) {
    DesignMessage m;
    m.problem = problem;
    m.file = "F.TUNER";
    m.key = "KEY";
    m.line = 2;
    m.column = 3;
    // A value out of its range says the range; one of the wrong type, the type.
    m.expected =
        problem == DesignProblem::OutOfRange ? DesignExpected::Range : DesignExpected::Number;
    m.range = {1.0, 3.0, true};
    m.count = 4;
    m.found = 5;
    m.fault = FileFault::NotFound;
    m.syntax = SyntaxFault::Unexpected;
    m.quoted.push_back('Q');  // an assignment trips a false -Wrestrict of GCC 12
    return m;
}

// Every value of every record the wording knows, worded by `tr`; arguments
// in capitals and digits, so that a small letter comes from the wording.
std::vector<Worded> everyText(const Translator& tr) {
    std::vector<Worded> out;
    const auto add = [&out](const std::string& group, int value, std::string text) {
        out.push_back({group, std::to_string(value), std::move(text)});
    };
    using Step = AnalysisStep;
    for (const Step s :
         {Step::Geometry, Step::SelfInductances, Step::MutualInductances, Step::OperatingPoint,
          Step::WindingResistances, Step::Sweep, Step::Match, Step::Done})
        add("step", static_cast<int>(s), stepName(tr, s));
    using Kind = FloatError::Kind;
    add("float error", -1, floatErrorName(tr, std::nullopt));
    for (const Kind k : {Kind::DivisionByZero, Kind::Overflow, Kind::Invalid})
        add("float error", static_cast<int>(k), floatErrorName(tr, k));

    for (const RowError e :
         {RowError::BadLoad, RowError::SwitchPosition, RowError::BadLine,
          RowError::ImpedanceNotFinite, RowError::Analysis, RowError::NoSetting}) {
        RowAnalysis row;
        row.error = e;
        row.failure = AnalysisFailure{Step::Sweep, Kind::Overflow};
        add("row", static_cast<int>(e), rowErrorText(tr, row));
    }

    for (const CoverageRefusal r : {CoverageRefusal::FrequencyOutOfRange, CoverageRefusal::Analysis,
                                    CoverageRefusal::Stopped, CoverageRefusal::NotWritten}) {
        CoverageOutcome outcome;
        outcome.refusal = r;
        outcome.frequencyMhz = 2000;
        outcome.failure = AnalysisFailure{Step::OperatingPoint, Kind::Invalid};
        add("coverage", static_cast<int>(r), coverageRefusalText(tr, outcome));
    }

    using P = SearchProblem;
    for (const P p : {P::NoRows, P::CoilRange, P::CoilStep, P::CoilTurns, P::NoPitch,
                      P::TooManyTaps, P::TooLarge, P::CapacitorRange, P::RangeMargin})
        add("search", static_cast<int>(p), searchMessageText(tr, {p, 2, 0, 2048, 1024}));

    using D = DesignProblem;
    for (const D p :
         {D::Unreadable, D::TooLarge, D::Syntax, D::NotAnObject, D::MissingKey, D::WrongType,
          D::WrongLength, D::NotFinite, D::OutOfRange, D::NewerVersion, D::TooManyLoads,
          D::LineTooLossy, D::WriteFailed, D::DuplicateKey, D::TextTooLong})
        add("design", static_cast<int>(p), designMessageText(tr, designMessage(p)));
    add("table", 0, fullWindingText(tr));
    DesignMessage noKey = designMessage(D::NotFinite);
    noKey.key.clear();
    add("design", 100, designMessageText(tr, noKey));
    using F = FileFault;
    for (const F f : {F::NotFound, F::AccessDenied, F::IsAFolder, F::NotAFile, F::DiskFull,
                      F::ReadOnlyDisk, F::LinkLoop, F::NameTooLong, F::NotAFolder, F::Other}) {
        DesignMessage m = designMessage(D::Unreadable);
        m.fault = f;
        m.error = 5;
        add("file fault", static_cast<int>(f), designMessageText(tr, m));
    }
    DesignMessage toolkits = designMessage(D::WriteFailed);
    toolkits.fault = F::Other;
    toolkits.detail = "CUVINTELE TRUSEI";
    add("file fault", 100, designMessageText(tr, toolkits));
    using S = SyntaxFault;
    for (const S s : {S::Other, S::EndOfText, S::Unexpected, S::BadWord, S::BadNumber, S::BadText,
                      S::BadUtf8, S::NulByte, S::AfterTheEnd}) {
        DesignMessage m = designMessage(D::Syntax);
        m.syntax = s;
        add("syntax", static_cast<int>(s), designMessageText(tr, m));
    }
    using E = DesignExpected;
    for (const E e : {E::None, E::Number, E::Version, E::Text, E::Object, E::Array, E::Numbers,
                      E::Positive, E::Boolean, E::Range}) {
        DesignMessage m = designMessage(D::WrongType);
        m.expected = e;
        add("expected", static_cast<int>(e), designMessageText(tr, m));
    }
    DesignMessage open = designMessage(D::OutOfRange);
    open.expected = E::Range;
    open.range.lowIncluded = false;
    add("expected", 100, designMessageText(tr, open));
    return out;
}

TEST(Wording, EveryValueOfEachRecordHasATextOfItsOwn) {
    const RecordingTranslator romanian;
    std::map<std::string, std::set<std::string>> seen;
    for (const Worded& w : everyText(romanian)) {
        SCOPED_TRACE(w.group + " " + w.value);
        EXPECT_FALSE(w.text.empty());
        EXPECT_TRUE(seen[w.group].insert(w.text).second) << "the same text again: " << w.text;
    }
    // What has nothing to say says nothing.
    EXPECT_EQ(rowErrorText(romanian, RowAnalysis{}), "");
    EXPECT_EQ(coverageRefusalText(romanian, CoverageOutcome{}), "");
}

// Words that only an English text has: the faults were a checked
// operation's English ("Floating point division by zero") and the step
// names of the command line inside Romanian sentences.
bool englishWordIn(const std::string& text, std::string* word) {
    static const std::set<std::string> english = {
        "the",   "floating", "point",    "division", "by",     "overflow", "invalid",
        "error", "cannot",   "must",     "file",     "design", "sweep",    "analysis",
        "of",    "is",       "matching", "geometry", "not",    "and"};
    std::string current;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        const char c = k < text.size() ? text[k] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (english.count(current) != 0) {
            *word = current;
            return true;
        }
        current.clear();
    }
    return false;
}

TEST(Wording, EveryPieceOfASentenceGoesThroughTheTranslator) {
    // Romanian: nothing in English.
    for (const Worded& w : everyText(RecordingTranslator())) {
        std::string word;
        EXPECT_FALSE(englishWordIn(w.text, &word))
            << w.group << " " << w.value << ": \"" << word << "\" in " << w.text;
    }
    // Another language (capitals): nothing left over from the sources.
    for (const Worded& w : everyText(RecordingTranslator(RecordingTranslator::Language::Capitals)))
        EXPECT_EQ(wordsInSmallLetters(w.text), "") << w.group << " " << w.value << ": " << w.text;
}

// A row whose analysis failed names the step and the error of its record.
TEST(Wording, AFailedRowNamesItsStepAndError) {
    TunerDesign broken = defaultDesign();
    broken.coils[0].lengthMm = 0;
    LoadSpec load;
    load.name = "x";
    load.frequencyMhz = 14.25;
    load.antennaR = 200;
    const RowAnalysis row = analyzeRow(broken, load);
    ASSERT_EQ(row.error, RowError::Analysis);
    EXPECT_EQ(rowErrorText(RecordingTranslator(), row),
              "Analiza se opreste: inductantele mutuale da o impartire la zero");
}

TEST(Wording, FillReplacesEachMarkerOnce) {
    struct Case {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 da %2", {"a", "b"}, "a da b"},
        {"%2 after %1", {"a", "b"}, "b after a"},        // a translation's order
        {"%1: %2", {"50%2 load", "x"}, "50%2 load: x"},  // an argument's marker stays
        {"L%1 and %1", {"3"}, "L3 and 3"},               // a marker twice
        {"%1 of %3", {"a"}, "a of %3"},                  // no argument: left as it is
        {"100 % and %", {}, "100 % and %"},              // no marker at all
        {"%9%1", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "91"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> views(c.arguments.begin(), c.arguments.end());
        std::string text;
        switch (views.size()) {
            case 0:
                text = fill(c.pattern, {});
                break;
            case 1:
                text = fill(c.pattern, {views[0]});
                break;
            case 2:
                text = fill(c.pattern, {views[0], views[1]});
                break;
            default:
                text = fill(c.pattern, {views[0], views[1], views[2], views[3], views[4], views[5],
                                        views[6], views[7], views[8]});
        }
        EXPECT_EQ(text, c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace tuner::test
