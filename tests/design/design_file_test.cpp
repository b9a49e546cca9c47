// The design file: what a good file gives, every bad form of every key and
// its message, saving and reading back bit for bit, and the atomic save.

#include "design/design_file.h"
#include "design/save_calls.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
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

// Builds the document that the file tests edit and compare against. Its power is 400, so a missing
// key falling back to 100 would show. The tables below index its loads: loads[0] has a named
// cable, loads[1] has no line, loads[2] has a line with an empty cable name, and loads[3] carries
// a switch position. loads[1] and loads[3] share one antenna.
DesignDocument documentWithLoads() {
    DesignDocument doc;
    doc.design = defaultDesign();
    doc.powerW = 400;
    // The FeedLine fields run cable, impedance, velocity factor, length in metres and two loss
    // constants, in the order bitsOf reads them.
    LoadSpec dipole{"40 m dipole", 7.1, 60, -12, FeedLine{"RG-213", 50, 0.66, 20, 0.2, 0.001}};
    LoadSpec wire{"80 m wire", 3.65, 20, 300, std::nullopt};
    LoadSpec doublet{"20 m doublet", 14.2, 2000, -500, FeedLine{"", 450, 0.91, 20, 0.06, 0.0006}};
    // Two rows of one antenna, the second with the band switch tapping the link.
    LoadSpec wireHigh{"80 m wire, top", 3.95, 25, 350, std::nullopt};
    wire.antenna = wireHigh.antenna = "80 m end-fed";
    // The 2.5 turns at coils[3] fit within the default link's 4 turns. The tap cases below take 0
    // to 4 as that position's limits.
    wireHigh.turns = std::array<double, 5>{4, 3, 7, 2.5, 0};
    doc.loads = {dipole, wire, doublet, wireHigh};
    // A search space with half turns, a tapped link and two capacitor choices.
    SearchSpace space;
    // coils[1] steps by half turns, and coils[0] starts at 2 turns, which the bad-form table uses
    // as the floor for its end.
    space.coils = {CoilRange{2, 8, 1, false}, CoilRange{1, 4.5, 0.5, false},
                   CoilRange{5, 12, 1, true}, CoilRange{1, 12, 1, true}, CoilRange{0, 0, 1, false}};
    space.capacitors = {{10, 500, 10, 400}, {30, 1500, 20, 1000}};
    // A margin within kRangeMarginPctRange. The bad-form table shows that 50 lies beyond it.
    space.rangeMarginPct = 7.5;
    doc.search = space;
    return doc;
}

// Every number of a document, for comparing bit for bit (== takes -0 for 0).
std::vector<std::uint64_t> bitsOf(const DesignDocument& doc) {
    // Collects the numbers in a fixed order. Names and other texts are left to the == comparison.
    std::vector<double> v;
    for (const CoilGeometry& c : doc.design.coils)
        v.insert(v.end(), {c.turns, c.diameterMm, c.lengthMm});
    const TunerDesign& d = doc.design;
    v.insert(v.end(), {d.frequencyMhz, d.c1MinPf, d.c1MaxPf, d.c2MinPf, d.c2MaxPf, d.antennaR,
                       d.antennaX, doc.powerW, doc.swrTarget});
    for (const auto& rating : {doc.ratings.c1PeakV, doc.ratings.c2PeakV, doc.ratings.coilRmsA})
        v.push_back(rating.value_or(-1.0));
    for (const LoadSpec& s : doc.loads) {
        v.insert(v.end(), {s.frequencyMhz, s.antennaR, s.antennaX});
        // Line values enter only when a line exists, so a line dropped or added changes the length
        // of the result.
        if (s.line)
            v.insert(v.end(), {s.line->impedanceOhm, s.line->velocityFactor, s.line->lengthM,
                               s.line->lossK1, s.line->lossK2});
        // Switch turns likewise enter only when present.
        if (s.turns) v.insert(v.end(), s.turns->begin(), s.turns->end());
    }
    std::vector<std::uint64_t> bits;
    // bit_cast makes -0.0 differ from 0.0, which == takes as equal.
    for (double x : v) bits.push_back(std::bit_cast<std::uint64_t>(x));
    return bits;
}

