#include "entry/entry.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "common/fp.h"

namespace tuner {
namespace {

// ---------------------------------------------------------------------------
// Fixed-point text

// Magnitudes from here on are written in exponent form. The double nearest to
// 1e36 lies above 10^36 and its predecessor below, so comparing with it tests
// against the exact power.
constexpr double kExponentFormFrom = 1e36;

// Room for the exact decimal expansion of any double below 1e36: at most 36
// integer digits, the point, and at most 1126 fraction digits (see
// exactFractionDigits), which also covers the 309 digits of the largest
// double written with no fraction.
constexpr std::size_t kDigitBufferSize = 1200;

// The number of fraction digits the exact decimal expansion of a finite,
// non-negative double needs at most: a double m * 2^(e - 53) with an integer
// m has no more than 53 - e binary, and so decimal, places.
int exactFractionDigits(double magnitude) {
    if (magnitude == 0.0) return 0;
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    return std::max(0, 53 - binaryExponent);
}

// Adds one unit in the last digit of text[first, end), skipping the point;
// returns false when the carry runs out of the front (all nines).
bool incrementDigits(std::string& text, std::size_t first) {
    for (std::size_t i = text.size(); i-- > first;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return true;
        }
        text[i] = '0';
    }
    return false;
}

void rightAlign(std::string& text, int width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
}

// "-ddd.dd": the exact expansion of the magnitude rounded at `decimals`
// places, halves away from zero. Rounding the magnitude up whenever the first
// dropped digit of the exact expansion is 5 or more is exactly that rule.
std::string fixedText(bool negative, double magnitude, int decimals) {
    // Below 10^-(decimals + 1) every kept digit and the first dropped one are
    // zero, so such a value writes like zero and needs no long expansion
    // (the factor 0.5 covers the inexact power).
    if (decimals < 300 && magnitude < 0.5 * std::pow(10.0, -(decimals + 1))) magnitude = 0.0;
    std::array<char, kDigitBufferSize> buffer{};
    const int precision = exactFractionDigits(magnitude);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, precision);
    assert(ec == std::errc{});
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = exact.find('.');
    const std::string_view integerDigits = exact.substr(0, point);
    const std::string_view fractionDigits =
        point == std::string_view::npos ? std::string_view{} : exact.substr(point + 1);
    const auto kept = static_cast<std::size_t>(decimals);

    std::string text;
    text.reserve((negative ? 1 : 0) + integerDigits.size() + 1 + kept);
    if (negative) text += '-';
    const std::size_t firstDigit = text.size();
    text += integerDigits;
    if (decimals > 0) {
        text += '.';
        text += fractionDigits.substr(0, kept);
        if (fractionDigits.size() < kept) text.append(kept - fractionDigits.size(), '0');
    }
    const bool roundUp = kept < fractionDigits.size() && fractionDigits[kept] >= '5';
    if (roundUp && !incrementDigits(text, firstDigit)) text.insert(firstDigit, 1, '1');
    return text;
}

// " d.dddE+dddd" (or "-d.ddd..."), `significant` digits rounded halves away
// from zero on the exact value. Only for magnitudes of 1e36 and more, which
// are whole numbers, so the exact expansion has no fraction.
std::string exponentText(bool negative, double magnitude, int significant) {
    std::array<char, kDigitBufferSize> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, 0);
    assert(ec == std::errc{});
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const auto count = static_cast<std::size_t>(significant);
    int exponent = static_cast<int>(exact.size()) - 1;

    std::string mantissa(exact.substr(0, count));
    if (exact[count] >= '5' && !incrementDigits(mantissa, 0)) {
        // 9.99 became 10.0: one digit more in front, one power of ten more.
        mantissa.insert(0, 1, '1');
        mantissa.pop_back();
        ++exponent;
    }

    std::array<char, 8> exponentDigits{};
    const auto [expEnd, expEc] = std::to_chars(
        exponentDigits.data(), exponentDigits.data() + exponentDigits.size(), exponent);
    assert(expEc == std::errc{});
    const std::string_view exponentView(exponentDigits.data(),
                                        static_cast<std::size_t>(expEnd - exponentDigits.data()));

    std::string text;
    text.reserve(count + 9);
    text += negative ? '-' : ' ';
    text += mantissa[0];
    text += '.';
    text.append(mantissa, 1);
    text += "E+";
    if (exponentView.size() < 4) text.append(4 - exponentView.size(), '0');
    text += exponentView;
    return text;
}

