// Person and route queries of the level.

#include <algorithm>

#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"

namespace Lark {

namespace {

constexpr float kNoDistance = 10000000.0f;

// The way point with the smallest squared distance within the radius, the earlier among equals;
// the search stops at the first one whose squared distance is below stopBelow.
CWayPoint* Nearest(const std::vector<std::unique_ptr<CWayPoint>>& points, float x, float y, float radius,
                   float stopBelow, float* bestDistance) {
    float best = kNoDistance;
    CWayPoint* found = nullptr;
    const float limit = radius * radius;
    for (const std::unique_ptr<CWayPoint>& point : points) {
        const float dx = point->x - x;
        const float dy = point->y - y;
        const float distance = dx * dx + dy * dy;
        if (distance <= limit && distance < best) {
            best = distance;
            found = point.get();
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

}  // namespace

CWayPoint* CGameBoard::FindNearestWayPoint(float x, float y, float radius, float* bestDistance) {
    return Nearest(personWayPoints, x, y, radius, 1.0f, bestDistance);
}

CWayPoint* CGameBoard::FindNearestAnimalWayPoint(float x, float y, float radius) {
    return Nearest(animalWayPoints, x, y, radius, 100.0f, nullptr);
}

CWayPoint* CGameBoard::FindWayPointById(int32_t id) {
    const auto found = std::find_if(personWayPoints.begin(), personWayPoints.end(),
                                    [id](const std::unique_ptr<CWayPoint>& point) { return point->id == id; });
    return found != personWayPoints.end() ? found->get() : nullptr;
}

int32_t CGameBoard::CountPersonsOfKind(const std::string& kind) const {
    return static_cast<int32_t>(
            std::count_if(persons.begin(), persons.end(),
                          [&kind](const std::unique_ptr<CPerson>& person) { return person->kindName == kind; }));
}

int32_t CGameBoard::CountWorkers() {
    return static_cast<int32_t>(std::count_if(
            persons.begin(), persons.end(),
            [](const std::unique_ptr<CPerson>& person) { return person->isWorker != 0 && person->lodgeWorker == 0; }));
}

}  // namespace Lark
