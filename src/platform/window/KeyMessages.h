#pragma once

#include <cstdint>

#include "platform/window/WindowTypes.h"

namespace platform {

// One key going down or up, as an event source saw it.
struct KeyStroke {
    int32_t virtualKey = 0;
    uint8_t scanCode = 0;  // set 1
    bool extended = false;
    bool down = true;
    bool repeat = false;  // a down while the key was already down
    bool altHeld = false;
    bool controlHeld = false;
};

// WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP for Alt, F10 and keys pressed with Alt
// alone, with the lParam Windows gives them: repeat count 1, scan code in bits 16-23, the
// extended flag in bit 24, Alt in bit 29, the previous state in bit 30 and the transition in
// bit 31.
Message makeKeyMessage(WindowHandle window, const KeyStroke& stroke);

struct ScanCode {
    uint8_t code = 0;
    bool extended = false;
};

// The set-1 scan code a US keyboard sends for a virtual key (0 for keys it has none for).
ScanCode defaultScanCode(int32_t virtualKey);

// The WM_CHAR that translating a key down makes for keys that type no text of their own:
// Backspace 8 (127 with Ctrl), Tab 9, Enter 13 (10 with Ctrl), Escape 27, and Ctrl+letter 1-26.
// 0 for every other key; printable characters arrive from the source as WM_CHAR themselves.
uint32_t controlCharacter(int32_t virtualKey, bool controlHeld, bool altHeld);

}  // namespace platform
