/*
 * Keeps the records of window classes, windows and OpenGL contexts, and passes each change on to
 * the back end. Calls that take a window handle resolve it through find() first, so a null,
 * unknown or destroyed window gives a failure value. Style, rectangle, visibility and display mode
 * changes are stored in the record and then go through refreshPlacement, which works out the
 * full-screen state and updates the native window. Focus and foreground change in activate and
 * deactivate, which send WM_ACTIVATE synchronously, so a window procedure can call back into the
 * system in the middle of an operation. Destroyed records are parked until no dispatch is running.
 */
#include "platform/window/WindowSystem.h"

#include <algorithm>

#include "platform/window/SdlWindowBackend.h"
#include "platform/window/WindowConstants.h"

namespace platform {

namespace {

// Not owned. Null means that current() falls back to the system over SDL2.
WindowSystem* installed = nullptr;

constexpr int32_t kFrameBorder = 3;
constexpr int32_t kCaptionHeight = 23;

// Compares with the full mask because WS_BORDER is one of its bits: a style with only WS_BORDER
// leaves 0x00800000, not 0x00C00000, and has no caption.
bool hasCaption(uint32_t style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

}  // namespace

// Only a reference is kept, so the back end must outlive the system, whose destructor still calls
// it.
WindowSystem::WindowSystem(WindowBackend& backendToUse) : backend(backendToUse) {
}

// Contexts go first, while the native windows they were made for still exist. Both loops end only
// because deleteGlContext and destroyWindow take their entry out of the list; taking the last
// entry afresh each time also copes with a WM_DESTROY handler that creates or destroys other
// windows.
WindowSystem::~WindowSystem() {
    while (!glContexts.empty()) {
        deleteGlContext(glContexts.back().get());
    }
    while (!windows.empty()) {
        destroyWindow(windows.back().get());
    }
    freeDestroyedWindows();
}

WindowSystem& WindowSystem::current() {
    if (installed != nullptr) {
        return *installed;
    }
    // The order of the two statics matters: they are destroyed in reverse, so the system can still
    // use the back end in its destructor.
    static SdlWindowBackend sdl;
    static WindowSystem system(sdl);
    return system;
}

// Ownership stays with the caller, who must install something else before destroying the system.
// The result is null when the SDL2 system was in use, and passing that back restores it.
WindowSystem* WindowSystem::install(WindowSystem* system) {
    WindowSystem* const previous = installed;
    installed = system;
    return previous;
}

bool WindowSystem::registerClass(const WindowClass& windowClass) {
    if (windowClass.procedure == nullptr || findClass(windowClass.name) != nullptr) {
        return false;
    }
    classes.push_back(windowClass);
    return true;
}

bool WindowSystem::unregisterClass(std::u16string_view name) {
    const auto found =
            std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.name == name; });
    if (found == classes.end()) {
        return false;
    }
    // A window leaves this list in destroyWindow, so a class can be unregistered as soon as its
    // last window is destroyed, even if the record is still parked.
    for (const auto& window : windows) {
        if (window->className == name) {
            return false;
        }
    }
    classes.erase(found);
    return true;
}

bool WindowSystem::isClassRegistered(std::u16string_view name) const {
    return findClass(name) != nullptr;
}

