/*
 * Converts the text table in one pass over its characters, giving up at the first one the output
 * cannot hold; an empty source gives the two leading bytes alone.
 */
#include "demo/demogen/GameTextsFile.h"

#include "platform/system/Utf8.h"

namespace demogen {

std::optional<std::string> gameTextsFile(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    const auto unit = [&out](char32_t c) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    };
    size_t position = 0;
    while (position < utf8.size()) {
        const size_t start = position;
        const char32_t c = platform::decodeUtf8(utf8, position);
        // U+FFFD stands for a decoding failure unless the source itself spells that character as
        // EF BF BD.
        const bool replaced = c == platform::kReplacementCharacter && utf8.compare(start, 3, "\xEF\xBF\xBD") != 0;
        if (replaced || c > 0xFFFF || c == 0xFEFF) {
            return std::nullopt;
        }
        // Dropping each CR and writing one before each LF gives the same output for LF and CR LF
        // sources.
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            unit(U'\r');
        }
        unit(c);
    }
    if (!utf8.empty() && utf8.back() != '\n') {
        unit(U'\r');
        unit(U'\n');
    }
    return out;
}

}  // namespace demogen
