#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demogen/GlyphFace.h"

namespace demogen {

// What one image font is made of.
struct ImageFontRecipe {
    // Names the descriptor "<stem>.txt" and the glyph sheet "<stem lower-cased>.png".
    std::string stem;
    int32_t pixelSize = 16;
    // A second layer, drawn before the main one: the glyphs in half-transparent black, moved
    // down and right.
    bool shadow = false;
    // The characters to render; those the face lacks are left out.
    std::u32string characters;
    // Every character advances by this many pixels, its glyph centred on the advance; 0 keeps
    // the face's own advances and kerning.
    int32_t fixedAdvance = 0;
};

// An image font rendered from a TrueType face: one sheet of white glyphs whose alpha is their
// coverage, and the text files that describe it.
//
// Each glyph has a cell on the sheet that holds its advance and its ink with a clear pixel on
// either side, as high as the line; the cell's left edge lies xOffset pixels from the pen (never
// more than -1) and its top at the line's top, so the baseline is ascent pixels down. Cells run
// left to right in rows at most kSheetWidth pixels wide.
class ImageFontSheet {
public:
    static constexpr int32_t kSheetWidth = 1024;

    struct Glyph {
        char32_t code = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t xOffset = 0;
        int32_t advance = 0;
    };
    struct KerningPair {
        char32_t first = 0;
        char32_t second = 0;
        int32_t offset = 0;
    };

    ImageFontSheet(const GlyphFace& face, const ImageFontRecipe& recipe);

    const std::vector<Glyph>& glyphs() const { return cells; }
    const std::vector<KerningPair>& kerning() const { return pairs; }
    int32_t width() const { return sheetWidth; }
    int32_t height() const { return sheetHeight; }
    int32_t ascent() const { return lineAscent; }
    int32_t lineHeight() const { return cellHeight; }
    // The sheet's R, G, B, A bytes, top row first.
    const std::vector<uint8_t>& pixels() const { return rgba; }
    // The sheet as a PNG file.
    std::vector<uint8_t> png() const;

    // The font descriptor naming the sheet file: 8-bit characters when every character fits,
    // else UTF-16 little-endian after FF FE.
    std::string descriptor(const std::string& sheetName) const;
    // The same glyphs as a described-font XML, in the same encoding.
    std::string describedFontXml(const std::string& sheetName) const;

private:
    void place(const std::vector<RenderedGlyph>& rendered);

    ImageFontRecipe recipe;
    int32_t faceSize = 0;
    int32_t gap = 0;
    int32_t lineAscent = 0;
    int32_t cellHeight = 0;
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    std::vector<Glyph> cells;
    std::vector<KerningPair> pairs;
    std::vector<uint8_t> rgba;
};

}  // namespace demogen
