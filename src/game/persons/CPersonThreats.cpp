// Threats met on the way: the crew runs from wolves and robbers nearby, the heroes turn to face a
// wolf at its post or a robber that nobody deals with yet, and a hero sent after a robber follows
// it as it moves.
#include <cmath>
#include <vector>

#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"

namespace {

// Heroes react to a wolf or robber nearer than this (squared; about 86.6 pixels).
constexpr float kHeroReactionSquared = 7500;
// The reach of the way points a hero's reaction walks between.
constexpr float kReactionWayPointRadius = 100;
// A hero chasing a robber searches again once it is this far from the end of the walk; the way
// points of the chase lie within the second radius.
constexpr float kChaseDistance = 100;
constexpr float kChaseWayPointRadius = 250;
constexpr int32_t kNoDirection = 8;
constexpr const char* kWolfTutorialDialog = "data/game_dialogs/tutorial_wolf.xml";
constexpr const char* kWolfTutorialFlag = "hero_was_interact_with_wolf";
constexpr float kWolfTutorialArrowRise = 80;
// Below this angle from the x axis a feared wolf or robber faces sideways.
constexpr float kSidewaysDegrees = 45;
constexpr float kBackwardsDegrees = 135;

CFloatPoint FirstInteractionPoint(const CInteractionObj& object) {
    return object.interactionPoints.empty() ? CFloatPoint{object.posX, object.posY} : object.interactionPoints.front();
}

// The tutorial on wolves shows until the player's hero has dealt with one.
bool WolfTutorialDue() {
    const Lark::CUserProfile* const user = Lark::gGameApp != nullptr ? Lark::gGameApp->GetActiveUser() : nullptr;
    return user != nullptr && user->GetFlag(kWolfTutorialFlag) != "yes";
}

}  // namespace

void CPerson::CheckThreats() {
    if (isWolf != 0 || isBear != 0 || isRobber != 0) {
        return;
    }
    if (isMainPerson != 0 || isSheriff != 0) {
        ReactToThreats();
    } else {
        FleeFromThreats();
    }
}

void CPerson::FleeFromThreats() {
    const float radiusSquared = Lark::gWolfRadiusForWorker * Lark::gWolfRadiusForWorker;
    CPerson* const wolf = board->FindWolfNear(x, y, radiusSquared, nullptr, false);
    CPerson* const robber = board->FindRobberNear(x, y, radiusSquared, nullptr, false);
    if (wolf != nullptr && wolf->IsIdle() && WolfTutorialDue() && !board->HasGameDialog()) {
        // The tutorial's arrow stands above the wolf it speaks of.
        board->OpenGameDialog(kWolfTutorialDialog);
        board->PlaceGameDialogArrow(wolf->x, wolf->y - kWolfTutorialArrowRise);
    }
    if (running != 0 || (wolf == nullptr && robber == nullptr)) {
        return;
    }
    LoadWalkSet("run_fright");
    if (wolf != nullptr) {
        wolf->PlayWolfFeared(this);
    }
    if (robber != nullptr) {
        robber->PlayRobberFeared(this);
    }
    const CPerson& threat = robber != nullptr ? *robber : *wolf;
    animationName = "fright";
    running = 1;
    state = Fright;
    mirror = 1;
    if (CInteractionObj* const given = job) {
        given->RemoveIncomingResident(kindName);
        given->RefundAction(given->actionKind);
        board->CancelOthersTargeting(given, this);
        board->RemoveQueuedTarget(given, false, true);
        job = nullptr;
    }
    const int32_t away = direction == kNoDirection ? Lark::GetDirection(threat.x - x, threat.y - y, true) : direction;
    UseFrightSetOf(away);
    framePosition = 0;
    direction = kNoDirection;
}

void CPerson::UseFrightSetOf(int32_t frightDirection) {
    ShowFacing(frightDirection, {&frightUp, &frightDown, &frightRight, &frightRightUp, &frightRightDown});
}

void CPerson::ReactToThreats() {
    CPerson* const jobThreat = job != nullptr ? Of(job->person) : nullptr;
    if (TakeOnWolf(board->FindWolfNear(x, y, kHeroReactionSquared, jobThreat, true))) {
        return;
    }
    TakeOnRobber(board->FindRobberNear(x, y, kHeroReactionSquared, nullptr, true));
}