// The pointer goes into the classes vector and is valid only until a class is registered or
// unregistered.
const WindowClass* WindowSystem::findClass(std::u16string_view name) const {
    for (const WindowClass& windowClass : classes) {
        if (windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

// Compares addresses and does not follow the handle until it has matched, so a handle to a freed
// record is not dereferenced. A record marked destroyed counts as gone even while it is still in
// the list, which is the case during destroyNative.
WindowRecord* WindowSystem::find(WindowHandle window) const {
    if (window == nullptr) {
        return nullptr;
    }
    for (const auto& record : windows) {
        if (record.get() == window) {
            return record->destroyed ? nullptr : record.get();
        }
    }
    return nullptr;
}

WindowHandle WindowSystem::createWindow(const WindowCreation& creation) {
    const WindowClass* const windowClass = findClass(creation.className);
    if (windowClass == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<WindowRecord>();
    // The class details are copied into the record, so the window does not depend on the class
    // entry staying where it is.
    record->className = windowClass->name;
    record->classStyle = windowClass->style;
    record->procedure = windowClass->procedure;
    record->title = creation.title;
    // Visibility lives in record->visible, and the window starts hidden; WS_VISIBLE in the request
    // is honoured by the showWindow call at the end.
    record->style = creation.style & ~WS_VISIBLE;
    record->rect = Rect{creation.x, creation.y, creation.x + std::max(creation.width, 0),
                        creation.y + std::max(creation.height, 0)};
    record->surface = creation.surface;
    record->glFormat = creation.glFormat;
    record->screenMode = currentMode();
    record->verticalBlank.waitForLoop();
    // The native window is made before the record joins the list, so a failure just drops the
    // record and leaves nothing to undo.
    if (!backend.createNative(*record)) {
        return nullptr;
    }
    WindowRecord* const window = record.get();
    windows.push_back(std::move(record));
    refreshPlacement(*window);
    if ((creation.style & WS_VISIBLE) != 0) {
        // Runs only once the window is listed and placed, because showing activates it and its
        // procedure gets WM_ACTIVATE before createWindow has returned the handle to the caller.
        showWindow(window, SW_SHOW);
    }
    return window;
}

bool WindowSystem::destroyWindow(WindowHandle window) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    // Sent while the window is still fully valid, so the handler can read its user data, text and
    // rectangle. The rest of the teardown must come after it.
    sendMessage(window, WM_DESTROY, 0, 0);
    if (record->destroyed) {
        return true;  // destroyed again while it handled WM_DESTROY
    }
    // From here on find() rejects the handle, so calls made with it while the native window is
    // being destroyed fail.
    record->destroyed = true;
    // Cleared directly and not through deactivate, so the window gets no WM_ACTIVATE after its
    // WM_DESTROY.
    if (foreground == window) {
        foreground = nullptr;
    }
    if (focus == window) {
        focus = nullptr;
    }
    std::erase_if(queue, [&](const Message& message) { return message.window == window; });
    backend.destroyNative(*record);
    // Searches the list itself because find() hides a destroyed record, and only now because the
    // WM_DESTROY handler may have changed the list.
    const auto found = std::find_if(windows.begin(), windows.end(), [&](const auto& r) { return r.get() == window; });
    // The record is parked, not freed, because a procedure further up the call stack may still be
    // working on this window. It is freed at once only when dispatchDepth is 0.
    destroyedWindows.push_back(std::move(*found));
    windows.erase(found);
    if (dispatchDepth == 0) {
        freeDestroyedWindows();
    }
    return true;
}

void WindowSystem::freeDestroyedWindows() {
    destroyedWindows.clear();
}

bool WindowSystem::isWindow(WindowHandle window) const {
    return find(window) != nullptr;
}

void WindowSystem::setUserData(WindowHandle window, void* data) {
    if (WindowRecord* const record = find(window)) {
        record->userData = data;
    }
}

void* WindowSystem::getUserData(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr ? record->userData : nullptr;
}

uint32_t WindowSystem::getStyle(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    if (record == nullptr) {
        return 0;
    }
    return record->style | (record->visible ? WS_VISIBLE : 0) | (record->minimized ? WS_MINIMIZE : 0);
}

uint32_t WindowSystem::setStyle(WindowHandle window, uint32_t style) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return 0;
    }
    // Taken before the record changes, and through getStyle, so the caller gets the visible and
    // minimised bits too.
    const uint32_t previous = getStyle(window);
    record->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    // Setting WS_VISIBLE marks the window visible, but leaving it out does not hide it; hiding
    // goes through showWindow or SWP_HIDEWINDOW.
    if ((style & WS_VISIBLE) != 0) {
        record->visible = true;
    }
    return previous;
}

bool WindowSystem::setWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                                uint32_t flags) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    Rect rect = record->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        // Moves first and keeps the size, so that the size step can build on the new corner. From
        // (10, 10, 110, 60), a call with 50, 20, 200, 80 gives (50, 20, 150, 70) here and (50, 20,
        // 250, 100) after sizing.
        rect = Rect{x, y, x + rect.width(), y + rect.height()};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    record->rect = rect;
    // Changes visibility only: unlike showWindow, this neither activates nor deactivates the
    // window and sends it no message.
    if ((flags & SWP_SHOWWINDOW) != 0) {
        record->visible = true;
    }
    if ((flags & SWP_HIDEWINDOW) != 0) {
        record->visible = false;
    }
    refreshPlacement(*record);
    return true;
}

