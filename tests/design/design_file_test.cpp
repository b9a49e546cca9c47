// The design file: what a good file gives, every bad form of every key and
// its message, saving and reading back bit for bit, and the atomic save.

#include "design/design_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tuner {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The file of the design file's description.
constexpr const char* kExample = R"({
  "antenna-tuner": 1,
  "coils": {
    "turns":       [4, 3, 7, 4, 0],
    "diameter_mm": [50, 50, 50, 60, 25],
    "length_mm":   [27, 20, 47, 47, 0]
  },
  "frequency_mhz": 14.25,
  "c1_pf": [50, 1000],
  "c2_pf": [25, 320],
  "antenna_ohm": [200, 0],
  "power_w": 100,
  "loads": []
})";

DesignDocument documentWithLoads() {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.powerW = 400;
    LoadSpec dipole{"40 m dipole", 7.1, 60, -12, FeedLine{"RG-213", 50, 0.66, 20, 0.2, 0.001}};
    LoadSpec wire{"80 m wire", 3.65, 20, 300, std::nullopt};
    LoadSpec doublet{"20 m doublet", 14.2, 2000, -500, FeedLine{"", 450, 0.91, 20, 0.06, 0.0006}};
    doc.loads = {dipole, wire, doublet};
    return doc;
}

// Every number of a document, for comparing bit for bit (== takes -0 for 0).
std::vector<std::uint64_t> bitsOf(const DesignDocument& doc) {
    std::vector<double> v;
    for (const CoilGeometry& c : doc.design.coils)
        v.insert(v.end(), {c.turns, c.diameterMm, c.lengthMm});
    const TunerDesign& d = doc.design;
    v.insert(v.end(), {d.frequencyMhz, d.c1MinPf, d.c1MaxPf, d.c2MinPf, d.c2MaxPf, d.antennaR,
                       d.antennaX, doc.powerW});
    for (const LoadSpec& s : doc.loads) {
        v.insert(v.end(), {s.frequencyMhz, s.antennaR, s.antennaX});
        if (s.line)
            v.insert(v.end(), {s.line->impedanceOhm, s.line->velocityFactor, s.line->lengthM,
                               s.line->lossK1, s.line->lossK2});
    }
    std::vector<std::uint64_t> bits;
    for (double x : v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    return bits;
}

DesignDocument read(const std::string& text) {
    DesignRead r = parseDesign(text, "test.tuner");
    EXPECT_TRUE(r.ok()) << englishText(r.message);
    return r.document.value_or(DesignDocument{});
}

TEST(DesignFile, TheExampleIsTheDefaultDesign) {
    const DesignDocument doc = read(kExample);
    EXPECT_EQ(doc.design, defaultDesign());
    EXPECT_EQ(doc.powerW, 100.0);
    EXPECT_TRUE(doc.loads.empty());
}

TEST(DesignFile, OptionalKeysTakeTheirDefaults) {
    Json j = Json::parse(kExample);
    j.erase("power_w");
    j.erase("loads");
    const DesignDocument doc = read(j.dump());
    EXPECT_EQ(doc.powerW, 100.0);
    EXPECT_TRUE(doc.loads.empty());

    Json withLoads = Json::parse(writeDesign(documentWithLoads()));
    withLoads["loads"][0]["line"].erase("cable");
    const DesignDocument loaded = read(withLoads.dump());
    ASSERT_EQ(loaded.loads.size(), 3u);
    EXPECT_EQ(loaded.loads[0].line->cable, "");
    EXPECT_FALSE(loaded.loads[1].line.has_value());
}

TEST(DesignFile, UnknownKeysAreIgnored) {
    Json j = Json::parse(writeDesign(documentWithLoads()));
    j["comment"] = {{"made by", "a later version"}, {"list", {1, 2, 3}}};
    j["coils"]["wire_mm"] = {1.5, 1.5, 1.5, 1.5, 1.5};
    j["loads"][0]["colour"] = "red";
    j["loads"][0]["line"]["note"] = nullptr;
    EXPECT_EQ(read(j.dump()), documentWithLoads());
}

TEST(DesignFile, TheTiesHoldOnReadingAndWriting) {
    Json j = Json::parse(kExample);
    j["coils"]["diameter_mm"] = {40, 10, 20, 60, 25};
    j["coils"]["length_mm"] = {27, 20, 47, 5, 0};
    const TunerDesign d = read(j.dump()).design;
    EXPECT_EQ(d.coils[1].diameterMm, 40);
    EXPECT_EQ(d.coils[2].diameterMm, 40);
    EXPECT_EQ(d.coils[3].lengthMm, 47);

    DesignDocument untied;
    untied.design = defaultDesign();
    untied.design.coils[0].diameterMm = 33;
    untied.design.coils[3].lengthMm = 1;
    const Json written = Json::parse(writeDesign(untied));
    EXPECT_EQ(written["coils"]["diameter_mm"], Json({33, 33, 33, 60, 25}));
    EXPECT_EQ(written["coils"]["length_mm"], Json({27, 20, 47, 47, 0}));
}

TEST(DesignFile, WrittenNumbersReadBackBitForBit) {
    const double odd[] = {0.1 + 0.2,
                          1e-300,
                          -0.0,
                          std::numeric_limits<double>::denorm_min(),
                          DBL_MAX,
                          -DBL_MAX,
                          1e22,
                          123456789012345680.0,
                          9007199254740993.0,
                          -1e-7,
                          14.250000000000002,
                          2.0 / 3.0};
    DesignDocument doc = documentWithLoads();
    std::vector<double*> slots;
    for (CoilGeometry& c : doc.design.coils) slots.insert(slots.end(), {&c.turns, &c.lengthMm});
    slots.insert(slots.end(), {&doc.design.coils[0].diameterMm, &doc.design.frequencyMhz,
                               &doc.design.c1MinPf, &doc.design.c1MaxPf, &doc.design.c2MinPf,
                               &doc.design.c2MaxPf, &doc.design.antennaR, &doc.design.antennaX,
                               &doc.loads[1].antennaR, &doc.loads[1].antennaX});
    // Every odd value in every slot, by turns.
    for (std::size_t shift = 0; shift < std::size(odd); ++shift) {
        for (std::size_t k = 0; k < slots.size(); ++k)
            *slots[k] = odd[(k + shift) % std::size(odd)];
        applyTies(doc.design);
        const std::string text = writeDesign(doc);
        const DesignDocument back = read(text);
        EXPECT_EQ(bitsOf(back), bitsOf(doc)) << text;
        EXPECT_EQ(writeDesign(back), text);
    }
}

TEST(DesignFile, NamesKeepEveryCharacter) {
    DesignDocument doc = documentWithLoads();
    doc.loads[0].name = "Antena \"lunga\" \\ 40 m\tă\n";
    doc.loads[0].line->cable = "LMR-400 \xF0\x9F\x93\xA1";
    EXPECT_EQ(read(writeDesign(doc)), doc);
}

TEST(DesignFile, ANumberThatIsNotFiniteIsNotWritten) {
    DesignDocument doc = documentWithLoads();
    doc.loads[2].line->lengthM = std::numeric_limits<double>::quiet_NaN();
    try {
        (void)writeDesign(doc);
        ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("loads[2].line.length_m"));
    }
}

