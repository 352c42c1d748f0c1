#pragma once

#include <cstdint>
#include <string_view>

namespace Lark {

// Numbers read from the start of a text the way scanf's "%d" and "%f" read them, without a
// locale: leading white space is passed over, an optional sign and the number are read, and
// whatever follows is ignored. False, with the value untouched, when no number starts the text.

// Decimal digits; values beyond the int range saturate.
bool ScanInt(std::u16string_view text, int32_t& value);
// Digits with an optional '.' and fraction and an optional exponent. Infinities, NaN and numbers
// beyond the range of a double are not read.
bool ScanFloat(std::u16string_view text, double& value);

}  // namespace Lark
