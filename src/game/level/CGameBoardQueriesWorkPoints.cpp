// Which work point of an object a worker walks to.

#include <algorithm>
#include <optional>

#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CInteractionObj.h"

namespace Lark {

namespace {

// Persons whose way points lie this near count as standing on them.
constexpr float kPersonWayPointRadius = 250.0f;

// A reachable work point: its index in the object's lists and its route length from the camp.
struct ReachedPoint {
    size_t index = 0;
    // Measured by whatever function Shortest was given; in ChooseWorkPointNearPerson it starts
    // from the person's way point instead of the camp.
    float length = 0;
};

// The index must be valid for the way points. The interaction point is optional: with a null
// output or a shorter list nothing is written, and the way point is still returned.
CWayPoint* Take(const CInteractionObj& object, size_t index, CFloatPoint* interactionPoint) {
    if (interactionPoint != nullptr && index < object.interactionPoints.size()) {
        *interactionPoint = object.interactionPoints[index];
    }
    return object.wayPoints[index];
}

// The work point whose route measures shortest, the earlier among equals; none when measure
// finds no route to any. measure(way point, length out) answers whether a route exists.
template <typename Measure>
std::optional<ReachedPoint> Shortest(const CInteractionObj& object, const Measure& measure) {
    std::optional<ReachedPoint> shortest;
    for (size_t index = 0; index < object.wayPoints.size(); ++index) {
        float length = 0;
        // Lengths of 300, 250 and 250 give index 1, because an equal length does not replace the
        // earlier one. In level 0 the camp measure leaves each length at 0, so the first point
        // wins.
        if (measure(object.wayPoints[index], &length) && (!shortest || length < shortest->length)) {
            shortest = ReachedPoint{index, length};
        }
    }
    return shortest;
}

}  // namespace

// Picks the point in one of three ways: the shortest route for a single worker, the first
// unoccupied point for long-time buildings and pumps, and otherwise the reachable point with
// number n. Null means that no point can be given.
CWayPoint* CGameBoard::ChooseWorkPoint(CInteractionObj* object, CFloatPoint* interactionPoint, int32_t n) {
    // Both lists are read with the same index, so an object whose lists differ in length is
    // refused.
    if (object == nullptr || object->wayPoints.size() != object->interactionPoints.size()) {
        return nullptr;
    }
    const bool singleWorker = object->GetWorkersNeeded() == 1 && n == 0;
    // A pump with a single worker uses its first point without any test of the way there.
    if (singleWorker && object->IsPump() && !object->wayPoints.empty()) {
        return Take(*object, 0, interactionPoint);
    }
    if (singleWorker) {
        const std::optional<ReachedPoint> shortest = Shortest(*object, [this](CWayPoint* point, float* length) {
            return CanReachFromMainBuilding(point, length, false);
        });
        return shortest ? Take(*object, shortest->index, interactionPoint) : nullptr;
    }
    // Reachable work points in list order.
    std::vector<size_t> reached;
    for (size_t index = 0; index < object->wayPoints.size(); ++index) {
        if (CanReachFromMainBuilding(object->wayPoints[index], nullptr, false)) {
            reached.push_back(index);
        }
    }
    if (reached.empty()) {
        return nullptr;
    }
    // Here n plays no part. Workers spread over the free points, and when all are occupied they
    // share the last reachable one.
    if (object->IsLongTimeBuilding() || object->IsPump()) {
        for (const size_t index : reached) {
            const CFloatPoint& place = object->interactionPoints[index];
            if (!IsWorkPointOccupied(place.x, place.y, object)) {
                return Take(*object, index, interactionPoint);
            }
        }
        return Take(*object, reached.back(), interactionPoint);
    }
    // n counts reachable points only. If point 1 of four is cut off, reached holds 0, 2 and 3, so
    // n = 1 gives point 2 and n = 3 gives null.
    if (n < 0 || static_cast<size_t>(n) >= reached.size()) {
        return nullptr;
    }
    return Take(*object, reached[static_cast<size_t>(n)], interactionPoint);
}

// Measures from the person instead of the camp, so it also serves persons that are cut off from
// the main building. The gap between the person and its nearest way point is not part of the
// length.
CWayPoint* CGameBoard::ChooseWorkPointNearPerson(CInteractionObj* object, CPerson* person,
                                                 CFloatPoint* interactionPoint, bool ignoreBlocked) {
    if (object == nullptr || person == nullptr) {
        return nullptr;
    }
    CWayPoint* const start = FindNearestWayPoint(person->x, person->y, kPersonWayPointRadius, nullptr);
    if (start == nullptr) {
        return nullptr;
    }
    const std::optional<ReachedPoint> shortest =
            Shortest(*object, [this, start, ignoreBlocked](CWayPoint* point, float* length) {
                return GetPathLength(start, point, length, ignoreBlocked);
            });
    return shortest ? Take(*object, shortest->index, interactionPoint) : nullptr;
}

// Gives only the way point, so a caller that also needs the place to stand must use one of the
// other two methods. With ignoreBlocked set, a point behind a blocked way can be chosen.
CWayPoint* CGameBoard::ChooseWorkPointNearMain(CInteractionObj* object, bool ignoreBlocked) {
    if (object == nullptr) {
        return nullptr;
    }
    const std::optional<ReachedPoint> shortest =
            Shortest(*object, [this, ignoreBlocked](CWayPoint* point, float* length) {
                return CanReachFromMainBuilding(point, length, ignoreBlocked);
            });
    return shortest ? object->wayPoints[shortest->index] : nullptr;
}

// Only persons whose job is this object count, so someone passing by on another errand does not
// occupy the point.
bool CGameBoard::IsWorkPointOccupied(float x, float y, CInteractionObj* object) {
    return std::any_of(persons.begin(), persons.end(), [&](const std::unique_ptr<CPerson>& person) {
        return person->GetJob() == object && person->IsNear(x, y);
    });
}

}  // namespace Lark
