/*
 * Turns arbitrary bytes into text that can be shown as it stands. characterLength recognises one
 * well-formed UTF-8 character at a time, isControl picks out C0 and C1 controls, and escape writes
 * a malformed or control byte as \xNN. printableText walks the bytes once and cuts after
 * maxCharacters characters with "...". printableFileName first splits the text into shown
 * characters so that it can keep a short head and a longer tail. characterCount and
 * firstCharacters count the same way, with a stray byte counting as one character.
 */
#include "common/printable.h"

#include <algorithm>
#include <vector>

namespace tuner {

std::size_t characterLength(std::string_view s) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(0);
    // ASCII is one byte. A first byte of 0x80..0xC1 (a continuation byte or an overlong two-byte
    // lead) falls to the final else and gives 0.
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
    // The second byte's range depends on the lead. E0 A0 80 (U+0800) passes, while E0 9F BF is
    // refused as overlong. A truncated tail also gives 0, so callers escape only the lead byte and
    // start again at the next one.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

bool isControl(std::string_view character) {
    const auto b = static_cast<unsigned char>(character[0]);
    // Single bytes here are the C0 controls and DEL.
    if (character.size() == 1) return b < 0x20 || b == 0x7F;
    // U+0080..U+009F: C2 80 .. C2 9F.
    return character.size() == 2 && b == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

namespace {

void escape(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

// The printable form of each character of `bytes`, in order.
std::vector<std::string> printableCharacters(std::string_view bytes) {
    std::vector<std::string> out;
    while (!bytes.empty()) {
        const std::size_t length = characterLength(bytes);
        std::string shown;
        if (length == 0) {
            // Only this one byte is consumed, so a valid character right after a malformed byte is
            // still recognised.
            escape(shown, static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
        } else if (isControl(bytes.substr(0, length))) {
            for (std::size_t k = 0; k < length; ++k)
                escape(shown, static_cast<unsigned char>(bytes[k]));
            bytes.remove_prefix(length);
        } else {
            shown.assign(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
        out.push_back(std::move(shown));
    }
    return out;
}

}  // namespace

std::string printableText(std::string_view bytes, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    while (!bytes.empty()) {
        // The check comes before each character, so "..." appears only when bytes remain. With
        // maxCharacters 0, any non-empty input gives just "...", and with npos nothing is cut.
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

std::string printableFileName(std::string_view bytes, std::size_t maxCharacters) {
    // Cheap for the usual name: nothing to escape and short enough.
    if (bytes.size() <= maxCharacters && characterCount(bytes) == bytes.size() &&
        std::none_of(bytes.begin(), bytes.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x20 || b >= 0x7F;
        }))
        return std::string(bytes);
    const std::vector<std::string> characters = printableCharacters(bytes);
    std::string out;
    if (characters.size() <= maxCharacters) {
        for (const std::string& c : characters) out += c;
        return out;
    }
    // "..." counts as one; the end, which names the file, keeps the most.
    const std::size_t kept = maxCharacters > 1 ? maxCharacters - 1 : 0;
    const std::size_t head = kept / 3;
    const std::size_t tail = kept - head;
    for (std::size_t k = 0; k < head; ++k) out += characters[k];
    out += "...";
    for (std::size_t k = characters.size() - tail; k < characters.size(); ++k) out += characters[k];
    return out;
}

std::size_t characterCount(std::string_view bytes) {
    std::size_t count = 0;
    while (!bytes.empty()) {
        const std::size_t length = characterLength(bytes);
        // Stepping one byte past a malformed lead matches printableText, where such a byte becomes
        // one escape.
        bytes.remove_prefix(length == 0 ? 1 : length);
        ++count;
    }
    return count;
}

std::string firstCharacters(std::string_view bytes, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < count && at < bytes.size(); ++k) {
        const std::size_t length = characterLength(bytes.substr(at));
        // at always lands on a character boundary, so no well-formed character is split. A count
        // beyond the text returns all of it.
        at += length == 0 ? 1 : length;
    }
    return std::string(bytes.substr(0, at));
}

}  // namespace tuner
