#pragma once
// Typed numbers: the fixed-point number text every shown number uses, the
// normalisation of an entry's text, and reading a normalised text back.
// All of it is independent of the system locale.

#include <string>
#include <string_view>
#include <vector>

namespace tuner {

// Fixed-point text of value: rounded half away from zero (on the exact value of
// the double) to `decimals` places, "." as separator, right-aligned in `width`
// by leading blanks, never cut. Magnitudes of 1e36 and more take the exponent
// form " d.dddE+dddd" with width - 8 significant digits (at least 2, at most
// 18), rounded the same way. With 0 decimals there is no point. A value that
// is not finite raises FloatError (overflow for an infinity, invalid for NaN).
std::string formatFixed(double value, int width, int decimals);

// Normalises a typed entry text to formatFixed(value, 6, 2). A text that,
// without its outer blanks and with "," read as ".", is one complete number
// (sign, digits with at least one mantissa digit, fraction, exponent) has that
// number's value, correctly rounded. Any other text is split at its first "."
// or "," and read piece by piece: integer value plus fraction value / 10^k
// (k = the number of characters, not bytes, of the UTF-8 fraction text); a
// malformed piece reads as the whole number of its mantissa digits before the
// offending character. A zero result is positive zero.
// Throws FloatError (overflow) when the value, or the text that shows it,
// lies beyond double range (the largest doubles, from about 1.75e308, would
// show as " 1.8E+0308"); a value too small for a double is zero, no error.
std::string conversie(std::string_view typed);

// What normalising a typed text gives: the text conversie returns and the
// value the run reads from it (entryValue of that text), from one parse.
struct NormalisedEntry {
    std::string text;
    double value;
};
NormalisedEntry normaliseEntry(std::string_view typed);

// How conversie reads a typed text: as the one number it is (after its
// outer blanks, "," read as "."), or, where it is none, piece by piece on
// either side of its first separator. Then `ignored` holds, in the text's
// order, what the reading took no account of: of each malformed piece its
// sign, its exponent and everything from the first character the grammar
// does not allow ("3.55 MHz": "MHz"; "-12a": "-", "a"), blanks at either end
// of such a part left out. An empty text, or one that reads only in pieces
// ("1.2.3"), is no number and may ignore nothing.
struct EntryReading {
    bool wholeNumber = false;
    std::vector<std::string> ignored;
};
EntryReading entryReading(std::string_view typed);

// The value a normalised (formatFixed) text shows, read exactly as conversie
// reads it. Every text conversie returns reads back without error.
double entryValue(std::string_view normalised);

}  // namespace tuner
