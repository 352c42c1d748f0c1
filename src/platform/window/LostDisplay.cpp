/*
 * Replaces Xlib's handling of a lost connection with a handler that leaves through _exit, so no
 * exit handlers run.
 */
#include "platform/window/LostDisplay.h"

#include <cstring>

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

namespace {

int endAtOnce(Display* /*display*/) {
    static constexpr char kMessage[] = "the connection to the X server was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

}  // namespace

void endProcessOnLostDisplay() {
    const char* const driver = SDL_GetCurrentVideoDriver();
    // SDL reports no driver until its video is initialised, so call this afterwards.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(endAtOnce);
    }
}

}  // namespace platform
