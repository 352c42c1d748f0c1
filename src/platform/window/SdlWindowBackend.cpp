/*
 * Keeps SDL windows in step with the window system's records and turns SDL's events into Windows
 * messages. A record's rectangle includes the frame while SDL places and sizes the client area, so
 * clientRectOf converts between the two. Creating a window or asking for display modes starts
 * video; polling and the cursor calls never start it. Input goes from the display's connection
 * into SDL's queue, then into the record (noteWindowEvent), and last through the translator to
 * WindowSystem::postInput. The SDL window hangs on the record's native field from createNative
 * until destroyNative.
 */
#include "platform/window/SdlWindowBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/system/Clock.h"
#include "platform/window/LostDisplay.h"
#include "platform/window/OpenGLDriverQuery.h"
#include "platform/window/SdlEventTranslator.h"
#include "platform/window/Utf16Text.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windows.h"

namespace platform {

namespace {

// The longest wait for input in one call: waitForInput then returns even without any, so a caller
// waiting in a loop gets control back about ten times a second.
constexpr int32_t kWaitSliceMilliseconds = 100;
constexpr int64_t kPumpNanoseconds = 1'000'000;
// setSurfaceUser stores under this name and destroyNative looks it up again, so both must use the
// same key.
constexpr char kSurfaceUserKey[] = "vellmarsh.surface-user";

SDL_Window* nativeOf(const WindowRecord& window) {
    return static_cast<SDL_Window*>(window.native);
}

// Null as well once another program destroyed the window: showing, moving or raising it would
// wait for an answer that never comes.
SDL_Window* liveNativeOf(const WindowRecord& window) {
    SDL_Window* const native = nativeOf(window);
    return native != nullptr && !X11Windows::isGone(native) ? native : nullptr;
}

// Sending an empty rectangle through adjustWindowRect yields the frame's thickness as offsets,
// negative at the left and top. If that gives {-8, -31, 8, 8}, a window at {100, 100, 756, 619}
// has the client area {108, 131, 748, 611}, which is 640 by 480.
Rect clientRectOf(const WindowRecord& window) {
    Rect frame{0, 0, 0, 0};
    WindowSystem::adjustWindowRect(frame, window.style);
    return Rect{window.rect.left - frame.left, window.rect.top - frame.top, window.rect.right - frame.right,
                window.rect.bottom - frame.bottom};
}

// SDL keeps these attributes globally and reads them when it makes a window or context, so they
// must be set before SDL_CreateWindow.
void setGlAttributes(const GlSurfaceFormat& format) {
    // Depths from 1 to 16 ask for 5-6-5 colour; 0 or a negative depth, like 24 and 32, asks for 8
    // bits a channel.
    const bool sixteen = format.colorBits > 0 && format.colorBits <= 16;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, std::max(format.depthBits, 0));
}

// With no video driver asked for by name, SDL tries the display servers in turn and, when none
// answers (DISPLAY names a server that refuses the connection), settles on drawing off screen:
// every window would then be one that nobody can see.
bool drawsOffScreenUnasked() {
    // An empty hint counts as not asking. Off-screen drawing that was asked for by name is
    // accepted.
    const char* const asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* const chosen = SDL_GetCurrentVideoDriver();
    return (asked == nullptr || *asked == '\0') && chosen != nullptr && std::strcmp(chosen, "offscreen") == 0;
}

// Answers the translator's questions about windows from the window system's current state.
// pollInput makes one for each call, and it holds no more than a reference.
class Context final : public SdlEventContext {
public:
    explicit Context(WindowSystem& system) : system(system) {}

    WindowHandle windowOf(uint32_t sdlWindowId) override {
        // SDL numbers its windows from 1; 0 marks an event that belongs to no window.
        if (sdlWindowId == 0) {
            return nullptr;
        }
        for (const WindowHandle window : system.getWindows()) {
            SDL_Window* const native = nativeOf(*window);
            if (native != nullptr && SDL_GetWindowID(native) == sdlWindowId) {
                return window;
            }
        }
        // Reached when no record holds that SDL window, as for an event still queued after its
        // window was destroyed.
        return nullptr;
    }
    WindowHandle keyboardWindow() override { return system.getFocus(); }
    Point clientOrigin(WindowHandle window) override { return system.getBackend().clientOrigin(*window); }
    std::vector<WindowHandle> allWindows() override { return system.getWindows(); }

private:
    WindowSystem& system;
};

}  // namespace

