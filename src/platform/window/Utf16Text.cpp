/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, so characters beyond U+FFFF
 * become surrogate pairs and back.
 */
#include "platform/window/Utf16Text.h"

#include <cstdint>

#include "platform/system/Utf8.h"

namespace platform {

namespace {

void appendUtf16(std::u16string& out, char32_t codePoint) {
    // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give
    // 0xDE00.
    if (codePoint >= 0x10000) {
        const char32_t value = codePoint - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(codePoint));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t position = 0;
    while (position < utf8.size()) {
        // decodeUtf8 moves position past what it read, which ends the loop.
        appendUtf16(out, decodeUtf8(utf8, position));
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low surrogate was used up with the high one.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner.
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform
