/*
 * Paints a button in the widget's own coordinates, either as a bevelled box in palette colours or
 * from state images. Draw settles the pressed look and the label position once, then hands both to
 * DrawPlain or, as soon as a normal or down image is set, to DrawImages. Both paths finish with
 * the label, so it lies over whatever was painted before it. The Graphics object carries the
 * current colour and tint flag between steps, which makes the order of the calls matter.
 */
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ButtonWidget.h"

namespace Lark {

void ButtonWidget::DrawButtonImage(Graphics* g, LarkImage* image, const Rect& rect, int32_t atX, int32_t atY) {
    // A rectangle with a width always cuts from buttonImage, whatever image was passed, so one
    // sheet can hold the states. The image argument counts only for a zero width.
    if (rect.width != 0) {
        g->DrawImageSrc(buttonImage, atX, atY, rect);
    } else {
        g->DrawImage(image, atX, atY);
    }
}

void ButtonWidget::DrawFadedOver(Graphics* g, LarkImage* image, const Rect& rect, int32_t atX, int32_t atY) {
    g->SetTintImages(true);
    // The cast truncates: an overAlpha of 0.5 gives 127. This colour stays current afterwards, so
    // callers must set the label's colour again.
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(overAlpha * 255)));
    DrawButtonImage(g, image, rect, atX, atY);
    g->SetTintImages(false);
}

void ButtonWidget::Draw(Graphics* g) {
    if (hidden) {
        return;
    }
    bool pressed = isDown && isOver && !disabled;
    // Inversion comes after the disabled test, so an inverted button looks pressed at rest, even
    // when disabled, and released while held.
    if (inverted) {
        pressed = !pressed;
    }
    LarkFont* const labelFont = font.Get();
    int32_t labelX = 0;
    int32_t labelY = 0;
    if (labelFont != nullptr) {
        const int32_t labelWidth = labelFont->StringWidth(label);
        // For a width of 100 and a label 40 wide, 0 gives x 30 and 1 gives x 60; other values
        // leave the label at the left edge.
        if (labelJustification == 0) {
            labelX = (width - labelWidth) / 2;
        } else if (labelJustification == 1) {
            labelX = width - labelWidth;
        }
        labelY = height / 2 - labelFont->GetAscent() / 2;
    }
    g->SetFont(labelFont);
    g->SetLinearFiltering(false);
    if (buttonImage == nullptr && downImage == nullptr) {
        DrawPlain(g, pressed, labelX, labelY);
    } else {
        DrawImages(g, pressed, labelX, labelY);
    }
}

void ButtonWidget::DrawPlain(Graphics* g, bool pressed, int32_t labelX, int32_t labelY) {
    DrawPlainFrame(g, pressed);
    const int32_t shift = pressed ? 1 : 0;
    g->SetColor(GetColor(isOver ? 1 : 0));
    g->DrawString(label, labelX + shift, labelY + shift);
}

void ButtonWidget::DrawPlainFrame(Graphics* g, bool pressed) {
    if (!frameHidden) {
        g->SetColor(GetColor(5));
        g->FillRect(0, 0, width, height);
    }
    // Pressed, the dark edge is at the top left and the light one at the bottom right.
    const Color& topLeft = GetColor(pressed ? 2 : 3);
    const Color& bottomRight = GetColor(pressed ? 3 : 2);
    if (!frameHidden) {
        g->SetColor(topLeft);
        // The top and left strips stop one pixel short, leaving the two shared corners to the
        // bottom and right strips. At 60 by 20 the top covers x 0 to 58 and the right edge owns x
        // 59.
        g->FillRect(0, 0, width - 1, 1);
        g->FillRect(0, 0, 1, height - 1);
        g->SetColor(bottomRight);
        g->FillRect(0, height - 1, width, 1);
        g->FillRect(width - 1, 0, 1, height);
        g->SetColor(GetColor(4));
        if (pressed) {
            g->FillRect(1, 1, width - 3, 1);
            g->FillRect(1, 1, 1, height - 3);
        } else {
            g->FillRect(1, height - 2, width - 2, 1);
            g->FillRect(width - 2, 1, 1, height - 2);
        }
    }
}

void ButtonWidget::DrawImages(Graphics* g, bool pressed, int32_t labelX, int32_t labelY) {
    const bool hasNormal = HasStateImage(buttonImage, normalRect);
    const bool hasOver = HasStateImage(overImage, overRect);
    // Without a down image the over or normal one is drawn one pixel right and down, so the press
    // still shows.
    if (pressed) {
        if (HasStateImage(downImage, downRect)) {
            DrawButtonImage(g, downImage, downRect, 0, 0);
        } else if (hasOver) {
            DrawButtonImage(g, overImage, overRect, 1, 1);
        } else {
            DrawButtonImage(g, buttonImage, normalRect, 1, 1);
        }
        g->SetColor(GetColor(1));
        g->DrawString(label, labelX + 1, labelY + 1);
        return;
    }
    if (disabled && HasStateImage(disabledImage, disabledRect)) {
        DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
    } else if (overAlpha > 0 && hasOver) {
        // The normal image is needed underneath only while the over image is translucent; at full
        // alpha it would be covered.
        if (hasNormal && overAlpha < 1) {
            DrawButtonImage(g, buttonImage, normalRect, 0, 0);
        }
        DrawFadedOver(g, overImage, overRect, 0, 0);
    } else if ((isOver || isDown) && hasOver) {
        DrawButtonImage(g, overImage, overRect, 0, 0);
    } else if (hasNormal) {
        DrawButtonImage(g, buttonImage, normalRect, 0, 0);
    }
    g->SetColor(GetColor(isOver ? 1 : 0));
    g->DrawString(label, labelX, labelY);
}

}  // namespace Lark
