// What the reading of a typed entry took no account of: a text that is one
// number is read as written; any other is read in pieces, and what those
// pieces ignored is named, so that the window can say it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/entry.h"

namespace tuner {
namespace {

TEST(EntryReading, NamesWhatAPieceByPieceReadingIgnored) {
    struct Case {
        const char* typed;
        bool wholeNumber;
        std::vector<std::string> ignored;
        const char* shown;  // what conversie makes of it, to tie the case to the reading
    };
    const Case cases[] = {
        // One number, as written: nothing to say.
        {"7", true, {}, "  7.00"},
        {" 7 ", true, {}, "  7.00"},
        {"3,55", true, {}, "  3.55"},
        {"3.55", true, {}, "  3.55"},
        {"-35,5", true, {}, "-35.50"},
        {"1e3", true, {}, "1000.00"},
        {"4.5 ", true, {}, "  4.50"},
        // A unit after the number: its fraction piece is malformed.
        {"3.55 MHz", false, {"MHz"}, "  3.00"},
        {"3,55 MHz", false, {"MHz"}, "  3.00"},
        {"14 MHz", false, {"MHz"}, " 14.00"},
        // The sign of a malformed piece is dropped too.
        {"-12a", false, {"-", "a"}, " 12.00"},
        {"abc", false, {"abc"}, "  0.00"},
        {"+", false, {"+"}, "  0.00"},
        // An exponent of a malformed piece is ignored, and a letter without digits.
        {"1e3x", false, {"e3", "x"}, "  1.00"},
        {"5e", false, {"e"}, "  5.00"},
        // No number, yet nothing ignored: empty, blanks, pieces that read.
        {"", false, {}, "  0.00"},
        {"   ", false, {}, "  0.00"},
        {".", false, {}, "  0.00"},
        {"1.2.3", false, {}, "  1.00"},
        {"1,000.5", false, {}, "  1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        const EntryReading r = entryReading(c.typed);
        EXPECT_EQ(r.wholeNumber, c.wholeNumber);
        EXPECT_EQ(r.ignored, c.ignored);
        EXPECT_EQ(conversie(c.typed), c.shown);
    }
}

// Every normalised text is one number: a second run marks nothing.
TEST(EntryReading, ANormalisedTextIsOneNumber) {
    for (const char* typed : {"3.55 MHz", "", "abc", "1.2.3", "-0.5", "1000", "1e40"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(entryReading(conversie(typed)).wholeNumber);
    }
}

}  // namespace
}  // namespace tuner
