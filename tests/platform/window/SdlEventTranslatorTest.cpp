/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the Windows-style messages that come
 * out. Context stands in for the application's windows, mapping SDL window ids to handles and
 * giving the client area's place on the screen. Some tests look at the translated messages
 * directly; others post them to a scripted window system and run a message loop, to see what a
 * window procedure receives after characters have been made from keys. The key code table and the
 * UTF-8 and UTF-16 conversions are also checked by themselves.
 */
#include <cstring>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/SdlEventTranslator.h"
#include "platform/window/SdlKeyMap.h"
#include "platform/window/Utf16Text.h"
#include "platform/window/WindowConstants.h"
#include "support/ScriptedWindowSource.h"

namespace sdl_event_translator_test {

using namespace platform;

namespace {

// Any other id makes windowOf return null, which is how an event for a foreign window is played.
constexpr uint32_t kOurWindow = 7;

// Our window is SDL window 7, with its client area at (100, 50) on the screen.
class Context final : public SdlEventContext {
public:
    // The list must not be empty, since windowOf and keyboardWindow take its first element. Inside
    // the parentheses the name means the parameter, not the member.
    explicit Context(std::vector<WindowHandle> windows) : windows(std::move(windows)) {}
    WindowHandle windowOf(uint32_t id) override { return id == kOurWindow ? windows.front() : nullptr; }
    WindowHandle keyboardWindow() override { return windows.front(); }
    // The two offsets differ, so swapping x and y in a conversion to screen coordinates would
    // show.
    Point clientOrigin(WindowHandle) override { return Point{100, 50}; }
    std::vector<WindowHandle> allWindows() override { return windows; }

private:
    std::vector<WindowHandle> windows;
};

// The scancode names the key's place and the keycode what the layout puts there. They are passed
// separately so that a test can make them disagree.
SDL_Event key(bool down, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers = 0, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = kOurWindow;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = kOurWindow;
    // Copies at most one byte less than the buffer holds; the zeroed event supplies the
    // terminator. Longer text would be cut, perhaps inside a character.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// The click count is SDL's own, 1 for a single press and 2 for the second of a double click. The
// position is relative to the client area.
SDL_Event button(bool down, uint8_t which, uint8_t clicks, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = kOurWindow;
    event.button.button = which;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event windowEvent(uint8_t what, uint32_t id = kOurWindow) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = what;
    return event;
}

// A positive y turns the wheel away from the user, and the flipped flag says that the sign is
// reversed. The fixed pointer position (12, 34) lies in the client area.
SDL_Event wheel(int32_t y, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = kOurWindow;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = 12;
    event.wheel.mouseY = 34;
    return event;
}

class SdlTranslation : public testing::Test {
protected:
    std::vector<Message> translate(const SDL_Event& event) { return translator.translate(event, context); }

    // Feeds SDL events through the translator into the window system, then takes the messages
    // as a message loop does and returns what the window procedure saw.
    std::vector<ScriptedWindowSource::Received> deliver(std::initializer_list<SDL_Event> events) {
        // Everything is posted before anything is taken, so the loop sees the events as a queue
        // that built up.
        for (const SDL_Event& event : events) {
            for (const Message& message : translate(event)) {
                source.system().postInput(message);
            }
        }
        // Drops what the window received before the loop, such as messages from its creation, and
        // keeps the result to these events.
        source.received.clear();
        Message message;
        // The null window accepts messages for any window, and PM_REMOVE takes each one out,
        // without which the loop would not end.
        while (source.system().peekMessage(message, nullptr, PM_REMOVE)) {
            // Comes before the dispatch, as in a Windows message loop, because this step turns key
            // messages into characters.
            source.system().translateMessage(message);
            source.system().dispatchMessage(message);
        }
        return source.received;
    }

    // The order matters: the window comes from the source and the context needs the window. Each
    // test gets a new fixture, so no translator state or queued message passes between tests.
    ScriptedWindowSource source;
    WindowHandle window = source.makeRecordingWindow();
    Context context{{window}};
    SdlEventTranslator translator;
};

}  // namespace

TEST_F(SdlTranslation, LettersFollowTheLayoutAndTheKeypadFollowsNumLock) {
    // An AZERTY keyboard: the key where QWERTY has A types Q.
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_A, SDLK_q, 0).virtualKey, 'Q');
    // 1E is the scan code of the key beside Caps Lock, whatever letter the layout gives it.
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_A, SDLK_q, 0).scanCode.code, 0x1E) << "the scan code stays the key's";
    // The same key gives a digit with Num Lock on and its navigation function with it off.
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM).virtualKey, VK_NUMPAD0 + 7);
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_KP_7, SDLK_KP_7, 0).virtualKey, VK_HOME);
    EXPECT_FALSE(sdlKeyCodes(SDL_SCANCODE_KP_7, SDLK_KP_7, 0).scanCode.extended) << "keypad Home is not extended";
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0).virtualKey, VK_DELETE);
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0).virtualKey, VK_RETURN);
    // The extended flag is all that tells this Enter from the main one, since both have the
    // virtual key VK_RETURN.
    EXPECT_TRUE(sdlKeyCodes(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0).scanCode.extended);
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_F13, SDLK_F13, 0).virtualKey, VK_F13);
    EXPECT_EQ(sdlKeyCodes(SDL_SCANCODE_MUTE, SDLK_MUTE, 0).virtualKey, 0) << "keys Windows has no code for";
    // A virtual key of 0 must stop the event here, rather than send a key message that names no
    // key.
    EXPECT_TRUE(translate(key(true, SDL_SCANCODE_MUTE, SDLK_MUTE)).empty());
}

