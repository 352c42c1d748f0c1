#pragma once

#include <cstdint>
#include <string>

class TempFolder;

namespace Lark {
class LarkFont;
}

// Described fonts for the tests, written into a folder beside their glyph page (a PNG made by
// libpng).
//
// The uniform font: the characters 32-126, each in a cell of 10 x 16 pixels on one 160 x 96 page
// (column (c - 32) % 16, row (c - 32) / 16), every advance 10, so that a text of n characters is
// 10n pixels wide. The page is opaque white. Its root reads ascent 10, descent 3, height 16,
// size 12, kerning 0, name "Uniform", style "Regular".
struct UniformFont {
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kCellHeight = 16;
    static constexpr int32_t kColumns = 16;

    // The XML without its page, naming the page file as given.
    static std::string xml(const std::string& pagePath);
    // Writes "<name>.xml" and its page "<name>_0.png" into the folder (the page named without a
    // folder, so it is found beside the XML); returns the XML's path.
    static std::string write(const TempFolder& folder, const std::string& name = "uniform");
    // Writes the font into the folder and opens it into the font with its face made; on the
    // recording back end the log of its glyph page is labelled "page". False when it does not open.
    static bool openRecorded(Lark::LarkFont& font, const TempFolder& folder);
    // The page's PNG file.
    static std::string page();
    // The character whose cell has its left top corner there; 0 for none.
    static char32_t characterAt(float left, float top);
};
