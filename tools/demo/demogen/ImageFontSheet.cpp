/*
 * Turns the characters of a recipe into one glyph sheet and the texts that describe it. The
 * constructor does the work in a fixed order: it renders each character, settles the line's ascent
 * and height, has place lay out the cells and paint the pixels, and then gathers the kerning.
 * After that nothing changes, and png, descriptor and describedFontXml only format the same data,
 * which keeps the sheet and its texts in step. The caller gives both text writers the name under
 * which it saves the PNG.
 */
#include "demo/demogen/ImageFontSheet.h"

#include <algorithm>
#include <optional>

#include "demo/demogen/PngWriter.h"

namespace demogen {

namespace {

// Pairs per kerning command and items per line of a list, to keep the files readable.
constexpr size_t kPairsPerCommand = 64;
constexpr size_t kItemsPerLine = 16;

// Widens char by char without decoding, so it is meant for ASCII text.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string number(int64_t value) {
    return widen(std::to_string(value));
}

// A character item of the descriptor language: in apostrophes, the apostrophe itself as two of
// them; a text with an apostrophe in double quotes. None for a text holding both kinds.
std::optional<std::u16string> quoted(const std::u16string& text) {
    if (text == u"'") {
        return u"''";
    }
    if (text.find(u'\'') == std::u16string::npos) {
        return u"'" + text + u"'";
    }
    if (text.find(u'"') == std::u16string::npos) {
        return u"\"" + text + u"\"";
    }
    return std::nullopt;
}

std::u16string list(const std::vector<std::u16string>& items) {
    std::u16string out = u"(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The break comes before items 16, 32 and so on, counted from 0, so no line holds more
            // than 16.
            out += i % kItemsPerLine == 0 ? u",\n    " : u", ";
        }
        out += items[i];
    }
    return out + u")";
}

// 8-bit characters when all fit, else UTF-16 little-endian after its byte-order mark.
std::string encode(const std::u16string& text) {
    // A single character above 255 turns the whole file to UTF-16.
    const bool narrow = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 256; });
    std::string out;
    if (narrow) {
        out.reserve(text.size());
        for (const char16_t c : text) {
            out += static_cast<char>(c);
        }
        return out;
    }
    out = "\xFF\xFE";
    for (const char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Escapes what would break an attribute in double quotes; the apostrophe can stay as it is there.
// The cast loses nothing, since the constructor admits no character above 0xFFFF.
std::u16string xmlCharacter(char32_t c) {
    switch (c) {
        case U'"':
            return u"&quot;";
        case U'&':
            return u"&amp;";
        case U'<':
            return u"&lt;";
        case U'>':
            return u"&gt;";
        default:
            return std::u16string(1, static_cast<char16_t>(c));
    }
}

}  // namespace

ImageFontSheet::ImageFontSheet(const GlyphFace& face, const ImageFontRecipe& recipe)
    : recipe(recipe), faceSize(recipe.pixelSize), gap(face.lineGap()) {
    int32_t above = face.ascender();
    int32_t below = face.descender();
    std::vector<RenderedGlyph> rendered;
    for (const char32_t c : recipe.characters) {
        // One UTF-16 unit per character: the fonts' pages hold no more.
        std::optional<RenderedGlyph> glyph = c <= 0xFFFF ? face.render(c) : std::nullopt;
        if (!glyph) {
            continue;
        }
        // Half of the spare width goes to the left of the glyph: one that advances 7 pixels in a
        // fixed 10 moves right by 3 / 2 = 1. A glyph wider than the fixed advance moves left in
        // the same way.
        if (recipe.fixedAdvance > 0) {
            glyph->left += (recipe.fixedAdvance - glyph->advance) / 2;
            glyph->advance = recipe.fixedAdvance;
        }
        // Ink that reaches beyond the face's own metrics makes the line taller, so that each glyph
        // fits its cell. Glyphs without rows have no ink to count.
        if (glyph->rows > 0) {
            above = std::max(above, glyph->top);
            below = std::max(below, glyph->rows - glyph->top);
        }
        // Cells and rendered grow together, a skipped character entering neither, because place
        // pairs them by index. The zeros are filled in there.
        cells.push_back(Glyph{c, 0, 0, 0, 0, glyph->advance});
        rendered.push_back(std::move(*glyph));
    }
    lineAscent = above;
    cellHeight = above + below;
    // place reads lineAscent and cellHeight, so both must be final by now.
    place(rendered);
    // With a fixed advance, kerning would upset the even spacing, so no pairs are gathered.
    if (recipe.fixedAdvance > 0 || !face.hasKerning()) {
        return;
    }
    for (const Glyph& first : cells) {
        for (const Glyph& second : cells) {
            const int32_t offset = face.kerning(first.code, second.code);
            // Only offsets that fit a signed byte are kept; a pair beyond that range is left
            // unkerned, not clamped.
            if (offset != 0 && offset >= -128 && offset <= 127) {
                pairs.push_back(KerningPair{first.code, second.code, offset});
            }
        }
    }
}

