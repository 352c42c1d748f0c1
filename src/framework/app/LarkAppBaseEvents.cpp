/*
 * Collects engine events in a queue and later hands them, in order of arrival, to the widget
 * manager, the debug keys and the focus and window mode handlers. EngineEventCallback feeds the
 * queue and ProcessEvents empties it through DispatchEvent, so widgets react when the application
 * asks and not inside the engine's callback. Mouse input also obeys two flags: replaying withholds
 * it from the widgets, and recording stores it with the manager's update count.
 */
#include <memory>

#include "engine/core/KEngineInput.h"
#include "engine/render/KEngineEvent.h"
#include "framework/app/LarkAppBase.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/ui/widgets/CRecordEvent.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

namespace {

namespace Type = KEngineEventType;

// Engine key codes of the keys the filter looks at.
constexpr int32_t kKeyLeftControl = 8;
constexpr int32_t kKeyRightControl = 9;
constexpr int32_t kKeyD = 28;

// Types not listed are dropped before they reach the queue. Touch covers four consecutive type
// values.
bool IsQueuedType(int32_t type) {
    switch (type) {
        case Type::mouseMove:
        case Type::buttonUp:
        case Type::buttonDown:
        case Type::keyDown:
        case Type::keyUp:
        case Type::doubleClick:
        case Type::wheel:
        case Type::contextMenu:
        case Type::activated:
        case Type::deactivated:
        case Type::character:
        case Type::touch:
        case Type::touch + 1:
        case Type::touch + 2:
        case Type::touch + 3:
        case Type::altEnter:
            return true;
        default:
            return false;
    }
}

// The widget manager's code of a pressed or released button: 1 left, -1 right, 3 middle; 0 for
// any other button.
int32_t ButtonCode(int32_t button) {
    switch (button) {
        case 1:
            return 1;
        case 2:
            return -1;
        case 3:
            return 3;
        // Zero tells DispatchEvent to drop the event, so such a button is neither delivered nor
        // recorded.
        default:
            return 0;
    }
}

// Double clicks: 2 left, -2 right; 0 for the middle button and any other.
int32_t DoubleClickCode(int32_t button) {
    switch (button) {
        case 1:
            return 2;
        case 2:
            return -2;
        default:
            return 0;
    }
}

}  // namespace

bool EngineEventCallback(const KEngineEvent* event) {
    // The engine may call before the application object exists or after it is gone; the event is
    // then ignored, and the result is true either way.
    if (gAppBase != nullptr && event != nullptr && event->type != Type::none) {
        gAppBase->QueueEngineEvent(event);
    }
    return true;
}

void LarkAppBase::QueueEngineEvent(const KEngineEvent* event) {
    if (event != nullptr && IsQueuedType(event->type)) {
        // The event is queued by value, so the engine's pointer is needed only during this call.
        eventQueue.push_back(*event);
    }
}

// Returns true if at least one event was waiting.
bool LarkAppBase::ProcessEvents(int32_t /*unused*/) {
    if (eventQueue.empty()) {
        return false;
    }
    while (!eventQueue.empty()) {
        // The event is copied and removed before it is dispatched, so a handler that queues more
        // events cannot disturb it. Events added meanwhile are handled in this same loop.
        const KEngineEvent event = eventQueue.front();
        eventQueue.pop_front();
        DispatchEvent(event);
    }
    return true;
}

void LarkAppBase::DispatchEvent(const KEngineEvent& event) {
    WidgetManager* const manager = GetWidgetManager();
    // Before Init and after the shutdown only focus and mode changes have somewhere to go.
    if (manager == nullptr && event.type != Type::activated && event.type != Type::deactivated &&
        event.type != Type::altEnter) {
        return;
    }
    // Stamps recorded mouse events. The 0 is met only by the focus and mode cases, which do not
    // use it.
    const uint32_t updateCount = manager != nullptr ? manager->GetUpdateCount() : 0;
    switch (event.type) {
        case Type::mouseMove:
            // During a replay, live mouse input must not mix with the replayed input.
            if (!replaying) {
                manager->MouseMove(event.x, event.y);
            }
            if (recording) {
                recordedEvents.push_back(std::make_unique<CMouseMoveRecorEvent>(updateCount, event.x, event.y));
            }
            break;
        case Type::buttonUp:
            if (const int32_t code = ButtonCode(event.button); code != 0) {
                if (!replaying) {
                    manager->MouseUp(event.x, event.y, code);
                }
                if (recording) {
                    recordedEvents.push_back(std::make_unique<CMouseUpRecorEvent>(updateCount, event.x, event.y, code));
                }
            }
            break;
        case Type::buttonDown:
            if (const int32_t code = ButtonCode(event.button); code != 0) {
                DeliverMouseDown(event.x, event.y, code);
            }
            break;
        case Type::doubleClick:
            if (const int32_t code = DoubleClickCode(event.button); code != 0) {
                // A double click takes the same path as a press and is told apart only by its
                // code, 2 or -2.
                DeliverMouseDown(event.x, event.y, code);
            }
            break;
        case Type::keyDown:
            // Debug keys come first, and one that is used up never reaches KeyDown.
            if (HandleDebugKey(event.keyCode)) {
                break;
            }
            // Ctrl+D is kept from the widgets.
            if (event.keyCode == kKeyD &&
                (KEngineInput::isKeyDown(kKeyLeftControl) || KEngineInput::isKeyDown(kKeyRightControl))) {
                break;
            }
            manager->KeyDown(event.keyCode);
            break;
        case Type::keyUp:
            // Releases are not filtered, so widgets can get the release of a key whose press was
            // held back above.
            manager->KeyUp(event.keyCode);
            break;
        case Type::wheel:
            // Integer division drops partial steps: a delta of 240 gives 2, and 60 gives 0.
            manager->MouseWheel(event.wheelDelta / 120);
            break;
        case Type::activated:
            // Back from full screen, the whole screen is drawn again.
            if (!isWindowed && manager != nullptr) {
                manager->MarkTreeDirty();
            }
            GotFocus();
            break;
        case Type::deactivated:
            LostFocus();
            break;
        case Type::character:
            // Keeps the low 16 bits, one UTF-16 unit per event.
            manager->KeyChar(static_cast<char16_t>(event.charCode));
            break;
        case Type::altEnter:
            if (!forcedFullScreen) {
                ToggleWindowed();
            }
            break;
        default:
            break;
    }
}

// Shared by single and double presses. It uses the manager unchecked and relies on DispatchEvent
// having returned early when there is none.
void LarkAppBase::DeliverMouseDown(int32_t x, int32_t y, int32_t code) {
    WidgetManager* const manager = GetWidgetManager();
    if (!replaying) {
        manager->MouseDown(x, y, code);
    }
    if (recording) {
        recordedEvents.push_back(std::make_unique<CMouseDownRecorEvent>(manager->GetUpdateCount(), x, y, code));
    }
    // Runs last, after the widgets have had the press, and also during a replay.
    MouseDownHook(x, y, code);
}

void LarkAppBase::GotFocus() {
    MusicSoundBase::ResumeAll();
}

void LarkAppBase::LostFocus() {
    MusicSoundBase::SuspendAll();
}

}  // namespace Lark
