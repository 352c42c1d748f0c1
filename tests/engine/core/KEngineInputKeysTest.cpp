/*
 * Checks the engine's key codes against Windows virtual keys in both directions, and against the
 * SDL events that produce them. everyKey() builds the table that two tests walk: one looks up each
 * code's virtual key, the other sends each row through SdlEventTranslator as a press and a release
 * and turns the message back into an engine code. The other tests cover virtual keys shared by two
 * codes, values outside the tables, and key state read from a scripted source.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "platform/window/SdlEventTranslator.h"
#include "platform/window/WindowConstants.h"
#include "support/ScriptedWindowSource.h"

namespace kengine_input_keys_test {

using namespace platform;

namespace {

// Every engine key: its virtual key, the SDL key that makes it, and the set-1 scan code and
// extended flag that key sends.
struct KeyCase {
    // Runs from 0 to 99 over the table; 100 is the engine's answer for "no key".
    int32_t code;
    int32_t virtualKey;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    // SDL modifier state while the key is down, including the key's own flag for Shift, Ctrl and
    // Alt.
    uint16_t modifiers;
    uint8_t scanCode;
    // Tells apart keys that share a scan code: 0x1D is left Ctrl without it and right Ctrl with
    // it, 0x35 is slash without it and keypad divide with it.
    bool extended;
};

// Lists the irregular keys by hand and appends four runs in which code and virtual key rise
// together: function keys from code 10, letters from 25, digits from 51, keypad digits from 61.
// The rows add up as 42 + 12 + 26 + 10 + 10 = 100.
std::vector<KeyCase> everyKey() {
    std::vector<KeyCase> cases = {
            {0, 0x25, SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x4B, true},
            {1, 0x26, SDL_SCANCODE_UP, SDLK_UP, 0, 0x48, true},
            {2, 0x28, SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0x50, true},
            {3, 0x27, SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0x4D, true},
            {4, 0x20, SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0x39, false},
            {5, 0x10, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0x2A, false},
            {6, 0x10, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 0x36, false},
            {7, 0x0D, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x1C, false},
            {8, 0x11, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 0x1D, false},
            {9, 0x11, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 0x1D, true},
            {22, 0x08, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x0E, false},
            {23, 0x09, SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x0F, false},
            {24, 0x1B, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x01, false},
            {71, 0x6A, SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM, 0x37, false},
            {72, 0x6B, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, 0x4E, false},
            {73, 0x6D, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, 0x4A, false},
            {74, 0x6E, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 0x53, false},
            {75, 0x6F, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NUM, 0x35, true},
            {76, 0x0C, SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0x4C, false},  // keypad 5 without Num Lock
            {77, 0x12, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0x38, false},
            {78, 0x5B, SDL_SCANCODE_LGUI, SDLK_LGUI, 0, 0x5B, true},
            {79, 0x5C, SDL_SCANCODE_RGUI, SDLK_RGUI, 0, 0x5C, true},
            {80, 0x90, SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, 0x45, true},
            {81, 0x91, SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 0x46, false},
            {82, 0xBA, SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 0x27, false},
            {83, 0xBB, SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 0x0D, false},
            {84, 0xBC, SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 0x33, false},
            {85, 0xBD, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 0x0C, false},
            {86, 0xBE, SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 0x34, false},
            {87, 0xBF, SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 0x35, false},
            {88, 0xC0, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 0x29, false},
            {89, 0xDB, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 0x1A, false},
            {90, 0xDC, SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 0x2B, false},
            {91, 0xDD, SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, 0x1B, false},
            {92, 0xDE, SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 0x28, false},
            {93, 0x23, SDL_SCANCODE_END, SDLK_END, 0, 0x4F, true},
            {94, 0x24, SDL_SCANCODE_HOME, SDLK_HOME, 0, 0x47, true},
            {95, 0x2E, SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x53, true},
            {96, 0x2D, SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0x52, true},
            {97, 0x2C, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 0x37, true},
            {98, 0x21, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 0x49, true},
            {99, 0x22, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0x51, true},
    };
    // A table rather than a sum, because F11 and F12 jump from 0x44 to 0x57 and 0x58.
    const uint8_t functionScans[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};
    for (int i = 0; i < 12; ++i) {
        // The last round, i = 11, makes F12: code 21 with virtual key 0x7B.
        cases.push_back({10 + i, 0x70 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), SDLK_F1 + i, 0,
                         functionScans[i], false});
    }
    // Scan codes follow the rows of the keyboard, not the alphabet, so they are indexed by letter:
    // Q is i = 16 and gets 0x10.
    const uint8_t letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) {
        cases.push_back(
                {25 + i, 'A' + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), SDLK_a + i, 0, letterScans[i], false});
    }
    for (int i = 0; i < 10; ++i) {
        // SDL numbers the scancodes of 1 to 9 first and puts 0 after them, so 0 is picked
        // separately. The keycodes are characters and need no such step.
        const SDL_Scancode scancode = i == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1);
        // The scan code has the same order: 1 gives 0x02, 9 gives 0x0A, and 0 follows with 0x0B.
        cases.push_back(
                {51 + i, '0' + i, scancode, SDLK_0 + i, 0, static_cast<uint8_t>(i == 0 ? 0x0B : 0x01 + i), false});
    }
    // The same scan codes as Insert, End, the arrows and their neighbours, but without the
    // extended flag.
    const uint8_t keypadScans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    for (int i = 0; i < 10; ++i) {
        const SDL_Scancode scancode = i == 0 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i - 1);
        // On the keypad the keycodes also put 0 after 9, unlike SDLK_0 above.
        const SDL_Keycode keycode = i == 0 ? SDLK_KP_0 : SDLK_KP_1 + i - 1;
        // Num Lock has to be on for these keys to be digits; the row of code 76 sends keypad 5
        // without it and expects 0x0C.
        cases.push_back({61 + i, 0x60 + i, scancode, keycode, KMOD_NUM, keypadScans[i], false});
    }
    return cases;
}

// Event context with one window, known under SDL id 7. Any other id gives null, so an event is
// tied to the window only through the right windowID.
class NoWindows final : public SdlEventContext {
public:
    explicit NoWindows(WindowHandle window) : window(window) {}
    WindowHandle windowOf(uint32_t id) override { return id == 7 ? window : nullptr; }
    WindowHandle keyboardWindow() override { return window; }
    Point clientOrigin(WindowHandle) override { return Point{}; }
    std::vector<WindowHandle> allWindows() override { return {window}; }

private:
    WindowHandle window;
};

}  // namespace

TEST(KEngineInputKeys, TheTableHoldsEveryEngineKey) {
    const std::vector<KeyCase> cases = everyKey();
    // A row missing from the table would silently drop its key from this test and from the SDL
    // test below.
    ASSERT_EQ(cases.size(), 100u);
    for (const KeyCase& c : cases) {
        EXPECT_EQ(KEngineInput::getVirtualKeyFromKey(c.code), c.virtualKey) << "code " << c.code;
    }
    // 100 is the first code past the table.
    EXPECT_EQ(KEngineInput::getVirtualKeyFromKey(100), -1);
}

// Both Shift keys have virtual key 0x10 (codes 5 and 6) and both Ctrl keys 0x11 (codes 8 and 9).
// The way back can name only one of them and names the higher code.
TEST(KEngineInputKeys, VirtualKeysReadBackWithTheLaterCode) {
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(VK_SHIFT), 6);
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(VK_CONTROL), 9);
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey('Q'), 41);
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(0x07), 100) << "unmapped";
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(VK_F13), 100);
    EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(0), 100);
}

TEST(KEngineInputKeys, CodesOutsideTheTablesAreNoKey) {
    ScriptedWindowSource source;
    // -1 and 256 lie just outside the range of a byte; the extremes catch arithmetic done on the
    // value before its range is checked.
    for (const int32_t virtualKey : {-1, -255, 256, 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(virtualKey), 100) << virtualKey;
    }
    for (const int32_t code : {-1, -100, 100, 101, 5000, INT32_MIN}) {
        EXPECT_FALSE(KEngineInput::isKeyDown(code)) << code;
        EXPECT_EQ(KEngineInput::getVirtualKeyFromKey(code), -1) << code;
    }
}

// Code 25 is the letter A. Codes 5 and 6 share VK_SHIFT, so a single press of it makes both read
// as down and a single release clears it.
TEST(KEngineInputKeys, KeysAreDownAsTheInputLeftThem) {
    ScriptedWindowSource source;
    source.makeRecordingWindow();
    EXPECT_FALSE(KEngineInput::isKeyDown(25));
    source.pressKey('A');
    EXPECT_TRUE(KEngineInput::isKeyDown(25)) << "without pumping, as the keyboard is";
    source.pressKey(VK_SHIFT);
    EXPECT_TRUE(KEngineInput::isKeyDown(5));
    EXPECT_TRUE(KEngineInput::isKeyDown(6));
    source.releaseKey('A');
    source.releaseKey(VK_SHIFT);
    EXPECT_FALSE(KEngineInput::isKeyDown(25));
    EXPECT_FALSE(KEngineInput::isKeyDown(5));
}

// Every key of the engine's table, made by SDL, reaches the window procedure as the Windows key
// message with its virtual key and scan code, and reads back as its engine key.
TEST(KEngineInputKeys, EverySdlKeyBecomesItsKeyMessage) {
    ScriptedWindowSource source;
    const WindowHandle window = source.makeRecordingWindow();
    NoWindows context(window);
    for (const KeyCase& c : everyKey()) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            // The one id that the context resolves to the window.
            event.key.windowID = 7;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = c.scancode;
            event.key.keysym.sym = c.keycode;
            // Num Lock stays on when a key is released, while the flag of a Shift, Ctrl or Alt key
            // goes away with the key itself.
            event.key.keysym.mod = down ? c.modifiers : (c.modifiers & KMOD_NUM);
            const std::vector<Message> messages = SdlEventTranslator().translate(event, context);
            // Stops here on a wrong count, because the next line reads the first message.
            ASSERT_EQ(messages.size(), 1u) << "code " << c.code;
            const Message& m = messages[0];
            // Windows reports Alt and F10 with the system variants of the key messages, even when
            // pressed alone.
            const bool system = c.virtualKey == VK_MENU || c.virtualKey == VK_F10;
            const uint32_t expected = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
            EXPECT_EQ(m.message, expected) << "code " << c.code;
            EXPECT_EQ(m.window, window);
            EXPECT_EQ(m.wParam, static_cast<WParam>(c.virtualKey)) << "code " << c.code;
            // The scan code sits in bits 16 to 23, the extended flag in bit 24 and the release
            // flag in bit 31. Right Ctrl going down therefore has 0x1D in the byte and 1 in bit
            // 24. Cutting to 32 unsigned bits leaves just the release flag after the shift by 31.
            const uint32_t bits = static_cast<uint32_t>(m.lParam);
            EXPECT_EQ((bits >> 16) & 0xFF, c.scanCode) << "code " << c.code;
            EXPECT_EQ((bits >> 24) & 1, c.extended ? 1u : 0u) << "code " << c.code;
            EXPECT_EQ(bits >> 31, down ? 0u : 1u) << "code " << c.code;
            // Left Shift and left Ctrl come back as their right-hand codes, since their virtual
            // keys are shared; other codes survive the round trip.
            const int32_t readBack = c.code == 5 ? 6 : (c.code == 8 ? 9 : c.code);
            EXPECT_EQ(KEngineInput::getKeyFromVirtualKey(static_cast<int32_t>(m.wParam)), readBack);
        }
    }
}

}  // namespace kengine_input_keys_test
