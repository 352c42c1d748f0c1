/*
 * Steps a value up, holds it, steps it down and holds it again, counting one repeat off after each
 * hold at the bottom. Start sets the count and Update does the rest.
 */
#include "game/world/CPulse.h"

#include "framework/app/UpdateStep.h"

namespace {

using Lark::kUpdateSeconds;

}  // namespace

void CPulse::Start(int32_t count) {
    // A finished pulse is left with direction 0, which Update would never move, so an idle one is
    // turned upward again.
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
        value += riseSpeed * kUpdateSeconds;
        // During the hold the value overshoots and is clamped again on each step, which keeps the
        // timer running. With top 0.3 and speed 3.5 a step adds 0.035, so the rise takes 9 steps.
        if (value >= top) {
            value = top;
            holdTimer += kUpdateSeconds;
            if (holdTimer >= holdTop) {
                direction = -1;
                holdTimer = 0;
            }
        }
    } else if (direction == -1) {
        value -= fallSpeed * kUpdateSeconds;
        if (value <= bottom) {
            value = bottom;
            holdTimer += kUpdateSeconds;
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
