#pragma once

#include <optional>
#include <vector>

#include "platform/window/WindowRecord.h"
#include "platform/window/WindowTypes.h"

namespace platform {

class WindowSystem;

// What stands behind the window system: the real windows, display and pointer of the platform
// (SDL2), or a script in the tests. It makes and updates the native side of each window, reports
// the display and the pointer, and feeds input into the system as Windows messages.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // False when the platform cannot make the window; window creation then fails.
    virtual bool createNative(WindowRecord& window) = 0;
    virtual void destroyNative(WindowRecord& window) = 0;
    // The style, rectangle, visibility, minimised or full-screen state changed.
    virtual void updateNative(WindowRecord& window) = 0;
    virtual void setNativeTitle(WindowRecord& window) = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void raiseNative(WindowRecord& window) = 0;
    // Screen position of the window's client area.
    virtual Point clientOrigin(const WindowRecord& window) = 0;

    // Moves waiting input into the system's queue (system.postInput) without blocking.
    virtual void pollInput(WindowSystem& system) = 0;
    // Blocks until input may be waiting or a short while has passed, then polls it.
    virtual void waitForInput(WindowSystem& system) = 0;

    virtual DisplayMode desktopMode() = 0;
    virtual std::vector<DisplayMode> displayModes() = 0;
    // The display mode that full-screen windows use from now on; none: the desktop's.
    virtual void setFullScreenMode(const std::optional<DisplayMode>& mode) = 0;

    // Pointer position in screen coordinates.
    virtual Point cursorPosition() = 0;
    virtual void moveCursor(Point screen) = 0;
    virtual void showCursor(bool visible) = 0;
    // Keeps the pointer inside a rectangle of the window's client area; none frees it.
    virtual void confineCursor(WindowRecord* window, const std::optional<Rect>& clientRect) = 0;

    // OpenGL, for windows made with SurfaceKind::openGL: the back end's own context object, or
    // null when none can be made. A context made here is deleted here.
    virtual void* createGlContext(WindowRecord& window) = 0;
    virtual bool makeGlContextCurrent(WindowRecord* window, void* context) = 0;
    virtual void deleteGlContext(void* context) = 0;
    virtual void swapGlBuffers(WindowRecord& window) = 0;
    virtual bool setGlSwapInterval(int32_t interval) = 0;
    virtual void* getGlProcAddress(const char* name) = 0;
};

}  // namespace platform
