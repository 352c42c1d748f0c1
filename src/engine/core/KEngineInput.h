#pragma once

#include <cstdint>

// The engine's keyboard and mouse state for the one game window.
class KEngineInput {
public:
    // Clears the hidden-cursor flag and shows the system cursor; returns the display count.
    static int32_t showCursor();
    // Sets the hidden-cursor flag and hides the system cursor; returns the display count.
    static int32_t hideCursor();
    // Whether the engine keeps the system cursor hidden.
    static bool isCursorHidden();
};
