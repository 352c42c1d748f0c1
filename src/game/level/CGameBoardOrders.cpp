// Worker orders of the level: the player's clicks on threats and buildings become work, sent at
// once or queued; and the persons the level makes for its buildings.

#include <vector>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// Way points this near a robber count as its place.
constexpr float kRobberWayPointRadius = 250.0f;
// A walk starts and ends at the way points this near its two ends.
constexpr float kGameBoardOrdersWalkEndRadius = 100.0f;

}  // namespace

// Returns true when the click is used up, which includes clicks that send nobody; false leaves it
// to other handling. A free hero is sent at once, otherwise the order is queued.
bool CGameBoard::OrderThreatResponse() {
    CPerson* const threat = FindThreatAt(static_cast<float>(gMouseX), static_cast<float>(gMouseY));
    if (threat == nullptr) {
        return false;
    }
    CInteractionObj* const object = threat->ownTarget.get();
    if (object == nullptr) {
        return true;
    }
    // The first way point is the default target below, so it must exist.
    if (object->wayPoints.empty() || object->wayPoints.front() == nullptr) {
        return false;
    }
    // A second click on a queued threat takes the order back.
    if (IsQueuedTarget(object)) {
        RemoveQueuedTarget(object, false, false);
        return true;
    }
    // For a robber the place where it stands now counts, not the way point of its object.
    CWayPoint* target = object->wayPoints.front();
    if (threat->isRobber != 0) {
        target = FindNearestWayPoint(threat->x, threat->y, kRobberWayPointRadius, nullptr);
    }
    // Checked from the main building before a hero is chosen, so a blocked way is shown even when
    // no hero is free.
    if (!CanReachFromMainBuilding(target, nullptr, false)) {
        ShowBlockedPathFromCamp(target);
        PlayLevelSound("sounds/way_blocked");
        return true;
    }
    // These clicks are used up without an order: a wolf away from its post, a bear whose object
    // cannot be worked on, a robber somebody is already after.
    if ((threat->isWolf != 0 && !threat->IsAtPost()) ||
        (threat->isBear != 0 && !object->CanInteract(true, false, false)) ||
        (threat->isRobber != 0 && CountPersonsTargeting(object, true) > 0)) {
        return true;
    }
    CPerson* const hero = FindFreeMainPerson();
    if (hero == nullptr) {
        if (IsFreeToOrder(object)) {
            HideTutorialArrow();
            // Payment falls due when the order is queued, not when the hero sets out.
            object->PayForAction(ActionNone);
            orderQueue.push_back({object, ActionNone});
            object->SetActionKind(ActionNone);
            PlayStartSound(true);
        }
        return true;
    }
    // Without interaction points the object's own position serves as the place to stop.
    const CFloatPoint place = object->interactionPoints.empty() ? CFloatPoint{object->posX, object->posY}
                                                                : object->interactionPoints.front();
    CWayPoint* goal = nullptr;
    CFloatPoint stop = place;
    // The end of the walk depends on the threat: for a wolf the way point near the object's place,
    // for a bear its own first way point, otherwise one near the threat itself, where the hero
    // also stops.
    if (threat->isWolf != 0) {
        goal = FindNearestWayPoint(place.x, place.y, kGameBoardOrdersWalkEndRadius, nullptr);
    } else if (threat->isBear != 0) {
        goal = threat->wayPoints.empty() ? nullptr : threat->wayPoints.front();
    } else {
        goal = FindNearestWayPoint(threat->x, threat->y, kGameBoardOrdersWalkEndRadius, nullptr);
        stop = threat->GetPosition();
    }
    std::vector<CWayPoint*> route;
    // The route is settled before anything is paid or begun, so a failed search costs nothing.
    if (!FindRouteFrom(hero, goal, &route)) {
        return true;
    }
    HideTutorialArrow();
    hero->WalkRouteToJob(route, object, stop.x, stop.y);
    object->BeginAction(ActionNone);
    object->PayForAction(ActionNone);
    PlayStartSound(true);
    return true;
}

