// Rows pasted from a spreadsheet, any bytes, read as the band analysis reads it
// (tests/fuzz/load_reader_check.h says what must come out).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/load_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tuner::fuzz::checkReadResult(tuner::readPastedRows(text), true);
    return 0;
}
