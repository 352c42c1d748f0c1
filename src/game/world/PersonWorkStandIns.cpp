// Weak stand-ins for the work operations of a person that the buildings call, so that the world
// links and runs before the persons' own work at jobs exists. Each changes only the fields a
// building's work reads back (the state, the job, the pause, the position); the persons'
// definitions of the same operations replace these at link time, and this file then goes.
#include "game/app/rules/CPersonSettings.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

[[gnu::weak]] void CPerson::BeginWorkAt(CBuilding* building) {
    if (residence != nullptr) {
        residence->RemovePersonInside(kindName);
        residence = nullptr;
    }
    job = building;
    if (!building->interactionPoints.empty()) {
        x = building->interactionPoints.front().x;
        y = building->interactionPoints.front().y;
    }
    state = Work;
    paused = 0;
}

[[gnu::weak]] void CPerson::PauseWork() {
    framePosition = 0;
    paused = 1;
    mirror = 1;
    currentSet = &stay;
    animationName = "stay";
}

[[gnu::weak]] void CPerson::ResumeWork() {
    if (paused != 0) {
        queuedSet = nullptr;
        paused = 0;
    }
}

[[gnu::weak]] void CPerson::PlayAttention() {
    animationName = "attention";
    framePosition = 0;
    mirror = 1;
    currentSet = &attention;
    queuedSet = &stay;
}

[[gnu::weak]] void CPerson::PlayFoundEmpty() {
    animationName = "found_empty";
    framePosition = 0;
    mirror = 1;
    paused = 0;
    direction = 8;
    currentSet = &foundEmpty;
    state = PlayReaction;
    job = nullptr;
}

[[gnu::weak]] void CPerson::PlayHappyOnce() {
    framePosition = 0;
    paused = 0;
    mirror = 1;
    direction = 8;
    state = HappyOnce;
    job = nullptr;
}

[[gnu::weak]] void CPerson::Frighten(float /*x*/, float /*y*/) {
    running = 1;
    state = Fright;
    framePosition = 0;
    direction = 8;
    animationName = "fright";
}

[[gnu::weak]] void CPerson::StopAction(bool setIdleTimer) {
    framePosition = 0;
    currentSet = &stay;
    mirror = 1;
    paused = 0;
    direction = 8;
    state = Idle;
    animationName = "stay";
    job = nullptr;
    if (setIdleTimer && settings != nullptr) {
        idleTimer = settings->stayTime;
    }
}

[[gnu::weak]] void CPerson::QueueStayUp() {
    queuedSet = &stayUp;
    queuedAnimationName = "stay_up";
}

[[gnu::weak]] CFloatPoint CPerson::GetProgressPanelPosition() {
    if (job != nullptr) {
        const CFloatPoint bar = job->GetProgressBarPos();
        if (bar.x > 0 && bar.y > 0) {
            return bar;
        }
    }
    return settings != nullptr ? CFloatPoint{x - settings->progressPanelShiftX, y - settings->progressPanelShiftY}
                               : CFloatPoint{x, y};
}

[[gnu::weak]] bool CPerson::IsWorking() const {
    return state == WaitAtJob || state == Work || state == BeingHandled || (isRobber != 0 && beingDealtWith != 0);
}
