#pragma once

#include <cstdint>

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

class CheckboxListener;
class LarkImage;

// A box that every press of a mouse button (but the second press of a double click) checks or
// unchecks, telling its listener. It draws its checked or unchecked image, or two rectangles of
// the unchecked image, or without images a filled square crossed while checked. Images and the
// listener are not owned; it shows the hand cursor.
class Checkbox : public Widget {
public:
    Checkbox(LarkImage* uncheckedImage, LarkImage* checkedImage, int32_t id, CheckboxListener* listener);

    // With tellListener the listener hears of the state, changed or not.
    virtual void SetChecked(bool value, bool tellListener);
    virtual bool IsChecked() { return checked; }

    void Draw(Graphics* g) override;
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;

    int32_t GetId() const { return id; }
    void SetImages(LarkImage* unchecked, LarkImage* checkedLook);
    // When the checked rectangle has a width, both states are drawn from the unchecked image.
    void SetRects(const Rect& checkedLook, const Rect& unchecked);
    void SetOutlineColor(const Color& value) { outlineColor = value; }
    void SetFillColor(const Color& value) { fillColor = value; }
    void SetCheckColor(const Color& value) { checkColor = value; }
    // Below 1 the images are drawn tinted white at that alpha.
    void SetAlpha(double value) { alpha = value; }
    void SetListener(CheckboxListener* newListener) { listener = newListener; }

protected:
    CheckboxListener* listener;
    int32_t id;
    bool checked = false;
    LarkImage* uncheckedImage;
    LarkImage* checkedImage;
    Rect checkedRect;
    Rect uncheckedRect;
    Color outlineColor{255, 255, 255, 255};
    Color fillColor{80, 80, 80, 255};
    Color checkColor{255, 255, 0, 255};
    double alpha = 1.0;
};

}  // namespace Lark
