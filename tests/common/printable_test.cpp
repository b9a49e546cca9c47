// A file's name as a message shows it: printable, and a long one cut to its
// start and its end; characters counted and cut as UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "common/printable.h"

namespace tuner::test {
namespace {

TEST(Printable, AFileNameIsPrintableAndALongOneKeepsItsStartAndEnd) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const std::string longName = "/home/op/" + std::string(200, 'x') + "/dipol-40m.tuner";
    const Case cases[] = {
        {"plain", "/home/op/dipol 40m.tuner", "/home/op/dipol 40m.tuner"},
        {"accented",
         "/home/op/antena \xC8\x99"
         "i.tuner",
         "/home/op/antena \xC8\x99"
         "i.tuner"},
        {"escape and bell", "a\x1B]0;x\x07.tuner", "a\\x1B]0;x\\x07.tuner"},
        {"line break", "a\nb.tuner", "a\\x0Ab.tuner"},
        {"no UTF-8", "a\xFF\xC3.tuner", "a\\xFF\\xC3.tuner"},
        {"C1 control",
         "a\xC2\x9B"
         "b",
         "a\\xC2\\x9Bb"},
        {"long", longName,
         "/home/op/" + std::string(30, 'x') + "..." + std::string(64, 'x') + "/dipol-40m.tuner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = printableFileName(c.name);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(characterCount(shown), kShownFileNameCharacters + 2 /* "..." counts as one */);
    }
    // Escapes count as one character each, and are never cut in two.
    const std::string escapes(300, '\x1B');
    const std::string shown = printableFileName(escapes, 10);
    EXPECT_EQ(shown, "\\x1B\\x1B\\x1B...\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B");
}

TEST(Printable, CharactersAreCountedAndCutAsUtf8) {
    const std::string accented =
        "\xC8\x99"
        "a\xE2\x82\xAC"
        "b";  // s-comma, a, euro, b
    EXPECT_EQ(characterCount(accented), 4u);
    EXPECT_EQ(characterCount("\xFF\xFE"), 2u);  // each stray byte one
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(firstCharacters(accented, 3),
              "\xC8\x99"
              "a\xE2\x82\xAC");
    EXPECT_EQ(firstCharacters(accented, 1), "\xC8\x99");
    EXPECT_EQ(firstCharacters(accented, 10), accented);
    EXPECT_EQ(firstCharacters(accented, 0), "");
}

}  // namespace
}  // namespace tuner::test
