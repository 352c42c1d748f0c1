/*
 * Turns mouse events of button 1 into touches of a single finger, and delivered touches back into
 * mouse events for receivers that expect those. translateTouchEvent rewrites an event in place
 * before its delivery, emitMouseFromTouch follows after it, and tickTouchRelease later sends the
 * delayed button release. They share the state below: whether a finger is down, its last position,
 * the countdown to the release and the time of the last tap.
 */
#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineEvent.h"

namespace {

constexpr int32_t kDoubleTapMilliseconds = 500;
constexpr int32_t kReleaseDelayMilliseconds = 20;
constexpr int32_t kOffScreen = -1000;

bool touchEmulation = false;
bool touchActive = false;
int32_t lastX = -1;
int32_t lastY = -1;
// Milliseconds until the release is sent; -1 when none is pending.
int32_t releaseCountdown = -1;
int32_t releaseX = 0;
int32_t releaseY = 0;
// Time of a first tap that can still become a double tap, or -1.
int32_t lastTapTime = -1;
// Double taps found by beginTouch that emitMouseFromTouch has yet to pass on as double clicks.
int32_t pendingDoubleClicks = 0;

void send(KEngineEventCallback callback, int32_t type, int32_t x, int32_t y, int32_t button) {
    if (callback == nullptr) {
        return;
    }
    KEngineEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    callback(&event);
}

void sendDoubleTap(KEngineEventCallback callback, int32_t x, int32_t y) {
    if (callback == nullptr) {
        return;
    }
    KEngineEvent event;
    event.type = KEngineEventType::doubleTap;
    event.touchX = x;
    event.touchY = y;
    callback(&event);
}

// The release of a finger that lifted: the button goes up where it lifted and the pointer leaves.
void sendRelease(KEngineEventCallback callback) {
    send(callback, KEngineEventType::buttonUp, releaseX, releaseY, 1);
    send(callback, KEngineEventType::mouseMove, kOffScreen, kOffScreen, 1);
}

// Copies the mouse position to the touch fields and then clears x and y, so a caller that needs
// the position afterwards saves it first.
void makeTouch(KEngineEvent& event, int32_t phase, int32_t previousX, int32_t previousY) {
    event.touchX = event.x;
    event.touchY = event.y;
    event.type = KEngineEventType::touch;
    event.touchPhase = phase;
    event.touchCount = 1;
    event.touchIndex = 0;
    event.tapCount = 1;
    event.previousX = previousX;
    event.previousY = previousY;
    event.x = 0;
    event.y = 0;
}

void beginTouch(KEngineEvent& event, KEngineEventCallback callback) {
    const int32_t now = KEngineSystem::getMilliseconds();
    // A new press settles the previous touch first, so that the receiver gets the old button
    // release before the next press and not after it.
    if (touchActive || releaseCountdown >= 0) {
        releaseCountdown = -1;
        touchActive = false;
        lastX = -1;
        lastY = -1;
        sendRelease(callback);
    }
    const int32_t x = event.x;
    const int32_t y = event.y;
    makeTouch(event, KTouchPhase::begin, -1, -1);
    touchActive = true;
    lastX = x;
    lastY = y;
    // Unsigned subtraction keeps the interval right when the millisecond counter wraps. Taps at
    // 1000 and 1300 are 300 apart and make a double tap; a second tap at 1500 would count as a new
    // first one.
    const int32_t sinceTap = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTapTime));
    if (lastTapTime == -1 || sinceTap >= kDoubleTapMilliseconds) {
        lastTapTime = now;
    } else {
        // Goes out ahead of the touch event itself, which the caller has still to deliver.
        sendDoubleTap(callback, x, y);
        ++pendingDoubleClicks;
        // Forgetting the time makes a third quick tap start a new pair.
        lastTapTime = -1;
    }
}

}  // namespace

bool KEngineInput::isTouchEmulation() {
    return touchEmulation;
}

void KEngineInput::setTouchEmulation(bool enable) {
    touchEmulation = enable;
}

void KEngineInput::resetTouchState() {
    touchActive = false;
    lastX = -1;
    lastY = -1;
    releaseCountdown = -1;
    releaseX = 0;
    releaseY = 0;
    lastTapTime = -1;
    pendingDoubleClicks = 0;
}

void KEngineInput::translateTouchEvent(KEngineEvent& event, KEngineEventCallback callback) {
    switch (event.type) {
        case KEngineEventType::buttonDown:
        case KEngineEventType::doubleClick:
            if (event.button != 1) {
                event.type = KEngineEventType::none;
                return;
            }
            beginTouch(event, callback);
            return;
        case KEngineEventType::mouseMove:
            if (!touchActive) {
                event.type = KEngineEventType::none;
                return;
            }
            {
                const int32_t x = event.x;
                const int32_t y = event.y;
                makeTouch(event, KTouchPhase::move, lastX, lastY);
                lastX = x;
                lastY = y;
            }
            return;
        case KEngineEventType::buttonUp:
        case KEngineEventType::deactivated: {
            // Losing activation ends a held touch just as the button release does; without a held
            // touch that event passes through unchanged.
            const bool ends = touchActive && (event.type == KEngineEventType::deactivated || event.button == 1);
            if (ends) {
                makeTouch(event, KTouchPhase::end, lastX, lastY);
                touchActive = false;
                lastX = -1;
                lastY = -1;
            } else if (event.type == KEngineEventType::buttonUp) {
                event.type = KEngineEventType::none;
            }
            return;
        }
        default:
            return;
    }
}

void KEngineInput::emitMouseFromTouch(const KEngineEvent& event, KEngineEventCallback callback) {
    if (callback == nullptr) {
        return;
    }
    if (event.type == KEngineEventType::touch) {
        switch (event.touchPhase) {
            case KTouchPhase::begin:
                send(callback, KEngineEventType::buttonDown, event.touchX, event.touchY, 1);
                send(callback, KEngineEventType::mouseMove, event.touchX, event.touchY, 0);
                break;
            case KTouchPhase::move:
                send(callback, KEngineEventType::mouseMove, event.touchX, event.touchY, 0);
                break;
            case KTouchPhase::end:
                releaseX = event.touchX;
                releaseY = event.touchY;
                // The button release is left to tickTouchRelease: with flips 16 ms apart, the
                // first leaves 4 of the 20 ms and the second sends it.
                releaseCountdown = kReleaseDelayMilliseconds;
                break;
            default:
                break;
        }
    }
    // Comes after the switch, so a double click follows the button press of the same touch.
    while (pendingDoubleClicks > 0) {
        send(callback, KEngineEventType::doubleClick, event.touchX, event.touchY, 1);
        --pendingDoubleClicks;
    }
}

void KEngineInput::tickTouchRelease(int32_t elapsed, KEngineEventCallback callback) {
    if (releaseCountdown < 0) {
        return;
    }
    if (releaseCountdown > elapsed) {
        releaseCountdown -= elapsed;
        return;
    }
    // Cleared even without a callback, in which case the release is dropped.
    releaseCountdown = -1;
    if (callback != nullptr) {
        sendRelease(callback);
    }
}