// A bad form of a key: an edit of a good file and the message it gives.
struct BadForm {
    const char* what;
    std::function<void(Json&)> edit;
    DesignProblem problem;
    const char* key;
    DesignExpected expected = DesignExpected::None;
    std::size_t count = 0;
    long long found = 0;
};

void PrintTo(const BadForm& c, std::ostream* out) {
    *out << c.what;
}

Json& firstLine(Json& j) {
    return j["loads"][0]["line"];
}

const BadForm kBadForms[] = {
    // The format's version.
    {"no version", [](Json& j) { j.erase("antenna-tuner"); }, DesignProblem::MissingKey,
     "antenna-tuner"},
    {"version as text", [](Json& j) { j["antenna-tuner"] = "1"; }, DesignProblem::WrongType,
     "antenna-tuner", DesignExpected::Version},
    {"version 0", [](Json& j) { j["antenna-tuner"] = 0; }, DesignProblem::WrongType,
     "antenna-tuner", DesignExpected::Version},
    {"version 1.5", [](Json& j) { j["antenna-tuner"] = 1.5; }, DesignProblem::WrongType,
     "antenna-tuner", DesignExpected::Version},
    {"version 2", [](Json& j) { j["antenna-tuner"] = 2; }, DesignProblem::NewerVersion,
     "antenna-tuner", DesignExpected::None, 0, 2},
    {"version 2 with other keys",
     [](Json& j) {
         j["antenna-tuner"] = 2;
         j.erase("coils");
     },
     DesignProblem::NewerVersion, "antenna-tuner", DesignExpected::None, 0, 2},
    // The coils.
    {"no coils", [](Json& j) { j.erase("coils"); }, DesignProblem::MissingKey, "coils"},
    {"coils as an array", [](Json& j) { j["coils"] = Json::array(); }, DesignProblem::WrongType,
     "coils", DesignExpected::Object},
    {"no turns", [](Json& j) { j["coils"].erase("turns"); }, DesignProblem::MissingKey,
     "coils.turns"},
    {"turns as a number", [](Json& j) { j["coils"]["turns"] = 4; }, DesignProblem::WrongType,
     "coils.turns", DesignExpected::Numbers, 5},
    {"four turns",
     [](Json& j) {
         j["coils"]["turns"] = {4, 3, 7, 4};
     },
     DesignProblem::WrongLength, "coils.turns", DesignExpected::Numbers, 5, 4},
    {"six turns", [](Json& j) { j["coils"]["turns"].push_back(1); }, DesignProblem::WrongLength,
     "coils.turns", DesignExpected::Numbers, 5, 6},
    {"turns as text", [](Json& j) { j["coils"]["turns"][2] = "7"; }, DesignProblem::WrongType,
     "coils.turns[2]", DesignExpected::Number},
    {"no diameters", [](Json& j) { j["coils"].erase("diameter_mm"); }, DesignProblem::MissingKey,
     "coils.diameter_mm"},
    {"a null diameter", [](Json& j) { j["coils"]["diameter_mm"][0] = nullptr; },
     DesignProblem::WrongType, "coils.diameter_mm[0]", DesignExpected::Number},
    {"a boolean length", [](Json& j) { j["coils"]["length_mm"][4] = false; },
     DesignProblem::WrongType, "coils.length_mm[4]", DesignExpected::Number},
    {"no lengths", [](Json& j) { j["coils"].erase("length_mm"); }, DesignProblem::MissingKey,
     "coils.length_mm"},
    // The operating point.
    {"no frequency", [](Json& j) { j.erase("frequency_mhz"); }, DesignProblem::MissingKey,
     "frequency_mhz"},
    {"frequency true", [](Json& j) { j["frequency_mhz"] = true; }, DesignProblem::WrongType,
     "frequency_mhz", DesignExpected::Number},
    {"frequency in an array", [](Json& j) { j["frequency_mhz"] = {14.25}; },
     DesignProblem::WrongType, "frequency_mhz", DesignExpected::Number},
    {"no c1", [](Json& j) { j.erase("c1_pf"); }, DesignProblem::MissingKey, "c1_pf"},
    {"c1 of one", [](Json& j) { j["c1_pf"] = {50}; }, DesignProblem::WrongLength, "c1_pf",
     DesignExpected::Numbers, 2, 1},
    {"c1 empty", [](Json& j) { j["c1_pf"] = Json::array(); }, DesignProblem::WrongLength, "c1_pf",
     DesignExpected::Numbers, 2, 0},
    {"no c2", [](Json& j) { j.erase("c2_pf"); }, DesignProblem::MissingKey, "c2_pf"},
    {"c2 as an object", [](Json& j) { j["c2_pf"] = Json::object(); }, DesignProblem::WrongType,
     "c2_pf", DesignExpected::Numbers, 2},
    {"c2 upper as text", [](Json& j) { j["c2_pf"][1] = "320"; }, DesignProblem::WrongType,
     "c2_pf[1]", DesignExpected::Number},
    {"no antenna", [](Json& j) { j.erase("antenna_ohm"); }, DesignProblem::MissingKey,
     "antenna_ohm"},
    {"antenna of three",
     [](Json& j) {
         j["antenna_ohm"] = {200, 0, 0};
     },
     DesignProblem::WrongLength, "antenna_ohm", DesignExpected::Numbers, 2, 3},
    {"antenna as a number", [](Json& j) { j["antenna_ohm"] = 200; }, DesignProblem::WrongType,
     "antenna_ohm", DesignExpected::Numbers, 2},
    // The power.
    {"power 0", [](Json& j) { j["power_w"] = 0; }, DesignProblem::OutOfRange, "power_w",
     DesignExpected::Positive},
    {"power negative", [](Json& j) { j["power_w"] = -5; }, DesignProblem::OutOfRange, "power_w",
     DesignExpected::Positive},
    {"power as text", [](Json& j) { j["power_w"] = "100"; }, DesignProblem::WrongType, "power_w",
     DesignExpected::Number},
    // The loads.
    {"loads as an object", [](Json& j) { j["loads"] = Json::object(); }, DesignProblem::WrongType,
     "loads", DesignExpected::Array},
    {"a load as a number", [](Json& j) { j["loads"][1] = 1; }, DesignProblem::WrongType, "loads[1]",
     DesignExpected::Object},
    {"a load without a name", [](Json& j) { j["loads"][0].erase("name"); },
     DesignProblem::MissingKey, "loads[0].name"},
    {"a load named by a number", [](Json& j) { j["loads"][0]["name"] = 5; },
     DesignProblem::WrongType, "loads[0].name", DesignExpected::Text},
    {"a load without a frequency", [](Json& j) { j["loads"][2].erase("frequency_mhz"); },
     DesignProblem::MissingKey, "loads[2].frequency_mhz"},
    {"a load at 0 MHz", [](Json& j) { j["loads"][0]["frequency_mhz"] = 0; },
     DesignProblem::OutOfRange, "loads[0].frequency_mhz", DesignExpected::Positive},
    {"a load without an antenna", [](Json& j) { j["loads"][1].erase("antenna_ohm"); },
     DesignProblem::MissingKey, "loads[1].antenna_ohm"},
    {"a load's antenna of one", [](Json& j) { j["loads"][1]["antenna_ohm"] = {50}; },
     DesignProblem::WrongLength, "loads[1].antenna_ohm", DesignExpected::Numbers, 2, 1},
    {"a line as an array", [](Json& j) { firstLine(j) = Json::array(); }, DesignProblem::WrongType,
     "loads[0].line", DesignExpected::Object},
    {"a cable as a number", [](Json& j) { firstLine(j)["cable"] = 3; }, DesignProblem::WrongType,
     "loads[0].line.cable", DesignExpected::Text},
    {"a line without an impedance", [](Json& j) { firstLine(j).erase("impedance_ohm"); },
     DesignProblem::MissingKey, "loads[0].line.impedance_ohm"},
    {"a line of 0 ohm", [](Json& j) { firstLine(j)["impedance_ohm"] = 0; },
     DesignProblem::OutOfRange, "loads[0].line.impedance_ohm", DesignExpected::Positive},
    {"a line without a velocity factor", [](Json& j) { firstLine(j).erase("velocity_factor"); },
     DesignProblem::MissingKey, "loads[0].line.velocity_factor"},
    {"a velocity factor of 1.5", [](Json& j) { firstLine(j)["velocity_factor"] = 1.5; },
     DesignProblem::OutOfRange, "loads[0].line.velocity_factor", DesignExpected::Fraction},
    {"a velocity factor of 0", [](Json& j) { firstLine(j)["velocity_factor"] = 0; },
     DesignProblem::OutOfRange, "loads[0].line.velocity_factor", DesignExpected::Fraction},
    {"a line without a length", [](Json& j) { firstLine(j).erase("length_m"); },
     DesignProblem::MissingKey, "loads[0].line.length_m"},
    {"a negative length", [](Json& j) { firstLine(j)["length_m"] = -1; }, DesignProblem::OutOfRange,
     "loads[0].line.length_m", DesignExpected::NonNegative},
    {"a line without its loss", [](Json& j) { firstLine(j).erase("loss_db_per_100m"); },
     DesignProblem::MissingKey, "loads[0].line.loss_db_per_100m"},
    {"a loss of one constant", [](Json& j) { firstLine(j)["loss_db_per_100m"] = {0.1}; },
     DesignProblem::WrongLength, "loads[0].line.loss_db_per_100m", DesignExpected::Numbers, 2, 1},
    {"a negative loss constant", [](Json& j) { firstLine(j)["loss_db_per_100m"][1] = -0.1; },
     DesignProblem::OutOfRange, "loads[0].line.loss_db_per_100m[1]", DesignExpected::NonNegative},
    // Not a design at all.
    {"an array",
     [](Json& j) {
         j = Json::array({1, 2});
     },
     DesignProblem::NotAnObject, ""},
    {"a number", [](Json& j) { j = 14.25; }, DesignProblem::NotAnObject, ""},
};

