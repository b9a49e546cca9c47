#pragma once
// Feed lines: a short list of common cables with their figures, and what a
// line does to the load behind it.

#include <complex>
#include <span>
#include <string_view>

#include "model/design.h"

namespace tuner {

// A known cable. Its matched loss in dB per 100 m at f MHz is
// lossK1 * sqrt(f) + lossK2 * f.
struct CableSpec {
    std::string_view name;
    double impedanceOhm;
    double velocityFactor;
    double lossK1, lossK2;
};

// RG-58, RG-213, RG-8X, 300 ohm twin lead, 450 ohm window line, 600 ohm open
// wire (see cables.cpp for where the figures come from).
std::span<const CableSpec> knownCables();
// The cable of that name, or null.
const CableSpec* cableNamed(std::string_view name);

// A line of a known cable, `lengthM` long.
FeedLine lineOf(const CableSpec& cable, double lengthM);

// The matched loss in dB per 100 m at f MHz.
double matchedLossDbPer100m(double lossK1, double lossK2, double frequencyMhz);

// The speed of light in vacuum, m/s.
constexpr double kSpeedOfLight = 299792458.0;

// The impedance at the tuner's end of the line with `load` (ohm) at the
// antenna's end, at f MHz: Z0 (ZL + Z0 tanh(gl)) / (Z0 + ZL tanh(gl)) with
// g = a + jb, a from the matched loss, b = 2 pi f / (vf c), Z0 real. A line
// of zero length gives the load back unchanged. May be infinite or not a
// number (a lossless line that turns a reactance into an open circuit); the
// caller checks.
std::complex<double> impedanceAtTuner(const FeedLine& line, double frequencyMhz,
                                      std::complex<double> load);

// What the line does to the power: the matched loss of its length, and the
// loss with the mismatch, from the power into the line and the power the
// load takes.
struct LineLoss {
    double matchedDb = 0.0;          // the matched loss of this length
    double totalDb = 0.0;            // 10 log10(power into the line / power into the load)
    double deliveredFraction = 1.0;  // power into the load / power into the line
};
LineLoss lineLoss(const FeedLine& line, double frequencyMhz, std::complex<double> load);

}  // namespace tuner
