/*
 * Receives the window's messages, turns them into engine events and then applies the window's own
 * reaction. windowProcedure finds the owning object, and handleMessage lets the message hook
 * decide whether an event is made, has translate fill in its type and details, adds the position
 * and passes it to deliver. If the callback refuses the event, processing stops there; otherwise
 * the message goes on to the window's handling and usually to DefWindowProc. The cursor state, the
 * client size and the quit flag changed here are read by the flip helpers and queries of the same
 * class.
 */
#include <optional>

#include "engine/core/KEngineInput.h"
#include "engine/render/KWindowBase.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

// Keeps the low 16 bits as a signed value: -5 stays -5, while 40000 wraps to -25536.
int32_t sixteenBits(int32_t value) {
    return static_cast<int16_t>(value);
}

// Where a mouse message happened, in client pixels of the window: moves and buttons carry it,
// the wheels carry the screen position. Nothing for messages that carry no position.
std::optional<platform::Point> clientPositionOf(platform::WindowHandle window, uint32_t message,
                                                platform::LParam lParam) {
    const platform::Point carried{platform::xOfLParam(lParam), platform::yOfLParam(lParam)};
    // This test must come before the range test below: WM_MOUSEWHEEL lies inside that range, and
    // its screen position would be passed on as a client position.
    if (message == platform::WM_MOUSEWHEEL || message == platform::WM_MOUSEHWHEEL) {
        platform::Point client = carried;
        // If the conversion fails, the caller falls back to the current pointer position.
        if (!platform::WindowSystem::current().screenToClient(window, client)) {
            return std::nullopt;
        }
        return client;
    }
    if (message >= platform::WM_MOUSEMOVE && message <= platform::WM_XBUTTONDBLCLK) {
        return carried;
    }
    return std::nullopt;
}

}  // namespace

platform::LResult KWindowBase::windowProcedure(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                               platform::LParam lParam) {
    platform::WindowSystem& system = platform::WindowSystem::current();
    // The user data must have been stored as a KWindowBase pointer, since the cast from an untyped
    // pointer cannot adjust a derived one. The destructor sets it to null, so late messages get
    // default handling.
    auto* const owner = static_cast<KWindowBase*>(system.getUserData(window));
    if (owner == nullptr) {
        return system.defWindowProc(window, message, wParam, lParam);
    }
    return owner->handleMessage(window, message, wParam, lParam);
}

// Has side effects besides naming the event, and they happen before the callback is asked, so
// refusing the event does not undo them. They are skipped when the message hook rejects the
// message.
void KWindowBase::translateActivation(KEngineEvent& event, platform::WParam wParam) {
    platform::WindowSystem& system = platform::WindowSystem::current();
    // Only the low word is the activation state; the high word tells whether the window is
    // minimized.
    const uint32_t state = platform::lowWord(wParam);
    if (state == platform::WA_INACTIVE) {
        event.type = KEngineEventType::deactivated;
        // Without this the cursor would stay confined to the game while another program is in
        // front.
        system.clipCursor(nullptr);
        if (!fullScreen) {
            KEngineInput::showHiddenCursorForNow();
            skipInactiveWait = true;
        }
    } else if (state == platform::WA_ACTIVE || state == platform::WA_CLICKACTIVE) {
        event.type = KEngineEventType::activated;
        if (fullScreen) {
            // A full-screen window may have been minimized while it was inactive, so it is shown
            // again before it takes the focus.
            system.showWindow(windowHandle, platform::SW_SHOWNORMAL);
            system.setFocus(windowHandle);
        } else {
            KEngineInput::hideHiddenCursorAgain();
        }
    }
}

