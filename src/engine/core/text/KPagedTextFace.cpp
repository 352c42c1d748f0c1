/*
 * Walks zero-terminated texts with a pen, and uses much the same walk to measure, draw, clip and
 * map between indexes and positions. The public forms choose an encoding and whether positions
 * snap to pixels, then hand over to a few private walkers. Those call prepareGlyphs before
 * findGlyph, and use each glyph before asking for the next, since it may lie in their scratch.
 * Quads reach the shared batch through a QuadSink, which flushes on a page change, around cursor
 * callbacks and when the walker ends. Multi-line calls fill a layout and leave the walk to
 * KEngineText::layoutMultiline.
 */
#include "engine/core/text/KPagedTextFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/text/GlyphBatch.h"
#include "engine/core/text/IntegerRange.h"
#include "engine/render/KBatch.h"
#include "engine/render/KGraphic.h"

namespace {

// The space. Its advance can be widened by blankExtra, and its glyph also stands in for the
// terminator where a position after the text is needed.
constexpr uint32_t kPagedBlank = 32;

// The nearest pixel, halves upwards.
float snapPaged(float x) {
    // floor rounds downwards for negative values too, so 2.5 gives 3 and -2.5 gives -2. A cast
    // would truncate towards zero and shift glyphs left of the origin differently from those right
    // of it.
    const float whole = std::floor(x);
    return whole + (x - whole >= 0.5f ? 1.0f : 0.0f);
}

// Code points of a zero-terminated text, first to last; 0 at the end.
class TextReader {
public:
    TextReader(const void* text, int32_t encoding) : text(text), encoding(encoding) {}
    uint32_t next() { return KEngineText::decodeChar(encoding, text, position, true); }

private:
    const void* text;
    int32_t encoding;
    // Nothing sets this back to 0, so a second walk over the same text needs a new reader.
    int32_t position = 0;
};

// Sends quads to the shared glyph batch, beginning it again only when the page changes.
class QuadSink {
public:
    QuadSink() : batch(GlyphBatch::get()) {}
    // Quads still waiting are drawn when the walker returns, whichever way it leaves its loop.
    ~QuadSink() { pause(); }
    // A copy would hold its own begun flag for the same batch, and both destructors would flush
    // it.
    QuadSink(const QuadSink&) = delete;
    QuadSink& operator=(const QuadSink&) = delete;

    void use(KGraphic* page) {
        // A null page leaves current as it was, so the next glyph on that page continues the same
        // batch. After a pause the same page does get through, because begun is false by then.
        if (page == nullptr || batch == nullptr || (page == current && begun)) {
            return;
        }
        // The old page's quads have to be flushed while current still describes them; resume then
        // begins the batch on the new page.
        pause();
        current = page;
        resume();
    }
    // A glyph without a page is not drawn.
    void add(KGraphic* page, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float alpha,
             float centreDx, float centreDy) {
        use(page);
        // The page is tested again because use ignores a null one: without the test such a glyph
        // would be drawn from the page still in use. A missing batch leaves begun false, so batch
        // is not dereferenced.
        if (page != nullptr && begun) {
            batch->addBlendedScaled(sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, centreDx, centreDy);
        }
    }
    // Draws what was collected, so that a callback draws over it.
    void pause() {
        if (begun) {
            batch->flush();
            begun = false;
        }
    }
    void resume() {
        // current is set only once batch is known to exist, so it also guards the batch pointer
        // here. Before the first page has been chosen there is nothing to begin.
        if (current != nullptr && !begun) {
            batch->begin(current);
            begun = true;
        }
    }

private:
    KBatch* batch;
    KGraphic* current = nullptr;
    bool begun = false;
};

// The longest value, -2147483648, takes 11 characters and the terminator, which fits in 16.
// Callers pass digits from a temporary, which lives until the full call has returned; the pointer
// must not be kept beyond that.
struct NumberText {
    char digits[16];
    explicit NumberText(int32_t value) { std::snprintf(digits, sizeof digits, "%d", value); }
};

}  // namespace

KPagedTextFace::KPagedTextFace(bool scalesGlyphs) : scalesGlyphs(scalesGlyphs) {
}

