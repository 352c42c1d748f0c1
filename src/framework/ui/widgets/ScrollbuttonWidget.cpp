/*
 * Paints a scroll bar's arrow button in local coordinates, each layer over the one before: face,
 * then edge, then arrow. Draw reads the pressed and disabled state afresh on each call and keeps
 * nothing between calls.
 */
#include "framework/ui/widgets/ScrollbuttonWidget.h"

#include "framework/ui/graphics/Graphics.h"

namespace Lark {

namespace {

const Color kFace(212, 212, 212);
const Color kShadow(132, 132, 132);

}  // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int32_t id, ButtonListener* listener, int32_t arrowKind)
    : ButtonWidget(id, listener), arrowKind(arrowKind) {
}

void ScrollbuttonWidget::Draw(Graphics* g) {
    const int32_t w = width;
    const int32_t h = height;
    g->SetColor(kFace);
    g->FillRect(0, 0, w, h);
    int32_t shift = 0;
    if (IsButtonDown()) {
        g->SetColor(kShadow);
        g->DrawRect(0, 0, w - 1, h - 1);
        // Added to both coordinates of each strip, so a press moves the arrow a pixel right and
        // down.
        shift = 1;
    } else {
        g->SetColor(Color::White);
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(Color::Black);
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(kShadow);
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(disabled ? kShadow : Color::Black);
    // Strips of 1, 3, 5 and 7 pixels, from the tip.
    for (int32_t i = 0; i < 4; ++i) {
        // In a 16 by 16 button the up arrow's strips take rows 6 to 9 and start at columns 7, 6, 5
        // and 4; the down arrow takes rows 9 to 6, so its tip is lowest.
        const int32_t length = 2 * i + 1;
        if (horizontal || arrowKind == 3 || arrowKind == 4) {
            const bool right = id != 0 && arrowKind != 3;
            const int32_t stripX = right ? (w - 4) / 2 - i + shift + 3 : (w - 4) / 2 + i + shift;
            g->FillRect(stripX, h / 2 - i + shift - 1, 1, length);
        } else {
            const bool down = id != 0 && arrowKind != 1;
            const int32_t stripY = down ? (h - 4) / 2 - i + shift + 3 : (h - 4) / 2 + i + shift;
            g->FillRect(w / 2 - i + shift - 1, stripY, length, 1);
        }
    }
}

}  // namespace Lark
