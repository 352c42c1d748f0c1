/*
 * Builds a font whose layout can be worked out by hand, since the XML and the page picture come
 * from the same grid constants. write puts both files side by side and openRecorded loads them
 * into a font. characterAt runs the grid backwards, from a cell's corner on the page to its
 * character.
 */
#include "support/DescribedFontFiles.h"

#include <cstdint>
#include <vector>

#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/PngFixture.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"

namespace {

constexpr int32_t kFirst = 32;
constexpr int32_t kLast = 126;
// The 95 characters fill 16 columns in 6 rows, with the last of the 96 cells left over.
constexpr int32_t kRows = 6;

// The code stands in a double-quoted attribute, where a bare quote, ampersand or less-than sign
// would break the XML. Only characters 32-126 come in, so the cast to char loses nothing.
std::string escaped(char32_t c) {
    switch (c) {
        case U'"':
            return "&quot;";
        case U'&':
            return "&amp;";
        case U'<':
            return "&lt;";
        case U'>':
            return "&gt;";
        default:
            return std::string(1, static_cast<char>(c));
    }
}

}  // namespace

std::string UniformFont::xml(const std::string& pagePath) {
    std::string text =
            "<ZelkaFont ascent=\"10\" descent=\"3\" height=\"16\" size=\"12\" kerning=\"0\" name=\"Uniform\" "
            "style=\"Regular\">\n"
            "  <ImagePlanes>\n"
            "    <Plane id=\"0\" path=\"" +
            pagePath +
            "\"/>\n"
            "  </ImagePlanes>\n"
            "  <FontTable>\n";
    // The second corner is inclusive, hence the -1. 'A' (65) is index 33, so column 1 and row 2:
    // its cell runs from 10,32 to 19,47.
    for (int32_t c = kFirst; c <= kLast; ++c) {
        const int32_t x = (c - kFirst) % kColumns * kAdvance;
        const int32_t y = (c - kFirst) / kColumns * kCellHeight;
        text += "    <Char code=\"" + escaped(static_cast<char32_t>(c)) + "\" graphic_id=\"0\" sx1=\"" +
                std::to_string(x) + "\" sy1=\"" + std::to_string(y) + "\" sx2=\"" + std::to_string(x + kAdvance - 1) +
                "\" sy2=\"" + std::to_string(y + kCellHeight - 1) + "\" advance=\"" + std::to_string(kAdvance) +
                "\" x_offset=\"0\" y_offset=\"0\"/>\n";
    }
    text += "  </FontTable>\n</ZelkaFont>\n";
    return text;
}

std::string UniformFont::page() {
    PngFixture png;
    png.width = kColumns * kAdvance;
    png.height = kRows * kCellHeight;
    // Colour type 6 is RGBA in PNG, so each pixel takes four samples.
    png.colorType = 6;
    png.samples.assign(static_cast<size_t>(png.width) * png.height * 4, 0xFF);
    const std::vector<uint8_t> bytes = png.encode();
    return std::string(bytes.begin(), bytes.end());
}

std::string UniformFont::write(const TempFolder& folder, const std::string& name) {
    folder.write(name + "_0.png", page());
    // "fonts/uniform" splits into "fonts/" and the page name "uniform_0.png". Without a slash npos
    // + 1 wraps to 0, the base is empty and the whole name is kept.
    const std::string base = name.substr(0, name.find_last_of('/') + 1);
    const std::string pageName = name.substr(base.size()) + "_0.png";
    return folder.write(name + ".xml", xml(pageName));
}

bool UniformFont::openRecorded(Lark::LarkFont& font, const TempFolder& folder) {
    if (!font.Open(Lark::WidenString(write(folder)))) {
        return false;
    }
    // Called for its effect, as the result is dropped: the face is to exist before the page is
    // asked for.
    font.GetTextFace();
    Lark::LarkImage* const page = font.GetPage(0);
    // A missing page or a picture of another back end gives null here; the label is then skipped
    // and the font still counts as opened.
    if (auto* const picture = dynamic_cast<RecordingGraphic*>(page != nullptr ? page->GetGraphic() : nullptr)) {
        picture->calls.setLabel("page");
    }
    return true;
}

char32_t UniformFont::characterAt(float left, float top) {
    const auto column = static_cast<int32_t>(left) / kAdvance;
    const auto row = static_cast<int32_t>(top) / kCellHeight;
    const int32_t c = kFirst + row * kColumns + column;
    // The column check keeps a position right of the page from running into the next row: 160,0
    // would otherwise give 48, the character '0'.
    return c >= kFirst && c <= kLast && column < kColumns ? static_cast<char32_t>(c) : 0;
}