int32_t KPagedTextFace::resolve(int32_t encoding) const {
    // -1 stands for the face's own encoding; other values pass through unchanged.
    return encoding == -1 ? getEncoding() : encoding;
}

float KPagedTextFace::advanceOf(uint32_t codePoint, const Glyph& glyph, float spacing) const {
    // penOffset is left out because it belongs before a glyph and is skipped for the first
    // character. The result is unscaled: drawLine multiplies the sum, spacing included, by its
    // scale.
    return glyph.advance + spacing + glyph.pageSpacing + (codePoint == kPagedBlank ? blankExtra : 0.0f);
}

// The setters reach only the pages that getPage returns at that moment. A page that appears later
// gets the stored tint and blend mode through this call.
void KPagedTextFace::applyLook(KGraphic& page) const {
    page.setTint(tintR, tintG, tintB, tintA);
    page.setBlendMode(blendMode);
}

float KPagedTextFace::measure(const void* text, int32_t encoding, int32_t count, float spacing, float scale) {
    if (!prepareGlyphs()) {
        return 0;
    }
    TextReader reader(text, encoding);
    float width = 0;
    Glyph scratch;
    // A negative count means the whole text. The index counts code points, so one without a glyph
    // adds no width but still uses up one of count.
    for (int32_t i = 0; count < 0 || i < count; ++i) {
        const uint32_t codePoint = reader.next();
        if (codePoint == 0) {
            break;
        }
        const Glyph* const glyph = findGlyph(codePoint, scratch);
        if (glyph != nullptr) {
            // Two glyphs of advance 10 and penOffset -1 with spacing 1 give 11 + 10 = 21: the
            // first skips its penOffset, and spacing is counted after the last one too. At scale 2
            // the result is 42.
            width += (i > 0 ? glyph->penOffset : 0.0f) + glyph->advance + spacing + glyph->pageSpacing;
        }
    }
    return width * scale;
}

float KPagedTextFace::getStringWidth(const void* text, float spacing, float scale, int32_t encoding) {
    return measure(text, resolve(encoding), -1, spacing, scale);
}

float KPagedTextFace::getSubstringWidth(const void* text, int32_t count, float spacing, float scale) {
    // Zero and negative counts have to stop here, since measure would take a negative one as the
    // whole text.
    return count > 0 ? measure(text, getEncoding(), count, spacing, scale) : 0.0f;
}

float KPagedTextFace::getCharWidth(uint32_t codePoint, float spacing) {
    Glyph scratch;
    // prepareGlyphs has to succeed before findGlyph is asked. Code point 0 is turned away first,
    // so it does not cause any preparation.
    const Glyph* const glyph = codePoint != 0 && prepareGlyphs() ? findGlyph(codePoint, scratch) : nullptr;
    if (glyph == nullptr) {
        return 0;
    }
    // penOffset is included here without regard to position, so this is the room a character takes
    // after another one. At the start of a string, measure counts it without that offset.
    return glyph->advance + spacing + glyph->pageSpacing + glyph->penOffset;
}

float KPagedTextFace::getCharOffset(uint32_t codePoint) {
    Glyph scratch;
    const Glyph* const glyph = prepareGlyphs() ? findGlyph(codePoint, scratch) : nullptr;
    if (glyph == nullptr) {
        return 0;
    }
    return glyph->penOffset;
}

void KPagedTextFace::setColor(float r, float g, float b, float a) {
    setTint(r, g, b, a);
}

void KPagedTextFace::setTint(float r, float g, float b, float a) {
    tintR = r;
    tintG = g;
    tintB = b;
    tintA = a;
    // The values are stored as well as passed on, so that applyLook can repeat them for a page
    // that has no picture yet.
    for (int32_t i = 0; i < 8; ++i) {
        if (KGraphic* const page = getPage(i)) {
            page->setTint(r, g, b, a);
        }
    }
}

void KPagedTextFace::setAlpha(float newAlpha) {
    // Unlike the tint, this is not handed to the pages. It travels with each quad, so it takes
    // effect from the next draw call.
    alpha = newAlpha;
}

