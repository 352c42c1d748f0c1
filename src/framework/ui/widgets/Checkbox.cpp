/*
 * Keeps a checked flag that mouse presses flip and SetChecked assigns, and paints it from two
 * images, from two parts of one image, or from plain rectangles. Both ways of changing the flag
 * store it first, then call the listener, then request a repaint. The listener can therefore read
 * the new state from the box, but must leave the box alive until the call returns.
 */
#include "framework/ui/widgets/Checkbox.h"

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/CheckboxListener.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

Checkbox::Checkbox(LarkImage* uncheckedImage, LarkImage* checkedImage, int32_t id, CheckboxListener* listener)
    : listener(listener), id(id), uncheckedImage(uncheckedImage), checkedImage(checkedImage) {
    handCursor = true;
}

void Checkbox::SetImages(LarkImage* unchecked, LarkImage* checkedLook) {
    uncheckedImage = unchecked;
    checkedImage = checkedLook;
    MarkDirty();
}

// The checked rectangle comes first here, whereas SetImages and the constructor take the unchecked
// look first.
void Checkbox::SetRects(const Rect& checkedLook, const Rect& unchecked) {
    checkedRect = checkedLook;
    uncheckedRect = unchecked;
    MarkDirty();
}

void Checkbox::SetChecked(bool value, bool tellListener) {
    checked = value;
    // A listener that corrects the box from inside its callback should pass false, or it is called
    // again.
    if (tellListener && listener != nullptr) {
        listener->CheckboxToggled(id, checked);
    }
    MarkDirty();
}

void Checkbox::MouseDownButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/, int32_t clickCount) {
    // The first press of a double click has toggled already.
    if (clickCount == 2 || clickCount == -2) {
        return;
    }
    checked = !checked;
    if (listener != nullptr) {
        listener->CheckboxToggled(id, checked);
    }
    MarkDirty();
}

void Checkbox::Draw(Graphics* g) {
    const bool fades = alpha < 1;
    // A checked rectangle with a width rules out the two-image look, even when both images are
    // set. Fading applies to this branch alone.
    if (checkedRect.width == 0 && uncheckedImage != nullptr && checkedImage != nullptr) {
        if (fades) {
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
        }
        g->DrawImage(checked ? checkedImage : uncheckedImage, 0, 0);
        g->SetTintImages(false);
    } else if (checkedRect.width != 0 && uncheckedImage != nullptr) {
        g->DrawImageSrc(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
    } else if (uncheckedImage == nullptr && checkedImage == nullptr) {
        g->SetColor(outlineColor);
        g->FillRect(0, 0, width, height);
        g->SetColor(fillColor);
        // The inset leaves a one-pixel outline: at width 20 the fill covers x 1 to 18.
        g->FillRect(1, 1, width - 2, height - 2);
        if (checked) {
            g->SetColor(checkColor);
            g->DrawLine(1, 1, width - 2, height - 2);
            g->DrawLine(width - 1, 1, 1, height - 2);
        }
    }
}

}  // namespace Lark
