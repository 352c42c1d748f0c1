#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/window/SdlEventTranslator.h"
#include "platform/window/WindowBackend.h"

namespace platform {

// Keeps pixels in an SDL window's own surface (SdlWindowBackend::setSurfaceUser): told before the
// surface goes with its window, so that it can move them out.
class WindowSurfaceUser {
public:
    virtual void surfaceGoes() = 0;

protected:
    ~WindowSurfaceUser() = default;
};

// The window system's back end for real windows: SDL2 windows (with an OpenGL compatibility
// context when asked), the desktop's display modes, the pointer, and SDL's events turned into
// Windows messages (SdlEventTranslator.h). SDL's video part starts on first use.
class SdlWindowBackend final : public WindowBackend {
public:
    SdlWindowBackend() = default;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    bool createNative(WindowRecord& window) override;
    void destroyNative(WindowRecord& window) override;
    void updateNative(WindowRecord& window) override;
    void setNativeTitle(WindowRecord& window) override;
    void raiseNative(WindowRecord& window) override;
    Point clientOrigin(const WindowRecord& window) override;

    void pollInput(WindowSystem& system) override;
    void waitForInput(WindowSystem& system) override;

    DisplayMode desktopMode() override;
    std::vector<DisplayMode> displayModes() override;
    void setFullScreenMode(const std::optional<DisplayMode>& mode) override;

    Point cursorPosition() override;
    void moveCursor(Point screen) override;
    void showCursor(bool visible) override;
    void confineCursor(WindowRecord* window, const std::optional<Rect>& clientRect) override;

    void* createGlContext(WindowRecord& window) override;
    bool makeGlContextCurrent(WindowRecord* window, void* context) override;
    void deleteGlContext(void* context) override;
    void swapGlBuffers(WindowRecord& window) override;
    bool setGlSwapInterval(int32_t interval) override;
    void* getGlProcAddress(const char* name) override;

    // The SDL window behind a window this back end made (null once it is gone), for those that draw
    // into it without OpenGL (the software Direct3D device's presenter).
    static SDL_Window* nativeWindow(const WindowRecord& window);
    // Who keeps pixels in the window's surface, told before the window is destroyed (once; null for
    // none). The user sets null before it goes.
    static void setSurfaceUser(SDL_Window* native, WindowSurfaceUser* user);
    // Refreshes a second of the display that shows the window; 0 where the display does not say.
    static int32_t refreshRateOf(SDL_Window* native);
    // How many times the display's connection was read for input, for tests.
    int64_t getConnectionReads() const { return connectionReads; }

private:
    bool startVideo();
    static bool videoStarted();
    void applyFullScreen(SDL_Window* native, const WindowRecord& window);
    void noteWindowEvent(const SDL_WindowEvent& event, WindowSystem& system);
    void closeWindowsDestroyedElsewhere(WindowSystem& system);

    SdlEventTranslator translator;
    bool cursorVisible = true;
    // The swap interval last asked for (1: swaps wait for vertical sync), whether or not the driver
    // could set it; each window's record paces its swaps that wait.
    int32_t glSwapInterval = 0;
    SDL_Window* confinedWindow = nullptr;
    // When the display's connection was last read (monotonic nanoseconds), -1 before.
    int64_t lastPump = -1;
    int64_t connectionReads = 0;
};

}  // namespace platform