void KPagedTextFace::setBlendMode(int32_t mode) {
    blendMode = mode;
    for (int32_t i = 0; i < 8; ++i) {
        if (KGraphic* const page = getPage(i)) {
            page->setBlendMode(mode);
        }
    }
}

void KPagedTextFace::drawLine(const void* text, int32_t encoding, float x, float y, float spacing, float scale,
                              bool snapped) {
    if (!prepareGlyphs()) {
        return;
    }
    // The integer forms draw at natural size; the float forms of bitmap fonts zoom each glyph
    // about its top left corner.
    const bool zoomed = scalesGlyphs && !snapped;
    // Without zooming, the scale stretches only the pen's movement, and a glyph's vertical offset
    // stays in natural pixels. With zooming at scale 2, a yOffset of 3 puts the glyph 6 below y.
    const float offsetScale = zoomed ? scale : 1.0f;
    TextReader reader(text, encoding);
    QuadSink sink;
    Glyph scratch;
    float pen = x;
    for (int32_t i = 0;; ++i) {
        const uint32_t codePoint = reader.next();
        if (codePoint == 0) {
            break;
        }
        const Glyph* const glyph = findGlyph(codePoint, scratch);
        // A code point without a glyph takes no room, but i still moves on, so the glyph after it
        // gets its penOffset even if it is the first one drawn.
        if (glyph == nullptr) {
            continue;
        }
        if (i > 0) {
            pen += glyph->penOffset * scale;
        }
        // Only the drawn position is rounded, never the pen, so fractions do not add up to an
        // error. Advances of 7.4 from 0 put the pen at 7.4 and 14.8, and the glyphs are drawn at 7
        // and 15.
        const float destinationX = (snapped ? snapPaged(pen) : pen) + glyph->drawOffset;
        const float destinationY = y + glyph->yOffset * offsetScale;
        if (zoomed) {
            // The last two arguments are minus half the glyph's size: a glyph 12 wide and 16 high
            // passes -6 and -8.
            sink.add(glyph->page, glyph->sx1, glyph->sy1, glyph->sx2, glyph->sy2, destinationX, destinationY, scale,
                     alpha, -(glyph->sx2 - glyph->sx1) / 2, -(glyph->sy2 - glyph->sy1) / 2);
        } else {
            sink.add(glyph->page, glyph->sx1, glyph->sy1, glyph->sx2, glyph->sy2, destinationX, destinationY, 1, alpha,
                     0, 0);
        }
        pen += advanceOf(codePoint, *glyph, spacing) * scale;
    }
}

void KPagedTextFace::drawString(const void* text, int32_t x, int32_t y, float spacing, int32_t encoding) {
    drawLine(text, resolve(encoding), static_cast<float>(x), static_cast<float>(y), spacing, 1, true);
}

void KPagedTextFace::drawStringF(const void* text, float x, float y, float spacing, float scale, int32_t encoding) {
    drawLine(text, resolve(encoding), x, y, spacing, scale, false);
}

void KPagedTextFace::drawRightAligned(const void* text, int32_t encoding, float x, float y, float spacing) {
    if (!prepareGlyphs()) {
        return;
    }
    // The reader only goes forwards, while the pen has to run from the right edge to the left. The
    // code points are therefore decoded first and then walked in reverse.
    std::vector<uint32_t> codePoints;
    TextReader reader(text, encoding);
    for (uint32_t codePoint = reader.next(); codePoint != 0; codePoint = reader.next()) {
        codePoints.push_back(codePoint);
    }
    QuadSink sink;
    Glyph scratch;
    float pen = x;
    for (auto it = codePoints.rbegin(); it != codePoints.rend(); ++it) {
        const Glyph* const glyph = findGlyph(*it, scratch);
        if (glyph == nullptr) {
            continue;
        }
        // The order mirrors the forward walk: the glyph's own advance comes off before it is drawn
        // and its penOffset afterwards, as that is the gap to the glyph on its left.
        pen -= glyph->advance + spacing + glyph->pageSpacing;
        // The integer and the float forms both round down here, while the pen keeps its fraction.
        // From x = 100, an advance of 9.5 and spacing of 1 leave the pen at 89.5 and draw the
        // glyph at 89.
        sink.add(glyph->page, glyph->sx1, glyph->sy1, glyph->sx2, glyph->sy2, std::floor(pen) + glyph->drawOffset,
                 y + glyph->yOffset, 1, alpha, 0, 0);
        pen -= glyph->penOffset;
    }
}

