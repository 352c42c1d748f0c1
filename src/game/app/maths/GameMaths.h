#pragma once

#include <cstdint>
#include <vector>

#include "game/app/maths/CFloatPoint.h"

class CDrawableDummy;
struct CWayPoint;

// Float maths shared by the boards, persons and buildings. Angles are degrees.
namespace Lark {

// max when value > max, else min when value < min, else value.
float Clamp(float value, float min, float max);
float MinF(float a, float b);
float MaxF(float a, float b);

// Into 0..360 by adding or taking away whole turns: 360 itself stays 360, as does any positive
// whole number of turns; 0 and negative whole turns give 0. NaN and infinities give 0.
float WrapAngle360(float degrees);
float AngleDiffForward(float from, float to);
float AngleDiffBackward(float from, float to);
// The forward difference, or minus the backward one when that is shorter (ties go forward).
float ShortestAngleDelta(float from, float to);

// Each moves by at most step toward the target and returns true when it got there; the last step
// lands exactly on the target. RotateTowards turns the shorter way and never wraps the angle: a
// reached target is taken as passed.
bool RotateTowards(float* angle, float target, float step);
bool MoveValueTowards(float* value, float target, float step);
bool MovePointTowards(CFloatPoint* point, float x, float y, float step);
// The point turned about the origin by the angle, as the framework's transforms turn it: with y
// pointing down the screen, a positive angle turns counter-clockwise.
CFloatPoint TurnPointDeg(const CFloatPoint& point, float degrees);

// 0 for fewer than two points, else the sum of the straight distances between consecutive points.
float GetWayPointsLength(const std::vector<CWayPoint*>& points);
// Whether the first drawable sorts strictly before the second.
bool CompareSortY(CDrawableDummy* first, CDrawableDummy* second);
// count - 1 equal batches rounded down to a multiple of 5, the rest in the last; nothing for a
// count below 1.
std::vector<int32_t> SplitIntoBatches(int32_t total, int32_t count);

}  // namespace Lark