// ---------------------------------------------------------------------------
// Reading typed numbers

// Exponents typed with more digits than this saturate: any value past it is
// far outside double range either way, and the saturation keeps the decimal
// bookkeeping below far from the limits of std::int64_t.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as read from a text: digits * 10^scale, negated when `negative`.
struct NumberReading {
    std::string digits;  // the mantissa digits in order, leading zeros dropped
    std::int64_t scale = 0;
    std::size_t mantissaDigitCount = 0;  // leading zeros included
    bool negative = false;
    bool wellFormed = false;
    // Where malformed: the sign's place (npos without one), where an exponent
    // began (npos without one) and the first character the grammar does not
    // allow (the text's end where it ended too early).
    std::size_t sign = std::string_view::npos;
    std::size_t exponentAt = std::string_view::npos;
    std::size_t offending = 0;
};

// Reads one number: leading blanks, optional sign, digits, optionally a point
// and digits, optionally "E"/"e", an optional sign and at least one digit, and
// then the end of the text. A text that breaks this grammar is malformed and
// reads as the whole number formed by the mantissa digits met before the
// offending character, with no sign and no exponent.
NumberReading readNumber(std::string_view text, bool commaIsPoint) {
    NumberReading r;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        r.sign = i;
        ++i;
    }
    r.offending = i;
    if (i == n) return r;  // empty, all blanks, or nothing after the sign

    std::int64_t fractionDigitCount = 0;
    auto readDigits = [&](bool inFraction) {
        for (; i < n && isDigit(text[i]); ++i) {
            ++r.mantissaDigitCount;
            if (inFraction) ++fractionDigitCount;
            if (!r.digits.empty() || text[i] != '0') r.digits += text[i];
        }
    };
    readDigits(false);
    if (i < n && (text[i] == '.' || (commaIsPoint && text[i] == ','))) {
        ++i;
        readDigits(true);
    }

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        r.exponentAt = i;
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        if (i == n || !isDigit(text[i])) {
            // The exponent letter (and its sign) without a digit: from there on.
            r.offending = r.exponentAt;
            r.exponentAt = std::string_view::npos;
            return r;
        }
        for (; i < n && isDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        if (exponentNegative) exponent = -exponent;
    }
    r.offending = i;
    if (i != n) return r;

    r.scale = exponent - fractionDigitCount;
    r.negative = negative;
    r.wellFormed = true;
    return r;
}

// The double nearest to digits * 10^scale (correctly rounded). Raises the
// overflow error when that lies beyond double range; a value too small for a
// double is zero, which is no error.
double decimalValue(const std::string& digits, std::int64_t scale, bool negative) {
    if (digits.empty()) return negative ? -0.0 : 0.0;
    // Power of ten of the leading digit (digits has no leading zero).
    const std::int64_t order = static_cast<std::int64_t>(digits.size()) - 1 + scale;
    if (order > 310) raiseFpError(FloatError::Kind::Overflow);
    double magnitude = 0.0;
    if (order >= -400) {  // below that lies far under the smallest subnormal
        std::string text = digits;
        std::array<char, 24> exponent{};
        const auto [expEnd, expEc] =
            std::to_chars(exponent.data(), exponent.data() + exponent.size(), scale);
        assert(expEc == std::errc{});
        text += 'e';
        text.append(exponent.data(), expEnd);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                               std::chars_format::scientific);
        assert(end == text.data() + text.size());
        if (ec == std::errc::result_out_of_range) {
            if (order >= 0) raiseFpError(FloatError::Kind::Overflow);
            magnitude = 0.0;
        }
    }
    return negative ? -magnitude : magnitude;
}

// The number of characters of a UTF-8 text, as the user sees them: a lead
// byte and the continuation bytes it announces are one character. A byte that
// does not fit that pattern counts as one character of its own, as the window
// would show it (a replacement character).
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        }
        std::size_t k = 1;
        while (k < length && i + k < n && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80)
            ++k;
        // A sequence cut short is one malformed character, as far as it went.
        i += k;
        ++count;
    }
    return count;
}

