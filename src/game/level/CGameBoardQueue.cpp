// The order queue of the level: what waits for a free worker, and how a waiting order leaves.

#include <algorithm>
#include <vector>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// A walk starts at the way point this near the person.
constexpr float kWalkStartRadius = 100.0f;

}  // namespace

bool CGameBoard::IsQueuedTarget(CInteractionObj* object) {
    return std::any_of(orderQueue.begin(), orderQueue.end(),
                       [object](const CQueuedOrder& entry) { return entry.target == object; });
}

CActionKind CGameBoard::GetQueuedActionKind(CInteractionObj* object) {
    const auto found = std::find_if(orderQueue.begin(), orderQueue.end(),
                                    [object](const CQueuedOrder& entry) { return entry.target == object; });
    return found != orderQueue.end() ? found->kind : ActionNone;
}

bool CGameBoard::RemoveQueuedTarget(CInteractionObj* object, bool /*ignored*/, bool keepPaid) {
    const auto found = std::find_if(orderQueue.begin(), orderQueue.end(),
                                    [object](const CQueuedOrder& entry) { return entry.target == object; });
    if (found == orderQueue.end()) {
        return false;
    }
    const CQueuedOrder entry = *found;
    // Out of the queue before the refund: the persons the refund stops may ask after it.
    orderQueue.erase(found);
    if (!keepPaid) {
        entry.target->RefundAction(entry.kind);
        CancelOthersTargeting(entry.target, nullptr);
    }
    return true;
}

void CGameBoard::CancelAllQueuedOrders() {
    const std::vector<CQueuedOrder> dropped = std::move(orderQueue);
    orderQueue.clear();
    for (const CQueuedOrder& entry : dropped) {
        entry.target->RefundAction(entry.kind);
        CancelOthersTargeting(entry.target, nullptr);
    }
}

void CGameBoard::SetAssignedPerson(CBuilding* building, CWorldPerson* person) {
    const auto found = assignedWorkers.find(building);
    if (found != assignedWorkers.end()) {
        found->second = CPerson::Of(person);
    }
}

void CGameBoard::PlayLevelSound(const std::string& name) {
    if (gGameApp != nullptr) {
        PlaySoundOnce(name);
    }
}

void CGameBoard::PlayStartSound(bool heroJob) {
    PlayLevelSound(heroJob ? "sounds/mh_start_action/mh_start_action_0000"
                           : "sounds/worker_start_action/worker_start_action_0000");
}

bool CGameBoard::IsHeroJob(const CInteractionObj* object) {
    // A wolf, bear or robber is dealt with by the main person.
    return object->heroWorks || object->person != nullptr;
}

bool CGameBoard::FindRouteFrom(const CPerson* person, CWayPoint* goal, std::vector<CWayPoint*>* route) {
    CWayPoint* const start = FindNearestWayPoint(person->x, person->y, kWalkStartRadius, nullptr);
    return start != nullptr && goal != nullptr && pathFinder != nullptr &&
           pathFinder->FindPath(start, goal, *route, false);
}

void CGameBoard::ShowBlockedPathFromCamp(CWayPoint* to) {
    const CBuilding* const camp = GetMainBuilding();
    if (camp != nullptr && !camp->wayPoints.empty()) {
        ShowBlockedPath(camp->wayPoints.front(), to);
    }
}

}  // namespace Lark
