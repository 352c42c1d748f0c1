/*
 * Sends a message to the first outlet that applies: the installed handler, standard error when the
 * environment names no display, or SDL's box.
 */
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/system/Latin1.h"

namespace platform {

namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation elsewhere.
MessageBoxHandler& messageBoxHandler() {
    static MessageBoxHandler installed;
    return installed;
}

bool isSet(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

void writeToStderr(std::string_view caption, std::string_view text) {
    // The views need not end in a zero byte, so the precision bounds each read.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

bool hasDisplay() {
    const char* const driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        return false;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void showMessageBox(std::string_view caption, std::string_view text) {
    if (messageBoxHandler()) {
        messageBoxHandler()(caption, text);
        return;
    }
    if (!hasDisplay()) {
        writeToStderr(caption, text);
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, latin1ToUtf8(caption).c_str(), latin1ToUtf8(text).c_str(),
                                 nullptr) != 0) {
        // A box that could not be shown still leaves its message on standard error.
        writeToStderr(caption, text);
    }
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler replacement) {
    MessageBoxHandler previous = std::move(messageBoxHandler());
    // The moved-from function is in an unspecified state until this assignment.
    messageBoxHandler() = std::move(replacement);
    return previous;
}

}  // namespace platform
