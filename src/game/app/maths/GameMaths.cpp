/*
 * Small float helpers: limits, angle wrapping, stepwise movement toward a target, path length,
 * draw order and splitting a total. The angle functions build on one another: the forward
 * difference is a wrapped subtraction, the backward one its complement to 360, and RotateTowards
 * steps along the shorter of the two.
 */
#include "game/app/maths/GameMaths.h"

#include <cmath>

#include "framework/ui/graphics/Transform.h"
#include "game/app/maths/CDrawableDummy.h"
#include "game/app/maths/CWayPoint.h"

namespace Lark {

namespace {

// Up to this size angles are wrapped by whole turns one at a time, which is exact for them; larger
// ones go through fmod so that no value costs more than a few steps.
constexpr float kStepwiseWrapLimit = 360.0f * 16;

}  // namespace

float Clamp(float value, float min, float max) {
    if (value > max) {
        return max;
    }
    return value < min ? min : value;
}

float MinF(float a, float b) {
    return a < b ? a : b;
}

float MaxF(float a, float b) {
    return a > b ? a : b;
}

float WrapAngle360(float degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    if (std::fabs(degrees) > kStepwiseWrapLimit) {
        // fmod keeps the sign, so -5800 leaves -40 and the loop below makes it 320. A rest of zero
        // is settled by the sign of the input, to match what stepwise wrapping gives: 7200 becomes
        // 360, -7200 becomes 0.
        const float rest = std::fmod(degrees, 360.0f);
        if (rest == 0) {
            return degrees > 0 ? 360.0f : 0.0f;
        }
        degrees = rest;
    }
    while (degrees < 0) {
        degrees += 360;
    }
    while (degrees > 360) {
        degrees -= 360;
    }
    return degrees;
}

float AngleDiffForward(float from, float to) {
    return WrapAngle360(to - from);
}

// Equal angles give 360 here, not 0, since the forward difference is then 0.
float AngleDiffBackward(float from, float to) {
    return 360 - AngleDiffForward(from, to);
}

// From 10 to 350 the forward way is 340 and the backward way 20, so the result is -20; from 350 to
// 10 it is 20.
float ShortestAngleDelta(float from, float to) {
    const float forward = AngleDiffForward(from, to);
    const float backward = AngleDiffBackward(from, to);
    return std::fabs(backward) < std::fabs(forward) ? -backward : forward;
}

// Only the difference is computed on wrapped angles. From 350 to 10 in steps of 5 the stored angle
// runs 355, 360, 365 and then becomes 10, the target as passed. The step must not be negative, or
// the angle moves away from the target.
bool RotateTowards(float* angle, float target, float step) {
    const float delta = ShortestAngleDelta(WrapAngle360(*angle), WrapAngle360(target));
    if (step < std::fabs(delta)) {
        *angle += delta > 0 ? step : -step;
        return false;
    }
    *angle = target;
    return true;
}

bool MoveValueTowards(float* value, float target, float step) {
    const float delta = target - *value;
    if (step < std::fabs(delta)) {
        *value += delta > 0 ? step : -step;
        return false;
    }
    *value = target;
    return true;
}

// The step is measured along the straight line, not per axis: from (0, 0) to (30, 40) a step of 10
// gives (6, 8). A point already at the target returns true.
bool MovePointTowards(CFloatPoint* point, float x, float y, float step) {
    const CFloatPoint delta{x - point->x, y - point->y};
    if (step < delta.GetLength()) {
        const CFloatPoint direction = delta.GetNormalized();
        point->x += direction.x * step;
        point->y += direction.y * step;
        return false;
    }
    *point = CFloatPoint{x, y};
    return true;
}

CFloatPoint TurnPointDeg(const CFloatPoint& point, float degrees) {
    Transform turn;
    turn.RotateDeg(degrees);
    const float in[2] = {point.x, point.y};
    float out[2] = {0, 0};
    turn.GetMatrix()->TransformPoint(out, in);
    return {out[0], out[1]};
}

float GetWayPointsLength(const std::vector<CWayPoint*>& points) {
    float length = 0;
    // Starting at 1 keeps an empty list out of the loop without computing size() - 1, which would
    // wrap. The pointers must not be null.
    for (size_t i = 1; i < points.size(); ++i) {
        length += CFloatPoint{points[i]->x - points[i - 1]->x, points[i]->y - points[i - 1]->y}.GetLength();
    }
    return length;
}

// Equal keys compare false both ways, as the standard sorts require.
bool CompareSortY(CDrawableDummy* first, CDrawableDummy* second) {
    return first->GetSortY() < second->GetSortY();
}

std::vector<int32_t> SplitIntoBatches(int32_t total, int32_t count) {
    if (count < 1) {
        return {};
    }
    // The integer divisions do the rounding: 100 in 6 gives 16, then 15, so five batches of 15 and
    // a last one of 25. A small total such as 12 in 3 gives 0, 0 and 12. The sum is the total in
    // each case.
    const int32_t batch = total / count / 5 * 5;
    std::vector<int32_t> batches(static_cast<size_t>(count - 1), batch);
    batches.push_back(total - (count - 1) * batch);
    return batches;
}

}  // namespace Lark
