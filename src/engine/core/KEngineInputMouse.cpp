/*
 * Converts between client pixels of the input window and game coordinates, with an offset and a
 * scale per axis that both directions share. Reading the mouse asks the window system for the
 * cursor, turns it into client pixels and then maps it; moving the mouse runs the same path
 * backwards. Attaching a window resets the mapping, so a window's own mapping has to be set after
 * that.
 */
#include <cmath>
#include <limits>

#include "engine/core/KEngineInput.h"
#include "platform/window/WindowSystem.h"

namespace {

KWindow* inputWindow = nullptr;
int32_t offsetX = 0;
int32_t offsetY = 0;
float scaleX = 1.0f;
float scaleY = 1.0f;

// Truncation towards zero that stays defined for any float: NaN gives 0, values beyond the range
// the nearest limit.
int32_t truncateToInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The float constant rounds up to 2147483648, the first value that no longer fits, so the cast
    // at the end is reached only by values in range.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t addClamped(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

// The cursor in client pixels of the input window (screen pixels when its handle is gone).
platform::Point cursorInClient() {
    platform::WindowSystem& system = platform::WindowSystem::current();
    platform::Point point = system.getCursorPos();
    system.screenToClient(inputWindow->getWindowHandle(), point);
    return point;
}

}  // namespace

void KEngineInput::attachWindow(KWindow* window) {
    offsetX = 0;
    offsetY = 0;
    scaleX = 1.0f;
    scaleY = 1.0f;
    inputWindow = window;
    // The old picture goes first because makeCursorPicture overwrites the pointer without
    // deleting.
    releaseCursorPicture();
    makeCursorPicture();
}

void KEngineInput::detachWindow(KWindow* window) {
    // A window that goes away after a newer one attached leaves the newer one in place.
    if (inputWindow == window) {
        inputWindow = nullptr;
    }
}

KWindow* KEngineInput::getInputWindow() {
    return inputWindow;
}

bool KEngineInput::setMouseMapping(int32_t newOffsetX, int32_t newOffsetY, float newScale) {
    return setMouseMapping(newOffsetX, newOffsetY, newScale, newScale);
}

bool KEngineInput::setMouseMapping(int32_t newOffsetX, int32_t newOffsetY, float newScaleX, float newScaleY) {
    const bool changed = newOffsetX != offsetX || newOffsetY != offsetY || newScaleX != scaleX || newScaleY != scaleY;
    offsetX = newOffsetX;
    offsetY = newOffsetY;
    scaleX = newScaleX;
    scaleY = newScaleY;
    return changed;
}

float KEngineInput::getMouseScale() {
    return scaleY;
}

int32_t KEngineInput::getMouseX() {
    if (inputWindow == nullptr) {
        return 0;
    }
    return clientToGameX(cursorInClient().x);
}

int32_t KEngineInput::getMouseY() {
    if (inputWindow == nullptr) {
        return 0;
    }
    return clientToGameY(cursorInClient().y);
}

// With offset 4 and scale 2, client pixel 10 gives (10 + 0.5 - 4) x 2 = 13; the half takes the
// pixel at its centre.
int32_t KEngineInput::clientToGameX(int32_t clientX) {
    return truncateToInt32((static_cast<float>(clientX) + 0.5f - static_cast<float>(offsetX)) * scaleX);
}

int32_t KEngineInput::clientToGameY(int32_t clientY) {
    return truncateToInt32((static_cast<float>(clientY) + 0.5f - static_cast<float>(offsetY)) * scaleY);
}

void KEngineInput::setMousePosition(int32_t x, int32_t y) {
    if (inputWindow == nullptr) {
        return;
    }
    // The inverse without the half pixel: 13 / 2 = 6.5 is cut to 6, and adding the offset 4 gives
    // pixel 10 again. A zero scale yields infinity or NaN, which the two helpers turn into a value
    // in range.
    platform::Point point{addClamped(truncateToInt32(static_cast<float>(x) / scaleX), offsetX),
                          addClamped(truncateToInt32(static_cast<float>(y) / scaleY), offsetY)};
    platform::WindowSystem& system = platform::WindowSystem::current();
    if (system.clientToScreen(inputWindow->getWindowHandle(), point)) {
        system.setCursorPos(point.x, point.y);
    }
}
