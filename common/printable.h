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

// A file's name (or path) as a message shows it: printable as above and, where
// it has more than `maxCharacters` characters, its start and its end (where
// the file's own name is) with "..." between, `maxCharacters` in all.
inline constexpr std::size_t kShownFileNameCharacters = 120;
std::string printableFileName(std::string_view bytes,
                              std::size_t maxCharacters = kShownFileNameCharacters);

// The characters of a text: its UTF-8 characters, a byte that is no part of
// one counting as one.
std::size_t characterCount(std::string_view bytes);

// The length in bytes of the well-formed UTF-8 character at the start of
// `s` (no overlong form, no surrogate, nothing above U+10FFFF), or 0 where
// none starts there.
std::size_t characterLength(std::string_view s);

// Whether `character` (one whole UTF-8 character) is a control character:
// U+0000..U+001F, U+007F..U+009F.
bool isControl(std::string_view character);

// The first `count` characters of a text (as characterCount counts them), the
// bytes as they are.
std::string firstCharacters(std::string_view bytes, std::size_t count);

}  // namespace tuner
