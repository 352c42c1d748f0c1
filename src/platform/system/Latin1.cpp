/*
 * Converts between the two encodings one character at a time, relying on Latin-1 bytes having the
 * same numbers as code points 0 to 255.
 */
#include "platform/system/Latin1.h"

#include <cstdint>

#include "platform/system/Utf8.h"

namespace platform {

std::string latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char byte : latin1) {
        // char may be signed: through uint8_t the byte 0xE9 becomes code point 233, not a negative
        // number.
        appendUtf8(utf8, static_cast<uint8_t>(byte));
    }
    return utf8;
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    size_t position = 0;
    while (position < utf8.size()) {
        const char32_t codePoint = decodeUtf8(utf8, position);
        latin1.push_back(codePoint < 256 ? static_cast<char>(codePoint) : '?');
    }
    return latin1;
}

}  // namespace platform