// The whole text as one number, where it is one: without its outer blanks
// and with "," read as ".", a complete number with at least one mantissa
// digit.
std::optional<NumberReading> wholeNumber(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view trimmed = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
    NumberReading whole = readNumber(trimmed, true);
    if (!whole.wellFormed || whole.mantissaDigitCount == 0) return std::nullopt;
    return whole;
}

// The value conversie shows for a typed text.
double typedValue(std::string_view typed) {
    // A text that is one number has that number's value.
    if (const std::optional<NumberReading> whole = wholeNumber(typed)) {
        const double value = decimalValue(whole->digits, whole->scale, whole->negative);
        return value == 0.0 ? 0.0 : value;
    }

    // Any other text is read in two pieces: the integer text before the first
    // "." or "," and the fraction text after it, each read on its own. The
    // fraction's value is divided by 10^k, k being the number of characters
    // (not bytes) of the fraction text. The division is applied to the
    // decimal exponent before the one rounding to double, so 10^k is never
    // formed: a long fraction text of any content gives a tiny (or zero)
    // fraction and never an overflow of its own; only a scaled fraction
    // beyond double range raises one.
    const std::size_t separator = typed.find_first_of(".,");
    const std::string_view integerText = typed.substr(0, separator);
    const std::string_view fractionText =
        separator == std::string_view::npos ? std::string_view{} : typed.substr(separator + 1);

    const NumberReading integerPart = readNumber(integerText, false);
    const NumberReading fractionPart = readNumber(fractionText, false);
    const double integerValue =
        decimalValue(integerPart.digits, integerPart.scale, integerPart.negative);
    const double fractionValue =
        decimalValue(fractionPart.digits,
                     fractionPart.scale - static_cast<std::int64_t>(characterCount(fractionText)),
                     fractionPart.negative);

    // A minus sign of a well-formed integer text applies to the fraction too.
    const double value = integerPart.wellFormed && integerPart.negative
                             ? fp::sub(integerValue, fractionValue)
                             : fp::add(integerValue, fractionValue);
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

std::string formatFixed(double value, int width, int decimals) {
    fp::checkedResult(value);  // NaN is an invalid operation, an infinity an overflow
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    std::string text = magnitude >= kExponentFormFrom
                           ? exponentText(negative, magnitude, std::clamp(width - 8, 2, 18))
                           : fixedText(negative, magnitude, std::max(decimals, 0));
    rightAlign(text, width);
    return text;
}

NormalisedEntry normaliseEntry(std::string_view typed) {
    std::string shown = formatFixed(typedValue(typed), 6, 2);
    // The largest doubles (from about 1.75e308) round up to " 1.8E+0308", a
    // value beyond double range. Such a text could not be read back by the
    // run, so it overflows here, at the entry that holds it.
    const double value = typedValue(shown);
    return {std::move(shown), value};
}

EntryReading entryReading(std::string_view typed) {
    EntryReading reading;
    if (wholeNumber(typed)) {
        reading.wholeNumber = true;
        return reading;
    }
    // Read in pieces, as typedValue does: of a malformed piece, its sign, its
    // exponent and everything from the first character not allowed are
    // ignored; a blank run left at either end says nothing.
    const std::size_t separator = typed.find_first_of(".,");
    const std::string_view pieces[] = {
        typed.substr(0, separator),
        separator == std::string_view::npos ? std::string_view{} : typed.substr(separator + 1)};
    for (const std::string_view piece : pieces) {
        const NumberReading r = readNumber(piece, false);
        if (r.wellFormed) continue;
        const auto keep = [&](std::string_view part) {
            const std::size_t first = part.find_first_not_of(' ');
            if (first == std::string_view::npos) return;
            part = part.substr(first, part.find_last_not_of(' ') + 1 - first);
            reading.ignored.emplace_back(part);
        };
        if (r.sign != std::string_view::npos && r.offending > r.sign) keep(piece.substr(r.sign, 1));
        if (r.exponentAt != std::string_view::npos && r.offending > r.exponentAt)
            keep(piece.substr(r.exponentAt, r.offending - r.exponentAt));
        if (r.offending < piece.size()) keep(piece.substr(r.offending));
    }
    return reading;
}

std::string conversie(std::string_view typed) {
    return normaliseEntry(typed).text;
}

double entryValue(std::string_view normalised) {
    return typedValue(normalised);
}

}  // namespace tuner
