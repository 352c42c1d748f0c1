#pragma once

#include <algorithm>
#include <cmath>

namespace Lark {

// Moves the value toward the target by the step; a step that would end less than half a step
// away lands on the target, so that a fade of n steps ends after exactly n updates whatever the
// rounding of the floats.
inline float ApproachInSteps(float value, float target, float step) {
    const float next = value < target ? std::min(value + step, target) : std::max(value - step, target);
    return std::fabs(target - next) < step * 0.5f ? target : next;
}

}  // namespace Lark
