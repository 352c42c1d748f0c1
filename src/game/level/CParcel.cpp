/*
 * Steps a point along a straight line: from (0, 0) toward (30, 40) with step 10 it lands on (6,
 * 8).
 */
#include "game/level/CParcel.h"

namespace Lark {

bool MoveToward(CFloatPoint& point, const CFloatPoint target, const float step) {
    const CFloatPoint left{target.x - point.x, target.y - point.y};
    const float distance = left.GetLength();
    // Snapping here prevents overshoot, and with a step of 0 or more it keeps a zero distance out
    // of the divisions below.
    if (distance <= step) {
        point = target;
        return true;
    }
    point.x += left.x / distance * step;
    point.y += left.y / distance * step;
    return false;
}

}  // namespace Lark
