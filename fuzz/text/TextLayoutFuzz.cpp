#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/KEngineText.h"
#include "engine/core/KText.h"

// Input: byte 0 the encoding (0-5), byte 1 the style (0-5), byte 2 the box width, byte 3 the
// spacing in eighths (signed), byte 4 flags (bit 0: bitmap fonts read pages and offsets and use
// the encoding; bit 1: a line height of 0), byte 5 a character index and point; the rest is the
// text, terminated by the harness. A bitmap face without pictures lays it out, measures it,
// "draws" it and maps indexes and points, on one line and on many.
namespace {

KTextGlyph glyph(int32_t codePoint, int16_t width, int16_t advance, int32_t page, int32_t xOffset, int32_t yOffset) {
    KTextGlyph record;
    record.codePoint = codePoint;
    record.x2 = static_cast<int16_t>(width - 1);
    record.y2 = 15;
    record.advance = advance;
    record.height = 18;
    record.page = page;
    record.xOffset = xOffset;
    record.yOffset = yOffset;
    return record;
}

std::vector<KTextGlyph> makeTable() {
    std::vector<KTextGlyph> table;
    for (int32_t codePoint = 32; codePoint < 127; ++codePoint) {
        table.push_back(glyph(codePoint, static_cast<int16_t>(codePoint % 13), static_cast<int16_t>(codePoint % 17),
                              codePoint % 9, codePoint % 7 - 3, codePoint % 5 - 2));
    }
    table.push_back(glyph(0x4E00, 16, 18, 1, 0, 0));
    table.push_back(glyph(0x4E01, 40, 60, 0, 0, 0));
    table.push_back(glyph(0x1F600, 20, 22, 2, 1, 1));
    // Pen positions past the 32-bit range.
    table.push_back(glyph(0x4E02, 8, 10, 0, 2000000000, -2000000000));
    table.push_back(glyph(-5, 4, 4, 0, 0, 0));
    table.push_back(KTextGlyph());
    return table;
}

void nothing(KTextFace*, void*, int32_t, float, float, float, float) {
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    static const std::vector<KTextGlyph> table = makeTable();
    const int32_t encoding = data[0] % 6;
    const int32_t style = data[1] % 6;
    const int32_t width = data[2];
    const float spacing = static_cast<float>(static_cast<int8_t>(data[3])) / 8;
    const bool extended = (data[4] & 1) != 0;
    const float lineHeight = (data[4] & 2) != 0 ? 0.0f : -1.0f;
    const int32_t probe = data[5];
    // Whole 32-bit units, so that every encoding reads aligned units, and two zero units after.
    std::vector<uint32_t> text((size - 6 + 3) / 4 + 2, 0);
    std::memcpy(text.data(), data + 6, size - 6);

    KEngineText::restoreTextDefaults();
    if (extended) {
        KEngineText::setBitmapFontEncoding(encoding);
    }
    KText face;
    face.setGlyphTable(table.data());
    face.setLineSpacing(static_cast<float>(data[3] % 5));

    face.getMultilineStringHeight(text.data(), 0, width, 0, style, spacing, lineHeight);
    face.getMultilineStringWidth(text.data(), 0, width, 0, style, spacing, lineHeight);
    face.drawMultilineString(text.data(), 0, width, 0, style, spacing, lineHeight);
    face.drawMultilineStringWithCursor(text.data(), 0, 0, width, 60, style, probe % 7 - 3, -probe, spacing, probe,
                                       nothing, nullptr, lineHeight);
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    face.getMultilineCharPosition(text.data(), 0, 0, width, 60, style, 0, 0, spacing, probe, x1, y1, x2, y2,
                                  lineHeight);
    face.getMultilineCharIndexAtPoint(text.data(), 0, 0, width, 60, style, 0, 0, spacing, probe, probe / 4, lineHeight);

    face.getStringWidth(text.data(), spacing, 1.5f, encoding);
    face.getSubstringWidth(text.data(), probe, spacing, 1);
    face.drawString(text.data(), 3, 4, spacing, encoding);
    face.drawStringF(text.data(), 3.5f, 4, spacing, 2, encoding);
    face.drawStringRightAligned(text.data(), 100, 0, spacing);
    face.drawStringCenteredF(text.data(), 0, 100, 0, spacing);
    face.drawStringInRect(text.data(), 5, 5, width, 20, -probe, probe % 9 - 4, spacing, probe % 40, nothing, nullptr,
                          encoding);
    face.getCharPosition(text.data(), 0, width, 2, spacing, probe % 40, x1, x2, encoding);
    face.getCharIndexAtPointF(text.data(), 0, 100, 1, spacing, static_cast<float>(probe), (probe & 1) != 0, encoding);
    face.drawNumber(probe * -12345, 0, 0, spacing);
    KEngineText::restoreTextDefaults();
    return 0;
}