void KPagedTextFace::drawStringRightAligned(const void* text, int32_t x, int32_t y, float spacing) {
    drawRightAligned(text, getEncoding(), static_cast<float>(x), static_cast<float>(y), spacing);
}

void KPagedTextFace::drawStringRightAlignedF(const void* text, float x, float y, float spacing) {
    drawRightAligned(text, getEncoding(), x, y, spacing);
}

void KPagedTextFace::drawCentered(const void* text, int32_t encoding, int32_t x1, int32_t x2, int32_t y,
                                  float spacing) {
    // The width loses its fraction before centring. Holding it in 64 bits makes the next line's
    // subtraction 64-bit as well, so bounds near the ends of int32 cannot overflow it.
    const int64_t width = clampToInt32(measure(text, encoding, -1, spacing, 1));
    // Between 10 and 110, a width of 33 leaves 67, half of which is 33, so the text starts at 43.
    // A text wider than its bounds gives a negative remainder and sticks out on both sides:
    // between 10 and 20 the same width starts at -1.
    const int64_t left = x1 + (x2 - width - x1) / 2;
    drawLine(text, encoding, static_cast<float>(left), static_cast<float>(y), spacing, 1, true);
}

void KPagedTextFace::drawCenteredF(const void* text, int32_t encoding, float x1, float x2, float y, float spacing) {
    const float width = measure(text, encoding, -1, spacing, 1);
    // Nothing is rounded in this form: between 10 and 110 a width of 33.5 starts at 43.25.
    drawLine(text, encoding, x1 + (x2 - x1 - width) / 2, y, spacing, 1, false);
}

void KPagedTextFace::drawStringCentered(const void* text, int32_t x1, int32_t x2, int32_t y, float spacing) {
    drawCentered(text, getEncoding(), x1, x2, y, spacing);
}

void KPagedTextFace::drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) {
    drawCenteredF(text, getEncoding(), x1, x2, y, spacing);
}

// Numbers are drawn as 8-bit digits whatever the face's encoding.
void KPagedTextFace::drawNumber(int32_t value, int32_t x, int32_t y, float spacing) {
    drawString(NumberText(value).digits, x, y, spacing, KEngineText::kEncoding8Bit);
}

void KPagedTextFace::drawNumberRightAligned(int32_t value, int32_t x, int32_t y, float spacing) {
    // Calls the private walker directly, because the public right-aligned form takes no encoding
    // and would read the digits in the face's own.
    drawRightAligned(NumberText(value).digits, KEngineText::kEncoding8Bit, static_cast<float>(x), static_cast<float>(y),
                     spacing);
}

void KPagedTextFace::drawNumberCentered(int32_t value, int32_t x1, int32_t x2, int32_t y, float spacing) {
    drawCentered(NumberText(value).digits, KEngineText::kEncoding8Bit, x1, x2, y, spacing);
}

void KPagedTextFace::drawNumberF(int32_t value, float x, float y, float spacing, float scale) {
    drawStringF(NumberText(value).digits, x, y, spacing, scale, KEngineText::kEncoding8Bit);
}

void KPagedTextFace::drawNumberRightAlignedF(int32_t value, float x, float y, float spacing) {
    drawRightAligned(NumberText(value).digits, KEngineText::kEncoding8Bit, x, y, spacing);
}

void KPagedTextFace::drawNumberCenteredF(int32_t value, float x1, float x2, float y, float spacing) {
    drawCenteredF(NumberText(value).digits, KEngineText::kEncoding8Bit, x1, x2, y, spacing);
}

