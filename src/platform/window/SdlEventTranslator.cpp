/*
 * Turns one SDL event into zero or more window messages. translate picks a helper by event type;
 * the helper finds the target window through the context and appends to the list that is returned.
 * Events for an unknown window are dropped, except keys, which go to the keyboard window instead.
 * One piece of state lasts between calls: whether the latest key down was a system key, which
 * decides the message used for the text that follows, so events must be passed in the order SDL
 * delivers them.
 */
#include "platform/window/SdlEventTranslator.h"

#include <cstring>
#include <string_view>

#include "platform/window/KeyMessages.h"
#include "platform/window/SdlKeyMap.h"
#include "platform/window/Utf16Text.h"
#include "platform/window/WindowConstants.h"

namespace platform {

namespace {

void translateKey(const SDL_KeyboardEvent& key, SdlEventContext& context, std::vector<Message>& out) {
    const SdlKeyCodes codes = sdlKeyCodes(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    // A key without a virtual key gives no message, which also leaves the translator's
    // systemKeyDown as it was.
    if (codes.virtualKey == 0) {
        return;
    }
    WindowHandle window = context.windowOf(key.windowID);
    if (window == nullptr) {
        window = context.keyboardWindow();
    }
    KeyStroke stroke;
    stroke.virtualKey = codes.virtualKey;
    stroke.scanCode = codes.scanCode.code;
    stroke.extended = codes.scanCode.extended;
    stroke.down = key.state == SDL_PRESSED;
    stroke.repeat = key.repeat != 0;
    // Both masks cover the left and the right key. Alt and Ctrl are passed on separately because a
    // system key message is for Alt alone.
    stroke.altHeld = (key.keysym.mod & KMOD_ALT) != 0;
    stroke.controlHeld = (key.keysym.mod & KMOD_CTRL) != 0;
    out.push_back(makeKeyMessage(window, stroke));
}

void translateText(const SDL_TextInputEvent& text, SdlEventContext& context, uint32_t message,
                   std::vector<Message>& out) {
    const WindowHandle window = context.windowOf(text.windowID);
    if (window == nullptr) {
        return;
    }
    // The text ends at its terminator or at the end of SDL's fixed array, whichever comes first,
    // so the read stays inside the array.
    const size_t length = strnlen(text.text, sizeof(text.text));
    for (const char16_t unit : utf8ToUtf16(std::string_view(text.text, length))) {
        if (unit < 0x20 || unit == 0x7F) {
            continue;  // control characters come from translating their keys
        }
        // A character beyond U+FFFF takes two messages: U+1F600 arrives as 0xD83D, then 0xDE00.
        // The lParam of 1 is a repeat count of one with no scan code.
        out.push_back(Message{window, message, unit, 1});
    }
}

// The messages for one mouse button. The two X buttons share theirs and are told apart by xButton,
// which is 0 for the left, right and middle buttons.
struct ButtonMessages {
    uint32_t down;
    uint32_t up;
    uint32_t doubleClick;
    uint32_t xButton;
};

// Fills messages and returns true for the five buttons Windows knows; for another button it
// returns false and leaves messages untouched.
bool buttonMessages(uint8_t button, ButtonMessages& messages) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            messages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0};
            return true;
        case SDL_BUTTON_RIGHT:
            messages = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 0};
            return true;
        case SDL_BUTTON_MIDDLE:
            messages = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 0};
            return true;
        case SDL_BUTTON_X1:
            messages = {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON1};
            return true;
        case SDL_BUTTON_X2:
            messages = {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK, XBUTTON2};
            return true;
        default:
            return false;
    }
}

void translateButton(const SDL_MouseButtonEvent& button, SdlEventContext& context, std::vector<Message>& out) {
    const WindowHandle window = context.windowOf(button.windowID);
    ButtonMessages messages{};
    if (window == nullptr || !buttonMessages(button.button, messages)) {
        return;
    }
    uint32_t message = messages.up;
    if (button.state == SDL_PRESSED) {
        // SDL keeps counting quick clicks, so presses 1, 2, 3, 4 become down, double-click, down,
        // double-click. A count of 0 is an ordinary press.
        const bool secondClick = button.clicks != 0 && button.clicks % 2 == 0;
        message = secondClick ? messages.doubleClick : messages.down;
    }
    // The high word names the X button; the low word, where Windows reports held buttons and
    // modifiers, stays 0.
    out.push_back(Message{window, message, makeWParam(0, messages.xButton), makeLParam(button.x, button.y)});
}

