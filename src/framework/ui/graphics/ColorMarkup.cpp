/*
 * Reads a colour switch's six-character name as a number: a leading 'o' marks a keyword, anything
 * else is taken as hexadecimal digits.
 */
#include "framework/ui/graphics/ColorMarkup.h"

namespace Lark {

namespace {

uint32_t HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10u;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10u;
    }
    return 0;
}

}  // namespace

uint32_t MarkupColor(std::u16string_view name, uint32_t oldColor) {
    if (name.front() == u'o') {
        return name == u"oldclr" ? oldColor : 0;
    }
    uint32_t value = 0;
    for (const char16_t c : name) {
        // Earlier digits move up four bits, so "FF8000" gives 0xFF8000.
        value = value << 4 | HexDigit(c);
    }
    return value;
}

}  // namespace Lark
