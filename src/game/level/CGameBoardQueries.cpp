// Way points, reachability and route lengths of the level.

#include <algorithm>

#include "game/app/maths/GameMaths.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// Places on the map are tied to way points here, and the path finder is asked for routes between
// them. Two measures are in use: GetPathLength reports GetWayPointsLength, while GetWalkDistance
// adds up squared lengths, so results of the one must not be compared with results of the other.
// Searches that fail return null, false or kNoRoute, and the route and length outputs are written
// only on success. A point at a squared distance of kNoDistance or more, about 3162 pixels away,
// is not found whatever the radius.
constexpr float kNoDistance = 10000000.0f;
// Start and end of a walk are the way points this near to its two ends.
constexpr float kGameBoardQueriesWalkEndRadius = 100.0f;

float SquaredDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return dx * dx + dy * dy;
}

// The way point with the smallest squared distance within the radius, the earlier among equals;
// the search stops at the first one whose squared distance is below stopBelow.
CWayPoint* Nearest(const std::vector<std::unique_ptr<CWayPoint>>& points, float x, float y, float radius,
                   float stopBelow, float* bestDistance) {
    float best = kNoDistance;
    CWayPoint* found = nullptr;
    // Distances stay squared to avoid the root, so the radius is squared too: 100 becomes 10000. A
    // point exactly on the radius still counts.
    const float limit = radius * radius;
    for (const std::unique_ptr<CWayPoint>& point : points) {
        const float distance = SquaredDistance(x, y, point->x, point->y);
        if (distance <= limit && distance < best) {
            best = distance;
            found = point.get();
            // A point this close is good enough, so a later one that is nearer still is not looked
            // at.
            if (distance < stopBelow) {
                break;
            }
        }
    }
    if (bestDistance != nullptr) {
        *bestDistance = best;
    }
    return found;
}

// The sum of the squared lengths of the route's segments.
float SquaredSegmentSum(const std::vector<CWayPoint*>& route) {
    // This ranks routes and is not a distance: segments of 30 and 40 give 2500, one segment of 70
    // gives 4900. A route of one point or none gives 0.
    float sum = 0;
    for (size_t index = 1; index < route.size(); ++index) {
        sum += SquaredDistance(route[index - 1]->x, route[index - 1]->y, route[index]->x, route[index]->y);
    }
    return sum;
}

}  // namespace

// The search stops at a point less than 1 pixel away. When nothing lies within the radius,
// bestDistance receives kNoDistance.
CWayPoint* CGameBoard::FindNearestWayPoint(float x, float y, float radius, float* bestDistance) {
    return Nearest(personWayPoints, x, y, radius, 1.0f, bestDistance);
}

// The limit of 100 is squared, so the search stops at a point less than 10 pixels away.
CWayPoint* CGameBoard::FindNearestAnimalWayPoint(float x, float y, float radius) {
    return Nearest(animalWayPoints, x, y, radius, 100.0f, nullptr);
}

CWayPoint* CGameBoard::FindWayPointById(int32_t id) {
    const auto found = std::find_if(personWayPoints.begin(), personWayPoints.end(),
                                    [id](const std::unique_ptr<CWayPoint>& point) { return point->id == id; });
    return found != personWayPoints.end() ? found->get() : nullptr;
}

// The first finished residence in building order serves as the camp. Without one the result is
// null, and CanReachFromMainBuilding then answers false outside level 0.
CBuilding* CGameBoard::GetMainBuilding() const {
    const auto found = std::find_if(buildingOrder.begin(), buildingOrder.end(), [](const CBuilding* building) {
        return building->settings.isResidence && building->IsBuilt();
    });
    return found != buildingOrder.end() ? *found : nullptr;
}

bool CGameBoard::CanReachFromMainBuilding(CWayPoint* wayPoint, float* length, bool ignoreBlocked) {
    if (wayPoint == nullptr) {
        return false;
    }
    // The station of level 0 has no camp: every place counts as reached.
    if (levelNumber == 0) {
        // The length output is left as it was, so callers have to set it beforehand.
        return true;
    }
    const CBuilding* const main = GetMainBuilding();
    if (main == nullptr || main->wayPoints.empty()) {
        return false;
    }
    // The route is searched from the place towards the camp, and the length belongs to that
    // direction.
    return GetPathLength(wayPoint, main->wayPoints.front(), length, ignoreBlocked);
}

bool CGameBoard::GetPathLength(CWayPoint* from, CWayPoint* to, float* length, bool ignoreBlocked) {
    if (from == nullptr || to == nullptr || pathFinder == nullptr) {
        return false;
    }
    std::vector<CWayPoint*> route;
    if (!pathFinder->FindPath(from, to, route, ignoreBlocked)) {
        return false;
    }
    if (length != nullptr) {
        *length = GetWayPointsLength(route);
    }
    return true;
}

// Blocked points are respected. With segments of 30 and 40 and gaps of 10 and 20 between the two
// ends and their way points, the result is 2500 + 100 + 400 = 3000.
float CGameBoard::GetWalkDistance(float x1, float y1, float x2, float y2, std::vector<CWayPoint*>* route) {
    CWayPoint* const start = FindNearestWayPoint(x1, y1, kGameBoardQueriesWalkEndRadius, nullptr);
    CWayPoint* const end = FindNearestWayPoint(x2, y2, kGameBoardQueriesWalkEndRadius, nullptr);
    if (start == nullptr || end == nullptr || pathFinder == nullptr) {
        return kNoRoute;
    }
    std::vector<CWayPoint*> found;
    // The empty test guards front() and back() below.
    if (!pathFinder->FindPath(start, end, found, false) || found.empty()) {
        return kNoRoute;
    }
    const float distance = SquaredSegmentSum(found) + SquaredDistance(x1, y1, found.front()->x, found.front()->y) +
                           SquaredDistance(x2, y2, found.back()->x, found.back()->y);
    if (route != nullptr) {
        *route = std::move(found);
    }
    return distance;
}

}  // namespace Lark
