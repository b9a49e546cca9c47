#include "entry/entry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/fp.h"
#include "tests/support/matchers.h"

namespace tuner {
namespace {

using test::ThrowsFloatError;

struct TypedCase {
    std::string typed;
    std::string_view normalised;
};

// The behaviour of the entries as the user meets it.
const std::vector<TypedCase>& typedCases() {
    static const std::vector<TypedCase> cases = {
        {"14.25", " 14.25"},  // either separator
        {"14,25", " 14.25"},
        {"4", "  4.00"},      // no separator
        {"1000", "1000.00"},  // the field grows
        {"", "  0.00"},
        {".", "  0.00"},  // no mantissa digit at all
        {".5", "  0.50"},
        {",5", "  0.50"},
        {"5,", "  5.00"},
        {"-35.5", "-35.50"},  // the sign applies to the fraction too
        {"-0.5", " -0.50"},
        {"-0", "  0.00"},     // zero is positive
        {"1.2.3", "  1.00"},  // fraction text "2.3" reads 2.3, divided by 10^3
        {"4.5 ", "  4.50"},   // outer blanks do not matter
        {" 4.5", "  4.50"},
        {"   12   ", " 12.00"},
        {"12a", " 12.00"},  // malformed integer text: its digits, no sign
        {"-12a", " 12.00"},
        {"abc", "  0.00"},
        {"1e3", "1000.00"},
        {"1.5e3", "1500.00"},
        {"1,5E+3", "1500.00"},
        {"+7", "  7.00"},
        {"-.5", " -0.50"},
        {"1.125", "  1.13"},           // halves away from zero
        {"9.999", " 10.00"},           // the carry adds an integer digit
        {"9,995", "  9.99"},           // the double nearest to 9.995 lies below the half
        {"99.995", "100.00"},          // ... and the one nearest to 99.995 above it
        {"-0.001", " -0.00"},          // not zero, so it keeps its sign
        {" 1.0E+0040", " 1.0E+0040"},  // the exponent form reads back
        {"-1.0E+0040", "-1.0E+0040"},
        {"1e-400", "  0.00"},  // too small for a double: zero, no error
        {"-1e-400", "  0.00"},
        {"1e-99999999999999999999", "  0.00"},
        {"0." + std::string(500, '0') + "1", "  0.00"},
        {"4.9e-324", "  0.00"},
    };
    return cases;
}

// Texts that are no single number are read in two pieces around the first
// separator: integer value plus fraction value / 10^k, k the length of the
// fraction text.
const std::vector<TypedCase>& piecewiseCases() {
    static const std::vector<TypedCase> cases = {
        {"4.5x", "  4.05"},    // fraction "5x" is malformed, reads 5, divisor 100
        {"-4.5x", " -4.05"},   // the sign of a well-formed integer text applies
        {"-.5x", "  0.05"},    // a bare "-" is malformed, so no sign
        {"4. 5", "  4.05"},    // a blank inside: the fraction " 5" is 5, divisor 100
        {"7 8", "  7.00"},     // digits up to the offending blank
        {"1.2e", "  1.02"},    // an exponent letter without digits
        {"1.5e3x", "  1.00"},  // malformed after the exponent: mantissa 5 / 10^4
        {"1.-50", "  0.95"},   // a well-formed fraction keeps its own sign
        {"1e3.5", "1000.50"},  // exponent in the integer text
        {"-1e3,5x", "-1000.05"},
        {"x.1e310", " 1.0E+0305"},                       // 1e310 / 10^5 is in range: no overflow
        {"1." + std::string(400, '9') + "x", "  1.10"},  // long garbage fractions
        {"2." + std::string(1000, 'x'), "  2.00"},       // give a tiny fraction
        {"3,", "  3.00"},
        {"3,,", "  3.00"},  // fraction text "," is malformed and reads 0
    };
    return cases;
}

TEST(Conversie, NormalisesTypedTexts) {
    for (const auto& c : typedCases())
        EXPECT_EQ(conversie(c.typed), c.normalised) << "typed \"" << c.typed << "\"";
}

TEST(Conversie, ReadsOtherTextsPieceByPiece) {
    for (const auto& c : piecewiseCases())
        EXPECT_EQ(conversie(c.typed), c.normalised) << "typed \"" << c.typed << "\"";
}

TEST(Conversie, OverflowsBeyondDoubleRange) {
    const std::string manyNines(400, '9');
    const std::vector<std::string> texts = {
        "1e400",
        "-1e400",
        "1e309",
        "1.8e308",
        "1.76e308",                // in range, but it shows as " 1.8E+0308", which is not
        "1.7976931348623157e308",  // the largest double shows as " 1.8E+0308" too
        "1,8e308",
        "1.7976931348623159e308",  // past the largest double by more than half a step
        "1e99999999999999999999",
        manyNines,        // a well-formed number with 400 digits
        manyNines + "a",  // a malformed integer text with 400 digits
        "x.1e400",        // the scaled fraction 1e395
        "1e400.5",        // a well-formed integer text beyond range
        "17e307.1e313",   // both pieces in range, their sum (2.7e308) not
        "-17e307,1e313",  // likewise with the sign of the integer text
    };
    for (const auto& text : texts)
        EXPECT_THAT([&] { conversie(text); }, ThrowsFloatError(FloatError::Kind::Overflow))
            << "typed \"" << text << "\"";
}

struct FormatCase {
    double value;
    int width;
    int decimals;
    std::string_view text;
};

const std::vector<FormatCase>& formatCases() {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    static const std::vector<FormatCase> cases = {
        // Rounding on the exact value of the double, halves away from zero.
        {1.125, 6, 2, "  1.13"},
        {-1.125, 6, 2, " -1.13"},
        {9.995, 6, 2, "  9.99"},   // 9.99499999999999921...
        {99.995, 6, 2, "100.00"},  // 99.99500000000000454...
        {0.005, 6, 2, "  0.01"},   // 0.00500000000000000010...
        {-0.005, 5, 2, "-0.01"},
        {0.015, 6, 2, "  0.01"},            // 0.01499999999999999944...
        {2.675, 7, 2, "   2.67"},           // 2.67499999999999982...
        {1.0000005, 9, 6, " 1.000001"},     // 1.00000050000000006...
        {5e-7, 9, 6, " 0.000000"},          // 4.99999999999999977e-7
        {0.1234565, 9, 6, " 0.123456"},     // 0.12345649999999999679...
        {-12.3456785, 9, 6, "-12.345678"},  // -12.34567849999999999965...
        // Zeros and values that round to zero keep a negative sign.
        {0.0, 6, 2, "  0.00"},
        {-0.0, 6, 2, " -0.00"},
        {-0.001, 6, 2, " -0.00"},
        {-0.004999, 5, 2, "-0.00"},
        {kTiny, 9, 6, " 0.000000"},
        {-kTiny, 9, 6, "-0.000000"},
        // The field grows, nothing is cut.
        {12.5, 7, 2, "  12.50"},
        {9.999, 5, 2, "10.00"},
        {-999.999, 6, 2, "-1000.00"},
        {1000.0, 6, 2, "1000.00"},
        {123456.789, 5, 2, "123456.79"},
        {1e35, 6, 2, "99999999999999996863366107917975552.00"},
        {std::nextafter(1e36, 0.0), 6, 2, "999999999999999894846684784341549056.00"},
        // Exponent form from 10^36 on, width - 8 significant digits (2 to 18).
        {1e36, 6, 2, " 1.0E+0036"},
        {1e40, 6, 2, " 1.0E+0040"},
        {-1e40, 6, 2, "-1.0E+0040"},
        {1.05e40, 6, 2, " 1.1E+0040"},  // 1.05000000000000000500...e40
        {1.05e40, 11, 2, " 1.05E+0040"},
        {1.05e40, 12, 2, " 1.050E+0040"},
        {9.96e40, 6, 2, " 1.0E+0041"},  // the carry moves the exponent
        {1e305, 9, 6, " 1.0E+0305"},    // 9.99999999999999939e304
        {kMax, 6, 2, " 1.8E+0308"},
        {kMax, 12, 2, " 1.798E+0308"},
        {kMax, 26, 2, " 1.79769313486231571E+0308"},
        {1e40, 28, 2, "   1.00000000000000003E+0040"},  // 18 digits, then blanks
    };
    return cases;
}

TEST(FormatFixed, WritesFixedAndExponentForms) {
    for (const auto& c : formatCases())
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.text)
            << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(FormatFixed, RejectsValuesThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, FloatError::Kind>> cases = {
        {inf, FloatError::Kind::Overflow},
        {-inf, FloatError::Kind::Overflow},
        {nan, FloatError::Kind::Invalid}};
    for (const auto& [value, kind] : cases)
        EXPECT_THAT([&] { formatFixed(value, 6, 2); }, ThrowsFloatError(kind)) << value;
}

const std::vector<std::pair<std::string_view, double>>& normalisedValues() {
    static const std::vector<std::pair<std::string_view, double>> cases = {
        {"  4.00", 4.0},
        {"-35.50", -35.5},
        {" 14.25", 14.25},
        {"1000.00", 1000.0},
        {" 0.000001", 1e-6},
        {"99999999999999996863366107917975552.00", 1e35},
        {" 1.0E+0040", 1e40},
        {"-1.0E+0040", -1e40},
        {" 1.79769313486231571E+0308", std::numeric_limits<double>::max()},
        {" -0.00", 0.0},
    };
    return cases;
}

TEST(EntryValue, ReadsNormalisedTexts) {
    for (const auto& [text, value] : normalisedValues()) EXPECT_EQ(entryValue(text), value) << text;
    EXPECT_FALSE(std::signbit(entryValue(" -0.00")));
}

// The exponent form of the largest doubles rounds past the largest double;
// such a text shows a value beyond double range and cannot be read back.
TEST(EntryValue, OverflowsForTextsBeyondDoubleRange) {
    EXPECT_THAT([] { entryValue(" 1.8E+0308"); }, ThrowsFloatError(FloatError::Kind::Overflow));
    EXPECT_THAT([] { conversie(" 1.8E+0308"); }, ThrowsFloatError(FloatError::Kind::Overflow));
}

// Normalising a normalised text gives it back, and the value read from it
// is the value shown, with one exception: " -0.00" (a small negative value)
// reads as zero, which shows as "  0.00".
void expectStable(double value) {
    const std::string shown = formatFixed(value, 6, 2);
    const std::string_view again = shown == " -0.00" ? "  0.00" : std::string_view(shown);
    EXPECT_EQ(conversie(shown), again) << "value " << value;
    EXPECT_EQ(formatFixed(entryValue(shown), 6, 2), again) << "value " << value;
}

TEST(Normalisation, IsStableOnHundredths) {
    for (int i = -200000; i <= 200000; ++i) expectStable(i / 100.0);
    for (int i = -2000; i <= 2000; ++i) expectStable(i / 1000.0 + 0.0005);
}

TEST(Normalisation, IsStableAcrossMagnitudes) {
    std::mt19937_64 random(20240611);
    for (int power = -330; power <= 307; ++power) {
        for (int n = 0; n < 300; ++n) {
            // A mantissa in [1, 10) from 53 random bits.
            const double mantissa =
                1.0 + 9.0 * std::ldexp(static_cast<double>(random() >> 11), -53);
            const double value = mantissa * std::pow(10.0, power);
            if (!std::isfinite(value) || value >= 1.75e308) continue;
            expectStable((n % 2 == 0) ? value : -value);
        }
    }
}

TEST(Normalisation, IsStableOnRandomBitPatterns) {
    std::mt19937_64 random(7);
    for (int n = 0; n < 200000; ++n) {
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || std::fabs(value) >= 1.75e308) continue;
        expectStable(value);
    }
}

TEST(Normalisation, IsStableOnTypedTexts) {
    for (const auto* table : {&typedCases(), &piecewiseCases()}) {
        for (const auto& c : *table) {
            const std::string once = conversie(c.typed);
            EXPECT_EQ(conversie(once), once == " -0.00" ? "  0.00" : once) << c.typed;
        }
    }
}

// The whole process switched to a locale whose decimal separator is a comma.
class CommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!useCommaLocale())
            GTEST_SKIP() << "locale de_DE.UTF-8 is not available: install it with "
                            "`localedef -i de_DE -f UTF-8 de_DE.UTF-8` (package locales), "
                            "or let the build compile it into "
                         << TUNER_TEST_LOCPATH;
    }
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }

  private:
    static bool tryLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return false;
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, "C");
            return false;
        }
        return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    static bool useCommaLocale() {
        if (tryLocale()) return true;
        ::setenv("LOCPATH", TUNER_TEST_LOCPATH, 1);  // the copy compiled by the build
        return tryLocale();
    }
};

TEST_F(CommaLocale, NormalisesAsWithAPoint) {
    for (const auto* table : {&typedCases(), &piecewiseCases()})
        for (const auto& c : *table)
            EXPECT_EQ(conversie(c.typed), c.normalised) << "typed \"" << c.typed << "\"";
}

TEST_F(CommaLocale, FormatsAndReadsAsWithAPoint) {
    for (const auto& c : formatCases())
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.text) << c.text;
    for (const auto& [text, value] : normalisedValues()) EXPECT_EQ(entryValue(text), value) << text;
}

}  // namespace
}  // namespace tuner