bool SdlWindowBackend::videoStarted() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SdlWindowBackend::startVideo() {
    if (videoStarted()) {
        return true;
    }
    // Windows' double-click box is 4 pixels wide; the mode switches of full-screen windows are
    // the back ends' to make, so losing the focus does not minimise them.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // The click that gives a window the focus also arrives as a mouse event instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    if (drawsOffScreenUnasked()) {
        // Shutting video down again keeps videoStarted false, so no later call takes the
        // off-screen driver for a real display, and the next startVideo tries afresh. The error is
        // set after the shutdown so that it is the one left to read.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display server answered");
        return false;
    }
    endProcessOnLostDisplay();
    // showCursor may have been called before video started, when it could only remember the wish;
    // it takes effect here.
    SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

bool SdlWindowBackend::createNative(WindowRecord& window) {
    if (!startVideo()) {
        return false;
    }
    // The window starts hidden whatever the record says; updateNative shows it once its place and
    // size are set.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (window.surface == SurfaceKind::openGL) {
        setGlAttributes(window.glFormat);
        flags |= SDL_WINDOW_OPENGL;
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a style
    // with WS_BORDER alone has no title bar and becomes borderless.
    if ((window.style & WS_CAPTION) != WS_CAPTION) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const Rect client = clientRectOf(window);
    const auto create = [&](uint32_t withFlags) {
        return SDL_CreateWindow(utf16ToUtf8(window.title).c_str(), client.left, client.top, std::max(client.width(), 1),
                                std::max(client.height(), 1), withFlags);
    };
    SDL_Window* native = nullptr;
    if (window.surface == SurfaceKind::presenter && !presentsThroughWindowSurface()) {
        // SDL's accelerated renderer draws with OpenGL, and on a window made without it SDL makes
        // the window again, where it was first made: every move before the first frame (a
        // full-screen window's move to the desktop's origin) would be lost. Frames shown through
        // the window's own surface need no OpenGL.
        native = create(flags | SDL_WINDOW_OPENGL);
    }
    // Serves windows that did not need the OpenGL attempt above and those for which it failed, so
    // a presenter window still opens where OpenGL is not available.
    if (native == nullptr) {
        native = create(flags);
    }
    if (native == nullptr) {
        return false;
    }
    window.native = native;
    X11Windows::watch(native);
    // SDL reports typed characters as text events only while text input is on; key events alone do
    // not carry them.
    SDL_StartTextInput();
    SDL_DisableScreenSaver();
    return true;
}

void SdlWindowBackend::destroyNative(WindowRecord& window) {
    SDL_Window* const native = nativeOf(window);
    if (native == nullptr) {
        return;
    }
    // confineCursor later releases whichever window is remembered here, so a destroyed one must
    // not stay behind.
    if (confinedWindow == native) {
        confinedWindow = nullptr;
    }
    // SDL frees the window's surface with it.
    if (auto* const user = static_cast<WindowSurfaceUser*>(SDL_SetWindowData(native, kSurfaceUserKey, nullptr))) {
        // SDL_SetWindowData hands back the old pointer as it clears it, so the user is told once.
        // This must come before SDL_DestroyWindow, while the pixels can still be moved out.
        user->surfaceGoes();
    }
    SDL_DestroyWindow(native);
    // Null makes a second call return early and lets clientOrigin fall back to the record's
    // rectangle.
    window.native = nullptr;
}

void SdlWindowBackend::applyFullScreen(SDL_Window* native, const WindowRecord& window) {
    // Only the size decides whether the display switches modes. On a 1920x1080 desktop at 60 Hz, a
    // record asking for 1920x1080 at 120 Hz covers the desktop and leaves it at 60.
    const DisplayMode desktop = desktopMode();
    const DisplayMode& mode = window.screenMode;
    if (mode.width == desktop.width && mode.height == desktop.height) {
        // The window covers the desktop before it asks for full screen: an X server without a
        // window manager honours no full-screen request, and the window must still fill it.
        if ((SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN) == 0) {
            // Done only on the way in: the flag tested is part of both kinds of SDL full screen,
            // so a window already in either is not moved or resized again.
            SDL_SetWindowBordered(native, SDL_FALSE);
            SDL_SetWindowPosition(native, 0, 0);
            SDL_SetWindowSize(native, desktop.width, desktop.height);
        }
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_DisplayMode wanted{};
    wanted.w = mode.width;
    wanted.h = mode.height;
    wanted.refresh_rate = mode.frequency;
    SDL_DisplayMode closest{};
    // SDL answers null when no mode of the display is large enough; the window then goes full
    // screen with the display mode it already had.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) {
        SDL_SetWindowDisplayMode(native, &closest);
    }
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN);
}

