// The window hands typed texts over as UTF-8. The fraction's divisor counts
// its characters, so a letter of two, three or four bytes counts once.

#include <gtest/gtest.h>

#include <string>

#include "entry/entry.h"

namespace tuner {
namespace {

struct Typed {
    const char* text;
    const char* normalised;
};

TEST(Characters, NonAsciiLettersCountAsOneCharacter) {
    const Typed cases[] = {
        // After the separator: the fraction text "5µ" has two characters.
        {"4.5\xC2\xB5", "  4.05"},          // µ, two bytes
        {"4,5\xC4\x83", "  4.05"},          // ă
        {"3.55\xC2\xB0", "  3.06"},         // °: 0.055 added to 3
        {"2.5\xE2\x82\xAC", "  2.05"},      // €, three bytes
        {"2.5\xF0\x9F\x93\xBB", "  2.05"},  // a radio, four bytes
        // ș inside the fraction: "7ș5" reads 7 and has three characters (four bytes).
        {"1.7\xC8\x99"
         "5",
         "  1.01"},
        // Before the separator: a malformed integer text reads its digits.
        {"\xC8\x9B"
         "4.5",
         "  0.50"},                 // ț first: no digit before it
        {"4\xC3\xAE.5", "  4.50"},  // î after the 4
        // No separator at all: the whole-number path and the piecewise one.
        {"7\xC2\xB5", "  7.00"},
        {"\xC2\xB5", "  0.00"},
        {"-12\xC3\xA2", " 12.00"},  // malformed: no sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conversie(c.text), c.normalised);
    }
}

// Bytes that are no UTF-8 at all (the core may be handed anything) count one
// character each, as the window would show them; a sequence cut short by the
// end of the text is one character.
TEST(Characters, MalformedUtf8CountsPerByte) {
    const Typed cases[] = {
        {"1.5\xFF", "  1.05"},
        {"1.7\xFF\xFE", "  1.01"},  // 7 / 1000
        {"1.5\x80", "  1.05"},      // a lone continuation byte
        {"1.5\xE2\x82", "  1.05"},  // a three-byte letter cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conversie(c.text), c.normalised);
    }
}

}  // namespace
}  // namespace tuner
