/*
 * Supplies font descriptor texts for the image font's fuzz target. One is a full descriptor that
 * uses many commands together; the others are short and aim at unknown names, quoting, rectangles
 * outside the sheet, deep nesting and UTF-16 input in both byte orders.
 */
#include <string>
#include <string_view>

#include "support/FuzzSeeds.h"

namespace {

// The text as a UTF-16 file after its byte-order mark, little- or big-endian.
FuzzSeed Utf16Seed(std::string name, std::u16string_view text, bool bigEndian) {
    FuzzSeed seed{std::move(name), {}};
    seed.bytes = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (const char16_t c : text) {
        const auto low = static_cast<uint8_t>(c & 0xFF);
        const auto high = static_cast<uint8_t>(c >> 8);
        // U+0416 is written as 16 04 in little-endian order and as 04 16 in big-endian order.
        seed.bytes.insert(seed.bytes.end(), {bigEndian ? high : low, bigEndian ? low : high});
    }
    return seed;
}

// The image name must match the 64 by 16 sheet that the target writes beside the descriptor. Chars
// has 7 entries, so the rectangles, widths and offsets have 7 as well. The rectangle widths add up
// to 36, within the sheet, and Bold's first rectangle ends exactly at its right edge, 48 + 16 =
// 64.
constexpr std::string_view kTwoLayers =
        "# two layers over the sheet\n"
        "SetDefaultPointSize 16;\n"
        "CreateLayer Main; LayerSetImage Main 'blocks.png';\n"
        "LayerSetAscent Main 12; LayerSetLineSpacingOffset Main 2; LayerSetSpacing Main 1;\n"
        "Define Chars ('A', 'V', ' ', '', '\"', '(', ';');\n"
        "CreateHorzSpanRectList Rects (0, 0, 0, 16) (8, 8, 4, 4, 4, 4, 4);\n"
        "LayerSetImageMap Main Chars Rects;\n"
        "LayerSetCharWidths Main Chars (9, 9, 5, 3, 4, 4, 4);\n"
        "LayerSetCharOffsets Main Chars ((-1, 0), (-1, 0), (0, 0), (0, 0), (0, 0), (0, 1), (0, 2));\n"
        "LayerSetKerningPairs Main ('AV', 'VA', \"A'\") (-2, -1, 300);\n"
        "LayerSetCharOrders Main ('V') (3);\n"
        "CreateLayerFrom Shadow Main;\n"
        "LayerSetColorMult Shadow (0, 0, 0, 0.5); LayerSetColorAdd Shadow (0.1, 0, 0, 0);\n"
        "LayerSetOffset Shadow (2, 2); LayerSetBaseOrder Shadow -1; LayerSetDrawMode Shadow 1;\n"
        "CreateLayer Bold; LayerSetImage Bold 'blocks'; LayerRequireTags Bold ('bold');\n"
        "LayerExcludeTags Main ('BOLD'); LayerPointRange Bold 10 -1; LayerSetPointSize Bold 8;\n"
        "LayerSetImageMap Bold ('A', 'a') ((48, 0, 16, 16), (0, 0, 1, 1));\n"
        "SetCharMap ('a') ('A');\n";

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    // The rectangle in bad_rectangles starts inside the sheet but has a negative width and a
    // height of 99 against 16.
    return {
            TextSeed("two_layers", kTwoLayers),
            TextSeed("errors", "CreateLayer Main; LayerSetAscent Other 3; Nonsense;"),
            TextSeed("quotes", "Define A ('it''s', \"a\\\"b\", '\\;', 'x\\,y');\nDefine B (A, (A, (A)));\n# end"),
            TextSeed("bad_rectangles",
                     "CreateLayer M; LayerSetImage M 'blocks.png'; LayerSetImageMap M ('A') ((60, 0, -8, 99));"),
            TextSeed("nesting", std::string(300, '(') + std::string(300, ')')),
            Utf16Seed("utf16_le", u"CreateLayer M; LayerSetCharWidths M ('\u0416', '\u00e9') (10, 11);", false),
            Utf16Seed("utf16_be", u"SetDefaultPointSize 9; Define X ('\u044f');\uffffignored", true),
    };
}
