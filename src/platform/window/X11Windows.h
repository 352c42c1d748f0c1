#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/window/WindowTypes.h"

namespace platform {

// What the SDL back end asks of the X server itself, where SDL's answer comes too late or not at
// all. Nothing happens unless SDL's video runs on X11. Main thread only.
//
// The pointer: SDL keeps the global pointer position from the last raw device motion it saw, so a
// pointer moved by a warp (another program, xdotool, a remote desktop) is reported where it was
// before; pointerPosition asks the server where the pointer is now.
//
// Windows destroyed by another client (xdotool windowclose, a session manager): the server then
// answers each later request on them with an error, which Xlib's default handler turns into
// exit(1) before anything could be saved. Errors that say a window is missing are held back
// instead; the DestroyNotify SDL hands on as a system event, an error naming a window of ours, or
// a check of our windows at the next takeDestroyed tells which one went. Errors that no missing
// window of ours explains go on to the handler before ours, as they always did. SDL may replace
// a window's X window (to give it another visual), so windows are known by the X window they have
// when they are watched or asked about.
class X11Windows {
public:
    // Notes the X window an SDL window has now; the first one also installs the error handler.
    static void watch(SDL_Window* window);
    // Of the windows given, those another client destroyed since they were last asked about.
    static std::vector<SDL_Window*> takeDestroyed(const std::vector<SDL_Window*>& windows);
    // Whether another client destroyed the window's X window, as far as is known: SDL must not
    // show, move or raise it any more (it would wait for the server's answer in vain).
    static bool isGone(SDL_Window* window);
    // An SDL_SYSWMEVENT, looked at for the destruction of an X window of ours.
    static void noteSystemEvent(const SDL_Event& event);
    // The pointer in screen pixels as the server has it now; none before a window was watched on
    // X11 or when the pointer is on another screen.
    static std::optional<Point> pointerPosition();
};

}  // namespace platform
