/*
 * Works on single UTF-16 units, so a character beyond the basic plane comes out as two escapes,
 * one per surrogate.
 */
#include "support/ShownText.h"

#include <cstdio>

std::string shownText(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out;
}
