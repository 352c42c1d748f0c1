/*
 * Logs button and key events and then, once, the first frame that can show their effect. Two flags
 * carry this: Received sets the first, Updated passes it on to the second, and Presented writes
 * its line only when the second is set, then clears both. The calls therefore have to come in the
 * order event, update, present for a line to appear.
 */
#include "game/app/InputTrace.h"

#include "engine/render/KEngineEvent.h"
#include "framework/core/LarkLog.h"

namespace Lark {

namespace {

namespace Type = KEngineEventType;

}  // namespace

void InputTrace::Received(const KEngineEvent& event, uint32_t update) {
    switch (event.type) {
        case Type::buttonDown:
            LogMessage("Input: button %i down at (%i, %i) at update %u", event.button, event.x, event.y, update);
            break;
        case Type::doubleClick:
            LogMessage("Input: button %i down at (%i, %i), a double click, at update %u", event.button, event.x,
                       event.y, update);
            break;
        case Type::buttonUp:
            LogMessage("Input: button %i up at (%i, %i) at update %u", event.button, event.x, event.y, update);
            break;
        case Type::keyDown:
            LogMessage("Input: key down (%i) at update %u", event.keyCode, update);
            break;
        case Type::keyUp:
            LogMessage("Input: key up (%i) at update %u", event.keyCode, update);
            break;
        case Type::mouseMove:
            // Not said, one line a motion would flood the log; the frame that follows it is.
            break;
        default:
            return;
    }
    // New input cancels an earlier update's mark, since that update did not see it. For event,
    // update, event, present, nothing is written until another update and frame have followed.
    received = true;
    updated = false;
}

void InputTrace::Updated() {
    updated = received;
}

void InputTrace::Presented() {
    if (!updated) {
        return;
    }
    LogText("Frame: presented after input");
    received = false;
    updated = false;
}

}  // namespace Lark
