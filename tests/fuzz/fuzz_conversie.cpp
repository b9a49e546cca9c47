// Any typed text either overflows or normalises to a text that normalises to
// itself again and reads back as the value it shows. The one exception:
// " -0.00" (a small negative value) reads as zero and normalises to "  0.00".
// What its reading ignored is, part by part, text it holds, never blank at
// either end; a normalised text is one number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/fp.h"
#include "entry/entry.h"

namespace {

bool overflows(std::string_view text) {
    try {
        tuner::entryValue(text);
    } catch (const tuner::FloatError& e) {
        if (e.kind() != tuner::FloatError::Kind::Overflow) std::abort();
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const tuner::EntryReading reading = tuner::entryReading(typed);
    if (reading.wholeNumber && !reading.ignored.empty()) std::abort();
    for (const std::string& part : reading.ignored)
        if (part.empty() || part.front() == ' ' || part.back() == ' ' ||
            typed.find(part) == std::string_view::npos)
            std::abort();
    std::string normalised;
    try {
        normalised = tuner::conversie(typed);
    } catch (const tuner::FloatError& e) {
        if (e.kind() != tuner::FloatError::Kind::Overflow) std::abort();
        return 0;
    }
    if (normalised.size() < 6) std::abort();

    if (overflows(normalised)) std::abort();
    if (!tuner::entryReading(normalised).wholeNumber) std::abort();

    const std::string_view stable =
        normalised == " -0.00" ? "  0.00" : std::string_view(normalised);
    if (tuner::conversie(normalised) != stable) std::abort();
    if (tuner::formatFixed(tuner::entryValue(normalised), 6, 2) != stable) std::abort();
    return 0;
}
