// A person's update: the count-downs and glows of every update, the idle, reaction, residence and
// celebration handlers, the state changes the level and the buildings ask for, and the way home.
#include <algorithm>
#include <cmath>

#include "framework/core/Truncate.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

// Alpha lost per second: a fully opaque person is gone after half a second.
constexpr float kFadeOutSpeed = 2;
constexpr float kProgressAlphaSpeed = 3;
constexpr float kHighlightSpeed = 2.5f;
// The glow goes no higher than about 0.47 and reaches that in about 0.19 seconds at the speed
// above.
constexpr float kHighlightHovered = 120.0f / 255.0f;
constexpr float kPersonUpdateSheriffIdleFactor = 0.55f;
// The reach of the nearest way point a person walks home from, and of the stranded test.
constexpr float kHomeWayPointRadius = 150;
constexpr float kStrandedRadius = 200;
// Out of 100: below 51 the happy_2 set.
constexpr int32_t kHappy2Draw = 50;

}  // namespace

// Hidden persons stop here for good as far as this method goes. The count-downs and the robber's
// position come before the state handler, which runs last and may change the state for the next
// update.
void CPerson::Update(CInteractionObj* hoveredObject) {
    if (hidden != 0) {
        return;
    }
    if (fadingOut != 0) {
        alpha = std::max(alpha - kFadeOutSpeed * kUpdateStep, 0.0f);
        if (alpha <= 0) {
            hidden = 1;
            return;
        }
    }
    UpdateProgressAlpha();
    UpdateFrameSounds();
    // While the delay runs, neither the timers nor the state handler advance, so a walk that was
    // just set up waits at its start.
    if (hiddenDelay > 0) {
        hiddenDelay -= kUpdateStep;
        return;
    }
    // Without a target object of its own nothing under the mouse is the person.
    const bool hovered = ownTarget != nullptr && hoveredObject == ownTarget.get();
    UpdateActiveTime();
    UpdatePanels(hovered);
    UpdateHighlight(hovered);
    UpdateTrail();
    if (busyTimer > 0) {
        busyTimer -= kUpdateStep;
    }
    // The robber's own target object follows it. The copy is made before the walk step below, so
    // it trails the robber's position by one update.
    if (isRobber != 0 && ownTarget != nullptr) {
        ownTarget->posX = ownTarget->faceX = x;
        ownTarget->posY = ownTarget->faceY = y;
    }
    // The stay time counts unbroken idling only. A handler that turns the person idle may still
    // preset the timer, even to a negative value, because the state is Idle again by the next
    // update.
    if (state != Idle) {
        idleTimer = 0;
    }
    switch (state) {
        case Idle:
            UpdateIdle();
            break;
        case PlayReaction:
            UpdateReaction();
            break;
        case WalkToJob:
        case WalkToPoint:
            StepWalk();
            break;
        case WaitAtJob:
            UpdateWaitAtJob();
            break;
        case Work:
            UpdateWork();
            break;
        case Fright:
            UpdateFright();
            break;
        case InResidence:
            UpdateInResidence();
            break;
        case Happy:
            UpdateHappy();
            break;
        case HappyThenGoHome:
            UpdateHappyThenGoHome();
            break;
        case HappyOnce:
            UpdateHappyOnce();
            break;
        case Rob:
            UpdateRob();
            break;
        case BeingHandled:
            UpdateBeingHandled();
            break;
        case FadeOut:
            UpdateFadeOut();
            break;
    }
}

void CPerson::UpdateProgressAlpha() {
    Lark::MoveValueTowards(&progressAlpha, state == BeingHandled ? 1.0f : 0.0f, kProgressAlphaSpeed * kUpdateStep);
    progressAlpha = std::clamp(progressAlpha, 0.0f, 1.0f);
}