// Messages without a case here leave the event type as it was. The message number, lParam and
// position are filled in by handleMessage after this returns.
void KWindowBase::translate(KEngineEvent& event, uint32_t message, platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
        case platform::WM_ACTIVATE:
            translateActivation(event, wParam);
            break;
        case platform::WM_CONTEXTMENU:
            event.type = KEngineEventType::contextMenu;
            break;
        case platform::WM_SYSKEYDOWN:
            // With the flag off, the key makes no event type here and is left to default
            // processing, which runs the system's Alt and F10 behaviour.
            if (!systemKeysAsKeys) {
                break;
            }
            [[fallthrough]];
        case platform::WM_KEYDOWN:
            // Enter counts as Alt+Enter only when it comes as a system key; a plain Enter arrives
            // as WM_KEYDOWN and stays a key-down event.
            event.type = message == platform::WM_SYSKEYDOWN && wParam == platform::VK_RETURN
                                 ? KEngineEventType::altEnter
                                 : KEngineEventType::keyDown;
            event.virtualKey = wParam;
            event.keyCode = KEngineInput::getKeyFromVirtualKey(static_cast<int32_t>(wParam));
            // Bits 16 to 23 of lParam are the scan code: 0x001C0001 gives 0x1C. A key-up event
            // puts the low byte of the virtual key in this field instead.
            event.charCode8 = static_cast<uint8_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFF);
            break;
        case platform::WM_SYSKEYUP:
            // Without this a key let go while Alt was held would stay down for the receiver.
            if (!systemKeysAsKeys) {
                break;
            }
            [[fallthrough]];
        case platform::WM_KEYUP:
            event.type = KEngineEventType::keyUp;
            event.virtualKey = wParam;
            event.keyCode = KEngineInput::getKeyFromVirtualKey(static_cast<int32_t>(wParam));
            event.charCode8 = static_cast<uint8_t>(wParam & 0xFF);
            break;
        case platform::WM_CHAR:
            // A character below 256 is reported twice, first as character8 directly from here,
            // then as character through deliver. The first answer is ignored, so it cannot hold
            // back the second event.
            if (wParam < 256 && eventCallback != nullptr) {
                KEngineEvent character8 = event;
                character8.type = KEngineEventType::character8;
                character8.charCode8 = static_cast<uint8_t>(wParam);
                eventCallback(&character8);
            }
            event.type = KEngineEventType::character;
            event.charCode = static_cast<int32_t>(wParam);
            break;
        case platform::WM_MOUSEMOVE:
            event.type = KEngineEventType::mouseMove;
            break;
        case platform::WM_LBUTTONDOWN:
        case platform::WM_RBUTTONDOWN:
        case platform::WM_MBUTTONDOWN:
            event.type = KEngineEventType::buttonDown;
            // Buttons are numbered left 1, right 2, middle 3, the same for press, release and
            // double click.
            event.button = message == platform::WM_LBUTTONDOWN ? 1 : (message == platform::WM_RBUTTONDOWN ? 2 : 3);
            break;
        case platform::WM_LBUTTONUP:
        case platform::WM_RBUTTONUP:
        case platform::WM_MBUTTONUP:
            event.type = KEngineEventType::buttonUp;
            event.button = message == platform::WM_LBUTTONUP ? 1 : (message == platform::WM_RBUTTONUP ? 2 : 3);
            break;
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_RBUTTONDBLCLK:
        case platform::WM_MBUTTONDBLCLK:
            event.type = KEngineEventType::doubleClick;
            event.button = message == platform::WM_LBUTTONDBLCLK ? 1 : (message == platform::WM_RBUTTONDBLCLK ? 2 : 3);
            break;
        case platform::WM_MOUSEWHEEL:
            event.type = KEngineEventType::wheel;
            // The cast restores the sign of the wheel movement: a high word of 0xFF88 becomes
            // -120, one notch towards the user.
            event.wheelDelta = static_cast<int16_t>(platform::highWord(wParam));
            break;
        default:
            break;
    }
}

