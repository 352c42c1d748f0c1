/*
 * Draws a dialog's button from a nine-slice image, falling back to the plain ButtonWidget drawing
 * when it has none. A normal rectangle with a width selects per-state boxes through DrawStates;
 * otherwise the whole image serves for all states. The pressed shift is made by moving the
 * Graphics origin, which Draw puts back before it returns.
 */
#include "framework/ui/widgets/DialogButton.h"

#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"

namespace Lark {

DialogButton::DialogButton(LarkImage* componentImage, int32_t id, ButtonListener* listener)
    : ButtonWidget(id, listener), componentImage(componentImage) {
    handCursor = true;
    // The button's colours with a white label.
    colors[0] = Color::White;
    // These are only starting values: Dialog's constructor replaces them through SetColor, with
    // black when there is no button image.
    colors[1] = Color::White;
}

void DialogButton::SetLabelOffset(int32_t offsetX, int32_t offsetY) {
    labelOffsetX = offsetX;
    labelOffsetY = offsetY;
}

void DialogButton::SetLabelShift(int32_t shiftX, int32_t shiftY) {
    labelShiftX = shiftX;
    labelShiftY = shiftY;
}

void DialogButton::DrawStates(Graphics* g, bool pressed) {
    const Rect box{0, 0, width, height};
    // Both dimensions must be positive; otherwise a disabled button falls through to the other
    // looks.
    if (disabled && disabledRect.width > 0 && disabledRect.height > 0) {
        g->DrawNineSliceImage(disabledRect, box, componentImage);
    } else if (pressed) {
        g->DrawNineSliceImage(downRect, box, componentImage);
    } else if (overAlpha > 0) {
        // The normal box shows through only during a partial fade, so at full alpha it is skipped.
        if (overAlpha < 1) {
            g->DrawNineSliceImage(normalRect, box, componentImage);
        }
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int32_t>(overAlpha * 255)));
        g->DrawNineSliceImage(overRect, box, componentImage);
        g->SetTintImages(false);
    } else {
        g->DrawNineSliceImage(isOver ? overRect : normalRect, box, componentImage);
    }
}

void DialogButton::Draw(Graphics* g) {
    if (hidden) {
        return;
    }
    if (componentImage == nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    LarkFont* const labelFont = font.Get();
    // A label without a font suppresses the box as well; with an empty label the box is still
    // drawn.
    if (labelFont == nullptr && !label.empty()) {
        return;
    }
    const bool pressed = IsButtonDown();
    if (normalRect.width != 0) {
        DrawStates(g, pressed);
        if (pressed) {
            // The box is already painted, so only the label moves. In the other branch the shift
            // comes first and moves both.
            g->Translate(labelShiftX, labelShiftY);
        }
    } else {
        if (pressed) {
            g->Translate(labelShiftX, labelShiftY);
        }
        g->DrawNineSliceImageFull(Rect{0, 0, width, height}, componentImage);
    }
    if (labelFont != nullptr) {
        g->SetFont(labelFont);
        g->SetColor(GetColor(isOver ? 1 : 0));
        // At width 122 a label 40 wide starts at x 41, and a pressed shift of 1 shows it at 42.
        g->DrawString(label, (width - labelFont->StringWidth(label)) / 2 + labelOffsetX,
                      height / 2 + labelOffsetY - labelFont->GetHeight() / 2);
    }
    if (pressed) {
        // Without this, whatever is drawn next with the same Graphics would be displaced.
        g->Translate(-labelShiftX, -labelShiftY);
    }
}

}  // namespace Lark