// Brings the SDL window in line with its record: first full screen or frame and place, then
// visibility, then the minimised state.
void SdlWindowBackend::updateNative(WindowRecord& window) {
    SDL_Window* const native = liveNativeOf(window);
    if (native == nullptr) {
        return;
    }
    // Read once, before the calls below change anything: the later tests for shown and minimised
    // compare the record with this earlier state.
    const uint32_t flags = SDL_GetWindowFlags(native);
    if (window.fullScreen) {
        applyFullScreen(native, window);
    } else {
        // The mask contains the plain full-screen bit too, so this catches both kinds. Leaving
        // comes first because SDL does not change the border of a full-screen window.
        if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            SDL_SetWindowFullscreen(native, 0);
        }
        const Rect client = clientRectOf(window);
        SDL_SetWindowBordered(native, (window.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        // SDL refuses a width or height of 0, which would leave the old size standing, so an empty
        // client area becomes one pixel.
        SDL_SetWindowSize(native, std::max(client.width(), 1), std::max(client.height(), 1));
        SDL_SetWindowPosition(native, client.left, client.top);
    }
    // A hidden window is neither minimised nor restored here; that waits for an update that finds
    // it visible.
    if (!window.visible) {
        SDL_HideWindow(native);
        return;
    }
    if ((flags & SDL_WINDOW_SHOWN) == 0) {
        SDL_ShowWindow(native);
    }
    // Acts only where record and window differ. noteWindowEvent also writes the record's minimized
    // field, so a window the user minimised is not brought back by an unrelated update.
    if (window.minimized && (flags & SDL_WINDOW_MINIMIZED) == 0) {
        SDL_MinimizeWindow(native);
    } else if (!window.minimized && (flags & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(native);
    }
}

void SdlWindowBackend::setNativeTitle(WindowRecord& window) {
    if (SDL_Window* const native = liveNativeOf(window)) {
        SDL_SetWindowTitle(native, utf16ToUtf8(window.title).c_str());
    }
}

void SdlWindowBackend::raiseNative(WindowRecord& window) {
    SDL_Window* const native = liveNativeOf(window);
    if (native == nullptr) {
        return;
    }
    // The record's minimized field is not touched here; it follows when SDL's restored event
    // reaches noteWindowEvent.
    if ((SDL_GetWindowFlags(native) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(native);
    }
    SDL_RaiseWindow(native);
}

Point SdlWindowBackend::clientOrigin(const WindowRecord& window) {
    SDL_Window* const native = nativeOf(window);
    if (native == nullptr) {
        const Rect client = clientRectOf(window);
        return Point{client.left, client.top};
    }
    Point origin;
    SDL_GetWindowPosition(native, &origin.x, &origin.y);
    return origin;
}

// Writes changes made from outside, by the user or a window manager, back into the record, so that
// the next updateNative does not undo them.
void SdlWindowBackend::noteWindowEvent(const SDL_WindowEvent& event, WindowSystem& system) {
    for (const WindowHandle window : system.getWindows()) {
        SDL_Window* const native = nativeOf(*window);
        if (native == nullptr || SDL_GetWindowID(native) != event.windowID) {
            continue;
        }
        switch (event.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                window->minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                window->minimized = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Sized from outside (a window manager): the rectangle keeps the client's corner.
                if (!window->fullScreen && event.data1 > 0 && event.data2 > 0) {
                    // Only the difference is added, so the frame's thickness stays in the
                    // rectangle: a client area going from 640 to 800 wide moves the right edge by
                    // 160. The event that answers updateNative's own resize gives a difference of
                    // 0.
                    const Rect client = clientRectOf(*window);
                    window->rect.right += event.data1 - client.width();
                    window->rect.bottom += event.data2 - client.height();
                }
                break;
            case SDL_WINDOWEVENT_MOVED:
                if (!window->fullScreen) {
                    // The event carries the client area's corner, not the frame's, so the shift is
                    // taken between client corners and applied to all four edges. A client corner
                    // going from 108 to 58 gives dx = -50 and keeps the size.
                    const Rect client = clientRectOf(*window);
                    const int32_t dx = event.data1 - client.left;
                    const int32_t dy = event.data2 - client.top;
                    window->rect = Rect{window->rect.left + dx, window->rect.top + dy, window->rect.right + dx,
                                        window->rect.bottom + dy};
                }
                break;
            default:
                break;
        }
        return;
    }
}

void SdlWindowBackend::pollInput(WindowSystem& system) {
    if (!videoStarted()) {
        return;
    }
    // Events reach SDL's queue only when it reads the display's connection; the loop asks for them
    // many times a frame, so the connection is read at most once in kPumpNanoseconds and SDL's
    // queue drained every time.
    const int64_t now = monotonicNanoseconds();
    // The negative start value makes the first call read the connection at once.
    const bool pump = lastPump < 0 || now - lastPump >= kPumpNanoseconds;
    if (pump) {
        lastPump = now;
        ++connectionReads;
        SDL_PumpEvents();
    }
    Context context(system);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_WINDOWEVENT) {
            // The record is brought up to date before the event is translated and its messages are
            // posted, so whoever handles them finds the new rectangle and state.
            noteWindowEvent(event.window, system);
        } else if (event.type == SDL_SYSWMEVENT) {
            X11Windows::noteSystemEvent(event);
        }
        for (const Message& message : translator.translate(event, context)) {
            system.postInput(message);
        }
    }
    // Runs after the queue is drained, so the system events just noted come before the question of
    // which windows are gone.
    if (pump) {
        closeWindowsDestroyedElsewhere(system);
    }
}

void SdlWindowBackend::closeWindowsDestroyedElsewhere(WindowSystem& system) {
    // A window another program destroyed ends as if it had been closed, so what closing saves is
    // saved.
    std::vector<SDL_Window*> natives;
    for (const WindowHandle window : system.getWindows()) {
        natives.push_back(nativeOf(*window));
    }
    const std::vector<SDL_Window*> destroyed = X11Windows::takeDestroyed(natives);
    for (const WindowHandle window : system.getWindows()) {
        if (std::find(destroyed.begin(), destroyed.end(), nativeOf(*window)) != destroyed.end()) {
            // This only posts the message. The SDL window stays with its record until closing
            // leads to destroyNative.
            system.postInput(Message{window, WM_CLOSE, 0, 0});
        }
    }
}

void SdlWindowBackend::waitForInput(WindowSystem& system) {
    if (!videoStarted()) {
        // Without video there is nothing to wait on, and returning at once would make a waiting
        // loop spin.
        SDL_Delay(kWaitSliceMilliseconds);
        return;
    }
    // With a null event SDL leaves what arrived in its queue for pollInput to take. SDL reads the
    // connection itself while it waits, so the event is there even when pollInput's own read is
    // not yet due.
    SDL_WaitEventTimeout(nullptr, kWaitSliceMilliseconds);
    pollInput(system);
}

DisplayMode SdlWindowBackend::desktopMode() {
    SDL_DisplayMode mode{};
    if (!startVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        // A plain stand-by mode for a machine without a usable display, so callers get a size to
        // work with in either case.
        return DisplayMode{1024, 768, 32, 60};
    }
    // Bits are counted from the bytes a pixel occupies, not its colour depth: a format with 24
    // colour bits stored in 4 bytes is listed as 32.
    return DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8,
                       mode.refresh_rate > 0 ? mode.refresh_rate : 60};
}

