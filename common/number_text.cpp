#include "common/number_text.h"

#include <charconv>
#include <cmath>

namespace tuner {

namespace {

// Room for any double in any of the forms below: a plain decimal of the
// largest finite value has 309 digits before the point.
constexpr std::size_t kRoom = 400;

template <class... Format>
std::string text(double value, Format... format) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[kRoom];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string numberText(double value) {
    return text(value);
}

std::string numberText(double value, int digits) {
    return text(value, std::chars_format::general, digits < 1 ? 1 : digits > 17 ? 17 : digits);
}

std::string plainNumberText(double value) {
    return text(value, std::chars_format::fixed);
}

std::string exponentText(double value, int decimals) {
    return text(value, std::chars_format::scientific, decimals < 0 ? 0 : decimals);
}

}  // namespace tuner