bool WindowSystem::showWindow(WindowHandle window, int32_t command) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    const bool wasVisible = record->visible;
    switch (command) {
        case SW_HIDE:
            record->visible = false;
            // Updates the native window before deactivate, whose WM_ACTIVATE runs the window
            // procedure. The record is not touched after that, as the handler may destroy the
            // window.
            refreshPlacement(*record);
            deactivate(window);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            record->visible = true;
            // Must be set before deactivate, which reports the minimised state in the high word of
            // wParam.
            record->minimized = true;
            refreshPlacement(*record);
            deactivate(window);
            break;
        // Takes SW_SHOW, SW_SHOWNORMAL, SW_RESTORE and any code not handled above, so each of them
        // also restores a minimised window.
        default:
            record->visible = true;
            record->minimized = false;
            refreshPlacement(*record);
            activate(window);
            break;
    }
    return wasVisible;
}

bool WindowSystem::isIconic(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr && record->minimized;
}

bool WindowSystem::isVisible(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr && record->visible;
}

bool WindowSystem::isFullScreen(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr && record->fullScreen;
}

bool WindowSystem::getWindowRect(WindowHandle window, Rect& rect) const {
    const WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    rect = record->rect;
    return true;
}

bool WindowSystem::getClientRect(WindowHandle window, Rect& rect) const {
    const WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    // Growing an empty rectangle yields the size of the frame alone. With a caption that is 6 by
    // 29, so a window of 646 by 509 has a client area of 640 by 480; a window smaller than its
    // frame gets 0.
    Rect frame{0, 0, 0, 0};
    adjustWindowRect(frame, record->style);
    rect = Rect{0, 0, std::max(record->rect.width() - frame.width(), 0),
                std::max(record->rect.height() - frame.height(), 0)};
    return true;
}

bool WindowSystem::setWindowText(WindowHandle window, std::u16string_view text) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    record->title = text;
    backend.setNativeTitle(*record);
    return true;
}

std::u16string WindowSystem::getWindowText(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr ? record->title : std::u16string();
}

void WindowSystem::adjustWindowRect(Rect& rect, uint32_t style) {
    // The caption test must come first, since a captioned style also contains WS_BORDER and would
    // otherwise get the one-pixel frame. A style with neither leaves the rectangle as it is.
    if (hasCaption(style)) {
        rect.left -= kFrameBorder;
        rect.right += kFrameBorder;
        rect.top -= kFrameBorder + kCaptionHeight;
        rect.bottom += kFrameBorder;
    } else if ((style & WS_BORDER) != 0) {
        rect.left -= 1;
        rect.right += 1;
        rect.top -= 1;
        rect.bottom += 1;
    }
}

WindowHandle WindowSystem::setFocus(WindowHandle window) {
    // Saved before activate, which overwrites focus.
    const WindowHandle previous = focus;
    if (window == nullptr) {
        focus = nullptr;
        return previous;
    }
    if (find(window) == nullptr) {
        return nullptr;
    }
    activate(window);
    // Needed when the window is already in the foreground: activate then returns early, and an
    // earlier setFocus(nullptr) may have cleared the focus.
    focus = window;
    return previous;
}

