// Person and route queries of the level.

#include <algorithm>

#include "game/app/maths/GameMaths.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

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

namespace {

// Working at the object, robbers aside.
bool IsBusyAt(const CPerson& person, const CInteractionObj* object) {
    return person.job == object && person.isRobber == 0 && person.IsWorking();
}

}  // namespace

int32_t CGameBoard::CountBusyPersonsAt(CInteractionObj* object) {
    return static_cast<int32_t>(
            std::count_if(persons.begin(), persons.end(),
                          [object](const std::unique_ptr<CPerson>& person) { return IsBusyAt(*person, object); }));
}

std::vector<CPerson*> CGameBoard::GetBusyPersonsAt(CInteractionObj* object) {
    std::vector<CPerson*> busy;
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (IsBusyAt(*person, object)) {
            busy.push_back(person.get());
        }
    }
    return busy;
}

CPerson* CGameBoard::FindBusyWorkerAt(CInteractionObj* object) {
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (IsBusyAt(*person, object) && person->primaryWorker != 0) {
            return person.get();
        }
    }
    return nullptr;
}

void CGameBoard::ReleaseWorkersOf(CBuilding* building) {
    HideTutorialArrow();
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (person->job == building) {
            person->StopAction(false);
        }
    }
}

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
        return true;
    }
    const CBuilding* const main = GetMainBuilding();
    if (main == nullptr || main->wayPoints.empty() || main->wayPoints.front() == nullptr || pathFinder == nullptr) {
        return false;
    }
    std::vector<CWayPoint*> route;
    if (!pathFinder->FindPath(wayPoint, main->wayPoints.front(), route, ignoreBlocked)) {
        return false;
    }
    if (length != nullptr) {
        *length = GetWayPointsLength(route);
    }
    return true;
}

bool CGameBoard::IsPersonAssigned(CPerson* person) {
    return std::any_of(assignedWorkers.begin(), assignedWorkers.end(),
                       [person](const auto& assigned) { return assigned.second == person; });
}

}  // namespace Lark
