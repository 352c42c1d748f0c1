#pragma once

#include "game/app/maths/CFloatPoint.h"

class CWalkPath;

// Where a walker stands once its walk is over: the path's last point, or where it stood without a
// path.
CFloatPoint WalkEnd(const CWalkPath* path, CFloatPoint standing);
