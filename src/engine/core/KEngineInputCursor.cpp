#include "engine/core/KEngineInput.h"
#include "platform/ui/CursorDisplay.h"

namespace {
bool cursorHidden = false;
}

int32_t KEngineInput::showCursor() {
    cursorHidden = false;
    int32_t count = platform::showCursor(true);
    while (count < 0) {
        count = platform::showCursor(true);
    }
    return count;
}

int32_t KEngineInput::hideCursor() {
    cursorHidden = true;
    int32_t count = platform::showCursor(false);
    while (count >= 0) {
        count = platform::showCursor(false);
    }
    return count;
}

bool KEngineInput::isCursorHidden() {
    return cursorHidden;
}
