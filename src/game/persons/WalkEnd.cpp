/*
 * Takes a path's end as the point at position 1.
 */
#include "game/persons/WalkEnd.h"

#include "game/world/CWalkPath.h"

CFloatPoint WalkEnd(const CWalkPath* path, CFloatPoint standing) {
    return path != nullptr ? path->PointAt(1, nullptr) : standing;
}
