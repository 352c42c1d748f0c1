#pragma once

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

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    unsigned long windowId = 0;
};

}  // namespace e2e
