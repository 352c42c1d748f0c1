#pragma once

#include <cstdint>

// One character of a bitmap font (KText), built by the framework's font from its description. A
// table of them ends with a record whose code point is 0.
struct KTextGlyph {
    int32_t codePoint = 0;
    // Inclusive pixel rectangle on the page.
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    int16_t advance = 0;
    // The font's line height, read from the table's first record only.
    int16_t height = 0;
    // Page 0-7, and the offsets below, count only once KEngineText::setBitmapFontEncoding was
    // called; before that every glyph is on page 0 without offsets.
    int32_t page = 0;
    // Added to the pen before the glyph, except before a string's first character.
    int32_t xOffset = 0;
    // Added to y when drawing.
    int32_t yOffset = 0;
};
