#pragma once

#include <cstdint>

#include <SDL.h>

#include "platform/window/KeyMessages.h"

namespace platform {

struct SdlKeyCodes {
    int32_t virtualKey = 0;  // 0: Windows has no virtual key for it
    ScanCode scanCode;
};

// The Windows virtual key and set-1 scan code of an SDL key. Letters follow the keyboard layout
// (the SDL key code), as Windows' letter keys do; every other key goes by its position (the SDL
// scan code). The keypad gives its digits with Num Lock on and the navigation keys (and Clear
// for 5) with it off.
SdlKeyCodes sdlKeyCodes(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

}  // namespace platform
