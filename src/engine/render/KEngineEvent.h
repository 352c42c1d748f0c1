#pragma once

#include <cstdint>

// The kinds of engine event (KEngineEvent::type).
namespace KEngineEventType {
constexpr int32_t none = 0;
constexpr int32_t mouseMove = 1;
constexpr int32_t buttonUp = 2;
constexpr int32_t buttonDown = 3;
// WM_CHAR below 256, sent before the character event of the same character.
constexpr int32_t character8 = 5;
constexpr int32_t keyDown = 6;
constexpr int32_t keyUp = 7;
constexpr int32_t doubleClick = 8;
constexpr int32_t wheel = 11;
constexpr int32_t contextMenu = 12;
constexpr int32_t activated = 13;
constexpr int32_t deactivated = 14;
constexpr int32_t character = 50;
constexpr int32_t touch = 100;
constexpr int32_t doubleTap = 106;
// The Direct3D 9 window only.
constexpr int32_t altEnter = 200;
}  // namespace KEngineEventType

// The phases of a touch event (KEngineEvent::touchPhase).
namespace KTouchPhase {
constexpr int32_t begin = 0;
constexpr int32_t move = 1;
constexpr int32_t end = 2;
}  // namespace KTouchPhase

// One event of the game window. A record starts cleared to zero with keyCode 100 (no key);
// receivers copy it whole.
struct KEngineEvent {
    int32_t type = KEngineEventType::none;
    // Mouse position in game coordinates (16-bit values, sign-extended).
    int32_t x = 0;
    int32_t y = 0;
    // 1 left, 2 right, 3 middle, 0 none.
    int32_t button = 0;
    // The high word of the wheel message's wParam: multiples of 120, positive away from the user.
    int16_t wheelDelta = 0;
    // Char8: the character; key down: the scan code (bits 16-23 of lParam); key up: the low byte
    // of the virtual key.
    uint8_t charCode8 = 0;
    uint8_t padding = 0;
    uint32_t virtualKey = 0;
    // The window message that made the event.
    uint32_t message = 0;
    // Key events: the engine key code of the virtual key; 100 otherwise.
    int32_t keyCode = 100;
    int32_t lParam = 0;
    // Char: the full wParam of WM_CHAR.
    int32_t charCode = 0;
    // Touch events (always one touch, index 0, one tap).
    int32_t touchPhase = 0;
    int32_t touchCount = 0;
    int32_t touchIndex = 0;
    int32_t tapCount = 0;
    // Touch and double-tap events: the position in game coordinates; the previous one is -1 at a
    // touch's begin.
    int32_t touchX = 0;
    int32_t touchY = 0;
    int32_t previousX = 0;
    int32_t previousY = 0;
    int32_t reserved[5] = {};
};

static_assert(sizeof(KEngineEvent) == 92, "receivers copy the record whole; its size is fixed");