TEST_F(SdlTranslation, KeysCarryRepeatAltAndTheSystemVariant) {
    const auto down = translate(key(true, SDL_SCANCODE_X, SDLK_x, 0, true));
    ASSERT_EQ(down.size(), 1u);
    // Reads as repeat count 1 in the low word, scan code 2D in the next byte and bit 30 for a key
    // that was already down.
    EXPECT_EQ(static_cast<uint32_t>(down[0].lParam), 0x402D0001u) << "repeat sets the previous-state bit";
    const auto alt = translate(key(true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT));
    ASSERT_EQ(alt.size(), 1u);
    EXPECT_EQ(alt[0].message, WM_SYSKEYDOWN);
    // The same count and scan code with bit 29 instead, which marks a key pressed with Alt held.
    EXPECT_EQ(static_cast<uint32_t>(alt[0].lParam), 0x202D0001u) << "context bit for Alt";
    // Right Alt together with Ctrl is how AltGr appears on Windows. It types characters, so it
    // must not count as a system key.
    const auto altGr = translate(key(true, SDL_SCANCODE_X, SDLK_x, KMOD_RALT | KMOD_LCTRL));
    EXPECT_EQ(altGr[0].message, WM_KEYDOWN);
    // The helper fills in our window, so the id is cleared afterwards; 0 is no window in SDL.
    const auto orphan = [] {
        SDL_Event event = key(false, SDL_SCANCODE_X, SDLK_x);
        event.key.windowID = 0;
        return event;
    }();
    const auto noWindow = translate(orphan);
    ASSERT_EQ(noWindow.size(), 1u);
    EXPECT_EQ(noWindow[0].window, window) << "keys without a window go to the keyboard focus";
}

TEST_F(SdlTranslation, ControlLettersBecomeControlCharacters) {
    // No text event accompanies the Ctrl letters, so their characters must come from the key
    // messages. The plain letter has a text event, and its key must not add a second character.
    const auto received = deliver(
            {key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), key(true, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL),
             key(false, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), key(true, SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL),
             key(false, SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0),
             key(true, SDL_SCANCODE_A, SDLK_a, 0), text("a"), key(false, SDL_SCANCODE_A, SDLK_a, 0)});
    std::vector<uint32_t> characters;
    for (const auto& r : received) {
        if (r.message == WM_CHAR) {
            characters.push_back(r.wParam);
        }
    }
    // A control character is the letter's place in the alphabet: A gives 1 and Z gives 26.
    EXPECT_EQ(characters, (std::vector<uint32_t>{1, 26, 'a'}));
}

