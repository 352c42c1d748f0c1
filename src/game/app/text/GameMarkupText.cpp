/*
 * Walks a range of marked-up text run by run, giving each stretch of one colour to the font and
 * adding its width to a running advance that places the next run. Measuring and drawing share this
 * walk, so both give the same width. The limited variant only trims the range and then delegates.
 */
#include "game/app/text/GameMarkupText.h"

#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/ColorMarkup.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

int32_t DrawMarkupString(ImageFont* font, Graphics* g, const std::u16string& text, int32_t x, int32_t y, int32_t width,
                         int32_t justification, bool draw, int32_t start, int32_t length, int32_t defaultColor) {
    if (font == nullptr) {
        return 0;
    }
    draw = draw && g != nullptr;
    if (defaultColor == -1 && g != nullptr) {
        defaultColor = g->GetColor().ToPacked();
    }
    int64_t left = x;
    if (draw && (justification == 0 || justification == 1)) {
        // Alignment needs the width beforehand, so the call measures itself with draw off, which
        // also keeps the recursion one level deep. With a width of 200 and a range 120 wide,
        // centring moves the left edge by 40 and right alignment by 80.
        const int64_t spare = int64_t{width} - DrawMarkupString(font, g, text, x, y, width, justification, false, start,
                                                                length, defaultColor);
        left += justification == 0 ? spare / 2 : spare;
    }
    // A start past the end gives an empty range, and end never falls below first.
    const size_t first = std::min(static_cast<size_t>(std::max(start, 0)), text.size());
    const size_t end = length < 0 ? text.size() : std::min(text.size(), first + static_cast<size_t>(length));

    int64_t advance = 0;
    const auto piece = [&](const std::u16string& run) {
        if (draw && !run.empty()) {
            font->DrawStringG(g, ClampToInt(left + advance), y, run);
        }
        advance += font->StringWidth(run);
    };
    WalkColorMarkup(text, first, end, static_cast<uint32_t>(defaultColor), piece, [&](uint32_t rgb) {
        if (draw) {
            // The context's alpha is kept so that faded text stays faded across a switch.
            g->SetColor(Color(static_cast<int>(rgb & 0xFFFFFFu), g->GetColor().alpha));
        }
    });
    return ClampToInt(advance);
}

int32_t DrawMarkupStringLimited(ImageFont* font, Graphics* g, const std::u16string& text, int32_t x, int32_t y,
                                int32_t width, int32_t justification, bool draw, int32_t start, int32_t length,
                                int32_t defaultColor, int32_t limit) {
    // A range running to the end is limited like any other.
    int64_t count = length < 0 ? static_cast<int64_t>(text.size()) - start : length;
    // With start 10, length 20 and limit 15, five characters remain; with limit 10 none do, and -1
    // tells that apart from an empty range, which measures 0.
    if (int64_t{start} + count > limit) {
        count = int64_t{limit} - start;
        if (count <= 0) {
            return -1;
        }
    }
    return DrawMarkupString(font, g, text, x, y, width, justification, draw, start, ClampToInt(count), defaultColor);
}

}  // namespace Lark
