// What the command buttons of the building panel and the floating upgrade buttons order.

#include <string>
#include <vector>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// How far from a person its start way point may lie.
constexpr float kStartRadius = 100;
constexpr const char* kWorkerStartSound = "sounds/worker_start_action/worker_start_action_0000";
constexpr const char* kHeroStartSound = "sounds/mh_start_action/mh_start_action_0000";
constexpr const char* kGameBoardCommandsClickSound = "sounds/button_click";

}  // namespace

// Puts the upgrade ahead of the orders already waiting. The building's worker and any earlier
// order for it are dealt with first, then the upgrade is paid for and queued; DispatchQueuedOrders
// sends the person later.
void CGameBoard::OrderUpgrade(CBuilding* building) {
    if (building == nullptr) {
        return;
    }
    HideTutorialArrow();
    // The null entry is passed over by UpdateBuildingsAndAssignments for as long as it names no
    // person, so no worker is sent back early.
    if (building->IsWorkingInside()) {
        // The building names its worker again once the upgrade is done.
        assignedWorkers.insert_or_assign(building, nullptr);
    }
    building->ReleaseWorker(false, 0);
    // The order waiting for the building goes first, refunded at its own kind: refunded after the
    // upgrade is marked, it would give back the upgrade instead.
    if (!RemoveQueuedTarget(building, false, false)) {
        CancelOthersTargeting(building, nullptr);
    }
    building->PayForAction(ActionUpgrade);
    building->actionKind = ActionUpgrade;
    // DispatchQueuedOrders walks the queue from index 0, so the front entry gets the first chance
    // at a free person.
    orderQueue.insert(orderQueue.begin(), CQueuedOrder{building, ActionUpgrade});
    building->SetActionKind(ActionUpgrade);
    PlayLevelSound(kWorkerStartSound);
    UpdateBuildingPanel(true);
}

// With nothing selected no order is given. Kinds without a case of their own, such as
// ActionBuyFood1, fall to the default and are queued as trades.
void CGameBoard::PressCommandButton(CActionKind kind) {
    if (selectedObject == nullptr) {
        if (kind == ActionAddWorker) {
            HideCommandButtons();
        }
        return;
    }
    switch (kind) {
        case ActionAddWorker:
            AddWorkerToSelected();
            return;
        case ActionRemoveWorker:
            PlayLevelSound(kGameBoardCommandsClickSound);
            selectedObject->ReleaseWorker(false, 0);
            UpdateBuildingPanel(false);
            return;
        case ActionUpgrade:
            PlayLevelSound(kGameBoardCommandsClickSound);
            selectedObject->OnExtraCommand();
            UpdateBuildingPanel(false);
            return;
        case ActionBuyWorker:
            if (mainBuilding != nullptr && selectedObject == mainBuilding) {
                PlayLevelSound(kGameBoardCommandsClickSound);
                HideTutorialArrow();
                selectedObject->PayForAction(ActionBuyWorker);
                // The price is paid at the press, but the worker appears later: UpdateWorkerHiring
                // adds to hireTime each update and creates the person at 5 seconds, or on its next
                // run under gCheatInstantActions.
                hireTime = 0;
                hiring = true;
                UpdateBuildingPanel(false);
            }
            return;
        case ActionNone:
            return;
        default:
            OrderTrade(kind);
            return;
    }
}

// Sends a worker at once, without going through orderQueue. The selection must not be null, which
// PressCommandButton has checked. The worker and the object are left unchanged until a route is
// found, so the early returns have nothing to undo.
void CGameBoard::AddWorkerToSelected() {
    CInteractionObj* const object = selectedObject;
    // This point only serves to pick the nearest worker; the place to work at is chosen further
    // down.
    const CFloatPoint first = object->interactionPoints.empty() ? CFloatPoint{object->posX, object->posY}
                                                                : object->interactionPoints.front();
    CPerson* const worker = FindNearestFreeWorker(first.x, first.y);
    if (worker == nullptr) {
        PlayLevelSound("sounds/not_enough_res");
        ShowCommandShortage(object, GetCommandButton(ActionAddWorker));
        return;
    }
    CWayPoint* const start = FindNearestWayPoint(worker->x, worker->y, kStartRadius, nullptr);
    // A worker with no way point within kStartRadius has nowhere to start a route, so the press
    // ends without an order.
    if (start == nullptr || object->wayPoints.empty() || object->wayPoints.front() == nullptr) {
        return;
    }
    // Where several work side by side, the next free place.
    const int32_t sent = object->IsLongTimeBuilding() || object->IsPump() ? CountPersonsTargeting(object, true) : 0;
    CFloatPoint interactionPoint;
    // With two persons already bound for a pump, sent is 2; for an object that is neither a pump
    // nor a long-time building it stays 0.
    CWayPoint* const workPoint = ChooseWorkPoint(object, &interactionPoint, sent);
    std::vector<CWayPoint*> route;
    if (workPoint == nullptr || !pathFinder->FindPath(start, workPoint, route, false)) {
        return;
    }
    HideTutorialArrow();
    worker->WalkRouteToJob(route, object, interactionPoint.x, interactionPoint.y);
    object->BeginAction(ActionAddWorker);
    PlayLevelSound(kWorkerStartSound);
    UpdateBuildingPanel(false);
}

// Queues the trade at the back, behind the orders already waiting. PressCommandButton has made
// sure that something is selected.
void CGameBoard::OrderTrade(CActionKind kind) {
    CInteractionObj* const object = selectedObject;
    CFloatPoint interactionPoint;
    // The work point is only tested for here and then dropped: DispatchQueuedOrders chooses one
    // again when a person is free, as the paths may have changed by then.
    if (ChooseWorkPoint(object, &interactionPoint, 0) == nullptr) {
        if (mainBuilding != nullptr && !mainBuilding->wayPoints.empty() && !object->wayPoints.empty()) {
            ShowBlockedPath(mainBuilding->wayPoints.front(), object->wayPoints.front());
        }
        return;
    }
    HideTutorialArrow();
    orderQueue.push_back(CQueuedOrder{object, kind});
    // Paid on queueing, not on departure. If nobody targets the object when the dispatcher removes
    // the entry, RefundAction gives the cost back for the same kind.
    object->PayForAction(kind);
    object->actionKind = kind;
    object->SetActionKind(kind);
    UpdateBuildingPanel(true);
    PlayLevelSound(kHeroStartSound);
}

}  // namespace Lark
