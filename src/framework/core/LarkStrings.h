#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers of the framework. Narrow text is 8-bit (one byte a character, Latin-1 where it
// matters); wide text is UTF-16. The two are converted byte for byte, never through a locale.
namespace Lark {

// Case mapping changes only the letters A-Z and a-z; every other character stays as it is.
std::u16string ToUpper(std::u16string_view text);
std::string ToUpper(std::string_view text);
std::u16string ToLower(std::u16string_view text);
std::string ToLower(std::string_view text);
std::u16string ToUpperCopy(std::u16string_view text);
std::string ToUpperCopy(std::string_view text);
std::u16string ToLowerCopy(std::u16string_view text);
std::string ToLowerCopy(std::string_view text);

// Each byte becomes the character of the same value 0-255.
std::u16string WidenString(std::string_view text);
std::u16string WidenText(std::string_view text);

// Each character below 256 becomes the byte of the same value. A text holding any character of
// 256 or more cannot be narrowed and gives "".
std::string NarrowString(std::u16string_view text);

// Appends the tokens of the text to the vector. With no delimiters the text is split into words
// at white space (blank, tab, line feed, vertical tab, form feed, carriage return); otherwise
// at the given characters, and runs of them give no empty tokens.
void SplitTokens(std::u16string_view text, std::vector<std::u16string>& tokens, std::u16string_view delimiters);

}  // namespace Lark