// Text typed with Alt held (not AltGr) belongs to a system key: a system character, no WM_CHAR.
TEST_F(SdlTranslation, AltLettersTypeSystemCharactersOnly) {
    // Plays one key press with its text and returns the message numbers in order. The translator
    // is shared between calls, so a modifier remembered from one call would spoil the next.
    const auto typed = [&](uint16_t modifiers, const char* character) {
        std::vector<uint32_t> messages;
        for (const auto& r : deliver({key(true, SDL_SCANCODE_Q, SDLK_q, modifiers), text(character),
                                      key(false, SDL_SCANCODE_Q, SDLK_q, modifiers)})) {
            messages.push_back(r.message);
        }
        return messages;
    };
    // The whole list is compared, so an extra WM_CHAR would fail as surely as a missing
    // WM_SYSCHAR.
    EXPECT_EQ(typed(KMOD_LALT, "q"), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
    EXPECT_EQ(typed(KMOD_RALT, "q"), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
    // AltGr, as X reports it (the mode key) and as Windows does (Ctrl with right Alt), types text.
    EXPECT_EQ(typed(KMOD_MODE, "@"), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(typed(KMOD_RALT | KMOD_LCTRL, "@"), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    // Shift is a modifier too, but only Alt makes a system key.
    EXPECT_EQ(typed(KMOD_LSHIFT, "Q"), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(SdlTranslation, TextBecomesOneCharacterPerUtf16Unit) {
    const auto messages = translate(text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));  // a é € 😀
    std::vector<WParam> units;
    for (const Message& m : messages) {
        EXPECT_EQ(m.message, WM_CHAR);
        EXPECT_EQ(m.window, window);
        units.push_back(m.wParam);
    }
    // Ten bytes become five units. The last character is beyond 16 bits: 1F600 less 10000 is F600,
    // whose upper ten bits give D800 + 3D and lower ten DC00 + 200.
    EXPECT_EQ(units, (std::vector<WParam>{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_TRUE(translate(text("\x1B")).empty()) << "control characters come from their keys";
    // C3 announces a second byte that x is not, so C3 alone is replaced and x is kept. FF can
    // never start a character.
    const auto malformed = translate(text("\xC3x\xFF"));
    ASSERT_EQ(malformed.size(), 3u);
    EXPECT_EQ(malformed[0].wParam, 0xFFFDu);
    EXPECT_EQ(malformed[1].wParam, static_cast<WParam>('x'));
    EXPECT_EQ(malformed[2].wParam, 0xFFFDu);
}

TEST_F(SdlTranslation, DoubleClicksArriveInWindowsOrder) {
    // SDL goes on counting to 3, while Windows knows only single and double clicks, so the third
    // press must be an ordinary one.
    const auto received = deliver({button(true, SDL_BUTTON_LEFT, 1, 5, 6), button(false, SDL_BUTTON_LEFT, 1, 5, 6),
                                   button(true, SDL_BUTTON_LEFT, 2, 5, 6), button(false, SDL_BUTTON_LEFT, 2, 5, 6),
                                   button(true, SDL_BUTTON_LEFT, 3, 5, 6), button(false, SDL_BUTTON_LEFT, 3, 5, 6)});
    std::vector<uint32_t> numbers;
    for (const auto& r : received) {
        numbers.push_back(r.message);
        EXPECT_EQ(r.lParam, makeLParam(5, 6));
    }
    EXPECT_EQ(numbers, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                              WM_LBUTTONDOWN, WM_LBUTTONUP}))
            << "a third click starts over";
}

TEST_F(SdlTranslation, ButtonsMapToTheirMessages) {
    const struct {
        uint8_t button;
        uint32_t down;
        uint32_t up;
        uint32_t doubleClick;
        // The two side buttons share their messages and differ only in the high word of wParam,
        // which is 0 for the other buttons.
        uint32_t xButton;
    } cases[] = {
            {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0},
            {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 0},
            {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 0},
            {SDL_BUTTON_X1, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON1},
            {SDL_BUTTON_X2, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON2},
    };
    for (const auto& c : cases) {
        // Neither value fits its field as it stands: -3 is stored as FFFD, and 70000 keeps only
        // 70000 - 65536 = 4464.
        const auto down = translate(button(true, c.button, 1, -3, 70000));
        const auto second = translate(button(true, c.button, 2, 0, 0));
        const auto up = translate(button(false, c.button, 1, 0, 0));
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].message, c.down);
        EXPECT_EQ(highWord(down[0].wParam), c.xButton);
        EXPECT_EQ(down[0].lParam, makeLParam(-3, 70000)) << "16 bits each, as Windows packs them";
        // Only the click count of 2 makes this a double click; the position differs from the first
        // press and plays no part.
        EXPECT_EQ(second[0].message, c.doubleClick);
        EXPECT_EQ(up[0].message, c.up);
    }
}

TEST_F(SdlTranslation, WheelNotchesAre120) {
    const auto away = translate(wheel(1));
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0].message, WM_MOUSEWHEEL);
    // The high word holds a signed distance, so it must be read as 16 bits with a sign: -240 is
    // stored as FF10.
    EXPECT_EQ(static_cast<int16_t>(highWord(away[0].wParam)), 120);
    // Wheel messages carry screen coordinates, unlike the button messages: 12 + 100 and 34 + 50.
    EXPECT_EQ(away[0].lParam, makeLParam(112, 84)) << "screen position";
    EXPECT_EQ(static_cast<int16_t>(highWord(translate(wheel(-2))[0].wParam)), -240);
    EXPECT_EQ(static_cast<int16_t>(highWord(translate(wheel(1, true))[0].wParam)), -120);
    // A million notches would be 120 million, far beyond 16 bits. The result stops at 200 notches,
    // which still fits a signed word.
    EXPECT_EQ(static_cast<int16_t>(highWord(translate(wheel(1000000))[0].wParam)), 24000) << "bounded, no wrap";
    EXPECT_TRUE(translate(wheel(0)).empty());
}

TEST_F(SdlTranslation, WindowEventsBecomeActivationCloseLeavingAndSize) {
    const auto gained = translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].message, WM_ACTIVATE);
    EXPECT_EQ(lowWord(gained[0].wParam), WA_ACTIVE);
    // The low word of wParam tells gaining from losing, since both are WM_ACTIVATE.
    EXPECT_EQ(lowWord(translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST))[0].wParam), WA_INACTIVE);
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_CLOSE))[0].message, WM_CLOSE);
    // Leaving is told as a move outside the client area, which lets a window notice that the
    // pointer has gone.
    EXPECT_EQ(translate(windowEvent(SDL_WINDOWEVENT_LEAVE))[0].message, WM_NCMOUSEMOVE);
    EXPECT_TRUE(translate(windowEvent(SDL_WINDOWEVENT_EXPOSED)).empty());
    EXPECT_TRUE(translate(windowEvent(SDL_WINDOWEVENT_CLOSE, 99)).empty()) << "not one of ours";

    // A window manager sizing the window: the client area's new size, width low, height high.
    SDL_Event sized = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    sized.window.data1 = 1200;
    sized.window.data2 = 900;
    const auto size = translate(sized);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].message, WM_SIZE);
    EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(lowWord(static_cast<uint32_t>(size[0].lParam)), 1200u);
    EXPECT_EQ(highWord(static_cast<uint32_t>(size[0].lParam)), 900u);
    // The width stays 1200, so a height of 0 alone is enough to suppress the message.
    sized.window.data2 = 0;
    EXPECT_TRUE(translate(sized).empty()) << "no client area to fit";

    // A quit event names no window, so the window to close has to come from the context.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const auto closing = translate(quit);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].message, WM_CLOSE);
    EXPECT_EQ(closing[0].window, window);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = kOurWindow;
    motion.motion.x = 9;
    motion.motion.y = 8;
    const auto moved = translate(motion);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].message, WM_MOUSEMOVE);
    // The position stays relative to the client area; the offset (100, 50) is not added as it is
    // for the wheel.
    EXPECT_EQ(moved[0].lParam, makeLParam(9, 8));
}

TEST(Utf16Text, ConvertsBothWaysAndReplacesMalformedInput) {
    EXPECT_EQ(utf8ToUtf16("Vellmarsh \xC3\xA9\xF0\x9F\x98\x80"), u"Vellmarsh \u00e9\U0001F600");
    EXPECT_EQ(utf16ToUtf8(u"Vellmarsh \u00e9\U0001F600"), "Vellmarsh \xC3\xA9\xF0\x9F\x98\x80");
    // These two bytes would decode to zero, which has a shorter form of one byte. The whole
    // sequence gives one replacement character, not one for each byte.
    EXPECT_EQ(utf8ToUtf16("\xC0\x80"), u"\uFFFD") << "overlong";
    // The three bytes spell D800, half of a surrogate pair, which UTF-8 does not allow.
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD") << "an encoded surrogate";
    // Decodes to 110000, the first value past the end of Unicode.
    EXPECT_EQ(utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD") << "beyond U+10FFFF";
    EXPECT_EQ(utf8ToUtf16("\xE2\x82"), u"\uFFFD") << "cut short";
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, static_cast<char16_t>(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace sdl_event_translator_test