// Needs a callback that is not null; handleMessage checks this before calling.
bool KWindowBase::deliver(KEngineEvent& event) {
    if (touchEmulation) {
        KEngineInput::translateTouchEvent(event, eventCallback);
        // The translation may have rewritten the event as touch. The receiver then gets the touch
        // first, and mouse events are derived from it only if it was accepted.
        if (event.type == KEngineEventType::touch) {
            if (!eventCallback(&event)) {
                return false;
            }
            KEngineInput::emitMouseFromTouch(event, eventCallback);
            return true;
        }
    }
    if (event.type == KEngineEventType::doubleClick) {
        // Windows sends the double-click message in place of the second button-down, so a press is
        // added to keep presses and releases paired. Its answer is ignored.
        KEngineEvent press = event;
        press.type = KEngineEventType::buttonDown;
        eventCallback(&press);
    }
    // An event of type none is not sent and counts as accepted, so messages that mean nothing to
    // the engine still get their default handling.
    if (event.type != KEngineEventType::none && !eventCallback(&event)) {
        return false;
    }
    if (touchEmulation) {
        KEngineInput::emitMouseFromTouch(event, eventCallback);
    }
    return true;
}

platform::LResult KWindowBase::handleMessage(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                             platform::LParam lParam) {
    platform::WindowSystem& system = platform::WindowSystem::current();
    // A hook that returns false suppresses only the engine event; the window's own handling below
    // still runs.
    if (messageHook == nullptr || messageHook(window, message, wParam, lParam)) {
        KEngineEvent event;
        translate(event, message, wParam, lParam);
        event.message = message;
        event.lParam = lParam;
        // Input is read in bursts: several messages wait in the queue, and the pointer may have
        // moved on before a press is handled. A mouse message is placed where it happened; the
        // others where the pointer is now.
        if (const std::optional<platform::Point> client = clientPositionOf(window, message, lParam)) {
            event.x = sixteenBits(KEngineInput::clientToGameX(client->x));
            event.y = sixteenBits(KEngineInput::clientToGameY(client->y));
        } else {
            event.x = sixteenBits(KEngineInput::getMouseX());
            event.y = sixteenBits(KEngineInput::getMouseY());
        }
        // A refused event ends the message: neither the switch below nor DefWindowProc sees it.
        if (eventCallback != nullptr && !deliver(event)) {
            return 0;
        }
    }
    switch (message) {
        case platform::WM_DESTROY:
        case platform::WM_CLOSE:
            // Returning here keeps WM_CLOSE from DefWindowProc, which would destroy the window at
            // once. The quit flag tells the game instead, and the back end destroys its window
            // itself.
            quit = true;
            system.postQuitMessage(0);
            return 1;
        case platform::WM_NCMOUSEMOVE:
            // The flag lets the cursor be shown once per visit to the frame, however many moves
            // follow, and pairs it with one hiding under WM_MOUSEMOVE.
            if (!fullScreen && !cursorOverFrame) {
                KEngineInput::showHiddenCursorForNow();
                cursorOverFrame = true;
            }
            break;
        case platform::WM_SYSCOMMAND: {
            // The system uses the low four bits itself, so they are masked before comparing:
            // 0xF142 becomes 0xF140.
            const uint32_t command = wParam & 0xFFF0;
            if (command == platform::SC_SCREENSAVE || command == platform::SC_MONITORPOWER) {
                // Answering without DefWindowProc keeps the screen saver from starting and the
                // display from powering down during play.
                return 0;
            }
            break;
        }
        case platform::WM_SIZE: {
            const auto width = static_cast<int32_t>(platform::lowWord(static_cast<uint32_t>(lParam)));
            const auto height = static_cast<int32_t>(platform::highWord(static_cast<uint32_t>(lParam)));
            // Minimizing reports a size of 0 x 0, which is ignored so the last real size survives.
            // An unchanged size is ignored too, so clientResized runs only for a real change.
            if (width > 0 && height > 0 && (width != clientWidth || height != clientHeight)) {
                clientWidth = width;
                clientHeight = height;
                if (!fullScreen) {
                    clientResized();
                }
            }
            break;
        }
        case platform::WM_MOUSEMOVE:
            // Without the focus the cursor stays visible and the flag stays set, until a move
            // arrives while the window is in front.
            if (!fullScreen && cursorOverFrame && hasFocus()) {
                KEngineInput::hideHiddenCursorAgain();
                cursorOverFrame = false;
            }
            break;
        default:
            break;
    }
    return system.defWindowProc(window, message, wParam, lParam);
}
