// A person's walking: the path to a job or to a way point, one step of it per update at the
// level's run speed, the walk frames of the direction, and the arrival.
#include <cmath>

#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWalkPath.h"

namespace {

constexpr float kStartWayPointRadius = 150;
// Seconds a person that stops running stays busy.
constexpr float kRunOutTime = 2.5f;

// Whether the route's way point can be walked through: the path's flag.
uint8_t Passable(const CWayPoint& point) {
    return point.blocked != 0 ? 0 : 1;
}

}  // namespace

void CPerson::WalkRouteToJob(const std::vector<CWayPoint*>& route, CInteractionObj* newJob, float toX, float toY) {
    animationName = "walk";
    if (isSheriff != 0) {
        atPost = 0;
    }
    animationSpeed = 1.0f;
    LeaveResidence();
    walkPath = std::make_unique<CWalkPath>();
    walkProgress = 0;
    state = WalkToJob;
    job = newJob;
    walkPath->AddPoint(x, y, 1);
    for (size_t index = 1; index + 1 < route.size(); ++index) {
        walkPath->AddPoint(route[index]->x, route[index]->y, Passable(*route[index]));
    }
    walkPath->AddPoint(toX, toY, 1);
    walkPath->Rebuild();
    SetWalkRate();
}

void CPerson::SetWalkRate() {
    // A walk of no length (the end is where the person stands) arrives at the next step; dividing
    // by the length would make the rate infinite, or not a number at speed 0.
    if (walkPath->GetLength() > 0) {
        walkRate = speed / walkPath->GetLength();
    } else {
        walkRate = 1;
        walkProgress = 1;
    }
}

void CPerson::WalkToWayPoint(CWayPoint* target, float toX, float toY) {
    animationName = "walk";
    animationSpeed = 1.0f;
    LeaveResidence();
    walkPath.reset();
    state = WalkToPoint;
    job = nullptr;
    CWayPoint* const start = board->FindNearestWayPoint(x, y, kStartWayPointRadius, nullptr);
    CPathFinder* const finder = board->GetPathFinder();
    std::vector<CWayPoint*> route;
    if (start == nullptr || target == nullptr || finder == nullptr || !finder->FindPath(start, target, route, false) ||
        route.empty()) {
        state = Idle;
        animationName = "stay";
        return;
    }
    walkProgress = 0;
    walkPath = std::make_unique<CWalkPath>();
    const float dx = route.front()->x - x;
    const float dy = route.front()->y - y;
    // Standing on the first way point already, the walk starts there.
    if (dx * dx + dy * dy >= 1) {
        walkPath->AddPoint(x, y, 1);
    }
    for (const CWayPoint* const point : route) {
        walkPath->AddPoint(point->x, point->y, Passable(*point));
    }
    if (toX != 0 || toY != 0) {
        walkPath->AddPoint(toX, toY, 0);
    }
    walkPath->Rebuild();
    SetWalkRate();
}

void CPerson::ShowFacing(int32_t facing, const CFacingSets& sets) {
    if (const CFacingLook look = FacingLook(facing, sets); look.set != nullptr) {
        currentSet = look.set;
        mirror = look.mirror;
    }
}

void CPerson::UseWalkSetOf(int32_t walkDirection) {
    ShowFacing(walkDirection, {&walkUp, &walkDown, &walkRight, &walkRightUp, &walkRightDown});
}

void CPerson::StepWalk() {
    if (IsCelebrationDue() && celebrationWalkStarted == 0) {
        StartHappy();
        return;
    }
    const float factor = isWorker != 0 || isMainPerson != 0 || isSheriff != 0 ? board->GetRunSpeedFactor() : 1.0f;
    AdvanceFrames(factor);
    walkProgress += walkRate * factor;
    bool close = false;
    if (isRobber != 0 && state == WalkToJob && walkPath != nullptr) {
        const CFloatPoint end = walkPath->PointAt(1, nullptr);
        const float dx = end.x - x;
        const float dy = end.y - y;
        close = std::sqrt(dx * dx + dy * dy) < Lark::gRobberRadiusForEndWalk;
    }
    if (ChaseRobber(false)) {
        return;
    }
    if (walkProgress < 1 && !close) {
        const CFloatPoint at = walkPath != nullptr ? walkPath->PointAt(walkProgress, nullptr) : CFloatPoint{x, y};
        x = at.x;
        y = at.y;
        const float dx = x - lastPositionX;
        const float dy = y - lastPositionY;
        if (std::sqrt(dx * dx + dy * dy) > 0) {
            lastPositionX = x;
            lastPositionY = y;
            const int32_t moved = Lark::GetDirection(dx, dy, true);
            if (moved != direction) {
                direction = moved;
                mirror = 1;
                UseWalkSetOf(moved);
            }
        }
        WrapFrame();
        CheckThreats();
        return;
    }
    ArriveAtPathEnd(walkProgress >= 1);
}

void CPerson::ArriveAtPathEnd(bool reachedEnd) {
    board->UpdateBuildingPanel(true);
    if (job != nullptr) {
        job->OnWorkerArrived(this);
    }
    // The robber got away from the main person sent after it: the chase goes on.
    if (isMainPerson != 0 && job != nullptr && job->person != nullptr && job->person->IsRobber() &&
        Of(job->person)->beingDealtWith == 0) {
        ChaseRobber(true);
        return;
    }
    direction = 8;
    if (running != 0) {
        busyTimer = kRunOutTime;
        running = 0;
        LoadWalkSet("walk");
    }
    if (reachedEnd && walkPath != nullptr) {
        const CFloatPoint end = walkPath->PointAt(1, nullptr);
        x = end.x;
        y = end.y;
    }
    lastPositionX = x;
    lastPositionY = y;
    if (state == WalkToJob) {
        CBuilding* const home =
                isRobber == 0 && job != nullptr && job->IsResidence() ? dynamic_cast<CBuilding*>(job) : nullptr;
        if (home != nullptr) {
            state = InResidence;
            residence = home;
            home->AddPersonInside(kindName);
            home->RemoveIncomingResident(kindName);
            job = nullptr;
            animationName.clear();
            return;
        }
        RandomizeAnimSpeed();
        ArriveAtJob();
        return;
    }
    GoIdle(true);
    if (isBear != 0) {
        // The bear has left the scene.
        hidden = 1;
    }
    if (isRobber != 0 && atPost != 0) {
        idleTimer = -Lark::gRobberCoolDownTime;
    }
}
