/*
 * Linear search over way points that works in squared distances throughout, so no square root is
 * taken.
 */
#include "support/NearestWayPoint.h"

#include "game/app/maths/CWayPoint.h"

CWayPoint* Nearest(const std::vector<CWayPoint*>& points, float x, float y, float radius, float stopBelow,
                   float& best) {
    // Stays at ten million when nothing qualifies; a point at or beyond that squared distance is
    // not found.
    best = 10000000.0f;
    CWayPoint* found = nullptr;
    for (CWayPoint* const point : points) {
        const float dx = point->x - x;
        const float dy = point->y - y;
        const float distance = dx * dx + dy * dy;
        if (distance <= radius * radius && distance < best) {
            best = distance;
            found = point;
            if (distance < stopBelow) {
                break;
            }
        }
    }
    return found;
}
