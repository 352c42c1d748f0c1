/*
 * Finds out whether OpenGL on the X display draws on a graphics card, asking GLX through functions
 * looked up at run time. The shared question lives in a future inside question():
 * startOpenGLDriverQuery launches it on a thread, queryOpenGLDriver waits for it or runs it
 * itself. It checks the server's extension list before it loads the driver, while askOpenGLDriver
 * goes straight to the driver on a display connection of its own. presentsThroughWindowSurface
 * turns the shared answer into a yes or no, unless a forced value is set.
 */
#include "platform/window/OpenGLDriverQuery.h"

#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include "platform/window/GraphicsDrivers.h"

namespace platform {

namespace {

// From GLX_MESA_query_renderer.
constexpr int kRendererAccelerated = 0x8186;
constexpr int kRendererDeviceId = 0x8184;

using QueryExtensions = const char* (*)(Display*, int);
using GetProcAddress = void* (*)(const unsigned char*);
using QueryInteger = int (*)(Display*, int, int, int, unsigned int*);
using QueryString = const char* (*)(Display*, int, int, int);

std::optional<OpenGLDriverAnswer> askDriver(Display* display) {
    // The library stays loaded: SDL and the OpenGL back end load the same one.
    void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    const auto extensions = reinterpret_cast<QueryExtensions>(dlsym(library, "glXQueryExtensionsString"));
    const auto lookUp = reinterpret_cast<GetProcAddress>(dlsym(library, "glXGetProcAddressARB"));
    if (extensions == nullptr || lookUp == nullptr) {
        return std::nullopt;
    }
    const int screen = DefaultScreen(display);
    const char* const names = extensions(display, screen);
    // The extension string has to be tested first: glXGetProcAddressARB may return a pointer even
    // for a function the driver does not support.
    if (names == nullptr || std::strstr(names, "GLX_MESA_query_renderer") == nullptr) {
        return std::nullopt;
    }
    const auto integer = reinterpret_cast<QueryInteger>(
            lookUp(reinterpret_cast<const unsigned char*>("glXQueryRendererIntegerMESA")));
    const auto text =
            reinterpret_cast<QueryString>(lookUp(reinterpret_cast<const unsigned char*>("glXQueryRendererStringMESA")));
    unsigned int accelerated = 0;
    if (integer == nullptr || integer(display, screen, 0, kRendererAccelerated, &accelerated) == 0) {
        return std::nullopt;
    }
    OpenGLDriverAnswer answer;
    answer.accelerated = accelerated != 0;
    // The same attribute asked for as a string gives the renderer's name. A missing name leaves
    // the string empty and the answer still counts.
    const char* const name = text != nullptr ? text(display, screen, 0, kRendererDeviceId) : nullptr;
    answer.renderer = name != nullptr ? name : "";
    return answer;
}

bool displayOffersDirectRendering(Display* display) {
    int count = 0;
    char** const names = XListExtensions(display, &count);
    std::vector<std::string_view> extensions;
    for (int i = 0; names != nullptr && i < count; ++i) {
        extensions.emplace_back(names[i]);
    }
    // The views point into Xlib's list, so the test has to finish before XFreeExtensionList
    // releases the names.
    const bool offered = offersDirectRendering(extensions);
    if (names != nullptr) {
        XFreeExtensionList(names);
    }
    return offered;
}

std::optional<OpenGLDriverAnswer> askDisplay() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    std::optional<OpenGLDriverAnswer> asked;
    if (displayOffersDirectRendering(display)) {
        asked = askDriver(display);
    } else {
        // A default answer, not an empty optional: it means "draws in software", where an empty
        // one means that nothing is known.
        asked = OpenGLDriverAnswer{};
    }
    XCloseDisplay(display);
    return asked;
}

using PendingAnswer = std::shared_future<std::optional<OpenGLDriverAnswer>>;

// The one question of the process: started on a thread of its own, or asked on the first caller's.
PendingAnswer question(std::launch how) {
    static std::mutex mutex;
    static PendingAnswer pending;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!pending.valid()) {
        // The first caller settles how askDisplay runs; later launch modes are ignored. The static
        // copy also keeps the async state alive: were the last future to it dropped, its
        // destructor would block until the thread ended, and starting early would gain nothing.
        // The lock covers the creation alone, so waiting in get() happens outside it.
        pending = std::async(how, askDisplay).share();
    }
    return pending;
}

std::optional<bool> forcedSurface;

}  // namespace

bool offersDirectRendering(std::span<const std::string_view> extensions) {
    for (const std::string_view name : extensions) {
        if (name == "DRI3" || name == "DRI2" || name == "XFree86-DRI" || name == "NV-GLX") {
            return true;
        }
    }
    return false;
}

std::optional<OpenGLDriverAnswer> askOpenGLDriver() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    std::optional<OpenGLDriverAnswer> asked = askDriver(display);
    // The renderer that follows uses the same driver: closing the display would unload it.
    keepGraphicsDriversLoaded();
    XCloseDisplay(display);
    return asked;
}

std::optional<OpenGLDriverAnswer> queryOpenGLDriver() {
    return question(std::launch::deferred).get();
}

void startOpenGLDriverQuery() {
    // Xlib is used from two threads from here on (the question's and the window system's).
    XInitThreads();
    question(std::launch::async);
}

bool presentsThroughWindowSurface() {
    // A forced value returns before the query, so no display is opened for it.
    if (forcedSurface) {
        return *forcedSurface;
    }
    const std::optional<OpenGLDriverAnswer> answer = queryOpenGLDriver();
    return answer && !answer->accelerated;
}

std::optional<bool> forceWindowSurfacePresenting(std::optional<bool> forced) {
    const std::optional<bool> previous = forcedSurface;
    forcedSurface = forced;
    return previous;
}

}  // namespace platform