class BadDesign : public ::testing::TestWithParam<BadForm> {};

TEST_P(BadDesign, GivesItsMessageNamingTheFile) {
    const BadForm& c = GetParam();
    Json j = Json::parse(writeDesign(documentWithLoads()));
    c.edit(j);
    const DesignRead r = parseDesign(j.dump(2), "bad.tuner");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message.problem, c.problem);
    EXPECT_EQ(r.message.key, c.key);
    EXPECT_EQ(r.message.expected, c.expected);
    EXPECT_EQ(r.message.count, c.count);
    EXPECT_EQ(r.message.found, c.found);
    const std::string text = englishText(r.message);
    EXPECT_THAT(text, StartsWith("bad.tuner: "));
    if (*c.key != '\0' && c.problem != DesignProblem::NewerVersion) {
        EXPECT_THAT(text, HasSubstr(std::string("\"") + c.key + "\""));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, BadDesign, ::testing::ValuesIn(kBadForms));

TEST(DesignFile, NewerVersionSaysSo) {
    Json j = Json::parse(kExample);
    j["antenna-tuner"] = 7;
    const std::string text = englishText(parseDesign(j.dump(), "next.tuner").message);
    EXPECT_THAT(text, HasSubstr("version 7"));
    EXPECT_THAT(text, HasSubstr("newer"));
}

