#include "engine/core/KEngineInput.h"
#include "platform/window/WindowSystem.h"

namespace {
bool cursorHidden = false;
}

int32_t KEngineInput::showCursor() {
    cursorHidden = false;
    platform::WindowSystem& system = platform::WindowSystem::current();
    int32_t count = system.showCursor(true);
    while (count < 0) {
        count = system.showCursor(true);
    }
    return count;
}

int32_t KEngineInput::hideCursor() {
    cursorHidden = true;
    platform::WindowSystem& system = platform::WindowSystem::current();
    int32_t count = system.showCursor(false);
    while (count >= 0) {
        count = system.showCursor(false);
    }
    return count;
}

bool KEngineInput::isCursorHidden() {
    return cursorHidden;
}