void KPagedTextFace::drawInRect(const void* text, int32_t encoding, float clipX1, float clipY1, float clipX2,
                                float clipY2, float xOffset, float yOffset, float spacing, int32_t cursor,
                                KTextCursorCallback callback, void* userData, bool snapped) {
    if (!prepareGlyphs()) {
        return;
    }
    // A reversed box becomes an empty one at its first corner, so the minimum and maximum steps
    // below work with ordered bounds.
    clipX2 = std::max(clipX2, clipX1);
    clipY2 = std::max(clipY2, clipY1);
    const float lineTop = clipY1 + yOffset;
    const float cellY1 = std::max(lineTop, clipY1);
    // The cursor cell is the line's height cut to the box. With a box from 10 to 30, yOffset -4
    // and height 16, the line spans 6 to 22 and the cell 10 to 22. The outer maximum keeps the
    // cell from turning inside out when the line lies wholly outside the box.
    const float cellY2 = std::max(cellY1, std::min(lineTop + static_cast<float>(getHeight()), clipY2));
    float cell[4] = {0, 0, 0, 0};
    bool cursorReached = false;

    TextReader reader(text, encoding);
    QuadSink sink;
    Glyph scratch;
    float pen = clipX1 + xOffset;
    for (int32_t i = 0;; ++i) {
        const uint32_t codePoint = reader.next();
        const bool atEnd = codePoint == 0;
        // The terminator takes the blank's cell, so that the cursor can stand after the text.
        const Glyph* const glyph = findGlyph(atEnd ? kPagedBlank : codePoint, scratch);
        if (glyph == nullptr) {
            // If the face has no blank either, the walk ends without a cell for a cursor after the
            // text.
            if (atEnd) {
                break;
            }
            continue;
        }
        if (i > 0) {
            pen += glyph->penOffset;
        }
        const float glyphX = (snapped ? snapPaged(pen) : pen) + glyph->drawOffset;
        // Later glyphs are not looked at once one starts at or beyond the right edge. This comes
        // before the cursor test, so a cursor out there gets no callback at all.
        if (glyphX >= clipX2) {
            break;
        }
        const bool atCursor = i == cursor && callback != nullptr;
        if (atCursor) {
            const float cellX1 = std::max(glyphX, clipX1);
            cell[0] = cellX1;
            cell[1] = cellY1;
            // A cursor glyph left of the box yields an empty cell at clipX1, not a negative width.
            cell[2] = std::max(cellX1, std::min(glyphX + glyph->cellWidth, clipX2));
            cell[3] = cellY2;
            cursorReached = true;
            // The glyph's page is chosen before pausing so that resume begins the batch on that
            // page. Pausing then draws the earlier glyphs, and phase 0 of the callback paints over
            // them but beneath the cursor's own glyph.
            sink.use(glyph->page);
            sink.pause();
            callback(this, userData, 0, cell[0], cell[1], cell[2], cell[3]);
            // The callback may have used the shared batch itself, so it is begun again before more
            // quads are added.
            sink.resume();
        }
        if (!atEnd) {
            float sx1 = glyph->sx1;
            float sy1 = glyph->sy1;
            float width = glyph->sx2 - glyph->sx1;
            float height = glyph->sy2 - glyph->sy1;
            float x = glyphX;
            float y = lineTop + glyph->yOffset;
            // Quads are drawn at natural size here, so a cut on screen equals the same cut on the
            // page. A glyph 16 high at y = 7 in a box starting at 10 loses 3 rows: sy1 grows by 3,
            // height falls to 13 and y becomes 10.
            if (y < clipY1) {
                sy1 += clipY1 - y;
                height -= clipY1 - y;
                y = clipY1;
            }
            height = std::min(height, clipY2 - y);
            if (x < clipX1) {
                sx1 += clipX1 - x;
                width -= clipX1 - x;
                x = clipX1;
            }
            width = std::min(width, clipX2 - x);
            // reach is measured from the unclipped position, so moving x to the edge does not
            // affect it. Glyphs wholly outside the box have ended up with a width or height of
            // zero or less.
            if (glyphX + glyph->reach > clipX1 && width > 0 && height > 0) {
                sink.add(glyph->page, sx1, sy1, sx1 + width, sy1 + height, x, y, 1, alpha, 0, 0);
            }
        }
        if (atCursor) {
            // The glyph has to be flushed before phase 1, which draws over it. At the terminator
            // there is no glyph, but both phases still run.
            sink.pause();
            callback(this, userData, 1, cell[0], cell[1], cell[2], cell[3]);
            sink.resume();
        }
        if (atEnd) {
            break;
        }
        pen += advanceOf(codePoint, *glyph, spacing);
    }
    // Phase 2 comes after the whole visible line, so the last quads must be drawn first.
    sink.pause();
    // This flag is set only when callback is not null, so no second test is needed.
    if (cursorReached) {
        callback(this, userData, 2, cell[0], cell[1], cell[2], cell[3]);
    }
}

