// Rows are one antenna by their antenna's name in Unicode normal form C:
// names that differ only in how a character is composed are one antenna,
// other names stay apart, and bytes that are no UTF-8 are kept as they are.

#include <gtest/gtest.h>

#include <string>

#include "model/design.h"

namespace tuner::test {
namespace {

TEST(AntennaKey, NamesInEitherNormalFormAreOneAntenna) {
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        // s with a comma below: U+0219, and s + U+0326.
        {"s-comma",
         "Dipol \xC8\x99"
         "ase",
         "Dipol s\xCC\xA6"
         "ase",
         true},
        // e acute: U+00E9, and e + U+0301.
        {"e-acute", "Antena \xC3\xA9", "Antena e\xCC\x81", true},
        // a breve with a dot below, its marks in either order.
        {"two marks", "\xE1\xBA\xB7", "a\xCC\xA3\xCC\x86", true},
        {"plain ASCII", "40 m dipole", "40 m dipole", true},
        {"other letters", "Dipol \xC8\x99", "Dipol s", false},
        {"case counts", "dipole", "Dipole", false},
        {"no UTF-8", "bad\xFF", "bad\xFF", true},
        {"no UTF-8 against its replacement", "bad\xFF", "bad\xEF\xBF\xBD", false},
        {"a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3), true},
        {"empty", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(antennaKey(c.a) == antennaKey(c.b), c.same);
    }
    // The key of a composed name is the name itself, and ASCII is unchanged.
    EXPECT_EQ(antennaKey("Dipol \xC8\x99"
                         "ase"),
              "Dipol \xC8\x99"
              "ase");
    EXPECT_EQ(antennaKey("Dipol s\xCC\xA6"
                         "ase"),
              "Dipol \xC8\x99"
              "ase");
    EXPECT_EQ(antennaKey("bad\xFF"), "bad\xFF");
}

}  // namespace
}  // namespace tuner::test
