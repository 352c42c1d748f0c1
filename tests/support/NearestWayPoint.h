#pragma once

#include <vector>

struct CWayPoint;

// The nearest point within the radius, the first of equals; with stopBelow, the first one whose
// squared distance is below it ends the search. The squared distance goes to best.
CWayPoint* Nearest(const std::vector<CWayPoint*>& points, float x, float y, float radius, float stopBelow, float& best);
