#pragma once
// What every reader of outside loads must give for any bytes: either rows
// that can go into the table (within the limits of model/limits.h: a
// frequency from 0.01 to 1000 MHz, R from 0 and X within a megohm, no more
// than the limit; a line and a switch position only where `withLines` (pasted
// rows read by their header), within the limits a design file holds them to;
// the columns not read named printably) or a fault with its description,
// quoting the text printably, and then no rows at all. Aborts, for the
// fuzzer to report, on anything else.

#include <cstdlib>
#include <string>

#include "loads/cables.h"
#include "loads/readers.h"
#include "model/limits.h"

namespace tuner::fuzz {

// Well-formed UTF-8 without control characters, as a terminal or a message
// box shows it.
inline bool printable(const std::string& text) {
    for (std::size_t k = 0; k < text.size();) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < 0x20 || b == 0x7F) return false;
        std::size_t length = b < 0x80                 ? 1
                             : b >= 0xC2 && b <= 0xDF ? 2
                             : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || k + length > text.size()) return false;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return false;
        // U+0080..U+009F are control characters too.
        if (b == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0) return false;
        k += length;
    }
    return true;
}

inline void checkLine(const LoadSpec& row) {
    const FeedLine& l = *row.line;
    if (!kLineLengthMRange.contains(l.lengthM) ||
        !kLineImpedanceOhmRange.contains(l.impedanceOhm) ||
        !kVelocityFactorRange.contains(l.velocityFactor) ||
        !kLossConstantRange.contains(l.lossK1) || !kLossConstantRange.contains(l.lossK2))
        std::abort();
    if (!l.cable.empty() && cableNamed(l.cable) == nullptr) std::abort();
    const double matchedDb =
        matchedLossDbPer100m(l.lossK1, l.lossK2, row.frequencyMhz) * l.lengthM / 100.0;
    if (!(matchedDb <= kMaxLineLossDb)) std::abort();
}

inline void checkReadResult(const ReadResult& r, bool withLines = false) {
    if (!r.ok()) {
        if (!r.rows.empty() || !r.ignored.empty() || describeReadError(r.error).empty())
            std::abort();
        if (!printable(r.error.found) || !printable(describeReadError(r.error))) std::abort();
        return;
    }
    if (r.rows.empty() || r.rows.size() > kMaxReadRows) std::abort();
    for (const LoadSpec& row : r.rows) {
        if (!kFrequencyMhzRange.contains(row.frequencyMhz)) std::abort();
        if (!kResistanceOhmRange.contains(row.antennaR)) std::abort();
        if (!kReactanceOhmRange.contains(row.antennaX)) std::abort();
        if (row.line && !withLines) std::abort();
        if (row.line) checkLine(row);
        if (row.turns && !withLines) std::abort();
        if (row.turns)
            for (const double t : *row.turns)
                if (!kTurnsRange.contains(t)) std::abort();
    }
    for (const IgnoredColumn& c : r.ignored)
        if (c.column < 1 || !printable(c.header)) std::abort();
}

}  // namespace tuner::fuzz
