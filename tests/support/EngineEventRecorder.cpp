/*
 * Collects events through a static callback that forwards to the newest living recorder, so nested
 * recorders must end in reverse order.
 */
#include "support/EngineEventRecorder.h"

namespace {
EngineEventRecorder* active = nullptr;
}

EngineEventRecorder::EngineEventRecorder() : previous(active) {
    active = this;
}

EngineEventRecorder::~EngineEventRecorder() {
    active = previous;
}

bool EngineEventRecorder::callback(const KEngineEvent* event) {
    // With no recorder alive, or a null event, nothing is stored and the answer is true.
    if (active == nullptr || event == nullptr) {
        return true;
    }
    active->events.push_back(*event);
    return active->answerFor ? active->answerFor(*event) : active->answer;
}

std::vector<int32_t> EngineEventRecorder::types() const {
    std::vector<int32_t> out;
    out.reserve(events.size());
    for (const KEngineEvent& event : events) {
        out.push_back(event.type);
    }
    return out;
}
