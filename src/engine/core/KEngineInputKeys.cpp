#include <array>

#include "engine/core/KEngineInput.h"
#include "platform/window/WindowSystem.h"

namespace {

// Engine key code -> Windows virtual key.
constexpr std::array<int32_t, KEngineInput::keyCount> kKeyTable = {
        0x25, 0x26, 0x28, 0x27,                                                        // arrows: left, up, down, right
        0x20,                                                                          // space
        0x10, 0x10,                                                                    // shift
        0x0D,                                                                          // return
        0x11, 0x11,                                                                    // control
        0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79,                    // F1-F10
        0x7A, 0x7B,                                                                    // F11, F12
        0x08, 0x09, 0x1B,                                                              // backspace, tab, escape
        0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,  // A-M
        0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,  // N-Z
        0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,                    // digits
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,                    // keypad digits
        0x6A, 0x6B, 0x6D, 0x6E, 0x6F,  // keypad multiply, add, subtract, decimal, divide
        0x0C, 0x12, 0x5B, 0x5C,        // clear, alt, left and right Windows keys
        0x90, 0x91,                    // num lock, scroll lock
        0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE,  // ; + , - . / ` [ \ ] '
        0x23, 0x24, 0x2E, 0x2D, 0x2C, 0x21, 0x22,  // end, home, delete, insert, print screen, page up, down
        -1,                                        // no key
};

static_assert(kKeyTable[99] == 0x22 && kKeyTable[100] == -1, "one entry per engine key code");

// Virtual key -> engine key; where two codes share a virtual key the later one wins.
constexpr std::array<int32_t, 256> makeReverseTable() {
    std::array<int32_t, 256> table{};
    table.fill(KEngineInput::noKey);
    for (int32_t code = 0; code < KEngineInput::keyCount; ++code) {
        const int32_t virtualKey = kKeyTable[static_cast<size_t>(code)];
        if (virtualKey >= 0) {
            table[static_cast<size_t>(virtualKey)] = code;
        }
    }
    return table;
}

constexpr std::array<int32_t, 256> kReverseTable = makeReverseTable();

}  // namespace

int32_t KEngineInput::getVirtualKeyFromKey(int32_t keyCode) {
    if (keyCode < 0 || keyCode >= keyCount) {
        return -1;
    }
    return kKeyTable[static_cast<size_t>(keyCode)];
}

int32_t KEngineInput::getKeyFromVirtualKey(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return noKey;
    }
    return kReverseTable[static_cast<size_t>(virtualKey)];
}

bool KEngineInput::isKeyDown(int32_t keyCode) {
    const int32_t virtualKey = getVirtualKeyFromKey(keyCode);
    if (virtualKey < 0) {
        return false;
    }
    return (platform::WindowSystem::current().getAsyncKeyState(virtualKey) & 0x8000) != 0;
}
