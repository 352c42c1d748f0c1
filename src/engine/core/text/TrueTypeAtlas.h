#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TrueTypeFont;

// The glyphs of a list of code points rendered at a font's current size and packed into at most
// eight square RGBA pages (white, coverage as alpha), with their metrics in pixels.
struct TrueTypeAtlas {
    struct Glyph {
        uint32_t codePoint = 0;
        // The glyph's cell on its page, x2 and y2 exclusive.
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        float advance = 0;
        int32_t page = 0;
        float xOffset = 0;
        float yOffset = 0;
    };

    // In ascending code point order; code points whose glyph cannot be loaded have none.
    std::vector<Glyph> glyphs;
    // How far the highest glyph reaches above the font's ascender; included in every y offset.
    int32_t rise = 0;
    // Width and height of every page.
    int32_t side = 0;
    // One array of side x side words per page.
    std::vector<std::vector<uint32_t>> pages;

    // Packs with light hinting, paints with normal hinting; each painted bitmap is cut to the cell
    // the packing recorded. codePoints ascending. The file name is for the diagnostic when eight
    // pages do not hold every glyph.
    static TrueTypeAtlas build(TrueTypeFont& font, std::span<const uint32_t> codePoints, std::string_view fileName);
};
