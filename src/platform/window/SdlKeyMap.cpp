/*
 * Translates an SDL key into a Windows virtual key and a set-1 scan code. Letters follow the
 * keyboard layout where it yields a Latin letter; the other keys go by their physical position.
 * Runs of consecutive SDL scancodes (letters, digits, function keys, keypad digits) are handled by
 * arithmetic or small arrays, and the rest are looked up in kKeys. Num Lock decides whether keypad
 * digits and the keypad period type or navigate.
 */
#include "platform/window/SdlKeyMap.h"

#include "platform/window/WindowConstants.h"

namespace platform {

namespace {

// One key with its set-1 code. The extended flag is part of the identity: Enter and keypad Enter
// share VK_RETURN and 0x1C and differ in this flag alone.
struct Entry {
    SDL_Scancode scancode;
    int32_t virtualKey;
    uint8_t scanCode;
    bool extended;
};

// Searched from the top by SDL scancode. Left and right Ctrl, Shift and Alt share a virtual key;
// Ctrl and Alt are told apart by the extended flag, Shift by its scan code (0x2A or 0x36).
constexpr Entry kKeys[] = {
        {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
        {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
        {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
        {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
        {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
        {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
        {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
        {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false},
        {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
        {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
        {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
        {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
        {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
        {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
        {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
        {SDL_SCANCODE_F11, VK_F10 + 1, 0x57, false},
        {SDL_SCANCODE_F12, VK_F12, 0x58, false},
        {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
        {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
        {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
        {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
        {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
        {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
        {SDL_SCANCODE_END, VK_END, 0x4F, true},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
        {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
        {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
        {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
        {SDL_SCANCODE_UP, VK_UP, 0x48, true},
        {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
        {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
        {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
        {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
        {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
        {SDL_SCANCODE_MENU, VK_APPS, 0x5D, true},
        {SDL_SCANCODE_CLEAR, VK_CLEAR, 0x4C, false},
        {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
        {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
        {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
        {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
        {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
        {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Keypad 1-9 and 0 with Num Lock off, in SDL's order (KP_1 first).
constexpr int32_t kKeypadNavigation[10] = {VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,  VK_CLEAR,
                                           VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR, VK_INSERT};
// In the same order as kKeypadNavigation. These are the codes of the separate navigation keys
// without the extended flag: keypad 7 is 0x47, Home is 0x47 extended.
constexpr uint8_t kKeypadScanCodes[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};

// F13-F24.
constexpr uint8_t kHighFunctionScanCodes[12] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

}  // namespace

SdlKeyCodes sdlKeyCodes(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        // The virtual key comes from the letter typed, the scan code from the key's position. On a
        // French keyboard the key at the US Q position types a, so it gives 'A' with the scan code
        // of Q.
        const int32_t letter = 'A' + (keycode - SDLK_a);
        ScanCode scan{};
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
            scan = defaultScanCode('A' + (scancode - SDL_SCANCODE_A));
        }
        return {letter, scan};
    }
    // Reached when the layout gives no Latin letter, as with a Cyrillic one: the US letter at that
    // position is used, so shortcuts such as Ctrl+C keep working.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const int32_t letter = 'A' + (scancode - SDL_SCANCODE_A);
        return {letter, defaultScanCode(letter)};
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        // SDL places 0 after 9, so 0 needs its own case: the offset would give '1' + 9, which is
        // ':'.
        const int32_t digit = scancode == SDL_SCANCODE_0 ? '0' : '1' + (scancode - SDL_SCANCODE_1);
        return {digit, defaultScanCode(digit)};
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        // F1 to F10 are consecutive in both numberings; F11 and F12 come from kKeys.
        const int32_t key = VK_F1 + (scancode - SDL_SCANCODE_F1);
        return {key, defaultScanCode(key)};
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        const int index = scancode - SDL_SCANCODE_F13;
        // F24 has index 11, which gives VK_F24 and the last scan code, 0x76.
        return {VK_F13 + index, ScanCode{kHighFunctionScanCodes[index], false}};
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        const int index = scancode - SDL_SCANCODE_KP_1;
        const ScanCode scan{kKeypadScanCodes[index], false};
        if ((modifiers & KMOD_NUM) != 0) {
            // KP_1 has index 0 and gives VK_NUMPAD0 + 1. KP_0 comes last with index 9, where the
            // same sum would give VK_NUMPAD0 + 10, the code of VK_MULTIPLY.
            return {scancode == SDL_SCANCODE_KP_0 ? VK_NUMPAD0 : VK_NUMPAD0 + 1 + index, scan};
        }
        // With Num Lock off, keypad 7 (index 6) gives VK_HOME, still with the scan code that is
        // not extended, so a receiver can tell it from the Home key.
        return {kKeypadNavigation[index], scan};
    }
    if (scancode == SDL_SCANCODE_KP_PERIOD) {
        // Num Lock changes the virtual key but not the scan code, since the physical key is the
        // same.
        return {(modifiers & KMOD_NUM) != 0 ? VK_DECIMAL : VK_DELETE, ScanCode{0x53, false}};
    }
    for (const Entry& entry : kKeys) {
        if (entry.scancode == scancode) {
            return {entry.virtualKey, ScanCode{entry.scanCode, entry.extended}};
        }
    }
    // A key found nowhere gives an empty result; translateKey drops keys whose virtual key is 0.
    return {};
}

}  // namespace platform
