#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/window/WindowTypes.h"

namespace platform {

// What the translation needs to know of the windows.
class SdlEventContext {
public:
    virtual ~SdlEventContext() = default;
    // The window an SDL window id belongs to, or null when it is none of ours.
    virtual WindowHandle windowOf(uint32_t sdlWindowId) = 0;
    // Where key input without a window goes (the keyboard focus), or null.
    virtual WindowHandle keyboardWindow() = 0;
    virtual Point clientOrigin(WindowHandle window) = 0;
    virtual std::vector<WindowHandle> allWindows() = 0;
};

// Turns SDL events into the Windows messages they stand for, in the order Windows sends them: keys
// with virtual keys and scan codes (WM_SYSKEY... with Alt and for F10), typed text as one WM_CHAR
// per UTF-16 unit, mouse moves and buttons in client coordinates (a press with an even click count
// is the double click, so a double click arrives as down, up, double-click, up), wheel notches of
// 120, focus as WM_ACTIVATE, the pointer leaving as WM_NCMOUSEMOVE, a new size of the client area
// as WM_SIZE, and closing (or a request to quit) as WM_CLOSE. Events of no interest give nothing.
//
// Text belongs to the key pressed before it: after a system key down (a key held with Alt but not
// AltGr) it comes as WM_SYSCHAR, as Windows translates a WM_SYSKEYDOWN, so it types nothing.
class SdlEventTranslator {
public:
    std::vector<Message> translate(const SDL_Event& event, SdlEventContext& context);

private:
    bool systemKeyDown = false;
};

}  // namespace platform