void KPagedTextFace::drawStringInRect(const void* text, int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2,
                                      int32_t xOffset, int32_t yOffset, float spacing, int32_t cursor,
                                      KTextCursorCallback callback, void* userData, int32_t encoding) {
    drawInRect(text, resolve(encoding), static_cast<float>(clipX1), static_cast<float>(clipY1),
               static_cast<float>(clipX2), static_cast<float>(clipY2), static_cast<float>(xOffset),
               static_cast<float>(yOffset), spacing, cursor, callback, userData, true);
}

void KPagedTextFace::drawStringInRectF(const void* text, float clipX1, float clipY1, float clipX2, float clipY2,
                                       float xOffset, float yOffset, float spacing, int32_t cursor,
                                       KTextCursorCallback callback, void* userData, int32_t encoding) {
    drawInRect(text, resolve(encoding), clipX1, clipY1, clipX2, clipY2, xOffset, yOffset, spacing, cursor, callback,
               userData, false);
}

bool KPagedTextFace::findPosition(const void* text, int32_t encoding, float x1, float xOffset, float spacing,
                                  int32_t index, bool snapped, float& outX1, float& outX2) {
    // Both results start at x1, so they hold a value even when the search fails.
    outX1 = x1;
    outX2 = x1;
    if (index < 0 || !prepareGlyphs()) {
        return false;
    }
    TextReader reader(text, encoding);
    Glyph scratch;
    float pen = x1 + xOffset;
    for (int32_t i = 0; i <= index; ++i) {
        const uint32_t codePoint = reader.next();
        const bool atEnd = codePoint == 0;
        // The text ended before index. An index equal to the length is still valid and gets the
        // blank's cell: for a text of 3 characters, 3 succeeds and 4 fails.
        if (atEnd && i < index) {
            return false;
        }
        const Glyph* const glyph = findGlyph(atEnd ? kPagedBlank : codePoint, scratch);
        if (glyph == nullptr) {
            // A character without a glyph has no position of its own; before index it is merely
            // skipped without moving the pen.
            if (i == index) {
                return false;
            }
            continue;
        }
        if (i > 0) {
            pen += glyph->penOffset;
        }
        if (i == index) {
            outX1 = snapped ? snapPaged(pen) : pen;
            // The width is the bare advance, without spacing, added to the snapped left edge. A
            // pen at 7.4 with advance 8 gives 7 to 15 when snapped and 7.4 to 15.4 otherwise.
            outX2 = outX1 + glyph->advance;
            return true;
        }
        pen += advanceOf(codePoint, *glyph, spacing);
    }
    return false;
}

bool KPagedTextFace::getCharPosition(const void* text, int32_t x1, int32_t, int32_t xOffset, float spacing,
                                     int32_t index, int32_t& outX1, int32_t& outX2, int32_t encoding) {
    float left = 0;
    float right = 0;
    const bool found = findPosition(text, resolve(encoding), static_cast<float>(x1), static_cast<float>(xOffset),
                                    spacing, index, true, left, right);
    // The left edge is already whole here, or x1 after a failure; the right edge may still carry a
    // fraction, which is cut off.
    outX1 = clampToInt32(left);
    outX2 = clampToInt32(right);
    return found;
}

bool KPagedTextFace::getCharPositionF(const void* text, float x1, float, float xOffset, float spacing, int32_t index,
                                      float& outX1, float& outX2, int32_t encoding) {
    return findPosition(text, resolve(encoding), x1, xOffset, spacing, index, false, outX1, outX2);
}

