/*
 * Wraps a text to a rectangle in one pass and draws each line once its end is known. Run walks the
 * characters, adding up the line's width and remembering the last place to break; on overflow
 * EndLine draws the line, resets the line state and sets the index to where the next line starts.
 * Draw goes through DrawMarkupStringLimited, and its negative result ends the walk at the
 * character limit. The entry function settles the default arguments and puts the context's colour
 * back.
 */
#include <algorithm>
#include <cstdint>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/text/GameMarkupText.h"

namespace Lark {

namespace {

// One run of DrawWordWrappedText: the text's position and the line being measured.
class WrappedTextLayout {
public:
    WrappedTextLayout(ImageFont& font, Graphics& g, const Rect& rect, const std::u16string& text, int32_t spacing,
                      int32_t justification, int32_t limit, int32_t* lastWidth)
        : font(font),
          g(g),
          rect(rect),
          text(text),
          spacing(spacing),
          justification(justification),
          limit(limit),
          lastWidth(lastWidth) {
        // Packed white would read as "the current colour": an opaque default colour is passed
        // without its alpha byte, which DrawMarkupString reads as opaque again.
        const int packed = g.GetColor().ToPacked();
        defaultColor = g.GetColor().alpha == 255 ? packed & 0xFFFFFF : packed;
        // y is the current line's baseline, counted from the rectangle's top.
        y = font.GetAscent() - font.GetAscentPadding();
        if (lastWidth != nullptr) {
            // The offset both moves the first line and uses up its room: in a width of 200, an
            // offset of 50 leaves 150.
            x0 = *lastWidth;
            lineWidth = *lastWidth;
        }
    }

    // Returns the height of the text.
    int32_t Run() {
        bool lineBreakLast = false;
        while (i < length) {
            char16_t c = text[static_cast<size_t>(i)];
            lineBreakLast = c == u'\n';
            if (c == u'^' && i + 1 < length) {
                if (text[static_cast<size_t>(i) + 1] != u'^') {
                    // The caret, six characters and one more make eight, for a colour as well as
                    // for "^oldclr". The index may pass the end here, which simply ends the loop.
                    i += 8;  // a colour switch takes no room
                    continue;
                }
                // The pair "^^" is drawn as one caret, so only the second one is measured.
                ++i;
            }
            if (c == u' ') {
                breakAt = i;
            } else if (c == u'\n') {
                breakAt = i;
                // Pushing the width past the limit sends a line break down the overflow path,
                // however short the line is.
                lineWidth = int64_t{rect.width} + 1;
            }
            lineWidth += font.CharWidthKern(c, previous);
            // Kerning depends on the neighbouring character, so it is kept for the next step.
            previous = c;
            if (lineWidth <= rect.width) {
                ++i;
            } else if (!EndLine(c)) {
                break;
            }
        }
        // The text after the last break never overflowed, so it is still to be drawn. If it lies
        // wholly beyond the limit it adds no height.
        if (lineStart < length) {
            const int32_t drawn = Draw(lineStart, length - lineStart);
            if (drawn >= 0) {
                lineMax = std::max(lineMax, drawn);
                StoreLastWidth(drawn);
                y += spacing;
            }
        } else if (lineBreakLast) {
            // A text that ends in a line break has an empty last line, which counts in the height
            // and puts a following text at offset 0.
            y += spacing;
            StoreLastWidth(0);
        }
        // y has already moved past the last line, so one spacing is taken back. With ascent 20, no
        // padding, descent 5, spacing 30 and two lines, y is 80 and the height 55.
        return ClampToInt(y + font.GetDescent() - spacing);
    }

    int32_t GetLineMax() const { return lineMax; }

private:
    // Ends the line at the character c that overflowed it; false when the character limit has
    // been reached.
    bool EndLine(char16_t c) {
        int64_t kept = 0;
        if (breakAt != -1) {
            // A line outside the clip is not drawn, but still moves y on, so the height does not
            // depend on the clip.
            if (InClip()) {
                if (Draw(lineStart, breakAt - lineStart) < 0) {
                    return false;
                }
            }
            kept = int64_t{x0} + lineWidth;
            // The index goes back to just after the break, and the part of the word already
            // measured is measured again on the new line.
            i = breakAt + 1;
            // Further blanks at a wrap are swallowed so that the next line does not start
            // indented; after a line break they are kept.
            if (c != u'\n') {
                while (i < length && text[static_cast<size_t>(i)] == u' ') {
                    ++i;
                }
            }
        } else {
            // A word longer than the line: at least one character on every line.
            if (i == lineStart) {
                ++i;
            }
            // The range stops before the overflowing character, which opens the next line unless
            // it was taken just above.
            const int32_t drawn = Draw(lineStart, i - lineStart);
            if (drawn < 0) {
                return false;
            }
            kept = drawn;
            StoreLastWidth(drawn);
        }
        lineMax = std::max(lineMax, ClampToInt(kept));
        y += spacing;
        breakAt = -1;
        // The new line starts at the left edge with no kerning against the old one; only the first
        // line has an offset.
        lineWidth = 0;
        previous = 0;
        x0 = 0;
        lineStart = i;
        return true;
    }

    // Whether the line's top lies in the clip, widened downward by one line.
    bool InClip() const {
        const int64_t top = TruncateToInt(static_cast<double>(g.translateY) + rect.y + y);
        const Rect& clip = g.clipRect;
        // With the clip at 100, height 50 and spacing 20, positions 100 to 169 pass.
        return clip.y <= top && top < int64_t{clip.y} + clip.height + spacing;
    }

    int32_t Draw(int32_t start, int32_t count) {
        return DrawMarkupStringLimited(&font, &g, text, ClampToInt(int64_t{rect.x} + x0), ClampToInt(rect.y + y),
                                       rect.width, justification, true, start, count, defaultColor, limit);
    }

    void StoreLastWidth(int32_t width) {
        if (lastWidth != nullptr) {
            *lastWidth = width;
        }
    }

    ImageFont& font;
    Graphics& g;
    const Rect rect;
    const std::u16string& text;
    // Indexes are 32-bit, so longer texts are cut here. Members are initialised in declaration
    // order, so this must stay below text.
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    const int32_t spacing;
    const int32_t justification;
    const int32_t limit;
    int32_t* const lastWidth;
    int32_t defaultColor = 0;
    int64_t y = 0;
    int32_t i = 0;
    int32_t lineStart = 0;
    // -1 while the line has no blank or line break to end at.
    int32_t breakAt = -1;
    char16_t previous = 0;
    int32_t lineMax = 0;
    int32_t x0 = 0;
    int64_t lineWidth = 0;
};

}  // namespace

int32_t DrawWordWrappedText(ImageFont* font, Graphics* g, const Rect& rect, const std::u16string& text,
                            int32_t lineSpacing, int32_t justification, int32_t* maxWidth, int32_t limit,
                            int32_t* lastWidth) {
    if (font == nullptr || g == nullptr) {
        return 0;
    }
    const Color entryColor = g->GetColor();
    if (limit < 0) {
        // The text's own length as the limit cuts nothing off.
        limit = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    }
    if (lineSpacing == -1) {
        lineSpacing = font->GetLineSpacing();
    }
    WrappedTextLayout layout(*font, *g, rect, text, lineSpacing, justification, limit, lastWidth);
    const int32_t height = layout.Run();
    // Colour switches and the default colour leave the context changed.
    g->SetColor(entryColor);
    if (maxWidth != nullptr) {
        *maxWidth = layout.GetLineMax();
    }
    return height;
}

}  // namespace Lark
