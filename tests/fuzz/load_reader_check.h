#pragma once
// What every reader of outside loads must give for any bytes: either rows
// that can go into the table (a positive frequency, finite values, no line,
// no more than the limit) or a fault with its description, and then no rows
// at all. Aborts, for the fuzzer to report, on anything else.

#include <cmath>
#include <cstdlib>

#include "loads/readers.h"

namespace tuner::fuzz {

inline void checkReadResult(const ReadResult& r) {
    if (!r.ok()) {
        if (!r.rows.empty() || describeReadError(r.error).empty()) std::abort();
        return;
    }
    if (r.rows.empty() || r.rows.size() > kMaxReadRows) std::abort();
    for (const LoadSpec& row : r.rows) {
        if (!(row.frequencyMhz > 0.0) || !std::isfinite(row.frequencyMhz)) std::abort();
        if (!std::isfinite(row.antennaR) || !std::isfinite(row.antennaX)) std::abort();
        if (row.line) std::abort();
    }
}

}  // namespace tuner::fuzz