std::vector<DisplayMode> SdlWindowBackend::displayModes() {
    std::vector<DisplayMode> modes;
    if (!startVideo()) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(0);
    // SDL reports failure as a negative count, which skips the loop and gives an empty list.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            continue;
        }
        const DisplayMode listed{mode.w, mode.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8,
                                 mode.refresh_rate > 0 ? mode.refresh_rate : 60};
        // SDL lists modes by pixel format as well, and two formats of 4 bytes both become 32 bits
        // here, so equal entries are dropped and SDL's order is kept.
        if (std::find(modes.begin(), modes.end(), listed) == modes.end()) {
            modes.push_back(listed);
        }
    }
    return modes;
}

void SdlWindowBackend::setFullScreenMode(const std::optional<DisplayMode>& /*mode*/) {
    // Each full-screen window takes the mode from its record when it is updated.
}

Point SdlWindowBackend::cursorPosition() {
    Point position;
    if (!videoStarted()) {
        return position;
    }
    // SDL's own answer may still be where the pointer was before a warp.
    if (const std::optional<Point> now = X11Windows::pointerPosition()) {
        return *now;
    }
    SDL_GetGlobalMouseState(&position.x, &position.y);
    return position;
}

void SdlWindowBackend::moveCursor(Point screen) {
    if (videoStarted()) {
        SDL_WarpMouseGlobal(screen.x, screen.y);
    }
}

