#pragma once
// The values a design, a load and its line may hold where they come from
// outside the window (a design file, pasted rows, an imported file, the
// command line): wide enough for any station a radio amateur builds, narrow
// enough that every figure the program computes from them stays finite. A
// value outside is refused with a message naming it; nothing is clamped.
//
//   coil turns                    0 .. 1000
//   coil diameter and length      0 .. 10000 mm (10 m)
//   frequency                     0.01 .. 1000 MHz
//   capacitor range ends          0 .. 1000000 pF (1 uF)
//   resistance R of a load        0 .. 1000000 ohm (an antenna gives power back to nobody)
//   reactance X of a load         -1000000 .. 1000000 ohm
//   power                         above 0, at most 10000 W (10 kW)
//   line impedance Z0             1 .. 2000 ohm
//   velocity factor               0.1 .. 1
//   line length                   0 .. 10000 m (10 km)
//   loss constants k1, k2         0 .. 100 (dB per 100 m per sqrt(MHz), per MHz)
//   loss of a whole line          at most 1000 dB, matched, at its load's frequency
//   loads of a design             at most 5000 (the import limit)
//   a load's name, its antenna's name, a cable's name
//                                 at most 100 characters
//   SWR that counts as matched    1.01 .. 3
//   search's range margin         0 .. 40 % of each capacitor's range at each end
//
// The window's own entries are not held to these: what its run reads is the
// run's business, as it always was.

#include <cstddef>
#include <string>

#include "common/number_text.h"
#include "model/design.h"

namespace tuner {

// A closed range of numbers, or one open at its lower end.
struct ValueRange {
    double low = 0.0, high = 0.0;
    bool lowIncluded = true;  // false: the number must lie above `low`

    // False for NaN.
    constexpr bool contains(double v) const {
        return (lowIncluded ? v >= low : v > low) && v <= high;
    }
    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

inline constexpr ValueRange kTurnsRange{0.0, 1000.0};
// The capacitor choices a design search may be given.
inline constexpr std::size_t kMaxCapacitorChoices = 16;
// The share of each capacitor's range a design search keeps free at each end.
inline constexpr ValueRange kRangeMarginPctRange{0.0, 40.0};
inline constexpr ValueRange kCoilMmRange{0.0, 10000.0};
inline constexpr ValueRange kFrequencyMhzRange{0.01, 1000.0};
inline constexpr ValueRange kCapacitancePfRange{0.0, 1e6};
inline constexpr ValueRange kResistanceOhmRange{0.0, 1e6};
inline constexpr ValueRange kReactanceOhmRange{-1e6, 1e6};
inline constexpr ValueRange kPowerWRange{0.0, 10000.0, false};
inline constexpr ValueRange kLineImpedanceOhmRange{1.0, 2000.0};
inline constexpr ValueRange kVelocityFactorRange{0.1, 1.0};
inline constexpr ValueRange kLineLengthMRange{0.0, 10000.0};
inline constexpr ValueRange kLossConstantRange{0.0, 100.0};
inline constexpr double kMaxLineLossDb = 1000.0;
inline constexpr std::size_t kMaxLoads = 5000;
// Characters (Unicode code points; a byte that is no UTF-8 counts as one).
inline constexpr std::size_t kMaxNameCharacters = 100;
inline constexpr ValueRange kSwrTargetRange{kMinSwrTarget, kMaxSwrTarget};

// A limit as a message shows it: plain decimals, no exponent ("1000000",
// "0.01"), "." whatever the locale.
inline std::string limitNumberText(double value) {
    return plainNumberText(value);
}

}  // namespace tuner
