#pragma once

#include <cstdint>

#include "framework/ui/widgets/ButtonWidget.h"

namespace Lark {

// The arrow button at either end of a scroll bar: a bevelled grey square with a black arrow of
// four strips (grey while disabled) that sinks by a pixel while pressed. Button 0 points up (or
// left), any other button down (or right); arrow kinds 1 and 3 always point up and left, kinds
// 3 and 4 make the arrow horizontal.
class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int32_t id, ButtonListener* listener, int32_t arrowKind);

    void Draw(Graphics* g) override;

    bool IsHorizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    int32_t GetArrowKind() const { return arrowKind; }

protected:
    bool horizontal = false;
    int32_t arrowKind;
};

}  // namespace Lark
