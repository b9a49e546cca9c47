// Any bytes as a design file: either a message naming the file, or a
// document that writes to a text which reads back to the same document, bit
// for bit, and writes to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "design/design_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tuner::DesignRead read = tuner::parseDesign(text, "fuzz.tuner");
    if (!read.ok()) {
        if (tuner::englishText(read.message).rfind("fuzz.tuner: ", 0) != 0) std::abort();
        return 0;
    }
    const std::string written = tuner::writeDesign(*read.document);
    const tuner::DesignRead again = tuner::parseDesign(written, "again.tuner");
    if (!again.ok()) std::abort();
    if (!(*again.document == *read.document)) std::abort();
    if (tuner::writeDesign(*again.document) != written) std::abort();
    return 0;
}