// Handles a click on the hovered building in stages: concentrate work, cancelling a queued job,
// selection, then sending or queueing a worker. Returns false when no building is hovered or a
// finished one may not be selected.
bool CGameBoard::OrderBuildingWork() {
    CBuilding* const building = GetHoveredBuilding();
    if (building == nullptr) {
        return false;
    }
    if (OrderConcentrateWork(building)) {
        return true;
    }
    if (IsQueuedTarget(building)) {
        // A click cancels the building's own job; a queued trade or upgrade stays.
        if (GetQueuedActionKind(building) == ActionNone) {
            RemoveQueuedTarget(building, false, false);
        }
        return true;
    }
    // Noted before the selection changes below. A building already selected only gets its hint
    // again, without the whole selection being repeated.
    const bool wasSelected = selectedObject == building;
    if (!wasSelected) {
        HideCommandButtons();
        selectedObject = nullptr;
    } else {
        building->HideTutorialArrow();
    }
    // The old selection has been cleared by now, so a click on such a building also closes the
    // panel of another one.
    if (building->IsBuilt() && !building->settings.canBeSelectedWhenBuilded) {
        return false;
    }
    CFloatPoint interaction;
    // A null result means no work point can be used; the building is still selected, but marked
    // unreachable.
    CWayPoint* workPoint = ChooseWorkPoint(building, &interaction, 0);
    if (!wasSelected) {
        SelectBuilding(building, workPoint != nullptr);
    } else {
        ShowAddWorkerHint(building);
    }
    if (workPoint == nullptr && GetMainBuilding() != nullptr) {
        ShowBlockedPathFromCamp(ChooseWorkPointNearMain(building, true));
        PlayLevelSound("sounds/way_blocked");
        building->ShowWayBlocked();
    }
    // A click dialog takes the place of the command buttons and of the order.
    if (workPoint != nullptr && building->ShowClickDialog()) {
        HideCommandButtons();
        return true;
    }
    // From here on the click gives work. A building that is long in the making, already has an
    // order, accepts no interaction or cannot be reached stays selected, and nobody is sent.
    if (building->IsLongTimeBuilding() || (building->IsBuilt() && !building->settings.interactipable) ||
        !IsFreeToOrder(building) || !building->CanInteract(true, false, true) ||
        (building->IsBuilt() && building->settings.workerPlacedInside) || workPoint == nullptr) {
        return true;
    }
    const bool heroJob = IsHeroJob(building);
    CPerson* const person = heroJob ? FindFreeMainPerson() : FindNearestFreeWorker(interaction.x, interaction.y);
    // A job for several workers goes through the queue even if someone is free: with 3 needed, one
    // idle worker is not sent ahead from here.
    if (building->GetWorkersNeeded() > 1 || person == nullptr) {
        HideTutorialArrow();
        orderQueue.push_back({building, ActionNone});
        building->PayForAction(ActionNone);
        building->SetActionKind(ActionNone);
        PlayStartSound(heroJob);
        return true;
    }
    // The first choice was made without knowing the person. With several interaction points it is
    // made again for this one, which also replaces the spot to stop at.
    if (building->interactionPoints.size() > 1) {
        workPoint = ChooseWorkPointNearPerson(building, person, &interaction, false);
    }
    std::vector<CWayPoint*> route;
    // Payment follows only after a route is found, so a failed search leaves the resources
    // untouched.
    if (workPoint != nullptr && FindRouteFrom(person, workPoint, &route)) {
        HideTutorialArrow();
        person->WalkRouteToJob(route, building, interaction.x, interaction.y);
        building->PayForAction(ActionNone);
        PlayStartSound(heroJob);
    }
    return true;
}

// Returns false only for a building that is null, unfinished or has no concentrate; otherwise the
// click ends here, whether or not work starts. No person is sent: the building itself starts the
// work.
bool CGameBoard::OrderConcentrateWork(CBuilding* building) {
    if (building == nullptr || !building->IsBuilt() || building->settings.resourceConcentrateName.empty()) {
        return false;
    }
    const bool wasSelected = selectedObject == building;
    if (!wasSelected) {
        selectedObject = nullptr;
        HideCommandButtons();
    }
    CWayPoint* const workPoint = ChooseWorkPoint(building, nullptr, 0);
    if (!wasSelected) {
        SelectBuilding(building, workPoint != nullptr);
    } else {
        ShowAddWorkerHint(building);
    }
    // The building is selected before this check, so its panel opens even when it makes no
    // concentrate now.
    if (!building->ProducesConcentrate()) {
        return true;
    }
    if (workPoint == nullptr) {
        if (GetMainBuilding() != nullptr) {
            ShowBlockedPathFromCamp(ChooseWorkPointNearMain(building, true));
            PlayLevelSound("sounds/way_blocked");
            building->ShowWayBlocked();
        }
        return true;
    }
    int32_t goldAmount = 0;
    int32_t foodAmount = 0;
    int32_t woodAmount = 0;
    int32_t coalAmount = 0;
    // The amounts filled in here serve as the price of the work: they are checked against the
    // stock, then spent.
    building->GetProduction(&goldAmount, &foodAmount, &woodAmount, &coalAmount);
    // Returns before anything is spent, so a shortage in one resource leaves the others whole.
    if (!CanAfford(goldAmount, foodAmount, woodAmount, coalAmount, 0)) {
        building->ShowShortage(goldAmount, foodAmount, woodAmount, coalAmount, 0, true);
        return true;
    }
    SpendResources(goldAmount, foodAmount, woodAmount, coalAmount, building->effectX, building->effectY, false);
    // Spending comes before the start, and the icons made for the price are handed to the
    // building.
    building->StartConcentrateWork(
            CreateSpendIcons(goldAmount, foodAmount, woodAmount, coalAmount, building->posX, building->posY));
    return true;
}

// Matches the hovered object against the level's own buildings, so hovering anything else gives
// null.
CBuilding* CGameBoard::GetHoveredBuilding() {
    for (const auto& [object, building] : buildings) {
        if (building.get() == hoveredObject) {
            return building.get();
        }
    }
    return nullptr;
}

// Makes a person for the building, placed at its first way point if it has one. The level keeps
// ownership; the returned pointer is only borrowed. A null building gives a person without a
// residence.
CWorldPerson* CGameBoard::CreatePerson(CBuilding* building, const std::string& kind) {
    auto person = std::make_unique<CPerson>(this, nullptr, kind, nullptr);
    if (building != nullptr) {
        if (!building->wayPoints.empty() && building->wayPoints.front() != nullptr) {
            person->SetPosition(building->wayPoints.front()->x, building->wayPoints.front()->y);
        }
        // The person waits inside until it is sent out.
        person->EnterResidence(building, 0);
    }
    persons.push_back(std::move(person));
    // Read back from the list, since the local pointer is empty after the move.
    return persons.back().get();
}

// Does nothing if no CPerson stands behind the face. A person without a residence gets the mark
// but no work.
void CGameBoard::SetLodgeWorker(CWorldPerson* face) {
    CPerson* const person = CPerson::Of(face);
    if (person == nullptr) {
        return;
    }
    person->lodgeWorker = 1;
    // It works for the building that made it, from the start.
    if (person->residence != nullptr) {
        person->BeginWorkAt(person->residence);
    }
}

}  // namespace Lark