// Works in two passes: the first gives each cell its place and so finds the size of the sheet, the
// second copies the coverage into a buffer of that size.
void ImageFontSheet::place(const std::vector<RenderedGlyph>& rendered) {
    int32_t x = 0;
    int32_t y = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const RenderedGlyph& glyph = rendered[i];
        // The cell spans both the advance and the ink, with a clear pixel on each side. A glyph
        // with left 2, width 7 and advance 10 gets left -1 and right 11, a cell 12 wide; with left
        // -2 the cell would start at -3.
        const int32_t left = std::min(0, glyph.left) - 1;
        const int32_t right = std::max(glyph.advance, glyph.left + glyph.width) + 1;
        // The test for x > 0 keeps a cell wider than the whole sheet from leaving an empty row
        // before it.
        if (x > 0 && x + (right - left) > kSheetWidth) {
            x = 0;
            y += cellHeight;
        }
        cells[i].x = x;
        cells[i].y = y;
        cells[i].width = right - left;
        cells[i].xOffset = left;
        x += right - left;
        sheetWidth = std::max(sheetWidth, x);
    }
    // y is the top of the last row, so its height is still to be added; without cells the sheet is
    // 0 by 0.
    sheetHeight = cells.empty() ? 0 : y + cellHeight;
    rgba.assign(static_cast<size_t>(sheetWidth) * static_cast<size_t>(sheetHeight) * 4, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const RenderedGlyph& glyph = rendered[i];
        // Subtracting xOffset turns a distance from the pen into one from the cell's edge: left 2
        // with xOffset -1 puts the ink 3 pixels into the cell.
        const int32_t originX = cells[i].x + glyph.left - cells[i].xOffset;
        // lineAscent is at least the top of each glyph with ink, so this never lies above the
        // cell.
        const int32_t originY = cells[i].y + lineAscent - glyph.top;
        for (int32_t row = 0; row < glyph.rows; ++row) {
            for (int32_t column = 0; column < glyph.width; ++column) {
                const size_t at = (static_cast<size_t>(originY + row) * static_cast<size_t>(sheetWidth) +
                                   static_cast<size_t>(originX + column)) *
                                  4;
                // The colour is white even where coverage is 0; only alpha carries the shape.
                rgba[at] = 255;
                rgba[at + 1] = 255;
                rgba[at + 2] = 255;
                rgba[at + 3] = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) +
                                              static_cast<size_t>(column)];
            }
        }
    }
}

std::vector<uint8_t> ImageFontSheet::png() const {
    return encodeRgbaPng(static_cast<uint32_t>(sheetWidth), static_cast<uint32_t>(sheetHeight), rgba);
}