// Texts that are not JSON, or numbers no double holds.
struct BadText {
    const char* what;
    std::string text;
    DesignProblem problem;
    std::size_t line = 0, column = 0;
    const char* key = "";
};

void PrintTo(const BadText& c, std::ostream* out) {
    *out << c.what;
}

std::string exampleWith(const std::string& from, const std::string& to) {
    std::string text = kExample;
    text.replace(text.find(from), from.size(), to);
    return text;
}

const BadText kBadTexts[] = {
    {"empty", "", DesignProblem::Syntax, 1, 1},
    {"a stray word", "{\n  \"antenna-tuner\": 1,\n  x\n}", DesignProblem::Syntax, 3, 3},
    {"a missing comma", exampleWith("14.25,", "14.25"), DesignProblem::Syntax, 9, 9},
    {"cut short", std::string(kExample).substr(0, 60), DesignProblem::Syntax, 4, 24},
    {"a trailing comma", exampleWith("\"loads\": []", "\"loads\": [],"), DesignProblem::Syntax, 14,
     1},
    {"bad UTF-8 in a text", "{\"antenna-tuner\": 1, \"x\": \"\xC3\x28\"}", DesignProblem::Syntax, 1,
     29},
    {"a frequency beyond double range", exampleWith("14.25", "1e999"), DesignProblem::NotFinite, 8,
     20},
    {"a turn count beyond double range", exampleWith("[4, 3, 7, 4, 0]", "[4, 3, -2e400, 4, 0]"),
     DesignProblem::NotFinite, 4, 27},
};