void translateWheel(const SDL_MouseWheelEvent& wheel, SdlEventContext& context, std::vector<Message>& out) {
    const WindowHandle window = context.windowOf(wheel.windowID);
    if (window == nullptr) {
        return;
    }
    // SDL marks a wheel whose values are reversed (natural scrolling); the sign is turned back
    // here.
    const int32_t direction = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    const Point origin = context.clientOrigin(window);
    // Windows gives wheel positions in screen coordinates, unlike moves and buttons, so the client
    // origin is added: a pointer at (30, 40) in a client area at (100, 200) is sent as (130, 240).
    const LParam position = makeLParam(wheel.mouseX + origin.x, wheel.mouseY + origin.y);
    // Notches far beyond what a wheel turns in one event are cut so the 16-bit delta cannot wrap.
    const auto delta = [direction](int32_t notches) {
        // At the limit 200 * 120 = 24000 fits in a signed 16-bit value, whose maximum is 32767;
        // 274 notches would give 32880 and turn negative.
        const int32_t bounded = notches < -200 ? -200 : (notches > 200 ? 200 : notches);
        return static_cast<uint32_t>(bounded * direction * WHEEL_DELTA);
    };
    // A diagonal turn gives two messages, the vertical one first.
    if (wheel.y != 0) {
        out.push_back(Message{window, WM_MOUSEWHEEL, makeWParam(0, delta(wheel.y)), position});
    }
    if (wheel.x != 0) {
        out.push_back(Message{window, WM_MOUSEHWHEEL, makeWParam(0, delta(wheel.x)), position});
    }
}

void translateWindowEvent(const SDL_WindowEvent& event, SdlEventContext& context, std::vector<Message>& out) {
    const WindowHandle window = context.windowOf(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(Message{window, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(Message{window, WM_ACTIVATE, makeWParam(WA_INACTIVE, 0), 0});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(Message{window, WM_CLOSE, 0, 0});
            break;
        case SDL_WINDOWEVENT_LEAVE:
            out.push_back(Message{window, WM_NCMOUSEMOVE, 0, 0});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window manager (or the game) gave the window's client area a new size.
            if (event.data1 > 0 && event.data2 > 0) {
                // A size with a zero or negative side is not passed on. The wParam is
                // SIZE_RESTORED whatever caused the change.
                out.push_back(Message{window, WM_SIZE, SIZE_RESTORED, makeLParam(event.data1, event.data2)});
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<Message> SdlEventTranslator::translate(const SDL_Event& event, SdlEventContext& context) {
    std::vector<Message> out;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event.key, context, out);
            if (!out.empty() && (out.back().message == WM_KEYDOWN || out.back().message == WM_SYSKEYDOWN)) {
                // Key ups do not touch the flag, so text that arrives after a quick release still
                // follows its press. For example, a WM_SYSKEYDOWN sets it, the next text goes out
                // as WM_SYSCHAR, and the next ordinary key down clears it.
                systemKeyDown = out.back().message == WM_SYSKEYDOWN;
            }
            break;
        case SDL_TEXTINPUT:
            translateText(event.text, context, systemKeyDown ? WM_SYSCHAR : WM_CHAR, out);
            break;
        case SDL_MOUSEMOTION:
            if (const WindowHandle window = context.windowOf(event.motion.windowID)) {
                out.push_back(Message{window, WM_MOUSEMOVE, 0, makeLParam(event.motion.x, event.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateButton(event.button, context, out);
            break;
        case SDL_MOUSEWHEEL:
            translateWheel(event.wheel, context, out);
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(event.window, context, out);
            break;
        case SDL_QUIT:
            // A quit request belongs to no single window, so each window listed by the context is
            // asked to close; with no windows the result is empty.
            for (const WindowHandle window : context.allWindows()) {
                out.push_back(Message{window, WM_CLOSE, 0, 0});
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace platform
