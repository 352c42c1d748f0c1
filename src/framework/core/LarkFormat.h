#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/FormatArg.h"

// printf-style formatting into narrow or wide strings, with arguments checked by type.
//
// Directives: %[flags][width][.precision][length]conversion with the flags '-', '+', ' ', '0'
// and '#', '*' for a width or precision taken from the arguments, and the conversions d i u o x
// X c s p f F e E g G and %%. Length modifiers are read; only hh and h change a value (they cut
// it to 8 or 16 bits), the others are not needed since each argument carries its type. Numbers
// are written as the C library writes them in the "C" locale, whatever the locale.
//
// Arguments: a %s takes narrow or wide text in either output; wide text in narrow output is
// narrowed (text that cannot be narrowed is written as nothing). An argument of another kind
// than its directive asks for is written as its own kind would be: a number given to %s with
// %d, %u, %c (characters), %g or %p, text given to a number directive as text. Integers and
// floating-point values convert into each other for the numeric directives. A directive whose
// argument is missing is written as it stands; extra arguments are ignored.
//
// Output is capped at kFormatLimit units; a longer result is cut there.
namespace Lark {

using FormatArgs = std::span<const FormatArg>;

inline constexpr size_t kFormatLimit = size_t{160} << 13;

std::string VFormat(std::string_view format, FormatArgs args);
std::u16string VFormat(std::u16string_view format, FormatArgs args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> captured{FormatArg(args)...};
    return VFormat(format, captured);
}

template <typename... Args>
std::u16string Format(std::u16string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> captured{FormatArg(args)...};
    return VFormat(format, captured);
}

}  // namespace Lark