int32_t KPagedTextFace::findIndex(const void* text, int32_t encoding, float x1, float xOffset, float spacing,
                                  float pointX, bool clamp) {
    if (!prepareGlyphs()) {
        return -1;
    }
    float pen = x1 + xOffset;
    // With clamp, a point left of the text belongs to index 0. This is settled before any
    // character is read, so it holds for an empty text too.
    if (clamp && pointX < pen) {
        return 0;
    }
    TextReader reader(text, encoding);
    Glyph scratch;
    for (int32_t i = 0;; ++i) {
        const uint32_t codePoint = reader.next();
        const bool atEnd = codePoint == 0;
        const Glyph* const glyph = findGlyph(atEnd ? kPagedBlank : codePoint, scratch);
        if (glyph == nullptr) {
            if (atEnd) {
                return clamp ? i : -1;
            }
            continue;
        }
        if (i > 0) {
            pen += glyph->penOffset;
        }
        // Positive spacing belongs to the character before it, so an advance of 10 with spacing 2
        // catches 12 pixels. Negative spacing does not shrink the area: with -2 the next glyph
        // starts at 8, and a point at 9 still goes to the first one, which is tested earlier.
        float hitWidth = spacing > 0 ? glyph->advance + spacing : glyph->advance;
        if (!atEnd && codePoint == kPagedBlank && blankExtra > 0) {
            hitWidth += blankExtra;
        }
        // The right end is exclusive, so a point exactly on the border goes to the following
        // character.
        if (pen <= pointX && pointX < pen + hitWidth) {
            return i;
        }
        // The point lies beyond the blank's cell after the text. i now equals the number of code
        // points read, the index at which a cursor stands after the last one.
        if (atEnd) {
            return clamp ? i : -1;
        }
        pen += advanceOf(codePoint, *glyph, spacing);
    }
}

int32_t KPagedTextFace::getCharIndexAtPoint(const void* text, int32_t x1, int32_t, int32_t xOffset, float spacing,
                                            int32_t pointX, bool clamp, int32_t encoding) {
    return findIndex(text, resolve(encoding), static_cast<float>(x1), static_cast<float>(xOffset), spacing,
                     static_cast<float>(pointX), clamp);
}

int32_t KPagedTextFace::getCharIndexAtPointF(const void* text, float x1, float, float xOffset, float spacing,
                                             float pointX, bool clamp, int32_t encoding) {
    return findIndex(text, resolve(encoding), x1, xOffset, spacing, pointX, clamp);
}

bool KPagedTextFace::hasCharacter(uint32_t codePoint) {
    Glyph scratch;
    return prepareGlyphs() && findGlyph(codePoint, scratch) != nullptr;
}

float KPagedTextFace::getLineSpacing() const {
    return lineSpacing;
}

void KPagedTextFace::setLineSpacing(float newLineSpacing) {
    lineSpacing = newLineSpacing;
}

void KPagedTextFace::setSpaceExtraWidth(float width) {
    // With 3 here, a blank moves the pen 3 further in the walks that use advanceOf. findIndex also
    // widens the blank's hit area, but only for a positive value.
    blankExtra = width;
}

KEngineText::MultilineLayout KPagedTextFace::makeLayout(const void* text, int32_t x1, int32_t y1, int32_t x2,
                                                        int32_t y2, int32_t style, int32_t scrollX, int32_t scrollY,
                                                        float spacing, float lineHeight, int32_t operation) {
    KEngineText::MultilineLayout layout;
    layout.face = this;
    layout.encoding = getEncoding();
    layout.text = text;
    layout.x1 = static_cast<float>(x1);
    layout.y1 = static_cast<float>(y1);
    layout.x2 = static_cast<float>(x2);
    layout.y2 = static_cast<float>(y2);
    layout.style = style;
    layout.scrollX = scrollX;
    layout.scrollY = scrollY;
    layout.spacing = spacing;
    // A negative line height asks for the face's own height; 0 is kept as given.
    layout.lineHeight = lineHeight < 0 ? static_cast<float>(getHeight()) : lineHeight;
    layout.lineSpacing = lineSpacing;
    layout.operation = operation;
    return layout;
}

