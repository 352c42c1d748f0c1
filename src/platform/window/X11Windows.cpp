#include "platform/window/X11Windows.h"

#include <algorithm>

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

// SDL's connection, from the last watched window.
::Display* connection = nullptr;
XErrorHandler previousHandler = nullptr;
// Every X window our windows had, those found destroyed, and those whose destruction was taken.
std::vector<::Window> ours;
std::vector<::Window> gone;
std::vector<::Window> reported;
// Errors about a missing window that named none of ours (the server does not name the window in
// every request's error reliably), until the next check of our windows explains them; the first
// few are enough to report.
constexpr size_t kMostUnexplained = 16;
std::vector<XErrorEvent> unexplained;
// Set while a window of ours is checked: its error only says that it is gone.
bool checking = false;

bool contains(const std::vector<::Window>& ids, ::Window id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void add(std::vector<::Window>& ids, ::Window id) {
    if (!contains(ids, id)) {
        ids.push_back(id);
    }
}

bool saysAWindowIsMissing(const XErrorEvent& error) {
    // Drawing on a destroyed window fails as a bad drawable or a mismatch, and extensions (GLX)
    // report it with errors of their own.
    return error.error_code == BadWindow || error.error_code == BadDrawable || error.error_code == BadMatch ||
           error.error_code >= FirstExtensionError;
}

// Runs inside Xlib: it may take notes, never make a request.
int onError(::Display* display, XErrorEvent* error) {
    if (display != connection) {
        return previousHandler != nullptr ? previousHandler(display, error) : 0;
    }
    if (checking || contains(gone, error->resourceid)) {
        return 0;
    }
    if (saysAWindowIsMissing(*error)) {
        if (contains(ours, error->resourceid)) {
            gone.push_back(error->resourceid);
        } else if (unexplained.size() < kMostUnexplained) {
            unexplained.push_back(*error);
        }
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// The X window of an SDL window on X11 (and its connection, when asked), else 0.
::Window x11WindowOf(SDL_Window* window, ::Display** display = nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    if (display != nullptr) {
        *display = info.info.x11.display;
    }
    return info.info.x11.window;
}

bool exists(::Window id) {
    XWindowAttributes attributes;
    checking = true;
    const bool found = XGetWindowAttributes(connection, id, &attributes) != 0;
    checking = false;
    return found;
}

// Held-back errors that a missing window of ours explains are dropped; the others go on.
void settleUnexplainedErrors(const std::vector<::Window>& current) {
    if (unexplained.empty()) {
        return;
    }
    XSync(connection, False);
    bool anyGone = false;
    for (const ::Window id : current) {
        if (!contains(gone, id) && !exists(id)) {
            gone.push_back(id);
        }
        anyGone = anyGone || contains(gone, id);
    }
    std::vector<XErrorEvent> errors;
    errors.swap(unexplained);
    if (!anyGone && previousHandler != nullptr) {
        for (XErrorEvent& error : errors) {
            previousHandler(connection, &error);
        }
    }
}

}  // namespace

void X11Windows::watch(SDL_Window* window) {
    ::Display* display = nullptr;
    const ::Window id = x11WindowOf(window, &display);
    if (id == 0) {
        return;
    }
    if (display != connection) {
        if (connection == nullptr) {
            previousHandler = XSetErrorHandler(onError);
        }
        // SDL's video quit and started again opens a new connection; the old one is closed, and
        // the windows and errors noted on it go with it.
        connection = display;
        ours.clear();
        gone.clear();
        reported.clear();
        unexplained.clear();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    add(ours, id);
}

std::vector<SDL_Window*> X11Windows::takeDestroyed(const std::vector<SDL_Window*>& windows) {
    std::vector<SDL_Window*> destroyed;
    if (connection == nullptr) {
        return destroyed;
    }
    std::vector<::Window> current;
    for (SDL_Window* const window : windows) {
        const ::Window id = x11WindowOf(window);
        if (id != 0) {
            add(ours, id);
            current.push_back(id);
        }
    }
    settleUnexplainedErrors(current);
    for (SDL_Window* const window : windows) {
        const ::Window id = x11WindowOf(window);
        if (id != 0 && contains(gone, id) && !contains(reported, id)) {
            reported.push_back(id);
            destroyed.push_back(window);
        }
    }
    return destroyed;
}

bool X11Windows::isGone(SDL_Window* window) {
    const ::Window id = x11WindowOf(window);
    return id != 0 && contains(gone, id);
}

void X11Windows::noteSystemEvent(const SDL_Event& event) {
    const SDL_SysWMmsg* const message = event.type == SDL_SYSWMEVENT ? event.syswm.msg : nullptr;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || message->msg.x11.event.type != DestroyNotify) {
        return;
    }
    const ::Window id = message->msg.x11.event.xdestroywindow.window;
    if (contains(ours, id)) {
        add(gone, id);
    }
}

std::optional<Point> X11Windows::pointerPosition() {
    if (connection == nullptr) {
        return std::nullopt;
    }
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == False) {
        return std::nullopt;
    }
    return Point{rootX, rootY};
}

}  // namespace platform
