#pragma once

#include <string_view>

namespace Lark {

// Reads a whole text as an integer: an optional leading '-', then decimal digits, or "0x"/"0X"
// and hexadecimal digits (the 'x' must be the second character of the text). Any other
// character gives false and value 0. An empty text gives false; a lone '-' gives true and 0.
// Values beyond 32 bits wrap around as two's complement.
bool ParseInt(std::u16string_view text, int& value);
bool ParseInt(std::string_view text, int& value);

// Reads a whole text as a number: an optional leading '-', decimal digits, optionally '.' and
// fraction digits (".5" and "1." are accepted). No exponent, '+' or blank; anything else gives
// false and value 0.
bool ParseDouble(std::u16string_view text, double& value);
bool ParseDouble(std::string_view text, double& value);

}  // namespace Lark
