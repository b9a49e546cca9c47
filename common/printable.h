#pragma once
// Text from a file, made safe to quote in a message: a terminal or a message
// box shows it as it stands, whatever bytes the file holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace tuner {

// `bytes` with every byte that is not part of a well-formed UTF-8 character,
// and every byte of a control character (U+0000..U+001F, U+007F..U+009F),
// written as \xNN (two upper-case hex digits); other characters stay as they
// are. At most `maxCharacters` characters (an escape counts as one) are kept,
// "..." marking a cut.
std::string printableText(std::string_view bytes, std::size_t maxCharacters = std::string::npos);

}  // namespace tuner
