/*
 * Keeps the count even while SDL video is down; the next call with video up applies it.
 */
#include "platform/ui/CursorDisplay.h"

#include <SDL.h>

namespace platform {

namespace {
int32_t displayCount = 0;
}

int32_t showCursor(bool show) {
    displayCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return displayCount;
}

}  // namespace platform
