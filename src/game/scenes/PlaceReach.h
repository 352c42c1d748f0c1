#pragma once

#include <cmath>

#include "game/app/maths/CFloatPoint.h"

namespace Lark {

// How far from a scene's origin, on either axis, an object or a way point read from a file may be
// placed. Beyond it an object is never seen, and a walk, a route or a distance measured to it runs
// for millions of pixels; the boards leave such objects out.
inline constexpr float kMaxPlaceReach = 1e6f;

// False for a place beyond the reach, and for one without a number.
inline bool IsWithinPlaceReach(CFloatPoint place) {
    return std::fabs(place.x) <= kMaxPlaceReach && std::fabs(place.y) <= kMaxPlaceReach;
}

}  // namespace Lark