// Whether a terminal shows `text` as it stands: well-formed UTF-8 (the JSON
// writer refuses anything else) without control characters.
bool printable(const std::string& text) {
    // The JSON string is built and dumped only for its UTF-8 check. The dumped text itself is
    // discarded.
    try {
        (void)Json(text).dump();
    } catch (const Json::type_error&) {
        return false;
    }
    // Bytes below 0x20 and the byte 0x7F are control characters. Bytes above 0x7F have already
    // passed the UTF-8 check.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

DesignDocument read(const std::string& text) {
    // The file name only appears in messages. On failure, the English text is reported and a
    // default document comes back, so the caller's comparisons fail rather than dereferencing
    // nothing.
    DesignRead r = parseDesign(text, "test.tuner");
    EXPECT_TRUE(r.ok()) << englishText(r.message);
    return r.document.value_or(DesignDocument{});
}

TEST(DesignFile, TheExampleIsTheDefaultDesign) {
    const DesignDocument doc = read(kExample);
    // The example's coils, frequency, ranges and antenna must give exactly defaultDesign().
    EXPECT_EQ(doc.design, defaultDesign());
    EXPECT_EQ(doc.powerW, 100.0);
    EXPECT_TRUE(doc.loads.empty());
}

TEST(DesignFile, OptionalKeysTakeTheirDefaults) {
    Json j = Json::parse(kExample);
    // Without power_w and loads, the reader takes 100 W and an empty list.
    j.erase("power_w");
    j.erase("loads");
    const DesignDocument doc = read(j.dump());
    EXPECT_EQ(doc.powerW, 100.0);
    EXPECT_TRUE(doc.loads.empty());

    Json withLoads = Json::parse(writeDesign(documentWithLoads()));
    // The line of loads[0] loses its cable key, which reads back as an empty cable name. loads[1]
    // never had a line.
    withLoads["loads"][0]["line"].erase("cable");
    const DesignDocument loaded = read(withLoads.dump());
    ASSERT_EQ(loaded.loads.size(), 4u);
    EXPECT_EQ(loaded.loads[0].line->cable, "");
    EXPECT_FALSE(loaded.loads[1].line.has_value());
}

TEST(DesignFile, UnknownKeysAreIgnored) {
    Json j = Json::parse(writeDesign(documentWithLoads()));
    // Unknown keys at the top, inside coils, in a load and in a line leave the document as
    // written. This holds whatever the key holds: an object, an array or a null.
    j["comment"] = {{"made by", "a later version"}, {"list", {1, 2, 3}}};
    j["coils"]["wire_mm"] = {1.5, 1.5, 1.5, 1.5, 1.5};
    j["loads"][0]["colour"] = "red";
    j["loads"][0]["line"]["note"] = nullptr;
    EXPECT_EQ(read(j.dump()), documentWithLoads());
}

TEST(DesignFile, TheTiesHoldOnReadingAndWriting) {
    Json j = Json::parse(kExample);
    // Coils 1 and 2 take coil 0's diameter, and coil 3 takes coil 2's length, whatever the file
    // says. Here the diameters 40, 10, 20 read as 40, 40, 40, and coil 3's length of 5 reads as
    // 47.
    j["coils"]["diameter_mm"] = {40, 10, 20, 60, 25};
    j["coils"]["length_mm"] = {27, 20, 47, 5, 0};
    const TunerDesign d = read(j.dump()).design;
    EXPECT_EQ(d.coils[1].diameterMm, 40);
    EXPECT_EQ(d.coils[2].diameterMm, 40);
    EXPECT_EQ(d.coils[3].lengthMm, 47);

    // The writer applies the same ties. Coil 0's diameter of 33 is written for coils 1 and 2 as
    // well, and coil 3's length of 1 is written as coil 2's 47.
    DesignDocument untied;
    untied.design = defaultDesign();
    untied.design.coils[0].diameterMm = 33;
    untied.design.coils[3].lengthMm = 1;
    const Json written = Json::parse(writeDesign(untied));
    EXPECT_EQ(written["coils"]["diameter_mm"], Json({33, 33, 33, 60, 25}));
    EXPECT_EQ(written["coils"]["length_mm"], Json({27, 20, 47, 47, 0}));
}

// A number of a document, where the file holds it and the limits it keeps.
struct Slot {
    // The key in the dotted and bracketed form that DesignMessage::key carries.
    std::string key;      // as a message names it
    const char* pointer;  // where the written JSON holds it
    // Returns a pointer into the given document, so each iteration can set the number in a fresh
    // copy.
    double* (*at)(DesignDocument&);
    // The limits the reader checks this number against. Values outside them must be refused under
    // this key.
    ValueRange range;
};

const std::vector<Slot>& slots() {
    using D = DesignDocument;
    // Built once and shared by every iteration. The accessors for loads[1] and loads[2].line
    // assume those exist, as they do in documentWithLoads.
    static const std::vector<Slot> all = {
        {"coils.turns[0]", "/coils/turns/0", [](D& d) { return &d.design.coils[0].turns; },
         kTurnsRange},
        {"coils.turns[4]", "/coils/turns/4", [](D& d) { return &d.design.coils[4].turns; },
         kTurnsRange},
        {"coils.diameter_mm[0]", "/coils/diameter_mm/0",
         [](D& d) { return &d.design.coils[0].diameterMm; }, kCoilMmRange},
        {"coils.length_mm[2]", "/coils/length_mm/2",
         [](D& d) { return &d.design.coils[2].lengthMm; }, kCoilMmRange},
        {"frequency_mhz", "/frequency_mhz", [](D& d) { return &d.design.frequencyMhz; },
         kFrequencyMhzRange},
        {"c1_pf[0]", "/c1_pf/0", [](D& d) { return &d.design.c1MinPf; }, kCapacitancePfRange},
        {"c2_pf[1]", "/c2_pf/1", [](D& d) { return &d.design.c2MaxPf; }, kCapacitancePfRange},
        {"antenna_ohm[0]", "/antenna_ohm/0", [](D& d) { return &d.design.antennaR; },
         kResistanceOhmRange},
        {"antenna_ohm[1]", "/antenna_ohm/1", [](D& d) { return &d.design.antennaX; },
         kReactanceOhmRange},
        {"power_w", "/power_w", [](D& d) { return &d.powerW; }, kPowerWRange},
        {"loads[1].antenna_ohm[1]", "/loads/1/antenna_ohm/1",
         [](D& d) { return &d.loads[1].antennaX; }, kReactanceOhmRange},
        {"loads[2].line.length_m", "/loads/2/line/length_m",
         [](D& d) { return &d.loads[2].line->lengthM; }, kLineLengthMRange},
    };
    return all;
}

// Every odd number in every slot: the file holds it exactly, and reads it
// back bit for bit where it lies within the slot's limits; beyond them the
// reader names the slot.
TEST(DesignFile, WrittenNumbersReadBackBitForBitWithinTheirLimits) {
    // Values that stress the number text. 0.1+0.2 is not 0.3, and the list includes subnormals,
    // the extremes and -0.0. 1e22 is exactly representable, the literal 9007199254740993 already
    // rounds to 2^53, and 14.250000000000002 is the next double above 14.25.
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
                          2.0 / 3.0,
                          999.99999999999989};
    for (const Slot& slot : slots()) {
        for (double value : odd) {
            // roundTripText shows the value as the shortest text that reads back to the same
            // double, so the trace names it exactly.
            SCOPED_TRACE(slot.key + " = " + roundTripText(value));
            DesignDocument doc = documentWithLoads();
            *slot.at(doc) = value;
            // Without the ties, the writer would rewrite tied coil numbers on the way out, and the
            // read-back document could not equal doc.
            applyTies(doc.design);
            // A switch position holds no more turns than the winding.
            for (LoadSpec& l : doc.loads)
                if (l.turns && !tapsFitWinding(doc.design, l)) l.turns.reset();
            const std::string text = writeDesign(doc);
            // The writer must produce text that parses back to the same bits, even for values the
            // reader will go on to refuse.
            const double written = Json::parse(text).at(Json::json_pointer(slot.pointer));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(written), std::bit_cast<std::uint64_t>(value));
            const DesignRead back = parseDesign(text, "odd.tuner");
            // Beyond its limits, the refusal must be OutOfRange and must name this slot's key
            // exactly, not some other number that came first.
            if (!slot.range.contains(value)) {
                ASSERT_FALSE(back.ok());
                EXPECT_EQ(back.message.problem, DesignProblem::OutOfRange);
                EXPECT_EQ(back.message.key, slot.key);
                continue;
            }
            ASSERT_TRUE(back.ok()) << englishText(back.message);
            EXPECT_EQ(bitsOf(*back.document), bitsOf(doc));
            // Writing what was read gives the same bytes, so saving an opened file without changes
            // leaves its text unchanged.
            EXPECT_EQ(writeDesign(*back.document), text);
        }
    }
}

TEST(DesignFile, NamesKeepEveryCharacter) {
    DesignDocument doc = documentWithLoads();
    // Quotes, a backslash, a tab, a newline and a non-ASCII character must all come back unchanged
    // through the writer's escaping.
    doc.loads[0].name = "Antena \"lunga\" \\ 40 m\tă\n";
    doc.loads[0].line->cable = "LMR-400 \xF0\x9F\x93\xA1";
    EXPECT_EQ(read(writeDesign(doc)), doc);
}

// The ratings and the SWR target: written only where they say something,
// read back as written, and used by nothing else of the file.
TEST(DesignFile, RatingsAndSwrTargetAreKeptWhereSet) {
    struct Case {
        const char* what;
        Ratings ratings;
        double swrTarget;
        // Compared as parsed JSON, so key order and spacing in the written text do not matter.
        const char* ratingsJson;  // as written, or null where the key is left out
    };
    // The coil rating 0.1+0.2 must be written as its shortest round-trip text,
    // 0.30000000000000004, not rounded to 0.3.
    const Case cases[] = {
        {"neither", {}, kDefaultSwrTarget, nullptr},
        {"all three",
         {3000.0, 1500.5, 7.25},
         kDefaultSwrTarget,
         R"({"c1_v":3000.0,"c2_v":1500.5,"coil_a":7.25})"},
        {"C1 alone", {4500.0, std::nullopt, std::nullopt}, kDefaultSwrTarget, R"({"c1_v":4500.0})"},
        {"coils alone, SWR 2",
         {std::nullopt, std::nullopt, 0.1 + 0.2},
         2.0,
         R"({"coil_a":0.30000000000000004})"},
        {"the lowest SWR target", {}, kMinSwrTarget, nullptr},
        {"the highest SWR target", {}, kMaxSwrTarget, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignDocument doc = documentWithLoads();
        doc.ratings = c.ratings;
        doc.swrTarget = c.swrTarget;
        const std::string text = writeDesign(doc);
        const Json j = Json::parse(text);
        if (c.ratingsJson)
            EXPECT_EQ(j.at("ratings"), Json::parse(c.ratingsJson));
        else
            EXPECT_FALSE(j.contains("ratings"));
        // swr_target appears only when it differs from the default. Both ends of the allowed range
        // are written.
        EXPECT_EQ(j.contains("swr_target"), c.swrTarget != kDefaultSwrTarget);
        const DesignDocument back = read(text);
        EXPECT_EQ(back, doc);
        EXPECT_EQ(bitsOf(back), bitsOf(doc));
        // Nothing else of the document depends on them.
        DesignDocument plain = back;
        plain.ratings = {};
        plain.swrTarget = kDefaultSwrTarget;
        EXPECT_EQ(plain, read(writeDesign(documentWithLoads())));
    }
    Json j = Json::parse(kExample);
    // An empty ratings object reads as no ratings, and an explicit target of 1.5 reads back equal
    // to kDefaultSwrTarget.
    j["ratings"] = Json::object();
    j["swr_target"] = 1.5;
    const DesignDocument empty = read(j.dump());
    EXPECT_FALSE(empty.ratings.any());
    EXPECT_EQ(empty.swrTarget, kDefaultSwrTarget);
}

TEST(DesignFile, ANumberThatIsNotFiniteIsNotWritten) {
    DesignDocument doc = documentWithLoads();
    // A NaN line length has no JSON form. The writer throws invalid_argument whose text names the
    // key.
    doc.loads[2].line->lengthM = std::numeric_limits<double>::quiet_NaN();
    try {
        (void)writeDesign(doc);
        // Reached only if writeDesign returned normally.
        ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("loads[2].line.length_m"));
    }
}

