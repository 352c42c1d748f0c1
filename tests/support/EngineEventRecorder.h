#pragma once

#include <functional>
#include <vector>

#include "engine/render/KEngineEvent.h"
#include "engine/render/KWindow.h"

// Records the engine events a window sends, while it lives: give `callback` to
// KWindow::setEventCallback. The callback answers `answer`, or what `answerFor` says when set.
class EngineEventRecorder {
public:
    EngineEventRecorder();
    ~EngineEventRecorder();
    EngineEventRecorder(const EngineEventRecorder&) = delete;
    EngineEventRecorder& operator=(const EngineEventRecorder&) = delete;

    static bool callback(const KEngineEvent* event);

    std::vector<KEngineEvent> events;
    bool answer = true;
    std::function<bool(const KEngineEvent&)> answerFor;

    std::vector<int32_t> types() const;
    void clear() { events.clear(); }

private:
    EngineEventRecorder* previous;
};
