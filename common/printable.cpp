#include "common/printable.h"

namespace tuner {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, or 0.
std::size_t characterLength(std::string_view s) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(0);
    if (b < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;   // no overlong forms
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

bool isControl(std::string_view character) {
    const auto b = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return b < 0x20 || b == 0x7F;
    // U+0080..U+009F: C2 80 .. C2 9F.
    return character.size() == 2 && b == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

void escape(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

}  // namespace

std::string printableText(std::string_view bytes, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    while (!bytes.empty()) {
        if (characters == maxCharacters) {
            out += "...";
            break;
        }
        const std::size_t length = characterLength(bytes);
        if (length == 0) {
            escape(out, static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
        } else if (isControl(bytes.substr(0, length))) {
            for (std::size_t k = 0; k < length; ++k)
                escape(out, static_cast<unsigned char>(bytes[k]));
            bytes.remove_prefix(length);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
        ++characters;
    }
    return out;
}

}  // namespace tuner
