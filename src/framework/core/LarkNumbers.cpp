/*
 * Turns narrow or wide text into numbers by one pass over the characters, with no locale involved.
 * Both public overloads of a parser share one template, so the two widths accept the same texts.
 * The result is set to zero before anything is checked and written again only on success, so a
 * refused text leaves zero.
 */
#include "framework/core/LarkNumbers.h"

#include <cstdint>

namespace Lark {

namespace {

int DigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    return -1;
}

// Accumulates in 32-bit unsigned arithmetic so that long digit strings wrap instead of
// overflowing a signed int.
template <typename CharT>
bool ParseIntText(std::basic_string_view<CharT> text, int& value) {
    value = 0;
    if (text.empty()) {
        return false;
    }
    const bool negative = text[0] == '-';
    uint32_t accumulated = 0;
    uint32_t base = 10;
    // "0x1F" reads 0, switches the base to 16 at the 'x', then accumulates 1 and 1 * 16 + 15 = 31.
    // Before the switch a letter such as 'a' has digit value 10, which is not below base 10, and
    // is refused.
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const int digit = DigitValue(c);
        if (digit >= 0 && static_cast<uint32_t>(digit) < base) {
            accumulated = accumulated * base + static_cast<uint32_t>(digit);
        } else if ((c == U'x' || c == U'X') && i == 1 && accumulated == 0) {
            base = 16;
        } else {
            return false;
        }
    }
    if (negative) {
        // Negating while unsigned lets "-2147483648" through without signed overflow.
        accumulated = 0u - accumulated;
    }
    value = static_cast<int>(accumulated);
    return true;
}

template <typename CharT>
bool ParseDoubleText(std::basic_string_view<CharT> text, double& value) {
    value = 0.0;
    if (text.empty()) {
        return false;
    }
    const bool negative = text[0] == '-';
    size_t i = negative ? 1 : 0;
    double result = 0.0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char32_t c = text[i];
        if (c < U'0' || c > U'9') {
            return false;
        }
        result = result * 10.0 + static_cast<double>(c - U'0');
    }
    double scale = 0.1;
    // The first step passes the '.'; without one, the index is already at the end and the loop
    // does not run. For "12.5" this adds 5 * 0.1 to 12.
    for (++i; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c < U'0' || c > U'9') {
            return false;
        }
        result += static_cast<double>(c - U'0') * scale;
        scale /= 10.0;
    }
    value = negative ? -result : result;
    return true;
}

}  // namespace

bool ParseInt(std::u16string_view text, int& value) {
    return ParseIntText(text, value);
}
bool ParseInt(std::string_view text, int& value) {
    return ParseIntText(text, value);
}
bool ParseDouble(std::u16string_view text, double& value) {
    return ParseDoubleText(text, value);
}
bool ParseDouble(std::string_view text, double& value) {
    return ParseDoubleText(text, value);
}

}  // namespace Lark