// Measures how long a robber has been away from its post; everyone else, and a robber at its post,
// stays at 0. Once all goals are done on a level without a sheriff, the active robber fades within
// a second.
void CPerson::UpdateActiveTime() {
    if (isRobber == 0 || atPost != 0) {
        activeTime = 0;
        return;
    }
    activeTime += kUpdateStep;
    if (board->AreAllGoalsDone() && !board->HasSheriff()) {
        alpha = std::max(alpha - kUpdateStep, 0.0f);
    }
}

// Only a threat that can be dealt with glows: a wolf at its post, a bear that accepts an
// interaction, a robber nobody targets yet. The caller sets hovered only when ownTarget exists, so
// it is used here without a test.
void CPerson::UpdateHighlight(bool hovered) {
    bool canBeDealtWith = false;
    if (hovered) {
        if (isWolf != 0) {
            canBeDealtWith = atPost != 0;
        } else if (isBear != 0) {
            canBeDealtWith = ownTarget->CanInteract(false, false, false);
        } else if (isRobber != 0) {
            canBeDealtWith = board->CountPersonsTargeting(ownTarget.get(), true) == 0;
        }
    }
    Lark::MoveValueTowards(&highlight, canBeDealtWith ? kHighlightHovered : 0.0f, kHighlightSpeed * kUpdateStep);
}

// Returns what WrapFrame reports, which the callers take as the end of the set. The frame actions
// run after the wrap, so they belong to the frame that is shown next.
bool CPerson::AdvanceFrames(float factor) {
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * factor * animationSpeed;
    const bool ended = WrapFrame();
    RunActionsOfNewFrame(before);
    return ended;
}

// Acts only when the whole frame number changes: 3.4 to 3.9 runs nothing, 3.9 to 4.2 runs the
// actions of frame 4. A step from 3.9 to 5.1 runs frame 5 and skips frame 4.
void CPerson::RunActionsOfNewFrame(float positionBefore) {
    const int32_t frame = Lark::TruncateToInt(framePosition);
    if (frame != Lark::TruncateToInt(positionBefore)) {
        RunFrameActionsAt(frame);
    }
}

// Not a plain query: each call that passes the first test takes one update step off the delay, so
// a handler must ask only once per update. It stays true after the delay until celebrated is set.
bool CPerson::IsCelebrationDue() {
    if (celebrated != 0 || !board->IsResultShown() || (isWorker == 0 && isMainPerson == 0)) {
        return false;
    }
    celebrationDelay -= kUpdateStep;
    return celebrationDelay <= 0;
}

void CPerson::UpdateIdle() {
    if (isRobber != 0 && !board->IsLevelStarted()) {
        return;
    }
    if (IsCelebrationDue()) {
        StartHappy();
        return;
    }
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * idleAnimationFactor * animationSpeed;
    // The flag forces the stay set on each update. In this method only a wolf clears it, at the
    // end of a cycle, as its stay_2 set would otherwise be overwritten at the next update.
    if (restartStay != 0) {
        currentSet = &stay;
    }
    // A wolf away from its post and a robber resting at its post make no sounds.
    if (!(isWolf != 0 && atPost == 0) && !(isRobber != 0 && atPost != 0)) {
        RunActionsOfNewFrame(before);
    }
    if (WrapFrame() && isWolf != 0) {
        restartStay = 0;
        if (currentSet == &stay) {
            // The chance is a fraction: at 0.3, draws below 30 choose stay_2. After stay_2 the
            // plain stay set always follows, so stay_2 does not play twice in a row.
            if (static_cast<float>(Lark::GameRandomInt(100)) < stay2Chance * 100) {
                currentSet = &stay2;
                animationName = "stay_2";
            }
        } else if (currentSet == &stay2) {
            currentSet = &stay;
            animationName = "stay";
        }
    }
    if (isRobber != 0 && board->AreAllGoalsDone()) {
        return;
    }
    if (board->PersonsMayUpdate() && celebrated == 0) {
        idleTimer += kUpdateStep;
    }
    if (idleTimer < settings->stayTime) {
        return;
    }
    if (isWorker != 0 || isMainPerson != 0) {
        if (stranded != 0) {
            idleTimer = 0;
        } else {
            // If no way home is found, the timer keeps its value and the search repeats at the
            // next update. On success the state leaves Idle, which resets the timer.
            GoHome();
        }
    } else if (isBear != 0) {
        idleTimer = 0;
    } else if (isRobber != 0) {
        UpdateRobberIdle();
    } else if (isWolf != 0) {
        UpdateWolfIdle();
    } else if (isSheriff != 0) {
        UpdateSheriffIdle();
    }
}

