/*
 * Checks the number-to-text helpers: the shortest text, the text with a set number of digits, the
 * plain decimal text and the exponent text. Each must come out the same whatever the process
 * locale. The shortest and plain texts must also read back through std::from_chars to the very
 * same double.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace tuner {
namespace {

struct TextCase {
    const char* what;
    std::string text;
    const char* expected;
};

TEST(NumberText, EveryFormReadsTheSameWhateverTheLocale) {
    // A locale with a decimal comma, where the machine has one: none of the
    // forms may follow it.
    const char* const before = std::setlocale(LC_ALL, nullptr);
    // The name setlocale returns may be overwritten by the next call, so it is copied to restore
    // the locale at the end.
    const std::string saved = before ? before : "C";
    // The first of these locales the machine has is kept. If none exists, the cases run in the
    // current locale.
    for (const char* name : {"ro_RO.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    const double inf = std::numeric_limits<double>::infinity();
    // A digit count of 0 is taken as 1, so 3.75 gives "4". Ten digits round away the
    // representation error of 42.699999999999996.
    const TextCase cases[] = {
        {"shortest", numberText(7.1), "7.1"},
        {"shortest tiny", numberText(1e-12), "1e-12"},
        {"shortest negative zero", numberText(-0.0), "-0"},
        {"10 digits of a sum", numberText(42.699999999999996, 10), "42.7"},
        {"7 digits", numberText(14.2571234, 7), "14.25712"},
        {"6 digits, large", numberText(1500000.0, 6), "1.5e+06"},
        {"digits below one are one", numberText(3.75, 0), "4"},
        {"plain, large", plainNumberText(1e6), "1000000"},
        {"plain, small", plainNumberText(0.01), "0.01"},
        {"exponent", exponentText(1e20, 2), "1.00e+20"},
        {"nan", numberText(std::nan("")), "nan"},
        {"inf", numberText(inf, 10), "inf"},
        {"-inf", plainNumberText(-inf), "-inf"},
        {"exponent of -inf", exponentText(-inf, 2), "-inf"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, TheShortestTextReadsBackToTheVeryValue) {
    // Values of every magnitude, including the ends of the range, whose
    // plain decimal is hundreds of digits long.
    const double values[] = {0.1 + 0.2,
                             1.0 / 3.0,
                             2.2250738585072014e-308,
                             4.9e-324,
                             std::numeric_limits<double>::max(),
                             -123456.789e100,
                             7.0999999999999996};
    for (const double v : values) {
        for (const std::string& text : {numberText(v), plainNumberText(v)}) {
            double back = 0.0;
            // from_chars ignores the locale and must consume the whole text, so a decimal comma or
            // any trailing character fails the ASSERT.
            const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
            EXPECT_EQ(back, v) << text;
        }
    }
}

}  // namespace
}  // namespace tuner