void CPerson::RefundJob() {
    if (job != nullptr) {
        job->RefundAction(job->actionKind);
    }
}

bool CPerson::TakeOnWolf(CPerson* wolf) {
    if (wolf == nullptr || wolf->ownTarget == nullptr || !wolf->IsAtPost() || wolf->ownTarget->wayPoints.empty()) {
        return false;
    }
    CPathFinder* const finder = board->GetPathFinder();
    CWayPoint* const from = board->FindNearestWayPoint(x, y, kReactionWayPointRadius, nullptr);
    std::vector<CWayPoint*> route;
    if (finder == nullptr || !finder->FindPath(from, wolf->ownTarget->wayPoints.front(), route, false)) {
        return false;
    }
    RefundJob();
    const CFloatPoint scarePoint = FirstInteractionPoint(*wolf->ownTarget);
    WalkRouteToJob({}, wolf->ownTarget.get(), scarePoint.x, scarePoint.y);
    board->StopOtherResponder(this, wolf);
    if (isSheriff != 0) {
        atPost = 0;
    }
    return true;
}

bool CPerson::TakeOnRobber(CPerson* robber) {
    if (robber == nullptr || robber->IsAtPost() || robber->beingDealtWith != 0 || robber->ownTarget == nullptr) {
        return false;
    }
    CPathFinder* const finder = board->GetPathFinder();
    CWayPoint* const from = board->FindNearestWayPoint(x, y, kReactionWayPointRadius, nullptr);
    CWayPoint* const to = board->FindNearestWayPoint(robber->x, robber->y, kReactionWayPointRadius, nullptr);
    std::vector<CWayPoint*> route;
    if (finder == nullptr || !finder->FindPath(from, to, route, false)) {
        return false;
    }
    RefundJob();
    const CFloatPoint stop = Lark::GetDirectionalOffsetPoint(robber->x, robber->y, x, y);
    WalkRouteToJob({}, robber->ownTarget.get(), stop.x, stop.y);
    robber->GoIdle(false);
    robber->beingDealtWith = 1;
    board->CancelResponseTo(this, robber);
    if (isSheriff != 0) {
        atPost = 0;
    }
    return true;
}

bool CPerson::ChaseRobber(bool force) {
    if ((isMainPerson == 0 && isSheriff == 0) || job == nullptr || job->person == nullptr || !job->person->IsRobber()) {
        return false;
    }
    const CPerson& robber = *Of(job->person);
    if (!force) {
        const CFloatPoint end = walkPath != nullptr ? walkPath->PointAt(1, nullptr) : CFloatPoint{x, y};
        if (std::hypot(robber.x - end.x, robber.y - end.y) < kChaseDistance) {
            return false;
        }
    }
    CPathFinder* const finder = board->GetPathFinder();
    CWayPoint* const from = board->FindNearestWayPoint(x, y, kChaseWayPointRadius, nullptr);
    CWayPoint* const to = board->FindNearestWayPoint(robber.x, robber.y, kChaseWayPointRadius, nullptr);
    std::vector<CWayPoint*> route;
    if (finder != nullptr && finder->FindPath(from, to, route, false)) {
        WalkRouteToJob(route, job, robber.x, robber.y);
    }
    // Without a route the hero stands and searches again at the next step.
    return true;
}

void CPerson::PlayWolfFeared(CPerson* worker) {
    if (state == Idle && worker != nullptr) {
        FaceWorker("wolf_feared", *worker);
    }
}

void CPerson::PlayRobberFeared(CPerson* worker) {
    if (state == WalkToJob && worker != nullptr) {
        FaceWorker("robber_feared", *worker);
    }
}

void CPerson::FaceWorker(const std::string& setName, const CPerson& worker) {
    state = Fright;
    framePosition = 0;
    mirror = 1;
    animationName = setName;
    const auto found = interactionSets.find(setName);
    if (found == interactionSets.end()) {
        return;
    }
    CPersonInteractionSet& set = found->second;
    const float dx = worker.x - x;
    const float dy = worker.y - y;
    const float degrees = std::atan2(std::fabs(dy), dx) * 180.0f / 3.14159265f;
    if (degrees < kSidewaysDegrees) {
        currentSet = &set.right;
    } else if (degrees <= kBackwardsDegrees) {
        currentSet = dy > 0 ? &set.down : &set.up;
    } else {
        currentSet = &set.right;
        mirror = -1;
    }
}
