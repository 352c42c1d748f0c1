/*
 * Measures and places text by simple sums, so layout results can be worked out by hand. Texts are
 * first decoded to code points, then widths are added from left to right. Cursor drawing and
 * character positions share positionOf, while the point-to-index search walks the same advances,
 * so the two directions agree. The extra blank width set by the layout counts in those positions
 * but not in the string, substring and character widths.
 */
#include "support/FixedWidthTextFace.h"

#include <vector>

#include "engine/core/KEngineText.h"

namespace {

// Collects code points up to the first zero, which is not stored, so the text must be
// zero-terminated. The loop depends on decodeChar moving the position forward.
std::vector<uint32_t> decode(const void* text, int32_t encoding) {
    std::vector<uint32_t> codePoints;
    int32_t position = 0;
    for (uint32_t codePoint = KEngineText::decodeChar(encoding, text, position, true); codePoint != 0;
         codePoint = KEngineText::decodeChar(encoding, text, position, true)) {
        codePoints.push_back(codePoint);
    }
    return codePoints;
}

}  // namespace

FixedWidthTextFace::FixedWidthTextFace() = default;

float FixedWidthTextFace::widthOf(uint32_t codePoint) const {
    const auto found = widths.find(codePoint);
    return found != widths.end() ? found->second : 10.0f;
}

std::string FixedWidthTextFace::utf8(const char32_t* text) {
    std::string bytes;
    for (const uint32_t codePoint : decode(text, KEngineText::kEncodingUtf32)) {
        // Four bytes are enough for any code point in UTF-8.
        char units[4];
        int32_t count = 0;
        KEngineText::encodeChar(KEngineText::kEncodingUtf8, units, 4, count, codePoint);
        bytes.append(units, static_cast<size_t>(count));
    }
    return bytes;
}

float FixedWidthTextFace::advanceOf(uint32_t codePoint, float spacing) const {
    // With a spacing of 2 and an extra width of 3, a default blank advances 10 + 2 + 3 = 15 and a
    // default letter 12.
    return widthOf(codePoint) + spacing + (codePoint == 32 ? spaceExtraWidth : 0.0f);
}

float FixedWidthTextFace::getStringWidth(const void* text, float spacing, float scale, int32_t textEncoding) {
    float width = 0;
    for (const uint32_t codePoint : decode(text, textEncoding == -1 ? encoding : textEncoding)) {
        // Spacing is added after the last character too, and the scale covers it: two default
        // characters with spacing 1 and scale 2 give (11 + 11) * 2 = 44.
        width += widthOf(codePoint) + spacing;
    }
    return width * scale;
}

float FixedWidthTextFace::getSubstringWidth(const void* text, int32_t count, float spacing, float scale) {
    float width = 0;
    const std::vector<uint32_t> codePoints = decode(text, encoding);
    // A count past the end stops at the text's end, and a zero or negative count measures nothing.
    for (size_t i = 0; i < codePoints.size() && static_cast<int64_t>(i) < count; ++i) {
        width += widthOf(codePoints[i]) + spacing;
    }
    return width * scale;
}

float FixedWidthTextFace::getCharWidth(uint32_t codePoint, float spacing) {
    // The zero code point gets no width, not even the spacing.
    return codePoint == 0 ? 0.0f : widthOf(codePoint) + spacing;
}

float FixedWidthTextFace::getCharOffset(uint32_t codePoint) {
    const auto found = offsets.find(codePoint);
    return found != offsets.end() ? found->second : 0.0f;
}

void FixedWidthTextFace::drawString(const void* text, int32_t x, int32_t y, float spacing, int32_t textEncoding) {
    // The text must be UTF-32, because the log conversion reads it that way whatever encoding is
    // passed.
    calls.record("drawString", utf8(static_cast<const char32_t*>(text)), x, y, spacing, textEncoding);
}

void FixedWidthTextFace::drawStringInRect(const void* text, int32_t clipX1, int32_t clipY1, int32_t clipX2,
                                          int32_t clipY2, int32_t xOffset, int32_t yOffset, float spacing,
                                          int32_t cursor, KTextCursorCallback callback, void* userData,
                                          int32_t textEncoding) {
    calls.record("drawStringInRect", utf8(static_cast<const char32_t*>(text)), clipX1, clipY1, clipX2, clipY2, xOffset,
                 yOffset, spacing, cursor, textEncoding);
    float x1 = 0;
    float x2 = 0;
    // The position is worked out only when there is a callback, and a cursor outside the text
    // makes no callback. The right and bottom clip edges are logged but do not limit the cell.
    if (callback != nullptr && positionOf(text, static_cast<float>(clipX1) + static_cast<float>(xOffset), spacing,
                                          cursor, x1, x2, textEncoding)) {
        const auto top = static_cast<float>(clipY1 + yOffset);
        for (int32_t step = 0; step < 3; ++step) {
            callback(this, userData, step, x1, top, x2, top + static_cast<float>(height));
        }
    }
}

bool FixedWidthTextFace::getCharPositionF(const void* text, float x1, float x2, float xOffset, float spacing,
                                          int32_t index, float& outX1, float& outX2, int32_t textEncoding) {
    calls.record("getCharPositionF", utf8(static_cast<const char32_t*>(text)), x1, x2, xOffset, spacing, index);
    return positionOf(text, x1 + xOffset, spacing, index, outX1, outX2, textEncoding);
}

bool FixedWidthTextFace::positionOf(const void* text, float start, float spacing, int32_t index, float& outX1,
                                    float& outX2, int32_t textEncoding) const {
    const std::vector<uint32_t> codePoints = decode(text, textEncoding);
    // On failure the outputs are left as they were. An index equal to the length passes, since a
    // cursor may stand behind the last character.
    if (index < 0 || static_cast<size_t>(index) > codePoints.size()) {
        return false;
    }
    float pen = start;
    for (int32_t i = 0; i < index; ++i) {
        pen += advanceOf(codePoints[static_cast<size_t>(i)], spacing);
    }
    outX1 = pen;
    // Behind the last character the cell is as wide as a blank. For "ab" from 100 with spacing 1,
    // index 2 gives 122 to 132; the spacing is not part of the cell.
    outX2 = pen + widthOf(static_cast<size_t>(index) < codePoints.size() ? codePoints[static_cast<size_t>(index)] : 32);
    return true;
}

int32_t FixedWidthTextFace::getCharIndexAtPointF(const void* text, float x1, float x2, float xOffset, float spacing,
                                                 float pointX, bool clamp, int32_t textEncoding) {
    calls.record("getCharIndexAtPointF", utf8(static_cast<const char32_t*>(text)), x1, x2, xOffset, spacing, pointX,
                 clamp);
    const std::vector<uint32_t> codePoints = decode(text, textEncoding);
    float pen = x1 + xOffset;
    if (pointX < pen) {
        return clamp ? 0 : -1;
    }
    for (size_t i = 0; i < codePoints.size(); ++i) {
        const float next = pen + advanceOf(codePoints[i], spacing);
        // A cell includes its left edge but not its right one. For "ab" from 0 without spacing,
        // point 10 gives index 1, and point 20 falls through to the end: 2 when clamped, otherwise
        // -1.
        if (pointX < next) {
            return static_cast<int32_t>(i);
        }
        pen = next;
    }
    return clamp ? static_cast<int32_t>(codePoints.size()) : -1;
}

void FixedWidthTextFace::setSpaceExtraWidth(float width) {
    spaceExtraWidth = width;
    calls.record("setSpaceExtraWidth", width);
}
