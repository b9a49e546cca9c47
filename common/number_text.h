#pragma once
// Numbers as text, the same whatever the locale ("." for the decimal point,
// no grouping): the one place a value becomes digits for a file, a message,
// the clipboard or a cell. A value that is not finite reads "nan", "inf" or
// "-inf".

#include <string>

namespace tuner {

// The shortest text that reads back to the very value ("7.1", "1e-12").
std::string numberText(double value);

// At most `digits` significant digits (1 .. 17), in the shorter of plain
// and exponent form ("42.7", "1.5e+06").
std::string numberText(double value, int digits);

// Plain decimals, never an exponent ("1000000", "0.01").
std::string plainNumberText(double value);

// An exponent with `decimals` decimals ("1.00e+20").
std::string exponentText(double value, int decimals);

}  // namespace tuner