// A bad form of a key: an edit of a good file and the message it gives.
struct BadForm {
    // Each field matches the DesignMessage field of the same name that the suite compares.
    const char* what;
    std::function<void(Json&)> edit;
    DesignProblem problem;
    const char* key;
    DesignExpected expected = DesignExpected::None;
    // How many numbers the key must hold, or the limit on loads or characters.
    std::size_t count = 0;
    // How many were found, or, for a newer version, the version read.
    long long found = 0;
    // Cases that leave the last four fields out expect no expectation kind, zeros and an empty
    // range.
    ValueRange range{};
};

// gtest names each parameter in its output by this text instead of dumping its bytes.
void PrintTo(const BadForm& c, std::ostream* out) {
    *out << c.what;
}

// A number outside the limits of its key.
BadForm outside(const char* what, std::function<void(Json&)> edit, const char* key,
                const ValueRange& range) {
    // Every out-of-range case expects DesignExpected::Range, zero count and found, and the limits
    // of the key itself.
    return {what, std::move(edit), DesignProblem::OutOfRange, key, DesignExpected::Range, 0, 0,
            range};
}

Json& firstLine(Json& j) {
    // loads[0] is the dipole, whose line exists in documentWithLoads.
    return j["loads"][0]["line"];
}

// Each edit applies to the JSON of documentWithLoads, so loads 0 to 3, their lines and the search
// space exist to be broken. Each edit breaks one key, and the expected message names it.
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
         // Version 2 is reported even with coils gone, so the version is read before anything
         // else, and found carries the 2.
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
         // count is the five numbers wanted and found the four given.
         j["coils"]["turns"] = {4, 3, 7, 4};
     },
     DesignProblem::WrongLength, "coils.turns", DesignExpected::Numbers, 5, 4},
    {"six turns", [](Json& j) { j["coils"]["turns"].push_back(1); }, DesignProblem::WrongLength,
     "coils.turns", DesignExpected::Numbers, 5, 6},
    {"turns as text", [](Json& j) { j["coils"]["turns"][2] = "7"; }, DesignProblem::WrongType,
     "coils.turns[2]", DesignExpected::Number},
    outside(
        "negative turns", [](Json& j) { j["coils"]["turns"][0] = -4; }, "coils.turns[0]",
        kTurnsRange),
    outside(
        "1001 turns", [](Json& j) { j["coils"]["turns"][4] = 1001; }, "coils.turns[4]",
        kTurnsRange),
    outside(
        "a diameter of 20 m", [](Json& j) { j["coils"]["diameter_mm"][3] = 20000; },
        "coils.diameter_mm[3]", kCoilMmRange),
    outside(
        "a negative length", [](Json& j) { j["coils"]["length_mm"][1] = -1; }, "coils.length_mm[1]",
        kCoilMmRange),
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
    outside(
        "frequency 0", [](Json& j) { j["frequency_mhz"] = 0; }, "frequency_mhz",
        kFrequencyMhzRange),
    outside(
        "frequency 1e-300", [](Json& j) { j["frequency_mhz"] = 1e-300; }, "frequency_mhz",
        kFrequencyMhzRange),
    outside(
        "frequency 1e300", [](Json& j) { j["frequency_mhz"] = 1e300; }, "frequency_mhz",
        kFrequencyMhzRange),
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
    outside(
        "c1 from -50 pF", [](Json& j) { j["c1_pf"][0] = -50; }, "c1_pf[0]", kCapacitancePfRange),
    outside(
        "c2 up to 2 uF", [](Json& j) { j["c2_pf"][1] = 2e6; }, "c2_pf[1]", kCapacitancePfRange),
    {"no antenna", [](Json& j) { j.erase("antenna_ohm"); }, DesignProblem::MissingKey,
     "antenna_ohm"},
    {"antenna of three",
     [](Json& j) {
         // Three numbers where two are wanted: count 2, found 3.
         j["antenna_ohm"] = {200, 0, 0};
     },
     DesignProblem::WrongLength, "antenna_ohm", DesignExpected::Numbers, 2, 3},
    {"antenna as a number", [](Json& j) { j["antenna_ohm"] = 200; }, DesignProblem::WrongType,
     "antenna_ohm", DesignExpected::Numbers, 2},
    outside(
        "a negative antenna resistance",
        [](Json& j) {
            // Both numbers are replaced, and the resistance is the one named as out of range.
            j["antenna_ohm"] = {-60, 20};
        },
        "antenna_ohm[0]", kResistanceOhmRange),
    outside(
        "an antenna reactance beyond a megohm", [](Json& j) { j["antenna_ohm"][1] = 1.5e6; },
        "antenna_ohm[1]", kReactanceOhmRange),
    // The power.
    outside(
        "power 0", [](Json& j) { j["power_w"] = 0; }, "power_w", kPowerWRange),
    outside(
        "power negative", [](Json& j) { j["power_w"] = -5; }, "power_w", kPowerWRange),
    outside(
        "power 1.7e308 W", [](Json& j) { j["power_w"] = 1.7e308; }, "power_w", kPowerWRange),
    outside(
        "power 10.001 kW", [](Json& j) { j["power_w"] = 10001; }, "power_w", kPowerWRange),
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
    outside(
        "a load at 0 MHz", [](Json& j) { j["loads"][0]["frequency_mhz"] = 0; },
        "loads[0].frequency_mhz", kFrequencyMhzRange),
    outside(
        "a load at 2 GHz", [](Json& j) { j["loads"][2]["frequency_mhz"] = 2000; },
        "loads[2].frequency_mhz", kFrequencyMhzRange),
    outside(
        "a load's negative R",
        [](Json& j) {
            // The same rule for a load's antenna: the negative resistance is named, with its
            // load's index.
            j["loads"][1]["antenna_ohm"] = {-60, 20};
        },
        "loads[1].antenna_ohm[0]", kResistanceOhmRange),
    outside(
        "a load's X beyond a megohm", [](Json& j) { j["loads"][1]["antenna_ohm"][1] = -2e6; },
        "loads[1].antenna_ohm[1]", kReactanceOhmRange),
    {"a search without its coils", [](Json& j) { j["search"].erase("coils"); },
     DesignProblem::MissingKey, "search.coils"},
    {"a search of four coils", [](Json& j) { j["search"]["coils"].erase(4); },
     DesignProblem::WrongLength, "search.coils", DesignExpected::Array, 5, 4},
    outside(
        "a search step of 0.7", [](Json& j) { j["search"]["coils"][1]["step"] = 0.7; },
        "search.coils[1].step", ValueRange{0.5, 1.0}),
    outside(
        "a search running down", [](Json& j) { j["search"]["coils"][0]["to"] = 1; },
        "search.coils[0].to", ValueRange{2.0, 1000.0}),
    {"tapped as a word", [](Json& j) { j["search"]["coils"][3]["tapped"] = "yes"; },
     DesignProblem::WrongType, "search.coils[3].tapped", DesignExpected::Boolean},
    outside(
        "a capacitor choice of a negative C1",
        [](Json& j) { j["search"]["capacitors"][1]["c1_pf"][0] = -5; },
        "search.capacitors[1].c1_pf[0]", kCapacitancePfRange),
    outside(
        "a range margin of half the range", [](Json& j) { j["search"]["range_margin_pct"] = 50; },
        "search.range_margin_pct", kRangeMarginPctRange),
    {"an antenna named by a number", [](Json& j) { j["loads"][1]["antenna"] = 7; },
     DesignProblem::WrongType, "loads[1].antenna", DesignExpected::Text},
    {"a switch position of four coils",
     [](Json& j) {
         // A switch position must hold all five coils, like coils.turns, so four give WrongLength
         // with 5 and 4.
         j["loads"][3]["turns"] = {4, 3, 7, 2};
     },
     DesignProblem::WrongLength, "loads[3].turns", DesignExpected::Numbers, 5, 4},
    outside(
        "a tap above the winding", [](Json& j) { j["loads"][3]["turns"][3] = 4.5; },
        "loads[3].turns[3]", ValueRange{0.0, 4.0}),
    outside(
        "a negative tap", [](Json& j) { j["loads"][3]["turns"][0] = -1; }, "loads[3].turns[0]",
        ValueRange{0.0, 4.0}),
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
    outside(
        "a line of 0 ohm", [](Json& j) { firstLine(j)["impedance_ohm"] = 0; },
        "loads[0].line.impedance_ohm", kLineImpedanceOhmRange),
    outside(
        "a line of 3000 ohm", [](Json& j) { firstLine(j)["impedance_ohm"] = 3000; },
        "loads[0].line.impedance_ohm", kLineImpedanceOhmRange),
    {"a line without a velocity factor", [](Json& j) { firstLine(j).erase("velocity_factor"); },
     DesignProblem::MissingKey, "loads[0].line.velocity_factor"},
    outside(
        "a velocity factor of 1.5", [](Json& j) { firstLine(j)["velocity_factor"] = 1.5; },
        "loads[0].line.velocity_factor", kVelocityFactorRange),
    outside(
        "a velocity factor of 0", [](Json& j) { firstLine(j)["velocity_factor"] = 0; },
        "loads[0].line.velocity_factor", kVelocityFactorRange),
    outside(
        "a velocity factor of 1e-300", [](Json& j) { firstLine(j)["velocity_factor"] = 1e-300; },
        "loads[0].line.velocity_factor", kVelocityFactorRange),
    {"a line without a length", [](Json& j) { firstLine(j).erase("length_m"); },
     DesignProblem::MissingKey, "loads[0].line.length_m"},
    outside(
        "a negative length", [](Json& j) { firstLine(j)["length_m"] = -1; },
        "loads[0].line.length_m", kLineLengthMRange),
    outside(
        "a line of 1000 km", [](Json& j) { firstLine(j)["length_m"] = 1e6; },
        "loads[0].line.length_m", kLineLengthMRange),
    {"a line without its loss", [](Json& j) { firstLine(j).erase("loss_db_per_100m"); },
     DesignProblem::MissingKey, "loads[0].line.loss_db_per_100m"},
    {"a loss of one constant", [](Json& j) { firstLine(j)["loss_db_per_100m"] = {0.1}; },
     DesignProblem::WrongLength, "loads[0].line.loss_db_per_100m", DesignExpected::Numbers, 2, 1},
    outside(
        "a negative loss constant", [](Json& j) { firstLine(j)["loss_db_per_100m"][1] = -0.1; },
        "loads[0].line.loss_db_per_100m[1]", kLossConstantRange),
    outside(
        "a loss constant of 1000", [](Json& j) { firstLine(j)["loss_db_per_100m"][0] = 1e3; },
        "loads[0].line.loss_db_per_100m[0]", kLossConstantRange),
    {"10 km losing 1400 dB at 7.1 MHz",
     [](Json& j) {
         // The length and both loss constants each lie within their own limits. Yet the line's
         // total loss exceeds kMaxLineLossDb, so the line as a whole is named, with a range from 0
         // to that limit.
         firstLine(j)["length_m"] = 10000;
         firstLine(j)["loss_db_per_100m"] = {5, 0.1};
     },
     DesignProblem::LineTooLossy, "loads[0].line", DesignExpected::None, 0, 0,
     ValueRange{0, kMaxLineLossDb}},
    {"5001 loads",
     [](Json& j) {
         // One load beyond kMaxLoads. count carries the limit and found the 5001 given, and each
         // load is minimal but valid on its own.
         j["loads"] = Json::array();
         for (int k = 0; k < 5001; ++k)
             j["loads"].push_back({{"name", "a"}, {"frequency_mhz", 7}, {"antenna_ohm", {50, 0}}});
     },
     DesignProblem::TooManyLoads, "loads", DesignExpected::None, kMaxLoads, 5001},
    // The ratings and the SWR that counts as matched.
    {"ratings as a number", [](Json& j) { j["ratings"] = 3000; }, DesignProblem::WrongType,
     "ratings", DesignExpected::Object},
    {"a rating of 0 V",
     [](Json& j) {
         // c1_v is valid, so the zero c2_v is the one named. A rating expects Positive rather than
         // a range.
         j["ratings"] = {{"c1_v", 3000}, {"c2_v", 0}};
     },
     DesignProblem::OutOfRange, "ratings.c2_v", DesignExpected::Positive},
    {"a negative rating",
     [](Json& j) {
         // A negative coil rating is refused the same way, also as not Positive.
         j["ratings"] = {{"coil_a", -8}};
     },
     DesignProblem::OutOfRange, "ratings.coil_a", DesignExpected::Positive},
    {"a rating as text",
     [](Json& j) {
         // A rating with units in text is a type error, not a range error.
         j["ratings"] = {{"c1_v", "3 kV"}};
     },
     DesignProblem::WrongType, "ratings.c1_v", DesignExpected::Number},
    outside(
        "an SWR target of 1", [](Json& j) { j["swr_target"] = 1; }, "swr_target", kSwrTargetRange),
    outside(
        "an SWR target of 3.5", [](Json& j) { j["swr_target"] = 3.5; }, "swr_target",
        kSwrTargetRange),
    {"an SWR target as text", [](Json& j) { j["swr_target"] = "2"; }, DesignProblem::WrongType,
     "swr_target", DesignExpected::Number},
    // Names of at most kMaxNameCharacters characters (a character of two
    // bytes counts once).
    {"a name of 101 characters", [](Json& j) { j["loads"][0]["name"] = std::string(101, 'a'); },
     DesignProblem::TextTooLong, "loads[0].name", DesignExpected::Text, kMaxNameCharacters, 101},
    {"an antenna's name of 101 accented characters",
     [](Json& j) {
         std::string name;
         // Each two-byte character counts once, so these 202 bytes are 101 characters.
         for (int k = 0; k < 101; ++k) name += "\xC4\x83";
         j["loads"][1]["antenna"] = name;
     },
     DesignProblem::TextTooLong, "loads[1].antenna", DesignExpected::Text, kMaxNameCharacters, 101},
    {"a cable's name of 150 characters",
     [](Json& j) { firstLine(j)["cable"] = std::string(150, 'c'); }, DesignProblem::TextTooLong,
     "loads[0].line.cable", DesignExpected::Text, kMaxNameCharacters, 150},
    // Not a design at all.
    {"an array", [](Json& j) { j = Json::array({1, 2}); }, DesignProblem::NotAnObject, ""},
    {"a number", [](Json& j) { j = 14.25; }, DesignProblem::NotAnObject, ""},
};

