#include "game/world/CPulse.h"

namespace {

constexpr float kFrameTime = 0.01f;

}  // namespace

void CPulse::Start(int32_t count) {
    if (!IsActive()) {
        direction = 1;
    }
    repeats = count;
}

void CPulse::Update() {
    if (!IsActive()) {
        return;
    }
    if (direction == 1) {
        value += riseSpeed * kFrameTime;
        if (value >= top) {
            value = top;
            holdTimer += kFrameTime;
            if (holdTimer >= holdTop) {
                direction = -1;
                holdTimer = 0;
            }
        }
    } else if (direction == -1) {
        value -= fallSpeed * kFrameTime;
        if (value <= bottom) {
            value = bottom;
            holdTimer += kFrameTime;
            if (holdTimer >= holdBottom) {
                --repeats;
                holdTimer = 0;
                if (repeats > 0) {
                    direction = 1;
                } else {
                    repeats = 0;
                    direction = 0;
                }
            }
        }
    }
}
