#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/WindowTypes.h"

namespace platform {

// The window-and-message core that stands in for the Windows window services: window classes
// with their procedures, windows behind opaque handles, one message queue with peek, get,
// translate, accelerators, dispatch and the default procedure, focus and foreground, the
// cursor's show count, clip and position, the display modes, and the keyboard and mouse
// button state as the input messages left it. The numbers (messages, virtual keys, styles)
// are the Windows ones (WindowConstants.h). A back end stands behind it: SDL2 for real windows,
// a script in the tests. It tracks focus and foreground itself, so a window that was shown or
// given the focus counts as focused even where no window manager says so. Main thread only.
class WindowSystem {
public:
    explicit WindowSystem(WindowBackend& backend);
    // Destroys the windows that are left.
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The installed system, else the one over SDL2 (made on first use).
    static WindowSystem& current();
    // Installs a system (nullptr: the SDL2 one again) and returns the one it replaces.
    static WindowSystem* install(WindowSystem* system);

    WindowBackend& getBackend() { return backend; }

    // Classes. Registering a name twice fails; a class with windows cannot be unregistered.
    bool registerClass(const WindowClass& windowClass);
    bool unregisterClass(std::u16string_view name);
    bool isClassRegistered(std::u16string_view name) const;

    // Windows. Creation fails for an unknown class or when the back end cannot make the
    // window. Destruction sends WM_DESTROY and drops the window's queued messages.
    WindowHandle createWindow(const WindowCreation& creation);
    bool destroyWindow(WindowHandle window);
    bool isWindow(WindowHandle window) const;
    void setUserData(WindowHandle window, void* data);
    void* getUserData(WindowHandle window) const;
    uint32_t getStyle(WindowHandle window) const;
    // Returns the previous style; the new one takes effect at the next setWindowPos.
    uint32_t setStyle(WindowHandle window, uint32_t style);
    bool setWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
    // SW_ codes; showing activates the window, hiding or minimising deactivates it. Returns
    // whether the window was visible before.
    bool showWindow(WindowHandle window, int32_t command);
    bool isIconic(WindowHandle window) const;
    bool isVisible(WindowHandle window) const;
    bool isFullScreen(WindowHandle window) const;
    bool getWindowRect(WindowHandle window, Rect& rect) const;
    bool getClientRect(WindowHandle window, Rect& rect) const;
    bool setWindowText(WindowHandle window, std::u16string_view text);
    std::u16string getWindowText(WindowHandle window) const;
    // Grows a client rectangle by the frame of the style (a nominal frame: 3 pixels, and a
    // caption of 23 above).
    static void adjustWindowRect(Rect& rect, uint32_t style);

    // Focus and foreground are one window here: activating one sends WM_ACTIVATE (WA_INACTIVE)
    // to the one before and WM_ACTIVATE (WA_ACTIVE) to it.
    WindowHandle setFocus(WindowHandle window);
    WindowHandle getFocus() const { return focus; }
    bool setForegroundWindow(WindowHandle window);
    WindowHandle getForegroundWindow() const { return foreground; }
    // Carries out a raise request of another instance: restores a minimised window, activates
    // it and brings it to the front.
    bool raiseWindow(WindowHandle window);

    // Messages.
    bool postMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    LResult sendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    // WM_QUIT comes after every other message, and only to a peek or get without a window filter.
    void postQuitMessage(int32_t exitCode);
    // filter: the messages of that window only, or every message of the thread when null. The
    // windows whose messages it pumps have their presents that ask for vertical sync held from
    // then on (VerticalBlank::loopRuns).
    bool peekMessage(Message& message, WindowHandle filter, uint32_t removeFlags);
    // Blocks until a message comes; false for WM_QUIT. A raise request of another instance
    // wakes it with WM_NULL.
    bool getMessage(Message& message, WindowHandle filter);
    // Makes the WM_CHAR of keys that type no text of their own (KeyMessages.h); it is the next
    // message taken.
    bool translateMessage(const Message& message);
    LResult dispatchMessage(const Message& message);
    // WM_RBUTTONUP and the menu key post WM_CONTEXTMENU; WM_CLOSE destroys the window;
    // everything else is ignored.
    LResult defWindowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    AcceleratorTable createAcceleratorTable(std::span<const AcceleratorEntry> entries);
    void destroyAcceleratorTable(AcceleratorTable table);
    // A key down matching an entry (with exactly its modifiers) is sent to the window as
    // WM_COMMAND and should not be dispatched further.
    bool translateAccelerator(WindowHandle window, AcceleratorTable table, const Message& message);

