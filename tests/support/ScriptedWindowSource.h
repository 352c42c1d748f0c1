#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

// The window system's scripted event source for tests: a window system of its own, installed
// while it lives, over a back end with no display. The test sets the desktop, the display modes
// and the pointer, makes input happen (keys, characters, the mouse, focus, closing) as Windows
// messages through the same path SDL's events take, and reads what the windows did to the
// platform from a trace. Input is delivered at once; input that should arrive only while
// something blocks waiting for it goes into whenWaiting.
class ScriptedWindowSource final : public platform::WindowBackend {
public:
    ScriptedWindowSource();
    ~ScriptedWindowSource() override;
    ScriptedWindowSource(const ScriptedWindowSource&) = delete;
    ScriptedWindowSource& operator=(const ScriptedWindowSource&) = delete;

    platform::WindowSystem& system() { return windows; }

    // The platform, as the test wants it.
    platform::DisplayMode desktop{1280, 1024, 32, 60};
    std::vector<platform::DisplayMode> modes{
            {640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    bool failWindowCreation = false;
    bool failGlContexts = false;
    platform::Point cursor;  // screen coordinates
    bool cursorVisible = true;
    std::optional<platform::Rect> confinedTo;  // client coordinates of the foreground window
    int32_t swapCount = 0;
    int32_t swapInterval = -100;
    void* currentGlContext = nullptr;
    // One line per platform call of note: "create", "destroy", "update", "title", "raise",
    // "fullscreen WxH" (a window went full screen in that mode), "windowed", "confine", ...
    std::vector<std::string> trace;

    // Each blocking wait runs the next of these; a wait with none left fails the test and brings
    // the first window to the front, so nothing hangs.
    std::deque<std::function<void()>> whenWaiting;
    int32_t waitCount = 0;

    // Input. Without a window the input goes to the foreground window (else the first one).
    void pressKey(int32_t virtualKey, platform::WindowHandle window = nullptr);
    void releaseKey(int32_t virtualKey, platform::WindowHandle window = nullptr);
    void tapKey(int32_t virtualKey, platform::WindowHandle window = nullptr);
    // A typed character arrives as a WM_CHAR of its own (text input), after its key.
    void typeCharacter(char16_t character, platform::WindowHandle window = nullptr);
    // Moves the pointer to a client position of the window and reports the move.
    void moveMouse(int32_t clientX, int32_t clientY, platform::WindowHandle window = nullptr);
    // button: 1 left, 2 right, 3 middle. clicks as SDL counts them: 2 is the second click of a
    // double click.
    void pressButton(int32_t button, int32_t clicks = 1, platform::WindowHandle window = nullptr);
    void releaseButton(int32_t button, platform::WindowHandle window = nullptr);
    void turnWheel(int32_t notches, platform::WindowHandle window = nullptr);
    void focusWindow(platform::WindowHandle window);
    void unfocusWindow(platform::WindowHandle window);
    void closeWindow(platform::WindowHandle window);
    void leaveWindow(platform::WindowHandle window);

    // The messages the windows have been sent, for tests of the system itself: installs a
    // procedure that records into `received` and answers with DefWindowProc.
    struct Received {
        platform::WindowHandle window;
        uint32_t message;
        platform::WParam wParam;
        platform::LParam lParam;
    };
    std::vector<Received> received;
    static platform::LResult recordingProcedure(platform::WindowHandle window, uint32_t message,
                                                platform::WParam wParam, platform::LParam lParam);
    // Registers a class with the recording procedure and makes a visible window of it.
    platform::WindowHandle makeRecordingWindow(uint32_t classStyle = platform::CS_DBLCLKS, int32_t clientWidth = 640,
                                               int32_t clientHeight = 480);

    bool createNative(platform::WindowRecord& window) override;
    void destroyNative(platform::WindowRecord& window) override;
    void updateNative(platform::WindowRecord& window) override;
    void setNativeTitle(platform::WindowRecord& window) override;
    void raiseNative(platform::WindowRecord& window) override;
    platform::Point clientOrigin(const platform::WindowRecord& window) override;
    void pollInput(platform::WindowSystem& system) override;
    void waitForInput(platform::WindowSystem& system) override;
    platform::DisplayMode desktopMode() override { return desktop; }
    std::vector<platform::DisplayMode> displayModes() override { return modes; }
    void setFullScreenMode(const std::optional<platform::DisplayMode>& mode) override;
    platform::Point cursorPosition() override { return cursor; }
    void moveCursor(platform::Point screen) override { cursor = screen; }
    void showCursor(bool visible) override { cursorVisible = visible; }
    void confineCursor(platform::WindowRecord* window, const std::optional<platform::Rect>& clientRect) override;
    void* createGlContext(platform::WindowRecord& window) override;
    bool makeGlContextCurrent(platform::WindowRecord* window, void* context) override;
    void deleteGlContext(void* context) override;
    void swapGlBuffers(platform::WindowRecord& window) override;
    bool setGlSwapInterval(int32_t interval) override;
    void* getGlProcAddress(const char* name) override;

private:
    platform::WindowHandle target(platform::WindowHandle window);
    void sendKey(int32_t virtualKey, bool down, platform::WindowHandle window);

    platform::WindowSystem windows;
    platform::WindowSystem* previous = nullptr;
    ScriptedWindowSource* previousSource = nullptr;
    std::vector<std::unique_ptr<int>> glContexts;
    int32_t classCount = 0;
};
