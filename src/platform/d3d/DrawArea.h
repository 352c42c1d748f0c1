#pragma once

#include "platform/d3d/DeviceState.h"

namespace platform::d3d {

class Surface;

// The rectangle where two meet; all 0 when they do not.
Rect intersect(const Rect& a, const Rect& b);
bool isEmpty(const Rect& rect);
Rect wholeOf(const Surface& surface);
// Where drawing and clearing reach on the render target: the viewport, cut to the scissor
// rectangle while that test is on, and to the target. Empty without a target.
Rect drawArea(const DeviceState& state);

}  // namespace platform::d3d
