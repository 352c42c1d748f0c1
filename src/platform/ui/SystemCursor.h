#pragma once

#include <functional>

namespace platform {

// The shapes the system pointer can take over the game's windows: the system's own cursors, the
// program's built-in hand (32 x 32, hot spot (15, 10)) and no visible cursor at all.
enum class SystemCursor {
    arrow,
    hand,
    builtInHand,
    textBeam,
    notAllowed,
    move,
    sizeNorthEastSouthWest,
    sizeNorthSouth,
    sizeNorthWestSouthEast,
    sizeWestEast,
    wait,
    none,
};

// Gives the pointer that shape. Each shape is made once and kept; nothing happens while no
// window has started the video system, or when the platform cannot make the shape.
void setSystemCursor(SystemCursor cursor);

// Replaces what setSystemCursor does (tests record the shapes); returns the handler it replaces.
// An empty handler restores the real cursors.
using SystemCursorHandler = std::function<void(SystemCursor cursor)>;
SystemCursorHandler setSystemCursorHandler(SystemCursorHandler handler);

}  // namespace platform
