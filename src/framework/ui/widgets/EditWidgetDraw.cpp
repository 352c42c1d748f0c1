/*
 * Paints the box in layers that cover one another: background, selection bar with caret, visible
 * text, the selected part again in its own colour, and last the outline. Positions come from
 * measuring the display string, so a password box is laid out by its password characters.
 */
#include <algorithm>
#include <cstdlib>

#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

namespace {

// The text starts this far right of the box's left edge.
constexpr int32_t kTextLeft = 4;

}  // namespace

int32_t EditWidget::IndexX(const std::u16string& display, int32_t index) {
    // An index scrolled off to the left comes out negative and is held at 0; in a box 100 wide,
    // 130 is held at 92.
    const int32_t x = PrefixWidth(display, index) - PrefixWidth(display, firstVisible);
    return std::max(std::min(x, width - 8), 0);
}

void EditWidget::Draw(Graphics* g) {
    if (font == nullptr) {
        return;
    }
    ClampIndexes();
    const std::u16string display = GetDisplayString();
    g->SetFont(font);
    g->SetColor(ScaledAlpha(GetColor(0), opacity));
    g->FillRect(0, 0, width, height);

    const int32_t caretX = IndexX(display, cursor);
    const int32_t hiliteX = HasSelection() ? IndexX(display, hilite) : caretX;
    int32_t left = std::min(caretX, hiliteX) + kTextLeft;
    int32_t span = std::abs(hiliteX - caretX);
    if (caretVisible) {
        // The 2-pixel caret, on the selection's outer side.
        span += 2;
        // With caretX 10 and hiliteX 30 the bar is 22 wide from 12: caret at 12, selection from
        // 14.
        if (hiliteX > caretX) {
            left -= 2;
        }
    }
    if (span > 0) {
        g->SetColor(ScaledAlpha(GetColor(3), opacity));
        g->FillRect(left, 0, span, height);
    }

    const int32_t textY = height / 2 - font->GetHeight() / 2;
    g->SetColor(ScaledAlpha(GetColor(2), opacity));
    g->DrawStringClipped(display.substr(static_cast<size_t>(firstVisible)), kTextLeft, textY);

    if (hilite != -1) {
        // Selected characters scrolled off to the left are skipped: first visible 5, hilite 2 and
        // caret 9 redraw 4 characters from 5.
        const int32_t from = std::max(hilite, firstVisible);
        const int32_t start = std::min(from, cursor);
        const int32_t count = std::abs(cursor - from);
        g->SetColor(ScaledAlpha(GetColor(4), opacity));
        g->DrawStringClipped(display.substr(static_cast<size_t>(start), static_cast<size_t>(count)),
                             std::min(caretX, hiliteX) + kTextLeft, textY);
    }

    g->SetColor(ScaledAlpha(GetColor(1), opacity));
    g->DrawRect(0, 0, width - 1, height - 1);
}

}  // namespace Lark
