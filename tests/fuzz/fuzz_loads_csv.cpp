// An antenna analyzer's CSV export, any bytes: either rows that can go into the table (a positive
// frequency, finite values, no more than the limit) or a fault with its
// description, and then no rows at all.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "loads/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tuner::ReadResult r = tuner::readAnalyzerCsv(text, "ant");
    if (!r.ok()) {
        if (!r.rows.empty() || tuner::describeReadError(r.error).empty()) std::abort();
        return 0;
    }
    if (r.rows.empty() || r.rows.size() > tuner::kMaxReadRows) std::abort();
    for (const tuner::LoadSpec& row : r.rows) {
        if (!(row.frequencyMhz > 0.0) || !std::isfinite(row.frequencyMhz)) std::abort();
        if (!std::isfinite(row.antennaR) || !std::isfinite(row.antennaX)) std::abort();
        if (row.line) std::abort();
    }
    return 0;
}