// One test instance runs for each entry of kBadForms.
class BadDesign : public ::testing::TestWithParam<BadForm> {};

TEST_P(BadDesign, GivesItsMessageNamingTheFile) {
    const BadForm& c = GetParam();
    // Each case starts from the written documentWithLoads, so the loads, lines and search space
    // the edits reach exist.
    Json j = Json::parse(writeDesign(documentWithLoads()));
    c.edit(j);
    // Indented by two, as a file kept by hand would be, so layout plays no part in what is found.
    const DesignRead r = parseDesign(j.dump(2), "bad.tuner");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message.problem, c.problem);
    EXPECT_EQ(r.message.key, c.key);
    EXPECT_EQ(r.message.expected, c.expected);
    EXPECT_EQ(r.message.count, c.count);
    EXPECT_EQ(r.message.found, c.found);
    EXPECT_EQ(r.message.range, c.range);
    const std::string text = englishText(r.message);
    EXPECT_THAT(text, StartsWith("bad.tuner: "));
    // Messages quote the key. The exceptions are a newer version, whose message speaks of the
    // version, and a whole-document problem, whose key is empty.
    if (*c.key != '\0' && c.problem != DesignProblem::NewerVersion) {
        EXPECT_THAT(text, HasSubstr(std::string("\"") + c.key + "\""));
    }
    // The limits as the man page states them.
    if (c.expected == DesignExpected::Range || c.problem == DesignProblem::LineTooLossy) {
        // The upper limit must appear in the message as limitNumberText writes it.
        EXPECT_THAT(text, HasSubstr(limitNumberText(c.range.high)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, BadDesign, ::testing::ValuesIn(kBadForms));

TEST(DesignFile, NewerVersionSaysSo) {
    Json j = Json::parse(kExample);
    j["antenna-tuner"] = 7;
    const std::string text = englishText(parseDesign(j.dump(), "next.tuner").message);
    // The version read is repeated in the message.
    EXPECT_THAT(text, HasSubstr("version 7"));
    EXPECT_THAT(text, HasSubstr("newer"));
}

// Texts that are not JSON, or numbers no double holds.
struct BadText {
    const char* what;
    std::string text;
    DesignProblem problem;
    // One-based position of the fault, 0 where the message gives none.
    std::size_t line = 0, column = 0;
    SyntaxFault syntax = SyntaxFault::Other;
    // Unprintable bytes in the quoted text appear as \xNN.
    std::string quoted = "";  // what the message quotes of the text
};

void PrintTo(const BadText& c, std::ostream* out) {
    *out << c.what;
}

// Replaces the first occurrence of from. If from is absent, find gives npos and replace throws
// std::out_of_range.
std::string exampleWith(const std::string& from, const std::string& to) {
    std::string text = kExample;
    text.replace(text.find(from), from.size(), to);
    return text;
}

using S = SyntaxFault;

const BadText kBadTexts[] = {
    {"empty", "", DesignProblem::Syntax, 1, 1, S::EndOfText},
    {"a stray word", "{\n  \"antenna-tuner\": 1,\n  x\n}", DesignProblem::Syntax, 3, 3, S::BadWord,
     "x"},
    {"a missing comma", exampleWith("14.25,", "14.25"), DesignProblem::Syntax, 9, 9, S::Unexpected,
     "\"c1_pf\""},
    {"cut short", std::string(kExample).substr(0, 60), DesignProblem::Syntax, 4, 24, S::EndOfText},
    {"a trailing comma", exampleWith("\"loads\": []", "\"loads\": [],"), DesignProblem::Syntax, 14,
     1, S::Unexpected, "}"},
    {"a malformed number", exampleWith("14.25", "14.-25"), DesignProblem::Syntax, 8, 23,
     S::BadNumber, "\"frequency_mhz\": 14.-"},
    {"a line break in a name", "{\"antenna-tuner\": 1, \"x\": \"a\nb\"}", DesignProblem::Syntax, 1,
     29, S::BadText, "{\"antenna-tuner\": 1, \"x\": \"a\\x0A"},
    // Bytes a terminal would take for commands are quoted as \xNN.
    {"bad UTF-8 in a text", "{\"antenna-tuner\": 1, \"x\": \"\xC3\x28\"}", DesignProblem::Syntax, 1,
     29, S::BadUtf8, "{\"antenna-tuner\": 1, \"x\": \"\\xC3("},
    {"a stray byte", "{\"antenna-tuner\": 1, \xFF\x1B[2J}", DesignProblem::Syntax, 1, 22,
     S::BadWord, "{\"antenna-tuner\": 1, \\xFF"},
    {"junk after the object", std::string(kExample) + "\njunk", DesignProblem::Syntax, 15, 1,
     S::AfterTheEnd, "j"},
    // The JSON reader would stop at the NUL and take the rest for nothing.
    {"junk after a NUL byte", std::string(kExample) + std::string(1, '\0') + "junk",
     DesignProblem::Syntax, 14, 2, S::NulByte},
    {"a NUL byte inside", exampleWith("14.25", std::string("14.25\0", 6)), DesignProblem::Syntax, 8,
     25, S::NulByte},
    {"a frequency beyond double range", exampleWith("14.25", "1e999"), DesignProblem::NotFinite, 8,
     20, S::Other, "1e999"},
    {"a turn count beyond double range", exampleWith("[4, 3, 7, 4, 0]", "[4, 3, -2e400, 4, 0]"),
     DesignProblem::NotFinite, 4, 27, S::Other, "-2e400"},
};

class BadDesignText : public ::testing::TestWithParam<BadText> {};

TEST_P(BadDesignText, GivesItsMessageNamingTheFile) {
    const BadText& c = GetParam();
    // The raw text goes straight to parseDesign, so NUL bytes and numbers beyond double range
    // reach the reader as written.
    const DesignRead r = parseDesign(c.text, "bad.tuner");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message.problem, c.problem);
    EXPECT_EQ(r.message.line, c.line);
    EXPECT_EQ(r.message.column, c.column);
    EXPECT_EQ(r.message.syntax, c.syntax);
    EXPECT_EQ(r.message.quoted, c.quoted);
    // Faults in the text itself name no key.
    EXPECT_EQ(r.message.key, "");
    const std::string text = englishText(r.message);
    EXPECT_THAT(text, StartsWith("bad.tuner: "));
    // Whatever bytes the text held, the message must pass printable: valid UTF-8 without control
    // characters.
    EXPECT_TRUE(printable(text)) << text;
    if (c.line != 0) {
        EXPECT_THAT(text, HasSubstr("line " + std::to_string(c.line) + ", column " +
                                    std::to_string(c.column)));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, BadDesignText, ::testing::ValuesIn(kBadTexts));

TEST(DesignFile, TheReadersCapIsTheLimit) {
    std::string text = kExample;
    // Spaces after the object pad the text to exactly kMaxDesignFileBytes, which still parses. One
    // byte more must be TooLarge.
    text.resize(kMaxDesignFileBytes, ' ');
    EXPECT_TRUE(parseDesign(text, "big.tuner").ok());
    text += ' ';
    const DesignRead r = parseDesign(text, "big.tuner");
    EXPECT_EQ(r.message.problem, DesignProblem::TooLarge);
    EXPECT_THAT(englishText(r.message), StartsWith("big.tuner: "));
    // The message states the cap in whole MiB, as kMaxDesignFileMiB.
    EXPECT_THAT(englishText(r.message),
                HasSubstr("larger than " + std::to_string(kMaxDesignFileMiB) + " MiB"));
}

TEST(DesignFile, ANameOfTheMostCharactersIsKept) {
    Json j = Json::parse(writeDesign(documentWithLoads()));
    std::string accented;
    // kMaxNameCharacters two-byte characters take twice that many bytes, yet they are accepted,
    // since characters and not bytes are counted.
    for (std::size_t k = 0; k < kMaxNameCharacters; ++k) accented += "\xC8\x99";  // s-comma
    j["loads"][0]["name"] = accented;
    // The antenna name at the limit in one-byte characters, accepted alongside.
    j["loads"][0]["antenna"] = std::string(kMaxNameCharacters, 'a');
    const DesignRead r = parseDesign(j.dump(), "long.tuner");
    ASSERT_TRUE(r.ok()) << englishText(r.message);
    EXPECT_EQ(r.document->loads[0].name, accented);
}

// A key given twice would be taken last-wins by the JSON library: it is
// refused, naming the key as the file places it and the line of the second.
struct DuplicateCase {
    const char* what;
    std::string text;
    // The key as the message shows it: the path of enclosing objects, with escape bytes written as
    // \xNN.
    const char* key;
    // The line of the second occurrence.
    std::size_t line;
};

void PrintTo(const DuplicateCase& c, std::ostream* out) {
    *out << c.what;
}

const DuplicateCase kDuplicates[] = {
    {"the frequency",
     exampleWith("\"frequency_mhz\": 14.25,", "\"frequency_mhz\": 14.25,\n\"frequency_mhz\": 7,"),
     "frequency_mhz", 9},
    {"a coil's turns", exampleWith("\"turns\":", "\"turns\": [1, 1, 1, 1, 0], \"turns\":"),
     "coils.turns", 4},
    {"a key unknown to this version",
     exampleWith("\"power_w\": 100,", "\"note\": 1, \"note\": 2, \"power_w\": 100,"), "note", 12},
    {"a line's length",
     exampleWith("\"loads\": []",
                 "\"loads\": [{\"name\": \"a\", \"frequency_mhz\": 7, \"antenna_ohm\": [50, 0]},\n"
                 " {\"name\": \"b\", \"frequency_mhz\": 7, \"antenna_ohm\": [50, 0],\n"
                 "  \"line\": {\"length_m\": 1, \"impedance_ohm\": 50,\n"
                 "   \"length_m\": 2}}]"),
     "loads[1].line.length_m", 16},
    {"a key with escape bytes",
     exampleWith("\"power_w\": 100,", "\"\\u001b[2J\": 1, \"\\u001b[2J\": 1, \"power_w\": 100,"),
     "\\x1B[2J", 12},
};

class DuplicateKey : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateKey, IsRefusedNamingKeyAndLine) {
    const DuplicateCase& c = GetParam();
    const DesignRead r = parseDesign(c.text, "twice.tuner");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message.problem, DesignProblem::DuplicateKey);
    EXPECT_EQ(r.message.key, c.key);
    EXPECT_EQ(r.message.line, c.line);
    const std::string text = englishText(r.message);
    // The message begins with the file name and the line of the second occurrence.
    EXPECT_THAT(text, StartsWith("twice.tuner: line " + std::to_string(c.line)));
    EXPECT_THAT(text, HasSubstr(std::string("\"") + c.key + "\""));
    // An escape byte in a repeated key must not reach the terminal unquoted.
    EXPECT_TRUE(printable(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(Keys, DuplicateKey, ::testing::ValuesIn(kDuplicates));

// The same key in different objects is no duplicate.
TEST(DesignFile, TheSameKeyInOtherObjectsIsNoDuplicate) {
    // A written document repeats keys such as frequency_mhz and antenna_ohm at the top and in each
    // load, so duplicates must count only within one object.
    const DesignRead r = parseDesign(writeDesign(documentWithLoads()), "loads.tuner");
    EXPECT_TRUE(r.ok()) << englishText(r.message);
}

class DesignFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named by process id and test name, so parallel runs and different tests never share a
        // folder. It is removed first in case an earlier run left it behind.
        folder = fs::temp_directory_path() /
                 ("design-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // File names only, in whatever order the directory gives. The tests compare them against one
    // name or a count.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
        return out;
    }
    // The whole file as bytes, for comparing contents before and after a save.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
};

// The largest design the program can write: the most loads, every text at
// its most characters in its longest JSON form (control characters, six
// bytes each), every number in its longest text, the ratings, a target and
// a search space with every capacitor choice. It stays within the reader's
// cap, is saved and opens again as it was.
DesignDocument largestDesign() {
    // Shortest round-trip texts of 24 characters (17 digits, a sign, an exponent).
    const double tiny = 1.2345678901234567e-300;
    const double negative = -tiny;
    const std::string text(kMaxNameCharacters, '\x01');
    DesignDocument doc;
    doc.design = defaultDesign();
    // All three coil numbers take the 24-character text.
    for (CoilGeometry& c : doc.design.coils) c = {tiny, tiny, tiny};
    doc.design.frequencyMhz = 0.012345678901234567;
    doc.design.c1MinPf = doc.design.c2MinPf = tiny;
    doc.design.c1MaxPf = doc.design.c2MaxPf = 999999.12345678901;
    doc.design.antennaR = tiny;
    doc.design.antennaX = negative;
    // Applying the ties after setting every coil keeps the document equal to what the reader gives
    // back.
    applyTies(doc.design);
    doc.powerW = tiny;
    doc.ratings = {tiny, tiny, tiny};
    doc.swrTarget = 1.0123456789012345;
    SearchSpace space;
    for (CoilRange& r : space.coils) r = {tiny, 999.5, 0.5, true};
    space.capacitors.assign(kMaxCapacitorChoices, {tiny, tiny, tiny, tiny});
    doc.search = space;
    LoadSpec load;
    load.name = load.antenna = text;
    load.frequencyMhz = 0.012345678901234567;
    load.antennaR = tiny;
    load.antennaX = negative;
    load.turns = std::array<double, 5>{tiny, tiny, tiny, tiny, tiny};
    load.line = FeedLine{text, 1.2345678901234567, 0.12345678901234567, tiny, tiny, tiny};
    // kMaxLoads copies, each with a line and a switch position, so every optional part of a load
    // adds to the size.
    doc.loads.assign(kMaxLoads, load);
    return doc;
}

TEST_F(DesignFiles, TheLargestDesignIsSavedAndOpensAgain) {
    const DesignDocument doc = largestDesign();
    const std::string text = writeDesign(doc);
    EXPECT_LE(text.size(), kMaxDesignFileBytes);
    // design_size::kLargestDesign must bound the largest text the writer can produce.
    EXPECT_LE(text.size(), design_size::kLargestDesign);
    const fs::path file = folder / "largest.tuner";
    const auto failure = saveDesignFile(file, doc);
    // The message is built only when the assertion fails, which is exactly when failure holds a
    // value.
    ASSERT_FALSE(failure.has_value()) << englishText(*failure);
    const DesignRead r = readDesignFile(file);
    ASSERT_TRUE(r.ok()) << englishText(r.message);
    // Both == and the bits are compared, since == alone takes -0 and 0 alike.
    EXPECT_TRUE(*r.document == doc);
    EXPECT_EQ(bitsOf(*r.document), bitsOf(doc));
}

// What the reader would refuse is not saved, and nothing is written: a load
// too many, a name too long (whatever the size of the text it makes).
TEST_F(DesignFiles, ADesignBeyondTheLimitsIsRefusedBeforeWriting) {
    // Each case edits a copy of documentWithLoads and expects a refusal before any file appears.
    struct Case {
        const char* what;
        std::function<void(DesignDocument&)> edit;
        DesignProblem problem;
        const char* key;
    };
    const Case cases[] = {
        {"a load too many",
         [](DesignDocument& d) { d.loads.assign(kMaxLoads + 1, d.loads.front()); },
         DesignProblem::TooManyLoads, "loads"},
        {"twice the loads, each name at its longest",
         [](DesignDocument& d) {
             // Twice the loads, each with the longest name. The refusal names the count of loads,
             // not the size of the text they would make.
             d.loads.assign(2 * kMaxLoads, d.loads.front());
             for (LoadSpec& l : d.loads) l.name.assign(kMaxNameCharacters, '\x02');
         },
         DesignProblem::TooManyLoads, "loads"},
        {"a name of a megabyte",
         [](DesignDocument& d) { d.loads[2].name.assign(std::size_t{1} << 20, 'n'); },
         DesignProblem::TextTooLong, "loads[2].name"},
    };
    for (const Case& c : cases) {
        DesignDocument doc = documentWithLoads();
        c.edit(doc);
        const fs::path file = folder / "refused.tuner";
        const auto failure = saveDesignFile(file, doc);
        ASSERT_TRUE(failure.has_value()) << c.what;
        EXPECT_EQ(failure->problem, c.problem) << c.what;
        EXPECT_EQ(failure->key, c.key) << c.what;
        // Nothing may be left in the folder, not even a temporary.
        EXPECT_TRUE(names().empty()) << c.what;
    }
}

TEST_F(DesignFiles, SaveThenReadGivesTheSameDocument) {
    DesignDocument doc = documentWithLoads();
    // A sum that is not 0.3 and a negative zero must survive the file on disk as they survive in
    // memory.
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
    // A mode set on the saved file must still hold after a second save that replaces its contents.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    DesignDocument changed = documentWithLoads();
    changed.powerW = 5;
    ASSERT_FALSE(saveDesignFile(file, changed).has_value());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The second save did land: the power read back is the new 5 W.
    EXPECT_EQ(readDesignFile(file).document->powerW, 5);
}

// A save through a symbolic link writes the file the link names, existing
// or not, and leaves the link a link.
TEST_F(DesignFiles, SavingThroughALinkWritesTheFileItNames) {
    struct Case {
        const char* what;
        // Links are made in order, each name relative to folder, each target text relative to the
        // link's own folder.
        std::vector<std::pair<const char*, const char*>> links;  // name, what it says
        const char* target;                                      // the file written
        bool targetExists;
    };
    const Case cases[] = {
        {"a link to a file", {{"link.tuner", "real.tuner"}}, "real.tuner", true},
        {"a dangling link", {{"link.tuner", "new.tuner"}}, "new.tuner", false},
        {"a relative link into a folder",
         {{"link.tuner", "sub/real.tuner"}},
         "sub/real.tuner",
         true},
        {"a chain of two links ending nowhere",
         {{"link.tuner", "second.tuner"}, {"second.tuner", "sub/last.tuner"}},
         "sub/last.tuner",
         false},
    };
    DesignDocument first = documentWithLoads();
    DesignDocument changed = first;
    changed.design.frequencyMhz = 7.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder with a sub folder for relative targets.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        if (c.targetExists) {
            // The existing target first holds documentWithLoads at its default frequency, so
            // reading 7.1 below shows the new save reached it.
            ASSERT_FALSE(saveDesignFile(folder / c.target, first).has_value());
        }
        // create_symlink takes the text the link holds first, then the path of the link itself.
        for (const auto& [name, says] : c.links) fs::create_symlink(says, folder / name);

        const auto failure = saveDesignFile(folder / "link.tuner", changed);
        ASSERT_FALSE(failure.has_value()) << englishText(*failure);
        for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(folder / link.first));
        // What was written is a regular file, not yet another link.
        EXPECT_FALSE(fs::is_symlink(folder / c.target));
        // Reading through the link sees the document just saved.
        const DesignRead r = readDesignFile(folder / "link.tuner");
        ASSERT_TRUE(r.ok()) << englishText(r.message);
        EXPECT_EQ(r.document->design.frequencyMhz, 7.1);
    }
    // Links that lead round: nothing is written.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Each link names the other, so resolving them never reaches a file.
    fs::create_symlink("b.tuner", folder / "a.tuner");
    fs::create_symlink("a.tuner", folder / "b.tuner");
    const auto loop = saveDesignFile(folder / "a.tuner", changed);
    ASSERT_TRUE(loop.has_value());
    // The refusal names the loop as its fault.
    EXPECT_EQ(loop->fault, FileFault::LinkLoop);
    EXPECT_TRUE(fs::is_symlink(folder / "a.tuner"));
    // Only the two links remain: no temporary and no new file.
    EXPECT_EQ(names().size(), 2u);
}