void SdlWindowBackend::showCursor(bool visible) {
    // Remembered even without video, for startVideo to apply.
    cursorVisible = visible;
    if (videoStarted()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void SdlWindowBackend::confineCursor(WindowRecord* window, const std::optional<Rect>& clientRect) {
    SDL_Window* const native = window != nullptr ? liveNativeOf(*window) : nullptr;
    // At most one window holds the pointer: moving the confinement, or passing no window, first
    // frees the one that held it.
    if (confinedWindow != nullptr && confinedWindow != native) {
        SDL_SetWindowMouseRect(confinedWindow, nullptr);
        confinedWindow = nullptr;
    }
    if (native == nullptr) {
        return;
    }
    if (!clientRect) {
        SDL_SetWindowMouseRect(native, nullptr);
        confinedWindow = nullptr;
        return;
    }
    // The rectangle is relative to the window. Its sides are at least 1 because SDL takes an empty
    // rectangle to mean no confinement.
    const SDL_Rect rect{clientRect->left, clientRect->top, std::max(clientRect->width(), 1),
                        std::max(clientRect->height(), 1)};
    SDL_SetWindowMouseRect(native, &rect);
    confinedWindow = native;
}

void* SdlWindowBackend::createGlContext(WindowRecord& window) {
    SDL_Window* const native = nativeOf(window);
    return native != nullptr ? SDL_GL_CreateContext(native) : nullptr;
}

bool SdlWindowBackend::makeGlContextCurrent(WindowRecord* window, void* context) {
    // No window and no context together release the thread's current context.
    SDL_Window* const native = window != nullptr ? nativeOf(*window) : nullptr;
    return SDL_GL_MakeCurrent(native, context) == 0;
}

void SdlWindowBackend::deleteGlContext(void* context) {
    SDL_GL_DeleteContext(context);
}

void SdlWindowBackend::swapGlBuffers(WindowRecord& window) {
    SDL_Window* const native = nativeOf(window);
    if (native == nullptr) {
        return;
    }
    // The order matters: presenting notes the start, the swap may wait by itself, and hold makes
    // up what is missing. At 60 Hz refreshes are 16,666,666 ns apart, so a swap back 2 ms after
    // the last refresh sleeps about 14.7 ms more, unless the display is found to pace the swaps.
    if (glSwapInterval != 0) {
        window.verticalBlank.presenting();
    }
    SDL_GL_SwapWindow(native);
    if (glSwapInterval != 0) {
        window.verticalBlank.hold(refreshRateOf(native));
    } else {
        // A swap without sync breaks the series of refreshes, so the next one that waits is not
        // measured against an old refresh.
        window.verticalBlank.forget();
    }
}

bool SdlWindowBackend::setGlSwapInterval(int32_t interval) {
    // Swaps that ask for vertical sync wait for it, held here where the driver cannot set it.
    glSwapInterval = interval;
    // False says that SDL could not set the interval, yet swapGlBuffers already goes by the new
    // value.
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void* SdlWindowBackend::getGlProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

SDL_Window* SdlWindowBackend::nativeWindow(const WindowRecord& window) {
    return nativeOf(window);
}

void SdlWindowBackend::setSurfaceUser(SDL_Window* native, WindowSurfaceUser* user) {
    SDL_SetWindowData(native, kSurfaceUserKey, user);
}

// Asks for the current mode rather than the desktop's, so a full-screen mode switch counts. A 0 is
// passed on as it is, and VerticalBlank::hold then uses its default rate.
int32_t SdlWindowBackend::refreshRateOf(SDL_Window* native) {
    const int display = native != nullptr ? SDL_GetWindowDisplayIndex(native) : -1;
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

}  // namespace platform
