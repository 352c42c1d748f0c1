#pragma once

#include <memory>

#include "game/app/maths/CFloatPoint.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

// One parcel of the supply plane, falling under its parachute to a spot of the ground, then
// opening there. Its scene is a layout board of its own, moved to the parcel's position.
struct CParcel {
    std::unique_ptr<CBaseBoard> scene;
    CFloatPoint position;
    CFloatPoint target;
    bool opened = false;
};

// Moves the point toward the target on a straight line by at most step pixels; true once the
// point stands on the target.
bool MoveToward(CFloatPoint& point, CFloatPoint target, float step);

}  // namespace Lark
