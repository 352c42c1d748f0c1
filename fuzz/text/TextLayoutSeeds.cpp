/*
 * Builds inputs for the text layout target, each a six-byte settings header followed by text in
 * the encoding that the header selects.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "support/FuzzSeeds.h"

namespace {

// Header bytes: encoding, style, width, spacing, flags, probe; then the text.
FuzzSeed seed(std::string name, std::string_view header, std::string_view text) {
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return {std::move(name), std::move(bytes)};
}

// Writes each unit low byte first, whatever the host's byte order: U+4E01 becomes 01 4E. U+1F600
// arrives as a surrogate pair, so it takes four bytes.
std::string utf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Four bytes for each character, lowest first: U+1F600 becomes 00 F6 01 00.
std::string utf32(std::u32string_view text) {
    std::string bytes;
    for (const char32_t unit : text) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>(unit >> shift & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes in the headers; without it a header would end at its
    // first zero. In "blanks kept" the target reads 0xF8 as -8 eighths, a spacing of -1, and flags
    // of 2 as a line height of 0.
    return {
            seed("left", "\x00\x00\x50\x00\x00\x03"sv, "The quick brown fox\njumps over\r\n\tthe lazy dog"),
            seed("justified", "\x00\x03\x40\x08\x01\x07"sv, "aa bb cc dd ee ff gg hh ii jj kk"),
            seed("anywhere", "\x01\x04\x10\x00\x01\x02"sv, "abcdefghijklmnop \xE4\xB8\x80\xE4\xB8\x81xyz"),
            seed("blanks kept", "\x00\x05\x00\xF8\x02\x01"sv, "   wide   words   "),
            seed("wide", "\x02\x02\x20\x00\x01\x05"sv, utf16(u"\u4E01\u4E00 ab\uFEFF\nc\U0001F600")),
            seed("wide32", "\x05\x01\x30\x10\x01\x09"sv, utf32(U"\U0001F600 \u4E00\u4E01 abc\n\n")),
            seed("far", "\x01\x01\x20\x00\x01\x02"sv, "a\xE4\xB8\x82\xE4\xB8\x82\xE4\xB8\x82 b\n\xE4\xB8\x82"),
            seed("long", "\x00\x00\xFF\x00\x00\x40"sv, std::string(5000, 'm') + "\nend"),
    };
}
