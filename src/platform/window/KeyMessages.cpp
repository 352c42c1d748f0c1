/*
 * Builds Win32-style key messages from keystrokes, and looks up the scan code or control character
 * of a virtual key. makeKeyMessage packs the stroke into lParam and lets isSystemKey choose
 * between the plain and the system message. The two lookups work apart from it and from each
 * other, and nothing here keeps state between calls, so they can come in any order.
 */
#include "platform/window/KeyMessages.h"

#include "platform/window/WindowConstants.h"

namespace platform {

namespace {

bool isSystemKey(const KeyStroke& stroke) {
    // F10 and Alt are system keys by themselves, so altHeld is not consulted for them.
    if (stroke.virtualKey == VK_F10 || stroke.virtualKey == VK_MENU) {
        return !stroke.controlHeld;
    }
    // Control cancels the system form: Alt+X pressed gives WM_SYSKEYDOWN, Control+Alt+X gives
    // WM_KEYDOWN.
    return stroke.altHeld && !stroke.controlHeld;
}

}  // namespace

Message makeKeyMessage(WindowHandle window, const KeyStroke& stroke) {
    // The low word is a repeat count of 1 and the scan code starts at bit 16. Without Alt,
    // pressing a plain key with code 0x1E gives 0x001E0001 and releasing it gives 0xC01E0001.
    uint32_t bits = 1u | (static_cast<uint32_t>(stroke.scanCode) << 16);
    if (stroke.extended) {
        bits |= 1u << 24;
    }
    if (stroke.altHeld) {
        bits |= 1u << 29;
    }
    // Bit 30 says the key was down before this message, which holds for a release as well as a
    // repeat.
    if (!stroke.down || stroke.repeat) {
        bits |= 1u << 30;
    }
    if (!stroke.down) {
        bits |= 1u << 31;
    }
    const bool system = isSystemKey(stroke);
    Message message;
    message.window = window;
    message.message = stroke.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    message.wParam = static_cast<WParam>(stroke.virtualKey);
    message.lParam = static_cast<LParam>(bits);
    return message;
}

ScanCode defaultScanCode(int32_t virtualKey) {
    // Letters in keyboard order, then the rows of digits.
    static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static constexpr uint8_t kKeypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // The table is indexed alphabetically: 'Q' is entry 16 and gives 0x10.
        return {kLetters[virtualKey - 'A'], false};
    }
    if (virtualKey >= '1' && virtualKey <= '9') {
        // '1' to '9' run from 0x02 to 0x0A; '0' comes after '9' with 0x0B and so is listed below.
        return {static_cast<uint8_t>(0x02 + virtualKey - '1'), false};
    }
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        // Keypad 7 gives 0x47 as Home does; only the extended flag tells them apart.
        return {kKeypad[virtualKey - VK_NUMPAD0], false};
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) {
        // F1 to F10 run from 0x3B to 0x44; F11 and F12 do not continue the run and are listed
        // below.
        return {static_cast<uint8_t>(0x3B + virtualKey - VK_F1), false};
    }
    struct Entry {
        int32_t virtualKey;
        ScanCode scanCode;
    };
    // Some codes are shared and differ by the extended flag: 0x35 is VK_OEM_2 without it and
    // VK_DIVIDE with it. Shift, Control and Alt without a side take the left key's code.
    static constexpr Entry kOthers[] = {
            {'0', {0x0B, false}},          {VK_ESCAPE, {0x01, false}},     {VK_OEM_MINUS, {0x0C, false}},
            {VK_OEM_PLUS, {0x0D, false}},  {VK_BACK, {0x0E, false}},       {VK_TAB, {0x0F, false}},
            {VK_OEM_4, {0x1A, false}},     {VK_OEM_6, {0x1B, false}},      {VK_RETURN, {0x1C, false}},
            {VK_CONTROL, {0x1D, false}},   {VK_LCONTROL, {0x1D, false}},   {VK_RCONTROL, {0x1D, true}},
            {VK_OEM_1, {0x27, false}},     {VK_OEM_7, {0x28, false}},      {VK_OEM_3, {0x29, false}},
            {VK_SHIFT, {0x2A, false}},     {VK_LSHIFT, {0x2A, false}},     {VK_OEM_5, {0x2B, false}},
            {VK_OEM_COMMA, {0x33, false}}, {VK_OEM_PERIOD, {0x34, false}}, {VK_OEM_2, {0x35, false}},
            {VK_RSHIFT, {0x36, false}},    {VK_MULTIPLY, {0x37, false}},   {VK_MENU, {0x38, false}},
            {VK_LMENU, {0x38, false}},     {VK_RMENU, {0x38, true}},       {VK_SPACE, {0x39, false}},
            {VK_CAPITAL, {0x3A, false}},   {VK_NUMLOCK, {0x45, true}},     {VK_PAUSE, {0x45, false}},
            {VK_SCROLL, {0x46, false}},    {VK_SUBTRACT, {0x4A, false}},   {VK_CLEAR, {0x4C, false}},
            {VK_ADD, {0x4E, false}},       {VK_DECIMAL, {0x53, false}},    {VK_OEM_102, {0x56, false}},
            {VK_F10 + 1, {0x57, false}},   {VK_F12, {0x58, false}},        {VK_DIVIDE, {0x35, true}},
            {VK_SNAPSHOT, {0x37, true}},   {VK_HOME, {0x47, true}},        {VK_UP, {0x48, true}},
            {VK_PRIOR, {0x49, true}},      {VK_LEFT, {0x4B, true}},        {VK_RIGHT, {0x4D, true}},
            {VK_END, {0x4F, true}},        {VK_DOWN, {0x50, true}},        {VK_NEXT, {0x51, true}},
            {VK_INSERT, {0x52, true}},     {VK_DELETE, {0x53, true}},      {VK_LWIN, {0x5B, true}},
            {VK_RWIN, {0x5C, true}},       {VK_APPS, {0x5D, true}},
    };
    for (const Entry& entry : kOthers) {
        if (entry.virtualKey == virtualKey) {
            return entry.scanCode;
        }
    }
    // An unlisted key gets code 0, which no entry above uses.
    return {0, false};
}

uint32_t controlCharacter(int32_t virtualKey, bool controlHeld, bool altHeld) {
    // Tested first, so Alt suppresses the character even with Control held.
    if (altHeld) {
        return 0;
    }
    if (controlHeld && virtualKey >= 'A' && virtualKey <= 'Z') {
        // Control+A gives 1 and Control+Z gives 26; a letter without Control ends in the default
        // case with 0.
        return static_cast<uint32_t>(virtualKey - 'A' + 1);
    }
    switch (virtualKey) {
        case VK_BACK:
            return controlHeld ? 127 : 8;
        case VK_TAB:
            return controlHeld ? 0 : 9;
        case VK_RETURN:
            return controlHeld ? 10 : 13;
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

}  // namespace platform
