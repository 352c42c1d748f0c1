/*
 * Turns code points into UTF-8 bytes and back, and checks whole texts. The decoder reports failure
 * by returning U+FFFD, and the checker runs that same decoder from sequence to sequence, so both
 * agree on what is malformed. Each decode moves the position on by at least one byte, which is
 * what ends the checker's loop.
 */
#include "platform/system/Utf8.h"

#include <cstdint>

namespace platform {

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

char32_t decodeUtf8(std::string_view utf8, size_t& position) {
    const uint8_t lead = static_cast<uint8_t>(utf8[position++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    // A byte that is no continuation stays unread: E2 41 gives U+FFFD and leaves position on 41,
    // which the next call decodes as 'A'.
    for (int i = 0; i < length; ++i) {
        if (position >= utf8.size() || (static_cast<uint8_t>(utf8[position]) & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        value = (value << 6) | (static_cast<uint8_t>(utf8[position++]) & 0x3F);
    }
    // Well-shaped bytes can still carry a bad value: C0 80 yields 0, under the two-byte minimum of
    // 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    return value;
}

size_t findInvalidUtf8(std::string_view text) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    size_t position = 0;
    while (position < text.size()) {
        const size_t start = position;
        // A correctly encoded U+FFFD decodes to the same value as a failure, so the source bytes
        // decide.
        if (decodeUtf8(text, position) == kReplacementCharacter && text.substr(start, 3) != kEncodedReplacement) {
            return start;
        }
    }
    return std::string_view::npos;
}

}  // namespace platform
