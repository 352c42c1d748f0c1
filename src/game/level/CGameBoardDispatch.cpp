// What the level sends out by itself each update: queued orders as workers become free, the
// sheriff after robbers, workers back to upgraded buildings, and hired workers.

#include <optional>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "game/app/profile/CheatMode.h"
#include "game/level/CGameBoard.h"
#include "game/level/CampReachability.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// The next worker for the same order leaves this much later than the one before.
constexpr float kDepartureGap = 0.4f;
constexpr float kHireSeconds = 5.0f;
// The sheriff looks for robbers on every fifth update.
constexpr uint32_t kSheriffPeriod = 5;
constexpr float kRobberAwaySeconds = 2.0f;
constexpr float kWalkEndRadius = 100.0f;

bool IsTrade(CActionKind kind) {
    return kind >= ActionBuyFood1 && kind <= ActionBuyWood3;
}

// Whether the dispatcher finds a person for the target: the free main person for a job of his, the
// nearest free pool worker otherwise (the first one when none has a route).
bool HasFreePersonFor(CGameBoard& board, const CInteractionObj* target) {
    return CGameBoard::IsHeroJob(target) ? board.FindFreeMainPerson() != nullptr : board.CountNotBusyWorkers() > 0;
}

}  // namespace

void CGameBoard::DispatchQueuedOrders() {
    if (levelWon) {
        return;
    }
    float departureDelay = 0;
    size_t index = 0;
    // Checked once for a run of entries that change nothing, so the graph stays as it was found.
    bool reachabilityChecked = false;
    // Every pass sends a person (who then counts at its target), moves to the next entry or
    // removes one: the walk ends within the update.
    while (index < orderQueue.size() && HasFreeWorkerOrHero()) {
        const CQueuedOrder entry = orderQueue[index];
        CInteractionObj* const target = entry.target;
        const int32_t sent = CountPersonsTargeting(target, true);
        if (target != nullptr && !HasFreePersonFor(*this, target)) {
            // Whichever work point is chosen, nobody takes the entry: all that counts is whether
            // there is one, and that needs no route search.
            if (!reachabilityChecked) {
                if (!campReachability || !campReachability->HoldsFor(*this)) {
                    campReachability.emplace(*this);
                }
                reachabilityChecked = true;
            }
            if (!campReachability->HasWorkPoint(target, sent)) {
                // The entry holds up every entry behind it.
                return;
            }
            ++index;
            continue;
        }
        reachabilityChecked = false;
        CFloatPoint interaction;
        CWayPoint* workPoint = ChooseWorkPoint(target, &interaction, sent);
        if (workPoint == nullptr) {
            // The entry holds up every entry behind it.
            return;
        }
        CPerson* const person =
                IsHeroJob(target) ? FindFreeMainPerson() : FindNearestFreeWorker(interaction.x, interaction.y);
        if (person == nullptr) {
            ++index;
            continue;
        }
        if (target->GetWorkersNeeded() == 1 && target->interactionPoints.size() > 1) {
            CFloatPoint nearInteraction;
            if (CWayPoint* const near = ChooseWorkPointNearPerson(target, person, &nearInteraction, false)) {
                workPoint = near;
                interaction = nearInteraction;
            }
        }
        std::vector<CWayPoint*> route;
        const bool departed = FindRouteFrom(person, workPoint, &route);
        if (departed) {
            if (person->IsInResidence()) {
                person->hiddenDelay = departureDelay;
            }
            person->WalkRouteToJob(route, target, interaction.x, interaction.y);
            target->BeginAction(entry.kind);
        }
        if (sent + 1 < target->GetWorkersNeeded()) {
            if (departed) {
                departureDelay += kDepartureGap;
            } else {
                // The same worker would be chosen again: the entry waits for a later update.
                ++index;
            }
            continue;
        }
        orderQueue.erase(orderQueue.begin() + static_cast<std::ptrdiff_t>(index));
        // Nobody carries the order out: what it cost comes back.
        if (CountPersonsTargeting(target, false) == 0) {
            target->RefundAction(entry.kind);
        }
        departureDelay = 0;
        if (selectedObject != nullptr && IsTrade(entry.kind)) {
            UpdateBuildingPanel(false);
        }
    }
}

void CGameBoard::DispatchSheriff() {
    if (!hasSheriff || GetUpdateCount() % kSheriffPeriod != 0 || levelWon) {
        return;
    }
    CPerson* const sheriff = FindFreeSheriff();
    if (sheriff == nullptr) {
        return;
    }
    for (size_t index = 0; index < persons.size(); ++index) {
        CPerson& robber = *persons[index];
        CInteractionObj* const object = robber.ownTarget.get();
        if (robber.isRobber == 0 || robber.activeTime < kRobberAwaySeconds || object == nullptr ||
            IsQueuedTarget(object) || CountPersonsTargeting(object, true) != 0) {
            continue;
        }
        CWayPoint* const goal = FindNearestWayPoint(robber.x, robber.y, kWalkEndRadius, nullptr);
        std::vector<CWayPoint*> route;
        if (!FindRouteFrom(sheriff, goal, &route)) {
            continue;
        }
        PlayLevelSound("sounds/sheriff_start_run/sheriff_start_run_0000");
        sheriff->WalkRouteToJob(route, object, robber.x, robber.y);
        object->BeginAction(ActionNone);
        object->PayForAction(ActionNone);
        return;
    }
}

void CGameBoard::UpdateBuildingsAndAssignments() {
    for (const auto& [object, building] : buildings) {
        building->Update();
    }
    for (auto entry = assignedWorkers.begin(); entry != assignedWorkers.end();) {
        CBuilding* const building = entry->first;
        CPerson* person = entry->second;
        if (person == nullptr) {
            // The building names its worker once the upgrade is done.
            ++entry;
            continue;
        }
        entry = assignedWorkers.erase(entry);
        if (person->IsBusy(true) && !building->interactionPoints.empty()) {
            const CFloatPoint& door = building->interactionPoints.front();
            person = FindNearestFreeWorker(door.x, door.y);
        }
        std::vector<CWayPoint*> route;
        if (person == nullptr || building->interactionPoints.empty() || building->wayPoints.empty() ||
            !FindRouteFrom(person, building->wayPoints.front(), &route)) {
            continue;
        }
        const CFloatPoint& door = building->interactionPoints.front();
        person->WalkRouteToJob(route, building, door.x, door.y);
        building->BeginAction(ActionAddWorker);
        UpdateBuildingPanel(true);
    }
}

void CGameBoard::UpdateWorkerHiring() {
    if (!hiring) {
        return;
    }
    hireTime += kUpdateSeconds;
    if (hireTime < kHireSeconds && !gCheatInstantActions) {
        return;
    }
    hiring = false;
    hireTime = 0;
    if (mainBuilding != nullptr) {
        ++workerCount;
        mainBuilding->SetResidentCount("worker", workerCount);
        CreatePerson(mainBuilding, "worker");
        PlayLevelSound("sounds/worker_hired");
        NotifyWorkerBought();
    }
    UpdateBuildingPanel(false);
    const float campX = mainBuilding != nullptr ? mainBuilding->posX : 0;
    const float campY = mainBuilding != nullptr ? mainBuilding->posY : 0;
    UpdateGoals(campX, campY, false);
}

}  // namespace Lark
