#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "e2e/Screenshot.h"

// Screenshots of one window read over a connection of the test's own to the X server ($DISPLAY):
// no program is started per picture, so a test can look at the screen many times a second where
// Screenshot::Take (ImageMagick's import) takes a second or more on a loaded machine.
namespace e2e {

class WindowGrab {
public:
    // The window by its X id (decimal, as GameProcess::window() gives it).
    explicit WindowGrab(const std::string& window);
    ~WindowGrab();
    WindowGrab(const WindowGrab&) = delete;
    WindowGrab& operator=(const WindowGrab&) = delete;

    // The window's pixels; none when the display cannot be reached, the window is gone or its
    // pixels are not 24-bit true colour.
    std::optional<Screenshot> Take() const;
    // One pixel of the window (0xRRGGBB), at a fraction of the cost of the whole picture; none as
    // for Take, or outside the window.
    std::optional<uint32_t> Pixel(int32_t x, int32_t y) const;

private:
    // Whether the window can be read, and its size.
    bool Viewable(int32_t& width, int32_t& height) const;

    struct Connection;
    std::unique_ptr<Connection> connection;
    unsigned long windowId = 0;
};

}  // namespace e2e
