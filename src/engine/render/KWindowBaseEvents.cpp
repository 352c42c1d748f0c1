#include <optional>

#include "engine/core/KEngineInput.h"
#include "engine/render/KWindowBase.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

using namespace platform;

namespace {

int32_t sixteenBits(int32_t value) {
    return static_cast<int16_t>(value);
}

// Where a mouse message happened, in client pixels of the window: moves and buttons carry it,
// the wheels carry the screen position. Nothing for messages that carry no position.
std::optional<Point> clientPositionOf(WindowHandle window, uint32_t message, LParam lParam) {
    const Point carried{xOfLParam(lParam), yOfLParam(lParam)};
    if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
        Point client = carried;
        if (!WindowSystem::current().screenToClient(window, client)) {
            return std::nullopt;
        }
        return client;
    }
    if (message >= WM_MOUSEMOVE && message <= WM_XBUTTONDBLCLK) {
        return carried;
    }
    return std::nullopt;
}

}  // namespace

LResult KWindowBase::windowProcedure(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem& system = WindowSystem::current();
    auto* const owner = static_cast<KWindowBase*>(system.getUserData(window));
    if (owner == nullptr) {
        return system.defWindowProc(window, message, wParam, lParam);
    }
    return owner->handleMessage(window, message, wParam, lParam);
}

void KWindowBase::translateActivation(KEngineEvent& event, WParam wParam) {
    WindowSystem& system = WindowSystem::current();
    const uint32_t state = lowWord(wParam);
    if (state == WA_INACTIVE) {
        event.type = KEngineEventType::deactivated;
        system.clipCursor(nullptr);
        if (!fullScreen) {
            KEngineInput::showHiddenCursorForNow();
            skipInactiveWait = true;
        }
    } else if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        event.type = KEngineEventType::activated;
        if (fullScreen) {
            system.showWindow(windowHandle, SW_SHOWNORMAL);
            system.setFocus(windowHandle);
        } else {
            KEngineInput::hideHiddenCursorAgain();
        }
    }
}

void KWindowBase::translate(KEngineEvent& event, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_ACTIVATE:
            translateActivation(event, wParam);
            break;
        case WM_CONTEXTMENU:
            event.type = KEngineEventType::contextMenu;
            break;
        case WM_SYSKEYDOWN:
            if (!systemKeysAsKeys) {
                break;
            }
            [[fallthrough]];
        case WM_KEYDOWN:
            event.type = message == WM_SYSKEYDOWN && wParam == VK_RETURN ? KEngineEventType::altEnter
                                                                         : KEngineEventType::keyDown;
            event.virtualKey = wParam;
            event.keyCode = KEngineInput::getKeyFromVirtualKey(static_cast<int32_t>(wParam));
            event.charCode8 = static_cast<uint8_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFF);
            break;
        case WM_SYSKEYUP:
            // Without this a key let go while Alt was held would stay down for the receiver.
            if (!systemKeysAsKeys) {
                break;
            }
            [[fallthrough]];
        case WM_KEYUP:
            event.type = KEngineEventType::keyUp;
            event.virtualKey = wParam;
            event.keyCode = KEngineInput::getKeyFromVirtualKey(static_cast<int32_t>(wParam));
            event.charCode8 = static_cast<uint8_t>(wParam & 0xFF);
            break;
        case WM_CHAR:
            if (wParam < 256 && eventCallback != nullptr) {
                KEngineEvent character8 = event;
                character8.type = KEngineEventType::character8;
                character8.charCode8 = static_cast<uint8_t>(wParam);
                eventCallback(&character8);
            }
            event.type = KEngineEventType::character;
            event.charCode = static_cast<int32_t>(wParam);
            break;
        case WM_MOUSEMOVE:
            event.type = KEngineEventType::mouseMove;
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            event.type = KEngineEventType::buttonDown;
            event.button = message == WM_LBUTTONDOWN ? 1 : (message == WM_RBUTTONDOWN ? 2 : 3);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            event.type = KEngineEventType::buttonUp;
            event.button = message == WM_LBUTTONUP ? 1 : (message == WM_RBUTTONUP ? 2 : 3);
            break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            event.type = KEngineEventType::doubleClick;
            event.button = message == WM_LBUTTONDBLCLK ? 1 : (message == WM_RBUTTONDBLCLK ? 2 : 3);
            break;
        case WM_MOUSEWHEEL:
            event.type = KEngineEventType::wheel;
            event.wheelDelta = static_cast<int16_t>(highWord(wParam));
            break;
        default:
            break;
    }
}

bool KWindowBase::deliver(KEngineEvent& event) {
    if (touchEmulation) {
        KEngineInput::translateTouchEvent(event, eventCallback);
        if (event.type == KEngineEventType::touch) {
            if (!eventCallback(&event)) {
                return false;
            }
            KEngineInput::emitMouseFromTouch(event, eventCallback);
            return true;
        }
    }
    if (event.type == KEngineEventType::doubleClick) {
        KEngineEvent press = event;
        press.type = KEngineEventType::buttonDown;
        eventCallback(&press);
    }
    if (event.type != KEngineEventType::none && !eventCallback(&event)) {
        return false;
    }
    if (touchEmulation) {
        KEngineInput::emitMouseFromTouch(event, eventCallback);
    }
    return true;
}

LResult KWindowBase::handleMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem& system = WindowSystem::current();
    if (messageHook == nullptr || messageHook(window, message, wParam, lParam)) {
        KEngineEvent event;
        translate(event, message, wParam, lParam);
        event.message = message;
        event.lParam = lParam;
        // Input is read in bursts: several messages wait in the queue, and the pointer may have
        // moved on before a press is handled. A mouse message is placed where it happened; the
        // others where the pointer is now.
        if (const std::optional<Point> client = clientPositionOf(window, message, lParam)) {
            event.x = sixteenBits(KEngineInput::clientToGameX(client->x));
            event.y = sixteenBits(KEngineInput::clientToGameY(client->y));
        } else {
            event.x = sixteenBits(KEngineInput::getMouseX());
            event.y = sixteenBits(KEngineInput::getMouseY());
        }
        if (eventCallback != nullptr && !deliver(event)) {
            return 0;
        }
    }
    switch (message) {
        case WM_DESTROY:
        case WM_CLOSE:
            quit = true;
            system.postQuitMessage(0);
            return 1;
        case WM_NCMOUSEMOVE:
            if (!fullScreen && !cursorOverFrame) {
                KEngineInput::showHiddenCursorForNow();
                cursorOverFrame = true;
            }
            break;
        case WM_SYSCOMMAND: {
            const uint32_t command = wParam & 0xFFF0;
            if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) {
                return 0;
            }
            break;
        }
        case WM_MOUSEMOVE:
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