// A file the user may not write is not replaced, though its folder lets
// anyone write in it. Run as another user where the test runs as root, whom
// no permission stops.
TEST_F(DesignFiles, AFileTheUserMayNotWriteIsRefused) {
    const fs::path file = folder / "read-only.tuner";
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    const std::string before = contents(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // With the folder open to everyone, the save could create and rename files there, so only the
    // file's own read-only mode can make it refuse.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);

    // The child's exit status: 0 refused as expected, 1 saved, 2 refused
    // for another reason, 3 could not become another user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only root changes identity here. The group goes first, since after setuid to a non-root
        // user, setgid would no longer be permitted.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        DesignDocument changed = documentWithLoads();
        changed.powerW = 5;
        const auto failure = saveDesignFile(file, changed);
        // _exit ends the child without running exit handlers or flushing buffers inherited from
        // the parent.
        if (!failure) ::_exit(1);
        ::_exit(failure->problem == DesignProblem::WriteFailed &&
                        failure->fault == FileFault::AccessDenied
                    ? 0
                    : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit 0 means the child was refused with WriteFailed and AccessDenied.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused save leaves the old contents and no temporary.
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(names(), std::vector<std::string>{"read-only.tuner"});
}

// What an earlier save left behind when it was killed goes with the next
// save of the same file; a temporary some save still holds, one of another
// file, or an empty one just made, stays.
TEST_F(DesignFiles, TheNextSaveRemovesTemporariesLeftBehind) {
    struct Leftover {
        const char* name;
        const char* text;
        // An exclusive flock is held on it throughout the next save.
        bool locked;  // a save is still writing it
        // How far back its modification time is set.
        int ageSeconds;
        bool removed;
    };
    // Per this table, a leftover goes only if all of these hold: its name is a dot, the saved
    // file's name, .tuner-save- and eight lowercase hex digits; no lock is held on it; and it
    // holds a beginning of text as the writer lays it out, or is empty and not new. The empty one
    // of age 0 stays, the one of 120 seconds goes.
    const Leftover leftovers[] = {
        {".kept.tuner.tuner-save-0a1b2c3d", "{\n  \"antenna-tuner\": 1,\n  \"co", false, 5, true},
        {".kept.tuner.tuner-save-ffffffff", "{", false, 3600, true},
        {".kept.tuner.tuner-save-00000000", "", false, 120, true},
        {".kept.tuner.tuner-save-11111111", "", false, 0, false},
        {".kept.tuner.tuner-save-22222222", "{\n  \"antenna", true, 3600, false},
        {".other.tuner.tuner-save-33333333", "{", false, 3600, false},
        {".kept.tuner.tmp", "{", false, 3600, false},
        // A user's own files, named like a temporary, are never a save's.
        {".kept.tuner.tuner-save-mynotes.txt", "notes", false, 3600, false},
        {".kept.tuner.tuner-save-mynotes", "{\n  \"antenna-tuner\": 1", false, 3600, false},
        {".kept.tuner.tuner-save-0a1b2c3d4", "{", false, 3600, false},
        {".kept.tuner.tuner-save-0A1B2C3D", "{", false, 3600, false},
        {".kept.tuner.tuner-save-44444444", "my notes", false, 3600, false},
        {".kept.tuner.tuner-save-55555555", "{\"antenna-tuner\": 1}", false, 3600, false},
        {".kept.tuner.tuner-save-66666666", " ", false, 3600, false},
    };
    const fs::path file = folder / "kept.tuner";
    // The first save creates the file whose name the leftovers carry.
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    std::vector<int> held;
    for (const Leftover& l : leftovers) {
        const fs::path path = folder / l.name;
        // The temporary stream writes the text and closes at the end of the statement.
        std::ofstream(path, std::ios::binary) << l.text;
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(l.ageSeconds);
        // Backdating sets the age that the cleanup sees.
        fs::last_write_time(path, when);
        if (l.locked) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            // The lock stands for a save still writing. Its descriptor stays open until after the
            // next save.
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    DesignDocument changed = documentWithLoads();
    changed.powerW = 5;
    ASSERT_FALSE(saveDesignFile(file, changed).has_value());
    // Closing the descriptors releases their locks.
    for (int fd : held) ::close(fd);
    for (const Leftover& l : leftovers)
        EXPECT_EQ(fs::exists(folder / l.name), !l.removed) << l.name;
    // The save itself succeeded whatever it did with the leftovers.
    EXPECT_EQ(readDesignFile(file).document->powerW, 5);
}

// A file of the user's hard-linked under a temporary's name, even one holding
// what a save writes, is no save's own: the save leaves it.
TEST_F(DesignFiles, AUsersFileNamedLikeATemporarySurvivesASave) {
    const fs::path file = folder / "mine.tuner";
    const fs::path notes = folder / "notes.tuner";
    // notes.tuner holds exactly what a save writes.
    ASSERT_FALSE(saveDesignFile(notes, documentWithLoads()).has_value());
    const std::string kept = contents(notes);
    const fs::path linked = folder / ".mine.tuner.tuner-save-89abcdef";
    // A hard link gives the notes a temporary's name with a well-formed eight-digit suffix,
    // sharing their contents.
    fs::create_hard_link(notes, linked);
    // A copy under a name with a suffix that is not eight hex digits.
    const fs::path named = folder / ".mine.tuner.tuner-save-mynotes.txt";
    std::ofstream(named, std::ios::binary) << kept;
    // Both are backdated an hour, so their age alone does not protect them.
    for (const fs::path& p : {linked, named})
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    EXPECT_EQ(contents(linked), kept);
    EXPECT_EQ(contents(named), kept);
    // notes.tuner must be untouched through its second name as well.
    EXPECT_EQ(contents(notes), kept);
}

// A full disk: the message says so, the old file stays whole, and no
// temporary is left.
TEST_F(DesignFiles, AFullDiskLeavesTheOldFileAndSaysSo) {
    const fs::path file = folder / "full.tuner";
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    const std::string before = contents(file);
    // Swaps design_detail::saveWrite for a failing call while the object lives, and puts the
    // original back when it goes.
    struct FullDisk {
        FullDisk() {
            // The first write of more than one byte stores half and returns that short count. The
            // next write fails with ENOSPC, as a filling disk does.
            design_detail::saveWrite = [](int fd, const void* data, std::size_t size) -> ssize_t {
                // Half of the text fits.
                static bool first = true;
                // first is static, so all calls of the lambda share it. It is set back to true
                // after the failure, so a later use starts again with a short write.
                if (first && size > 1) {
                    first = false;
                    return ::write(fd, data, size / 2);
                }
                first = true;
                errno = ENOSPC;
                return -1;
            };
        }
        ~FullDisk() { design_detail::saveWrite = original; }
        // Member initialisers run before the constructor body, so original holds the real call
        // before the body replaces it.
        design_detail::WriteCall original = design_detail::saveWrite;
    };
    std::optional<DesignMessage> failure;
    {
        // The block restores the real write call before the checks that read the files.
        const FullDisk full;
        DesignDocument changed = documentWithLoads();
        changed.powerW = 5;
        failure = saveDesignFile(file, changed);
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->problem, DesignProblem::WriteFailed);
    EXPECT_EQ(failure->fault, FileFault::DiskFull);
    // The whole message is fixed: the path, then the reason in parentheses.
    EXPECT_EQ(englishText(*failure), file.string() + ": cannot be saved (the disk is full)");
    EXPECT_EQ(contents(file), before);
    // The half-written temporary is gone as well.
    EXPECT_EQ(names(), std::vector<std::string>{"full.tuner"});
}

TEST_F(DesignFiles, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path file = folder / "kept.tuner";
    ASSERT_FALSE(saveDesignFile(file, documentWithLoads()).has_value());
    const std::string before = contents(file);

    DesignDocument bad = documentWithLoads();
    // An infinite capacitance is refused as NotFinite under its key, and the file keeps its old
    // contents.
    bad.design.c2MaxPf = std::numeric_limits<double>::infinity();
    const auto notFinite = saveDesignFile(file, bad);
    ASSERT_TRUE(notFinite.has_value());
    EXPECT_EQ(notFinite->problem, DesignProblem::NotFinite);
    EXPECT_EQ(notFinite->key, "c2_pf[1]");
    EXPECT_EQ(contents(file), before);

    // What could not be opened again.
    DesignDocument beyond = documentWithLoads();
    // -60 ohm on loads[1] would make a file its own reader refuses, so the save refuses it as
    // OutOfRange, carrying the file's path.
    beyond.loads[1].antennaR = -60;
    const auto refused = saveDesignFile(file, beyond);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->problem, DesignProblem::OutOfRange);
    EXPECT_EQ(refused->key, "loads[1].antenna_ohm[0]");
    EXPECT_EQ(refused->file, file.string());
    EXPECT_EQ(contents(file), before);

    // A folder that does not exist fails the write, with the full path at the head of the message.
    const auto noFolder = saveDesignFile(folder / "missing" / "x.tuner", documentWithLoads());
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_EQ(noFolder->problem, DesignProblem::WriteFailed);
    EXPECT_THAT(englishText(*noFolder),
                StartsWith((folder / "missing" / "x.tuner").string() + ": "));
    // None of the three failures left a temporary or a new file.
    EXPECT_EQ(names(), std::vector<std::string>{"kept.tuner"});
}

TEST_F(DesignFiles, AFileThatCannotBeReadSaysWhy) {
    // A missing file is Unreadable with NotFound, and the message says no such file after the
    // path.
    const DesignRead missing = readDesignFile(folder / "none.tuner");
    EXPECT_EQ(missing.message.problem, DesignProblem::Unreadable);
    EXPECT_THAT(englishText(missing.message), StartsWith((folder / "none.tuner").string() + ": "));
    EXPECT_THAT(englishText(missing.message), HasSubstr("no such file"));
    EXPECT_EQ(missing.message.fault, FileFault::NotFound);

    // Reading a folder is Unreadable with IsAFolder.
    const DesignRead dir = readDesignFile(folder);
    EXPECT_EQ(dir.message.problem, DesignProblem::Unreadable);
    EXPECT_EQ(dir.message.fault, FileFault::IsAFolder);

    // A pipe would wait for a writer forever, a device may never end: both
    // are refused without being read.
    const fs::path pipe = folder / "pipe.tuner";
    // A named pipe with no writer. Reading it would block.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // /dev/zero is a device that never reaches an end of file.
    for (const fs::path& path : {pipe, fs::path("/dev/zero")}) {
        const DesignRead r = readDesignFile(path);
        EXPECT_EQ(r.message.problem, DesignProblem::Unreadable) << path;
        EXPECT_EQ(r.message.fault, FileFault::NotAFile) << path;
        EXPECT_THAT(englishText(r.message), StartsWith(path.string() + ": cannot be read (not a"));
    }
    // Nor is such a file replaced by a save.
    const auto overPipe = saveDesignFile(pipe, documentWithLoads());
    ASSERT_TRUE(overPipe.has_value());
    EXPECT_EQ(overPipe->fault, FileFault::NotAFile);
    EXPECT_TRUE(fs::is_fifo(pipe));

    const fs::path big = folder / "big.tuner";
    // One byte above the cap, refused as TooLarge on reading the file too.
    std::ofstream(big) << std::string(kMaxDesignFileBytes + 1, ' ');
    EXPECT_EQ(readDesignFile(big).message.problem, DesignProblem::TooLarge);
}

}  // namespace
}  // namespace tuner
