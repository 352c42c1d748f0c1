#pragma once

#include <cstdint>
#include <string>

#include "platform/window/VerticalBlank.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// What the window system knows of one window. Only the window system and its back ends see
// inside; everyone else holds a WindowHandle.
struct WindowRecord {
    std::u16string className;
    uint32_t classStyle = 0;
    WindowProcedure procedure = nullptr;
    std::u16string title;
    uint32_t style = 0;
    Rect rect;  // the whole window in screen coordinates, frame included
    void* userData = nullptr;
    bool visible = false;
    bool minimized = false;
    // Popup style over the whole screen: the back end shows it full screen in the current mode.
    bool fullScreen = false;
    DisplayMode screenMode;
    SurfaceKind surface = SurfaceKind::plain;
    GlSurfaceFormat glFormat;
    bool destroyed = false;
    // The pace of the window's presents that ask for vertical sync, kept by the back end that
    // shows them.
    VerticalBlank verticalBlank;
    // The back end's own data for this window.
    void* native = nullptr;
};

}  // namespace platform