bool WindowSystem::setForegroundWindow(WindowHandle window) {
    WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    activate(window);
    backend.raiseNative(*record);
    return true;
}

bool WindowSystem::raiseWindow(WindowHandle window) {
    if (find(window) == nullptr) {
        return false;
    }
    if (isIconic(window)) {
        // Restoring already activates the window, so the activate inside setForegroundWindow
        // normally returns at once and only the native raise is left to do.
        showWindow(window, SW_RESTORE);
    }
    return setForegroundWindow(window);
}

void WindowSystem::activate(WindowHandle window) {
    // Stops repeated WM_ACTIVATE messages, and endless recursion when a handler focuses its own
    // window again.
    if (foreground == window) {
        return;
    }
    const WindowHandle previous = foreground;
    // The new state is stored before any message goes out, so handlers that ask for the focus or
    // foreground window see the result. The old window hears of its loss before the new one hears
    // of its gain.
    foreground = window;
    focus = window;
    confineToForeground();
    // Covers both having no previous window and one that has since been destroyed.
    if (find(previous) != nullptr) {
        sendMessage(previous, WM_ACTIVATE, makeWParam(WA_INACTIVE, isIconic(previous) ? 1 : 0), 0);
    }
    sendMessage(window, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0);
}

void WindowSystem::deactivate(WindowHandle window) {
    if (foreground != window) {
        return;
    }
    // No other window is promoted in its place: the foreground stays empty until something is
    // activated.
    foreground = nullptr;
    focus = nullptr;
    confineToForeground();
    sendMessage(window, WM_ACTIVATE, makeWParam(WA_INACTIVE, isIconic(window) ? 1 : 0), 0);
}

void WindowSystem::refreshPlacement(WindowRecord& window) {
    const DisplayMode mode = currentMode();
    const Rect& rect = window.rect;
    // Full screen takes a popup style without a caption and a rectangle covering the whole mode.
    // At 1920 by 1080, (0, 0, 1920, 1080) qualifies and (0, 0, 1920, 1040) does not. It depends on
    // style, rectangle and mode, so it is worked out again whenever a placement is applied.
    window.fullScreen = (window.style & WS_POPUP) != 0 && !hasCaption(window.style) && rect.left <= 0 &&
                        rect.top <= 0 && rect.right >= mode.width && rect.bottom >= mode.height;
    window.screenMode = mode;
    backend.updateNative(window);
}

// A mode set through changeDisplaySettings wins; otherwise the back end is asked each time, so
// nothing here goes stale if the desktop changes.
DisplayMode WindowSystem::currentMode() {
    return changedMode ? *changedMode : backend.desktopMode();
}

int32_t WindowSystem::getSystemMetrics(int32_t index) {
    switch (index) {
        case SM_CXSCREEN:
            return currentMode().width;
        case SM_CYSCREEN:
            return currentMode().height;
        default:
            return 0;
    }
}

bool WindowSystem::enumDisplaySettings(int32_t index, DisplayMode& mode) {
    if (index == ENUM_CURRENT_SETTINGS) {
        mode = currentMode();
        return true;
    }
    // ENUM_CURRENT_SETTINGS is -1 and was handled above. Other negative values must be rejected
    // before the cast to size_t, which would turn them into huge indexes.
    if (index < 0) {
        return false;
    }
    const std::vector<DisplayMode> modes = backend.displayModes();
    // Callers can count up from 0 until this returns false; mode is left untouched then.
    if (static_cast<size_t>(index) >= modes.size()) {
        return false;
    }
    mode = modes[static_cast<size_t>(index)];
    return true;
}

