#pragma once

#include <cstdint>

namespace Lark {

// What a button tells the object that listens to it; ids are the button ids given at
// construction, positions local to the button. Every operation does nothing by default.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    // A mouse button went down on the button; by default reported on as ButtonPress.
    virtual void ButtonPressClicks(int32_t id, int32_t /*clickCount*/) { ButtonPress(id); }
    virtual void ButtonPress(int32_t /*id*/) {}
    // The mouse button was released over the button.
    virtual void ButtonClicked(int32_t /*id*/) {}
    // Every update while the button is held with the mouse over it.
    virtual void ButtonHeldTick(int32_t /*id*/) {}
    virtual void ButtonMouseEnter(int32_t /*id*/) {}
    virtual void ButtonMouseLeave(int32_t /*id*/) {}
    virtual void ButtonMouseMove(int32_t /*id*/, int32_t /*x*/, int32_t /*y*/) {}
};

}  // namespace Lark
