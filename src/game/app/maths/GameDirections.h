#pragma once

#include <cstdint>

#include "framework/core/Color.h"
#include "game/app/maths/CFloatPoint.h"

// The compass directions of walkers and way points: 0 up, 1 down, 2 left, 3 right, 4 right_up,
// 5 right_down, 6 left_up, 7 left_down. Screen y grows downward.
namespace Lark {

// The direction of the vector: eight ways, or up, down, left and right only. The zero vector
// points left.
int32_t GetDirection(float dx, float dy, bool eightWays);
// The point 55 pixels from (x1, y1) in the compass direction of (x2, y2).
CFloatPoint GetDirectionalOffsetPoint(float x1, float y1, float x2, float y2);
// Opaque: green for up and down, red for left and right, blue for right_up and left_down, white
// for anything else.
Color GetDirectionDebugColor(int32_t direction);

}  // namespace Lark
