// A robber's life: it rests at its hideout, walks to a building or producer it can reach, robs it
// (the workers there run) and moves on to the next, one robber of the level at a time.
#include <vector>

#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

// The reach of the way points a robber's walk starts from, and the route length a target far
// enough away has at least.
constexpr float kPersonRobberRobberWayPointRadius = 250;
constexpr float kFarTargetLength = 250;
// Seconds past the stay time that make a woken robber choose at its next idle update.
constexpr float kWakeMargin = 10;

}  // namespace

void CPerson::UpdateRobberIdle() {
    if ((!IsActiveRobber() && board->FindActiveRobber() != nullptr) || board->AreAllGoalsDone() ||
        board->HasGameDialog()) {
        idleTimer = -Lark::gRobberCoolDownTime;
        return;
    }
    // Working targets first, far ones first; then any.
    struct Choice {
        bool onlyWorking;
        float minimumLength;
    };
    constexpr Choice kChoices[] = {{true, kFarTargetLength}, {false, kFarTargetLength}, {true, 0}, {false, 0}};
    CInteractionObj* target = nullptr;
    for (const Choice& choice : kChoices) {
        target = board->PickRandomReachableTarget(this, lastRobberyTarget, choice.onlyWorking, choice.minimumLength);
        if (target != nullptr) {
            break;
        }
    }
    if (target == nullptr) {
        idleTimer = 0;
        return;
    }
    if (target->interactionPoints.empty() || target->wayPoints.empty()) {
        return;
    }
    CPathFinder* const finder = board->GetPathFinder();
    CWayPoint* const from = board->FindNearestWayPoint(x, y, kPersonRobberRobberWayPointRadius, nullptr);
    std::vector<CWayPoint*> route;
    if (finder == nullptr || !finder->FindPath(from, target->wayPoints.front(), route, false)) {
        return;
    }
    LoadWalkSet("walk");
    atPost = 0;
    lastRobberyTarget = target;
    const CFloatPoint place = target->interactionPoints.front();
    WalkRouteToJob(route, target, place.x, place.y);
}

void CPerson::StartRobbing(CInteractionObj* target) {
    RandomizeAnimSpeed();
    job = target;
    state = Rob;
    animationName = "robber_feared";
    StartInteraction("robber_feared", true);
}

void CPerson::UpdateRob() {
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * animationSpeed;
    const int32_t count = currentSet->GetCount();
    if (framePosition < static_cast<float>(count)) {
        RunActionsOfNewFrame(before);
        return;
    }
    framePosition = static_cast<float>(count > 0 ? count - 1 : 0);
    if (job != nullptr) {
        job->scareX = x;
        job->scareY = y;
        job->ReleaseWorker(true, 0);
    }
    StopAction(false);
}

void CPerson::WakeRobber() {
    idleTimer = settings->stayTime + kWakeMargin;
}

bool CPerson::IsActiveRobber() const {
    return isRobber != 0 && !(state == Idle && atPost != 0);
}
