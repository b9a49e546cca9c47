#pragma once
// Typed numbers: the fixed-point number text every shown number uses, the
// normalisation of an entry's text, and reading a normalised text back.
// All of it is independent of the system locale.

#include <string>
#include <string_view>

namespace tuner {

// Fixed-point text of value: rounded half away from zero (on the exact value of
// the double) to `decimals` places, "." as separator, right-aligned in `width`
// by leading blanks, never cut. Magnitudes of 1e36 and more take the exponent
// form " d.dddE+dddd".
std::string formatFixed(double value, int width, int decimals);

// Normalises a typed entry text to formatFixed(value, 6, 2).
// Throws FloatError (overflow) when the value lies beyond double range.
std::string conversie(std::string_view typed);

// The value a normalised (formatFixed) text shows.
double entryValue(std::string_view normalised);

}  // namespace tuner
