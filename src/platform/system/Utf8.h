#pragma once

#include <string>
#include <string_view>

namespace platform {

// The one UTF-8 codec of the platform layer, for the desktop services that speak UTF-8.

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

// Decodes the sequence at position (which must lie inside the text) and moves position past the
// bytes it used. Malformed input (a stray continuation byte, an overlong or truncated sequence,
// a surrogate or a value above U+10FFFF) gives U+FFFD.
char32_t decodeUtf8(std::string_view utf8, size_t& position);

// The offset of the first byte that does not start a well-formed UTF-8 sequence (a stray
// continuation byte, an overlong or truncated sequence, a surrogate or a value above U+10FFFF);
// std::string_view::npos when the whole text is UTF-8.
size_t findInvalidUtf8(std::string_view text);

}  // namespace platform