void KPagedTextFace::drawMultilineString(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style,
                                         float spacing, float lineHeight) {
    if (!prepareGlyphs()) {
        return;
    }
    KEngineText::MultilineLayout layout =
            makeLayout(text, x1, y, x2, y, style, 0, 0, spacing, lineHeight, KEngineText::layoutDraw);
    KEngineText::layoutMultiline(layout);
}

int32_t KPagedTextFace::getMultilineStringWidth(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style,
                                                float spacing, float lineHeight) {
    if (!prepareGlyphs()) {
        return 0;
    }
    KEngineText::MultilineLayout layout =
            makeLayout(text, x1, y, x2, y, style, 0, 0, spacing, lineHeight, KEngineText::layoutWidest);
    return clampToInt32(KEngineText::layoutMultiline(layout));
}

int32_t KPagedTextFace::getMultilineStringHeight(const void* text, int32_t x1, int32_t x2, int32_t y, int32_t style,
                                                 float spacing, float lineHeight) {
    if (!prepareGlyphs()) {
        return 0;
    }
    KEngineText::MultilineLayout layout =
            makeLayout(text, x1, y, x2, y, style, 0, 0, spacing, lineHeight, KEngineText::layoutMeasure);
    // The layout's result is taken as a vertical position, so y is subtracted to get a height: 148
    // with y = 100 gives 48. The difference is made in 64 bits and clamped again, because a bottom
    // of 2000000000 with y = -2000000000 would not fit in int32.
    return clampToInt32(int64_t{clampToInt32(KEngineText::layoutMultiline(layout))} - y);
}

void KPagedTextFace::drawMultilineStringWithCursor(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                   int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                                   int32_t cursor, KTextCursorCallback callback, void* userData,
                                                   float lineHeight) {
    if (!prepareGlyphs()) {
        return;
    }
    KEngineText::MultilineLayout layout = makeLayout(text, x1, y1, x2, y2, style, scrollX, scrollY, spacing, lineHeight,
                                                     KEngineText::layoutDrawInBox);
    // index is the cursor's character for this operation. It and the callback have to be in place
    // before layoutMultiline runs, as makeLayout does not set them.
    layout.index = cursor;
    layout.callback = callback;
    layout.userData = userData;
    KEngineText::layoutMultiline(layout);
}

bool KPagedTextFace::getMultilineCharPosition(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                              int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                              int32_t index, int32_t& outX1, int32_t& outY1, int32_t& outX2,
                                              int32_t& outY2, float lineHeight) {
    if (!prepareGlyphs()) {
        return false;
    }
    KEngineText::MultilineLayout layout = makeLayout(text, x1, y1, x2, y2, style, scrollX, scrollY, spacing, lineHeight,
                                                     KEngineText::layoutCharPosition);
    layout.index = index;
    KEngineText::layoutMultiline(layout);
    // On failure the caller's four outputs stay untouched, unlike getCharPosition, which writes
    // them either way.
    if (!layout.found) {
        return false;
    }
    outX1 = clampToInt32(layout.outX1);
    outY1 = clampToInt32(layout.outY1);
    outX2 = clampToInt32(layout.outX2);
    outY2 = clampToInt32(layout.outY2);
    return true;
}

int32_t KPagedTextFace::getMultilineCharIndexAtPoint(const void* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                     int32_t style, int32_t scrollX, int32_t scrollY, float spacing,
                                                     int32_t pointX, int32_t pointY, float lineHeight) {
    if (!prepareGlyphs()) {
        return -1;
    }
    KEngineText::MultilineLayout layout = makeLayout(text, x1, y1, x2, y2, style, scrollX, scrollY, spacing, lineHeight,
                                                     KEngineText::layoutCharAtPoint);
    // Here index carries the result rather than a request. It starts at -1, so that is what the
    // caller gets if the layout does not set it.
    layout.index = -1;
    layout.pointX = static_cast<float>(pointX);
    layout.pointY = static_cast<float>(pointY);
    KEngineText::layoutMultiline(layout);
    return layout.index;
}