int32_t WindowSystem::changeDisplaySettings(const DisplayMode* mode, uint32_t /*flags*/) {
    // Stays empty for a null mode, which is what returns full-screen windows to the desktop's
    // mode.
    std::optional<DisplayMode> chosen;
    if (mode != nullptr) {
        const bool knownDepth = mode->bitsPerPixel == 0 || mode->bitsPerPixel == 16 || mode->bitsPerPixel == 24 ||
                                mode->bitsPerPixel == 32;
        for (const DisplayMode& listed : backend.displayModes()) {
            if (knownDepth && listed.width == mode->width && listed.height == mode->height) {
                chosen = listed;
                // A depth of 0 means no preference and keeps the listed one. Asking for 640 by 480
                // at 16 bits when the list has it at 32 gives the listed entry with its depth set
                // to 16.
                if (mode->bitsPerPixel != 0) {
                    chosen->bitsPerPixel = mode->bitsPerPixel;
                }
                break;
            }
        }
        if (!chosen) {
            return DISP_CHANGE_BADMODE;
        }
    }
    // Stored before the loop because refreshPlacement reads it through currentMode. A window that
    // covered the old mode may no longer cover the new one, so every window is placed again.
    changedMode = chosen;
    backend.setFullScreenMode(chosen);
    for (const auto& window : windows) {
        refreshPlacement(*window);
    }
    return DISP_CHANGE_SUCCESSFUL;
}

GlContext WindowSystem::createGlContext(WindowHandle window) {
    WindowRecord* const record = find(window);
    if (record == nullptr || record->surface != SurfaceKind::openGL) {
        return nullptr;
    }
    void* const native = backend.createGlContext(*record);
    if (native == nullptr) {
        return nullptr;
    }
    // The handle is the address of this heap record, so it stays valid when the vector grows. The
    // record owns the native context until deleteGlContext.
    glContexts.push_back(std::make_unique<GlContextRecord>(GlContextRecord{native}));
    return glContexts.back().get();
}

bool WindowSystem::makeGlContextCurrent(WindowHandle window, GlContext context) {
    WindowRecord* const record = find(window);
    // A null window is allowed and passed on as null; only a handle that names no living window is
    // refused. The context is treated the same way below.
    if (window != nullptr && record == nullptr) {
        return false;
    }
    const bool known = std::any_of(glContexts.begin(), glContexts.end(),
                                   [&](const auto& owned) { return owned.get() == context; });
    if (context != nullptr && !known) {
        return false;
    }
    return backend.makeGlContextCurrent(record, context != nullptr ? context->native : nullptr);
}

void WindowSystem::deleteGlContext(GlContext context) {
    const auto found = std::find_if(glContexts.begin(), glContexts.end(),
                                    [&](const auto& owned) { return owned.get() == context; });
    // Null and already deleted contexts end here, so deleting twice does not reach the back end.
    if (found == glContexts.end()) {
        return;
    }
    backend.deleteGlContext((*found)->native);
    glContexts.erase(found);
}

bool WindowSystem::swapGlBuffers(WindowHandle window) {
    WindowRecord* const record = find(window);
    if (record == nullptr || record->surface != SurfaceKind::openGL) {
        return false;
    }
    backend.swapGlBuffers(*record);
    return true;
}

bool WindowSystem::setGlSwapInterval(int32_t interval) {
    return backend.setGlSwapInterval(interval);
}

void* WindowSystem::getGlProcAddress(const char* name) {
    return name != nullptr ? backend.getGlProcAddress(name) : nullptr;
}

double WindowSystem::getPresentRate(WindowHandle window) const {
    const WindowRecord* const record = find(window);
    return record != nullptr ? record->verticalBlank.getPresentRate() : 0;
}

// Returns a copy, so a caller may create or destroy windows while going through it, but should
// check a handle with isWindow after doing so.
std::vector<WindowHandle> WindowSystem::getWindows() const {
    std::vector<WindowHandle> handles;
    handles.reserve(windows.size());
    for (const auto& window : windows) {
        handles.push_back(window.get());
    }
    return handles;
}

}  // namespace platform