    // Input from the back end, in the order it happened. Key and button messages update the
    // key state at once, mouse messages get their MK_ flags, a double click in a class without
    // CS_DBLCLKS becomes a press, and WM_ACTIVATE moves the foreground (a repeat of the current
    // state is dropped).
    void postInput(const Message& message);

    // 0x8000 while the key is down as the input so far left it (GetAsyncKeyState); the
    // left and right variants of Shift, Ctrl and Alt are kept apart, and their common codes are
    // down while either is. 0 for codes outside 0-255.
    int16_t getAsyncKeyState(int32_t virtualKey) const;
    // The same as of the message taken last (GetKeyState).
    int16_t getKeyState(int32_t virtualKey) const;

    // The cursor's display count: it shows while the count is 0 or more. Returns the new count.
    int32_t showCursor(bool show);
    int32_t getCursorCount() const { return cursorCount; }
    // Keeps the pointer inside a screen rectangle (right and bottom exclusive); null frees it.
    bool clipCursor(const Rect* rect);
    std::optional<Rect> getClipCursor() const { return clip; }
    Point getCursorPos();
    bool setCursorPos(int32_t x, int32_t y);
    bool screenToClient(WindowHandle window, Point& point);
    bool clientToScreen(WindowHandle window, Point& point);

    // SM_CXSCREEN and SM_CYSCREEN: the size of the current display mode.
    int32_t getSystemMetrics(int32_t index);
    // ENUM_CURRENT_SETTINGS or an index into the mode list.
    bool enumDisplaySettings(int32_t index, DisplayMode& mode);
    // A mode of the list (matched by size) for full-screen windows, or null for the desktop's.
    int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t flags);

    // Null when the window was not made with SurfaceKind::openGL or no context can be made.
    GlContext createGlContext(WindowHandle window);
    bool makeGlContextCurrent(WindowHandle window, GlContext context);
    void deleteGlContext(GlContext context);
    bool swapGlBuffers(WindowHandle window);
    bool setGlSwapInterval(int32_t interval);
    void* getGlProcAddress(const char* name);

    // Presents a second that the window's presents asking for vertical sync come at, as its back
    // end paces them (VerticalBlank::getPresentRate); 0 for none yet, or no such window.
    double getPresentRate(WindowHandle window) const;

    // The windows that exist, for back ends that look them up.
    std::vector<WindowHandle> getWindows() const;

private:
    WindowRecord* find(WindowHandle window) const;
    const WindowClass* findClass(std::u16string_view name) const;
    void activate(WindowHandle window);
    void deactivate(WindowHandle window);
    void refreshPlacement(WindowRecord& window);
    DisplayMode currentMode();
    Point clampToClip(Point point) const;
    void confineToForeground();
    void noteTaken(const Message& message);
    void freeDestroyedWindows();

    WindowBackend& backend;
    std::vector<WindowClass> classes;
    std::vector<std::unique_ptr<WindowRecord>> windows;
    std::vector<std::unique_ptr<WindowRecord>> destroyedWindows;
    int32_t dispatchDepth = 0;
    std::deque<Message> queue;
    bool quitPosted = false;
    int32_t quitCode = 0;
    std::vector<std::unique_ptr<AcceleratorTableRecord>> acceleratorTables;
    std::vector<std::unique_ptr<GlContextRecord>> glContexts;
    WindowHandle focus = nullptr;
    WindowHandle foreground = nullptr;
    std::array<bool, 256> asyncKeys{};
    std::array<bool, 256> syncKeys{};
    int32_t cursorCount = 0;
    std::optional<Rect> clip;
    std::optional<DisplayMode> changedMode;
};

}  // namespace platform