CFloatPoint CPerson::FirstWorkPoint(const CInteractionObj& object) {
    return object.interactionPoints.empty() ? CFloatPoint{object.posX, object.posY} : object.interactionPoints.front();
}

// Nothing about the person changes until a route is found, so a false result leaves its state and
// job as they were.
bool CPerson::GoHome() {
    CBuilding* const home = board->FindNearestResidence(x, y, false, nullptr);
    if (home == nullptr) {
        return false;
    }
    CWayPoint* const from = board->FindNearestWayPoint(x, y, kHomeWayPointRadius, nullptr);
    CWayPoint* const to = home->wayPoints.empty() ? nullptr : home->wayPoints.front();
    CPathFinder* const finder = board->GetPathFinder();
    std::vector<CWayPoint*> route;
    if (from == nullptr || to == nullptr || finder == nullptr || !finder->FindPath(from, to, route, false)) {
        return false;
    }
    const CFloatPoint door = FirstWorkPoint(*home);
    WalkRouteToJob(route, home, door.x, door.y);
    // The place at the home is reserved under the person's kind. Arrival turns it into a person
    // inside; LeaveResidence gives it back if the person is sent elsewhere first.
    home->AddIncomingResident(kindName);
    return true;
}

void CPerson::UpdateReaction() {
    if (IsCelebrationDue()) {
        StartHappy();
        return;
    }
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * idleAnimationFactor * animationSpeed;
    RunActionsOfNewFrame(before);
    if (WrapFrame()) {
        GoIdle(true);
    }
}

void CPerson::UpdateInResidence() {
    if (!IsCelebrationDue()) {
        return;
    }
    // Without a free point the person stays inside and asks again at the next update. The flag
    // keeps StepWalk from starting the celebration on the way, so it begins from the idle state
    // after arrival. The delay is set last and holds the walk back.
    if (CWayPoint* const point = board->TakeNextHappyPathPoint()) {
        celebrationWalkStarted = 1;
        WalkToWayPoint(point, 0, 0);
        hiddenDelay = board->GetHappyWalkDelay();
    }
}

void CPerson::ChooseHappySet() {
    if (Lark::GameRandomInt(100) <= kHappy2Draw) {
        currentSet = &happy2;
        animationName = "happy_2";
    } else {
        currentSet = &happy1;
        animationName = "happy_1";
    }
}

void CPerson::StartHappy() {
    mirror = 1;
    state = Happy;
    framePosition = 0;
    RandomizeAnimSpeed();
    ChooseHappySet();
}

void CPerson::UpdateHappy() {
    // Ends IsCelebrationDue for this person, so the celebration happens once, and also stops the
    // idle timer from counting afterwards.
    celebrated = 1;
    const bool ended = AdvanceFrames(1);
    happyTime -= kUpdateStep;
    if (!ended) {
        return;
    }
    // The time is tested only when a set ends, so the last one plays out: with 3 seconds left and
    // sets of 2 seconds, two are played and it ends after 4.
    if (happyTime > 0) {
        RandomizeAnimSpeed();
        framePosition = 0;
        ChooseHappySet();
    } else {
        GoIdle(true);
    }
}

void CPerson::PlayHappyOnce() {
    state = HappyOnce;
    RandomizeAnimSpeed();
    framePosition = 0;
    ChooseHappySet();
    paused = 0;
    mirror = 1;
    direction = 8;
    job = nullptr;
}

void CPerson::PlayHappyThenGoHome() {
    PlayHappyOnce();
    // Must follow the call, which sets HappyOnce itself.
    state = HappyThenGoHome;
}

