#pragma once

#include <cstdint>

#include "framework/ui/widgets/ButtonWidget.h"

namespace Lark {

// The button a dialog makes for itself: with a component image it draws that image as a
// nine-slice box (the whole image, or the rectangle of the state when the normal rectangle has a
// width) and its label centred, shifted while pressed; without one it draws as a plain button.
// It shows the hand cursor; its label is white.
class DialogButton : public ButtonWidget {
public:
    // The image is not owned.
    DialogButton(LarkImage* componentImage, int32_t id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    // Added to the label's centred position.
    void SetLabelOffset(int32_t offsetX, int32_t offsetY);
    // How far the label and a whole-image box move while the button is pressed.
    void SetLabelShift(int32_t shiftX, int32_t shiftY);

protected:
    LarkImage* componentImage;
    int32_t labelShiftX = 1;
    int32_t labelShiftY = 1;
    int32_t labelOffsetX = 0;
    int32_t labelOffsetY = 0;

private:
    // The state rectangle's nine-slice box.
    void DrawStates(Graphics* g, bool pressed);
};

}  // namespace Lark
