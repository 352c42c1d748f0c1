/*
 * Breaks text into lines that fit a box and, for each line, carries out one operation: measuring,
 * drawing, or converting between character index and position. ParagraphReader decodes a paragraph
 * at a time, breakLine picks the range of each line, and layOutLine aligns it and passes it to the
 * face. The current line top and the break-anywhere mode carry over from line to line, so lines
 * must be handled in text order. Results go back through the caller's layout record and the return
 * value.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/KEngineText.h"
#include "engine/core/text/IntegerRange.h"

namespace {

constexpr size_t kMaxParagraph = 4094;
constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kBlank = 32;
constexpr uint32_t kTab = 9;
constexpr uint32_t kLayoutByteOrderMark = 0xFEFF;

bool isBlankOrTab(uint32_t codePoint) {
    return codePoint == kBlank || codePoint == kTab;
}

// Characters from which on a paragraph may break between any two characters.
bool startsBreakAnywhere(uint32_t codePoint) {
    return codePoint >= 0x1000 && codePoint <= 0xFFFF && codePoint != kLayoutByteOrderMark;
}

// The nearest pixel, halves upwards.
int32_t snap(float x) {
    // Taking the floor first sends -2.5 to -2, where std::round would give -3.
    const float whole = std::floor(x);
    return clampToInt32(whole + (x - whole >= 0.5f ? 1.0f : 0.0f));
}

// One paragraph in UTF-32, zero-terminated, with the character index of its first character.
struct Paragraph {
    std::vector<char32_t> text;
    int32_t start = 0;
    int32_t length() const { return static_cast<int32_t>(text.size()) - 1; }
};

// Reads paragraphs one after the other; every code point read, the line feed or terminator that
// ends a paragraph included, counts one character index.
class ParagraphReader {
public:
    explicit ParagraphReader(const KEngineText::MultilineLayout& layout) : layout(layout) {}

    // Fills the paragraph; false once the text has ended.
    bool next(Paragraph& paragraph) {
        if (ended) {
            return false;
        }
        paragraph.start = counter;
        paragraph.text.clear();
        for (;;) {
            const uint32_t codePoint = KEngineText::decodeChar(layout.encoding, layout.text, position, true);
            ++counter;
            if (codePoint == 0 || codePoint == kLineFeed) {
                // An empty text still yields one empty paragraph, and so does the end of a text
                // whose last character is a line feed.
                ended = codePoint == 0;
                break;
            }
            // Skipped characters have already been counted, so the start of the next paragraph
            // still matches the source text.
            if (codePoint < kBlank || codePoint == kLayoutByteOrderMark || paragraph.text.size() >= kMaxParagraph) {
                continue;
            }
            paragraph.text.push_back(codePoint);
        }
        // The terminator gives text[length()] a valid element, which layOutParagraph overwrites
        // and restores when a line reaches the end.
        paragraph.text.push_back(0);
        return true;
    }

private:
    const KEngineText::MultilineLayout& layout;
    int32_t position = 0;
    int32_t counter = 0;
    bool ended = false;
};

// One line: paragraph characters [start, end), the next line starting at next.
struct Line {
    int32_t start = 0;
    int32_t end = 0;
    int32_t next = 0;
};

class Layout {
public:
    explicit Layout(KEngineText::MultilineLayout& layout)
        : args(layout),
          face(*layout.face),
          width(layout.x2 - layout.x1),
          x1(clampToInt32(layout.x1)),
          y1(clampToInt32(layout.y1)),
          x2(clampToInt32(layout.x2)),
          y2(clampToInt32(layout.y2)),
          lineTop(layout.y1) {}

    // Returns the widest line for layoutWidest, otherwise the bottom of the last line, or 0 when a
    // line ended the layout early. Both exits reset the extra blank width, because the face
    // belongs to the caller.
    float run() {
        args.found = false;
        ParagraphReader reader(args);
        Paragraph paragraph;
        while (reader.next(paragraph)) {
            if (!layOutParagraph(paragraph)) {
                face.setSpaceExtraWidth(0);
                return 0;
            }
        }
        face.setSpaceExtraWidth(0);
        if (args.operation == KEngineText::layoutWidest) {
            return widest;
        }
        // Each line added its spacing, so the last one is taken off: y1 10 and two lines of height
        // 20 with spacing 4 reach 58, and the result is 54.
        return lineTop - args.lineSpacing;
    }

private:
    // False when the layout is complete before the end of the text.
    bool layOutParagraph(Paragraph& paragraph) {
        const int32_t length = paragraph.length();
        // Reset for each paragraph; breakLine may switch it on, and it then holds for the rest of
        // that paragraph.
        breakAnywhere = args.style == 4 || args.style == 5;
        int32_t start = 0;
        // The body runs once even for an empty paragraph, so a blank line takes up its height.
        do {
            const Line line = breakLine(paragraph.text, start, length);
            const char32_t kept = paragraph.text[line.end];
            // The face calls get no length, so a temporary zero ends the line. The character must
            // be put back before the next line is read, since that line may begin with it.
            paragraph.text[line.end] = 0;
            const bool more = layOutLine(paragraph, line, line.next >= length);
            paragraph.text[line.end] = kept;
            if (!more) {
                return false;
            }
            start = line.next;
            lineTop += args.lineHeight + args.lineSpacing;
        } while (start < length);
        return true;
    }

    // Finds the line that begins at start. The next line always begins further on, which lets the
    // caller's loop end. With width 50 and 10 per character, "aaa bbb" exceeds the width at index
    // 5; the last break is the blank at 3, so the line is [0, 3) and the next starts at 4.
    Line breakLine(const std::vector<char32_t>& text, int32_t start, int32_t length) {
        Line line{start, length, length};
        if (start >= length) {
            return line;
        }
        // Starting at minus the first character's offset leaves that offset out of the measured
        // width.
        float reach = -face.getCharOffset(text[start]);
        int32_t lastBreak = -1;
        int32_t i = start;
        for (; i < length && reach <= width; ++i) {
            const uint32_t codePoint = text[i];
            if (isBlankOrTab(codePoint) || breakAnywhere) {
                lastBreak = i;
            }
            // Set after the break test above, so the character that switches the mode on is not
            // itself a break; the earliest one is before the character that follows.
            if (startsBreakAnywhere(codePoint)) {
                breakAnywhere = true;
            }
            reach += face.getCharWidth(codePoint, args.spacing);
        }
        if (reach > width && lastBreak < 0) {
            // A word wider than the box: whole, on a line of its own.
            for (; i < length && lastBreak < 0; ++i) {
                if (isBlankOrTab(text[i]) || breakAnywhere) {
                    lastBreak = i;
                }
                if (startsBreakAnywhere(text[i])) {
                    breakAnywhere = true;
                }
            }
        }
        // If lastBreak is still -1, the rest of the paragraph has no break and the line keeps its
        // initial end, the paragraph length.
        if (reach > width && lastBreak >= 0) {
            // A line never stays empty: one character goes on it alone when nothing else fits.
            line.end = lastBreak > start ? lastBreak : start + 1;
        }
        line.next = line.end;
        // Blanks around a break are dropped from both lines, except in style 5, which keeps them.
        if (args.style != 5) {
            while (line.next < length && isBlankOrTab(text[line.next])) {
                ++line.next;
            }
            while (line.end > start && isBlankOrTab(text[line.end - 1])) {
                --line.end;
            }
        }
        return line;
    }

    // False when the layout is complete.
    bool layOutLine(const Paragraph& paragraph, const Line& line, bool lastOfParagraph) {
        // Measuring needs only the advance of lineTop in layOutParagraph.
        if (args.operation == KEngineText::layoutMeasure) {
            return true;
        }
        const char32_t* const text = paragraph.text.data() + line.start;
        const int32_t length = paragraph.length();
        float charExtra = 0;
        float blankExtra = 0;
        // Styles 3 to 5 stretch a line to the box width. A line that runs to the end of the
        // paragraph keeps its natural width.
        if (args.style >= 3 && args.style <= 5 && line.end + 1 < length) {
            const int32_t count = line.end - line.start;
            const float lineWidth = face.getStringWidth(text, args.spacing, 1, KEngineText::kEncodingUtf32);
            int32_t blanks = 0;
            for (int32_t i = 0; i < count; ++i) {
                blanks += text[i] == kBlank ? 1 : 0;
            }
            if (breakAnywhere && count >= 2) {
                charExtra = (width - lineWidth) / static_cast<float>(count - 1);
            } else if (blanks > 0) {
                blankExtra = (width - lineWidth) / static_cast<float>(blanks);
            }
        }
        face.setSpaceExtraWidth(blankExtra);
        const float spacing = args.spacing + charExtra;
        float x = args.x1;
        // The width is measured only where it is needed: right alignment (style 1), centring
        // (style 2) and the widest line. Centring a 60 wide line in a box from 10 to 110 puts x at
        // 30.
        if (args.style == 1 || args.style == 2 || args.operation == KEngineText::layoutWidest) {
            const float lineWidth = face.getStringWidth(text, spacing, 1, KEngineText::kEncodingUtf32);
            if (args.style == 1) {
                x = args.x2 - lineWidth;
            } else if (args.style == 2) {
                x = args.x1 + (width - lineWidth) / 2;
            }
            widest = std::max(widest, lineWidth);
        }
        // Integer positions are summed in 64 bits and held within 32 when they are passed on.
        const int32_t pixelX = snap(x);
        const int32_t top = clampToInt32(lineTop);
        // Offsets from the box corner with scrolling added: pixelX 30, x1 10 and scrollX -5 give
        // 15.
        const int32_t lineOffsetX = clampToInt32(int64_t{pixelX} - x1 + args.scrollX);
        const int64_t rowTop = int64_t{top} - y1 + args.scrollY;
        // The characters of the paragraph that belong to this line; the last line also holds the
        // position after its last character.
        const int32_t first = paragraph.start + line.start;
        const int32_t past = paragraph.start + line.end + (lastOfParagraph ? 1 : 0);
        // The index within this line, or -1 if it lies elsewhere. With first 14 and past 19, index
        // 16 becomes 2. A blank dropped at a break belongs to no line, so its index matches none.
        const int32_t local = args.index >= first && args.index < past ? args.index - first : -1;
        switch (args.operation) {
            case KEngineText::layoutDraw:
                face.drawString(text, pixelX, top, spacing, KEngineText::kEncodingUtf32);
                break;
            case KEngineText::layoutDrawInBox: {
                // Unlike rowTop, this stays in the coordinates of y1 and y2, so that lines wholly
                // above or below the box can be skipped.
                const int64_t boxTop = int64_t{top} + args.scrollY;
                const int64_t boxBottom = boxTop + clampToInt32(args.lineHeight);
                if (args.y1 <= static_cast<float>(boxBottom) && static_cast<float>(boxTop) < args.y2) {
                    face.drawStringInRect(text, x1, y1, x2, y2, lineOffsetX, clampToInt32(rowTop), spacing, local,
                                          args.callback, args.userData, KEngineText::kEncodingUtf32);
                }
                break;
            }
            case KEngineText::layoutCharPosition: {
                float outX1 = 0;
                float outX2 = 0;
                // The results go through locals, so a failed lookup leaves the caller's fields
                // alone and found stays false.
                if (local >= 0 && face.getCharPositionF(text, std::floor(args.x1), std::floor(args.x2),
                                                        static_cast<float>(lineOffsetX), spacing, local, outX1, outX2,
                                                        KEngineText::kEncodingUtf32)) {
                    args.outX1 = outX1;
                    args.outX2 = outX2;
                    args.outY1 = static_cast<float>(rowTop);
                    args.outY2 = args.outY1 + args.lineHeight;
                    args.found = true;
                }
                break;
            }
            case KEngineText::layoutCharAtPoint: {
                const auto pointRowTop = static_cast<float>(rowTop);
                // The row includes the spacing below it, so rows join without gaps: height 20 and
                // spacing 4 give [0, 24) and [24, 48). A point in no row leaves args.index
                // unchanged.
                if (pointRowTop <= args.pointY && args.pointY < pointRowTop + args.lineHeight + args.lineSpacing) {
                    const int32_t index = face.getCharIndexAtPointF(text, std::floor(args.x1), std::floor(args.x2),
                                                                    static_cast<float>(lineOffsetX), spacing,
                                                                    args.pointX, true, KEngineText::kEncodingUtf32);
                    args.index = index < 0 ? -1 : index + first;
                    return false;
                }
                break;
            }
            default:
                break;
        }
        return true;
    }

    KEngineText::MultilineLayout& args;
    KTextFace& face;
    const float width;
    const int32_t x1;
    const int32_t y1;
    const int32_t x2;
    const int32_t y2;
    // Top of the current line before scrolling.
    float lineTop;
    float widest = 0;
    bool breakAnywhere = false;
};

}  // namespace

float KEngineText::layoutMultiline(MultilineLayout& layout) {
    // The constructor dereferences the face, so this check must come first; the layout record is
    // then left untouched.
    if (layout.face == nullptr) {
        return 0;
    }
    return Layout(layout).run();
}
