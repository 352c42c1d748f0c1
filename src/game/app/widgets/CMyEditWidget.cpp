/*
 * Draws a one-line text box in two passes over the same string. The first pass draws the text from
 * firstVisible onwards in its normal colour. The second draws it again at the same place, clipped
 * to the caret or selection, so only that strip changes colour. Each pass has its own copy of the
 * caller's context, which keeps the two clips apart.
 */
#include "game/app/widgets/CMyEditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

namespace {

// The text starts this far right of the box's left edge; the caret stays this far inside both.
constexpr int32_t kTextLeft = 4;

}  // namespace

CMyEditWidget::CMyEditWidget(int32_t id, EditListener* listener) : EditWidget(id, listener) {
}

int32_t CMyEditWidget::GetStringWidth(const std::u16string& text) {
    return gameFont != nullptr ? gameFont->StringWidth(text) : 0;
}

void CMyEditWidget::Draw(Graphics* g) {
    if (gameFont == nullptr) {
        return;
    }
    // Has to run before firstVisible is used below, since substr throws when its start lies past
    // the end of the string.
    ClampIndexes();
    const int32_t fontHeight = gameFont->GetHeight();
    const int32_t top = (height - fontHeight) / 2;
    const int32_t textY = top + gameFont->GetAscent();
    const std::u16string display = GetDisplayString();
    const std::u16string shown = display.substr(static_cast<size_t>(firstVisible));

    Graphics text(*g);
    text.ClipRect(kTextLeft, 0, width - 2 * kTextLeft, height);
    text.SetColor(ScaledAlpha(GetColor(2), opacity));
    gameFont->DrawStringG(&text, kTextLeft, textY, shown);

    // The caret, or the selection, and the text over it inverted.
    const int32_t scrolled = PrefixWidth(display, firstVisible);
    // Prefix widths count from the start of the text, so the scrolled-off part is subtracted: 50
    // pixels before the cursor and 30 before firstVisible put the caret at 20, or 24 in the box
    // once kTextLeft is added.
    int32_t caretX = PrefixWidth(display, cursor) - scrolled;
    int32_t otherX = HasSelection() ? PrefixWidth(display, hilite) - scrolled : caretX + 2;
    // With no selection the mark is 2 pixels wide, so moving caretX by 2 makes it empty and the
    // caret disappears in its off phase.
    if (!caretVisible) {
        caretX += 2;
    }
    const int32_t right = width - 2 * kTextLeft;
    // The inner max keeps the upper bound at 0 or more in a very narrow box; std::clamp requires
    // its bounds in order.
    caretX = std::clamp(caretX, 0, std::max(right, 0));
    otherX = std::clamp(otherX, 0, std::max(right, 0));
    Graphics mark(*g);
    // The cursor may stand on either side of hilite, hence the minimum for the left edge and the
    // absolute difference for the width.
    mark.ClipRect(std::min(caretX, otherX) + kTextLeft, top, std::abs(otherX - caretX), fontHeight);
    if (hasFocus || drawsFocused) {
        mark.SetColor(ScaledAlpha(GetColor(3), opacity));
        // Fills the whole box, but the clip lets only the mark through.
        mark.FillRect(0, 0, width, height);
        mark.SetColor(ScaledAlpha(GetColor(4), opacity));
    } else {
        mark.SetColor(ScaledAlpha(GetColor(2), opacity));
    }
    gameFont->DrawStringG(&mark, kTextLeft, textY, shown);
}

}  // namespace Lark