void CPerson::UpdateHappyOnce() {
    if (AdvanceFrames(1)) {
        framePosition = 0;
        GoIdle(true);
    }
}

void CPerson::UpdateHappyThenGoHome() {
    if (AdvanceFrames(1)) {
        // Without a way home the happy set plays again and the search repeats at its end.
        framePosition = 0;
        GoHome();
    }
}

void CPerson::QueueStayUp() {
    queuedSet = &stayUp;
    queuedAnimationName = "stay_up";
}

// Without restart the current set, frame and mirroring stay as they are. The idle timer is not
// touched, so callers that want a cool-down set it after this call.
void CPerson::GoIdle(bool restart) {
    animationName = "stay";
    paused = 0;
    restartStay = restart ? 1 : 0;
    // 8 stands for no direction, so the first step of the next walk sees a change and picks its
    // walk set.
    direction = 8;
    if (restart) {
        framePosition = 0;
        currentSet = &stay;
        mirror = 1;
    }
    state = Idle;
    job = nullptr;
    if (isSheriff != 0) {
        idleAnimationFactor = kPersonUpdateSheriffIdleFactor;
    }
}

void CPerson::StopAction(bool setIdleTimer) {
    // The level-0 reaction to an empty piece of luggage plays to its end.
    if (state == PlayReaction && board->GetLevelNumber() == 0) {
        return;
    }
    framePosition = 0;
    currentSet = &stay;
    mirror = 1;
    paused = 0;
    direction = 8;
    state = Idle;
    animationName = "stay";
    job = nullptr;
    // A full timer lets the person leave at its next idle update instead of waiting out the stay
    // time.
    if (setIdleTimer) {
        idleTimer = settings->stayTime;
    }
    if (isSheriff != 0) {
        idleAnimationFactor = kPersonUpdateSheriffIdleFactor;
    }
    // Comes last because the check may send the person off in fright, and the idle values above
    // would overwrite that.
    if (isWorker != 0) {
        CheckThreats();
    }
}

void CPerson::OnJobRemoved(CInteractionObj* object) {
    // Past the first two tests job equals a non-null object, so it can be used in the rest of the
    // condition.
    if (object == nullptr || object != job || job->IsLongTimeBuilding() || (state != WalkToJob && state != WaitAtJob)) {
        return;
    }
    StopAction(false);
    // StopAction may have ended in fright rather than in idling; the timer is then left alone.
    if (state == Idle) {
        idleTimer = settings->stayTime;
    }
}

// The delay keeps the person busy for that many seconds after entering, as IsBusy tests the timer.
void CPerson::EnterResidence(CBuilding* building, float delay) {
    busyTimer = delay;
    state = InResidence;
    job = nullptr;
    residence = building;
    if (building != nullptr) {
        building->AddPersonInside(kindName);
    }
}

// Undoes either stage of a stay: being counted inside, or being expected on the way. The walk
// methods call it before they replace job, since the reservation is found through the old job.
void CPerson::LeaveResidence() {
    if (residence != nullptr) {
        residence->RemovePersonInside(kindName);
        residence = nullptr;
    }
    if (job != nullptr && job->IsResidence()) {
        job->RemoveIncomingResident(kindName);
    }
}

void CPerson::CheckStranded() {
    if (isWorker == 0) {
        return;
    }
    CWayPoint* const place = board->FindNearestWayPoint(x, y, kStrandedRadius, nullptr);
    // With no way point within reach nothing is decided and the flag keeps its value. This method
    // only sets it; CheckRouteRestored clears it.
    if (place != nullptr && !board->CanReachFromMainBuilding(place, nullptr, false)) {
        stranded = 1;
    }
}

void CPerson::CheckRouteRestored() {
    if (stranded == 0) {
        return;
    }
    CWayPoint* const place = board->FindNearestWayPoint(x, y, kStrandedRadius, nullptr);
    if (place != nullptr && board->CanReachFromMainBuilding(place, nullptr, false)) {
        stranded = 0;
        PlayHappyThenGoHome();
    }
}
