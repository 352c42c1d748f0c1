/*
 * Turns a vector into one of the eight compass directions, and a direction into a point or a debug
 * colour. The vector is normalised, its angle from the right axis picks a sector, and the sign of
 * y separates the upper half from the lower.
 */
#include "game/app/maths/GameDirections.h"

#include <algorithm>
#include <cmath>

#include "game/app/maths/GameMaths.h"

namespace Lark {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kOffsetDistance = 55.0f;

// The angle from the right axis of a unit vector, 0 to 180 degrees either side.
float AngleFromRight(const CFloatPoint& unit) {
    // Rounding can leave x just beyond 1, where acos would give NaN; the clamp prevents that.
    return std::acos(std::clamp(unit.x, -1.0f, 1.0f)) * 180.0f / kPi;
}

// The turn of the right-pointing vector to each direction; positive turns counter-clockwise.
float TurnOf(int32_t direction) {
    // Indexed by direction, so only 0 to 7 may come in, which is all GetDirection returns.
    constexpr float kTurns[] = {90, -90, 180, 0, 45, -45, 135, -135};
    return kTurns[direction];
}

}  // namespace

int32_t GetDirection(float dx, float dy, bool eightWays) {
    const CFloatPoint unit = CFloatPoint{dx, dy}.GetNormalized();
    // Negated so that a NaN length also ends here and goes left.
    if (!(unit.GetLength() > 0)) {
        return 2;
    }
    const float angle = AngleFromRight(unit);
    const bool down = unit.y > 0;
    if (!eightWays) {
        if (angle < 45) {
            return 3;
        }
        return angle <= 135 ? (down ? 1 : 0) : 2;
    }
    // Each sector is 45 degrees wide, centred on its direction. The vector (10, 5) lies 26.6
    // degrees below the right axis: 5 here, but 3 in the four-way split.
    if (angle < 22.5f) {
        return 3;
    }
    if (angle <= 67.5f) {
        return down ? 5 : 4;
    }
    if (angle <= 112.5f) {
        return down ? 1 : 0;
    }
    if (angle <= 157.5f) {
        return down ? 7 : 6;
    }
    return 2;
}

// From (100, 100) toward (200, 150) the direction is 5, a turn of -45, giving about (138.9,
// 138.9). The distance to the second point plays no part.
CFloatPoint GetDirectionalOffsetPoint(float x1, float y1, float x2, float y2) {
    const CFloatPoint turned = TurnPointDeg({kOffsetDistance, 0}, TurnOf(GetDirection(x2 - x1, y2 - y1, true)));
    return CFloatPoint{x1 + turned.x, y1 + turned.y};
}

Color GetDirectionDebugColor(int32_t direction) {
    // Opposite directions share a colour, so a link looks the same from either end.
    switch (direction) {
        case 0:
        case 1:
            return Color(0, 255, 0);
        case 2:
        case 3:
            return Color(255, 0, 0);
        case 4:
        case 7:
            return Color(0, 0, 255);
        default:
            return Color(255, 255, 255);
    }
}

}  // namespace Lark