class BadDesignText : public ::testing::TestWithParam<BadText> {};

TEST_P(BadDesignText, GivesItsMessageNamingTheFile) {
    const BadText& c = GetParam();
    const DesignRead r = parseDesign(c.text, "bad.tuner");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message.problem, c.problem);
    EXPECT_EQ(r.message.line, c.line);
    EXPECT_EQ(r.message.column, c.column);
    EXPECT_EQ(r.message.key, c.key);
    const std::string text = englishText(r.message);
    EXPECT_THAT(text, StartsWith("bad.tuner: "));
    if (c.line != 0) {
        EXPECT_THAT(text, HasSubstr("line " + std::to_string(c.line) + ", column " +
                                    std::to_string(c.column)));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, BadDesignText, ::testing::ValuesIn(kBadTexts));

TEST(DesignFile, AMebibyteIsTheLimit) {
    std::string text = kExample;
    text.resize(kMaxDesignFileBytes, ' ');
    EXPECT_TRUE(parseDesign(text, "big.tuner").ok());
    text += ' ';
    const DesignRead r = parseDesign(text, "big.tuner");
    EXPECT_EQ(r.message.problem, DesignProblem::TooLarge);
    EXPECT_THAT(englishText(r.message), StartsWith("big.tuner: "));
}

class DesignFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("design-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
        return out;
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
};

