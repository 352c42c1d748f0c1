// Worker orders for the level's resource producers: a press on a tree or a bush sends the nearest
// free worker, queues the order while a worker may still be freed, or warns that none can come.

#include <vector>

#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CResourceProducer.h"

namespace Lark {

// A press on the hovered producer is turned into an order by tests whose sequence matters: an
// order already queued is withdrawn, then the producer's state, the way from the camp, a free
// worker and a worker that may be freed are tried in turn. OrderProducerWork answers false only
// when no producer is hovered, so a refused order also counts as a handled press.
CResourceProducer* CGameBoard::GetHoveredProducer() {
    if (hoveredObject == nullptr) {
        return nullptr;
    }
    // The comparison is by address, so a hovered object of another kind simply finds no match.
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        if (producer.get() == hoveredObject) {
            return producer.get();
        }
    }
    return nullptr;
}

bool CGameBoard::OrderProducerWork() {
    CResourceProducer* const producer = GetHoveredProducer();
    if (producer == nullptr) {
        return false;
    }
    HideCommandButtons();
    if (IsQueuedTarget(producer)) {
        RemoveQueuedTarget(producer, false, false);
        return true;
    }
    selectedObject = producer;
    CWayPoint* const target = producer->wayPoints.empty() ? nullptr : producer->wayPoints.front();
    // Blocked points count here. A producer without way points passes null, which is answered with
    // false.
    producer->reachable = CanReachFromMainBuilding(target, nullptr, false);
    if (!producer->CanInteract(true, false, false) || !IsFreeToOrder(producer)) {
        return true;
    }
    if (!producer->reachable) {
        ShowBlockedPathFromCamp(target);
        PlayLevelSound("sounds/way_blocked");
        return true;
    }
    const CFloatPoint place = producer->interactionPoints.front();
    if (CPerson* const worker = FindNearestFreeWorker(place.x, place.y)) {
        std::vector<CWayPoint*> route;
        if (FindRouteFrom(worker, target, &route)) {
            HideTutorialArrow();
            PlayStartSound(false);
            worker->WalkRouteToJob(route, producer, place.x, place.y);
            producer->PayForAction(ActionNone);
        }
        return true;
    }
    // Reached only when no pool worker is free. HasAvailableWorker also accepts workers whose job
    // can be reassigned, so the order waits for one of them.
    if (HasAvailableWorker()) {
        HideTutorialArrow();
        PlayStartSound(false);
        orderQueue.push_back({producer, ActionNone});
        producer->SetActionKind(ActionNone);
        return true;
    }
    producer->ShowNoWorkerFeedback();
    PlayLevelSound("sounds/not_enough_res");
    return true;
}

}  // namespace Lark
