#include "platform/system/Latin1.h"

#include <cstdint>

namespace platform {

std::string latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char byte : latin1) {
        const auto unit = static_cast<uint8_t>(byte);
        if (unit < 0x80) {
            utf8.push_back(byte);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return utf8;
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        int length = 1;
        uint32_t codePoint = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            codePoint = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = lead < 0xF0 ? 3 : 1;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0x80) {
            latin1.push_back('?');
            ++i;
            continue;
        }
        if (lead >= 0xF8 || i + static_cast<size_t>(length) > utf8.size()) {
            latin1.push_back('?');
            ++i;
            continue;
        }
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            const auto follower = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
            if ((follower & 0xC0) != 0x80) {
                wellFormed = false;
                break;
            }
            codePoint = (codePoint << 6) | (follower & 0x3F);
        }
        if (!wellFormed) {
            latin1.push_back('?');
            ++i;
            continue;
        }
        latin1.push_back(codePoint < 256 ? static_cast<char>(codePoint) : '?');
        i += static_cast<size_t>(length);
    }
    return latin1;
}

}  // namespace platform