// Writes one set of Chars, Rects, Widths and Offsets lists for each row of the sheet, numbered
// from 0, then the kerning in batches, then the shadow layer if asked for.
std::string ImageFontSheet::descriptor(const std::string& sheetName) const {
    std::u16string text = u"# generated by make_fonts: " + widen(recipe.stem) + u", " + number(faceSize) + u" px\n";
    text += u"SetDefaultPointSize " + number(faceSize) + u";\n";
    text += u"CreateLayer Main;\n";
    text += u"LayerSetImage Main " + quoted(widen(sheetName)).value_or(u"''") + u";\n";
    text += u"LayerSetAscent Main " + number(lineAscent) + u";\n";
    text += u"LayerSetLineSpacingOffset Main " + number(gap) + u";\n";
    size_t row = 0;
    for (size_t start = 0; start < cells.size(); ++row) {
        size_t end = start;
        std::vector<std::u16string> characters;
        std::vector<std::u16string> widths;
        std::vector<std::u16string> advances;
        std::vector<std::u16string> offsets;
        // Cells of one row share their y and stand next to each other in the vector, as place
        // fills the rows in order, so a change of y ends the row.
        for (; end < cells.size() && cells[end].y == cells[start].y; ++end) {
            // Reading the optional unchecked holds because one character cannot be both kinds of
            // quote, the only case in which quoted gives none.
            characters.push_back(*quoted(std::u16string(1, static_cast<char16_t>(cells[end].code))));
            widths.push_back(number(cells[end].width));
            advances.push_back(number(cells[end].advance));
            std::u16string offset = u"(";
            offset.append(number(cells[end].xOffset)).append(u", 0)");
            offsets.push_back(offset);
        }
        const std::u16string n = number(static_cast<int64_t>(row));
        text += u"Define Chars" + n + u" " + list(characters) + u";\n";
        // Only widths are listed, not positions: the cells of a row start at x 0 and touch each
        // other, so each left edge is the sum of the widths before it.
        text += u"CreateHorzSpanRectList Rects" + n + u" (0, " + number(cells[start].y) + u", 0, " +
                number(cellHeight) + u")\n    " + list(widths) + u";\n";
        text += u"Define Widths" + n + u" " + list(advances) + u";\n";
        text += u"Define Offsets" + n + u" " + list(offsets) + u";\n";
        text += u"LayerSetImageMap Main Chars" + n + u" Rects" + n + u";\n";
        text += u"LayerSetCharWidths Main Chars" + n + u" Widths" + n + u";\n";
        text += u"LayerSetCharOffsets Main Chars" + n + u" Offsets" + n + u";\n";
        start = end;
    }
    for (size_t start = 0; start < pairs.size(); start += kPairsPerCommand) {
        std::vector<std::u16string> names;
        std::vector<std::u16string> values;
        for (size_t i = start; i < std::min(pairs.size(), start + kPairsPerCommand); ++i) {
            const std::u16string pair{static_cast<char16_t>(pairs[i].first), static_cast<char16_t>(pairs[i].second)};
            // A pair of an apostrophe and a double quote cannot be quoted and is left out; name
            // and value are added together so that the two lists stay aligned.
            if (const std::optional<std::u16string> item = quoted(pair)) {
                names.push_back(*item);
                values.push_back(number(pairs[i].offset));
            }
        }
        text += u"LayerSetKerningPairs Main\n    " + list(names) + u"\n    " + list(values) + u";\n";
    }
    // The shadow is made from Main, so it comes after the commands that set Main up.
    if (recipe.shadow) {
        text += u"CreateLayerFrom Shadow Main;\n";
        text += u"LayerSetColorMult Shadow (0, 0, 0, 0.5);\n";
        text += u"LayerSetOffset Shadow (2, 2);\n";
        text += u"LayerSetBaseOrder Shadow -1;\n";
    }
    return encode(text);
}

std::string ImageFontSheet::describedFontXml(const std::string& sheetName) const {
    // The reader adds 2 to the ascent it finds.
    std::u16string text = u"<ZelkaFont ascent=\"" + number(lineAscent - 2) + u"\" descent=\"" +
                          number(cellHeight - lineAscent) + u"\" height=\"" + number(cellHeight) + u"\" size=\"" +
                          number(faceSize) + u"\" kerning=\"0\" name=\"" + widen(recipe.stem) +
                          u"\" style=\"Regular\">\n  <ImagePlanes>\n    <Plane id=\"0\" path=\"" + widen(sheetName) +
                          u"\"/>\n  </ImagePlanes>\n  <FontTable>\n";
    // The corners sx2 and sy2 are the last pixels inside the cell, hence the -1: a cell at x 24
    // and 12 wide ends at 35. As each cell starts at the line's top, y_offset is 0. The kerning
    // pairs are not written here.
    for (const Glyph& glyph : cells) {
        text += u"    <Char code=\"" + xmlCharacter(glyph.code) + u"\" graphic_id=\"0\" sx1=\"" + number(glyph.x) +
                u"\" sy1=\"" + number(glyph.y) + u"\" sx2=\"" + number(glyph.x + glyph.width - 1) + u"\" sy2=\"" +
                number(glyph.y + cellHeight - 1) + u"\" advance=\"" + number(glyph.advance) + u"\" x_offset=\"" +
                number(glyph.xOffset) + u"\" y_offset=\"0\"/>\n";
    }
    return encode(text + u"  </FontTable>\n</ZelkaFont>\n");
}

}  // namespace demogen
