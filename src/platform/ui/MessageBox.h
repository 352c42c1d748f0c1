#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Shows a modal warning box and returns when it is closed. With no display (no DISPLAY or
// WAYLAND_DISPLAY, or SDL_VIDEODRIVER=dummy) the message goes to standard error as
// "caption: text" and the call returns at once.
void showMessageBox(std::string_view caption, std::string_view text);

// Replaces what showMessageBox does (tests record the boxes); returns the handler it replaces.
// An empty handler restores the real box.
using MessageBoxHandler = std::function<void(std::string_view caption, std::string_view text)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// True when a real display can be reached; false under SDL_VIDEODRIVER=dummy or without one.
bool hasDisplay();

}  // namespace platform