TEST_F(DesignFiles, SaveThenReadGivesTheSameDocument) {
    DesignDocument doc = documentWithLoads();
    doc.design.frequencyMhz = 0.1 + 0.2;
    doc.design.antennaX = -0.0;
    const fs::path file = folder / "tuner.tuner";
    ASSERT_FALSE(saveDesignFile(file, doc).has_value());
    const DesignRead r = readDesignFile(file);
    ASSERT_TRUE(r.ok()) << englishText(r.message);
    EXPECT_EQ(bitsOf(*r.document), bitsOf(doc));
    EXPECT_EQ(*r.document, doc);
    EXPECT_EQ(names(), std::vector<std::string>{"tuner.tuner"});  // no temporary left
}

TEST_F(DesignFiles, SavingOverAFileKeepsItsPermissions) {
    const fs::path file = folder / "shared.tuner";
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    DesignDocument changed = documentWithLoads();
    changed.powerW = 5;
    ASSERT_FALSE(saveDesignFile(file, changed).has_value());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readDesignFile(file).document->powerW, 5);
}

TEST_F(DesignFiles, SavingThroughALinkReplacesItsTarget) {
    const fs::path target = folder / "real.tuner";
    const fs::path link = folder / "link.tuner";
    DesignDocument first;
    first.design = defaultDesign();
    ASSERT_FALSE(saveDesignFile(target, first).has_value());
    fs::create_symlink(target, link);
    DesignDocument changed = first;
    changed.design.frequencyMhz = 7.1;
    ASSERT_FALSE(saveDesignFile(link, changed).has_value());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readDesignFile(target).document->design.frequencyMhz, 7.1);
}

TEST_F(DesignFiles, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path file = folder / "kept.tuner";
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    const std::string before = contents(file);

    DesignDocument bad = documentWithLoads();
    bad.design.c2MaxPf = std::numeric_limits<double>::infinity();
    const auto notFinite = saveDesignFile(file, bad);
    ASSERT_TRUE(notFinite.has_value());
    EXPECT_EQ(notFinite->problem, DesignProblem::NotFinite);
    EXPECT_EQ(notFinite->key, "c2_pf[1]");
    EXPECT_EQ(contents(file), before);

    const auto noFolder = saveDesignFile(folder / "missing" / "x.tuner", documentWithLoads());
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_EQ(noFolder->problem, DesignProblem::WriteFailed);
    EXPECT_THAT(englishText(*noFolder),
                StartsWith((folder / "missing" / "x.tuner").string() + ": "));
    EXPECT_EQ(names(), std::vector<std::string>{"kept.tuner"});
}

TEST_F(DesignFiles, AFileThatCannotBeReadSaysWhy) {
    const DesignRead missing = readDesignFile(folder / "none.tuner");
    EXPECT_EQ(missing.message.problem, DesignProblem::Unreadable);
    EXPECT_THAT(englishText(missing.message), StartsWith((folder / "none.tuner").string() + ": "));
    EXPECT_THAT(englishText(missing.message), HasSubstr("No such file"));

    const DesignRead dir = readDesignFile(folder);
    EXPECT_EQ(dir.message.problem, DesignProblem::Unreadable);

    const fs::path big = folder / "big.tuner";
    std::ofstream(big) << std::string(kMaxDesignFileBytes + 1, ' ');
    EXPECT_EQ(readDesignFile(big).message.problem, DesignProblem::TooLarge);
}

}  // namespace
}  // namespace tuner
