// A person at its job: the decision on arrival, the action animation facing the job, waiting,
// working with the job's DoWork every update, pauses and reactions the job asks for, and the
// fright that drives a worker from its job to the nearest residence.
#include <vector>

#include "game/app/maths/GameDirections.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

// StartInteraction returns this when it chose no frames, and poses that face no particular way
// store it in direction.
constexpr int32_t kPersonWorkNoDirection = 8;
constexpr int32_t kUp = 0;

}  // namespace

// A robber is dealt with before anything else, so none of the worker rules below apply to it while
// it has a job.
void CPerson::ArriveAtJob() {
    if (isRobber != 0 && job != nullptr) {
        StartRobbing(job);
        return;
    }
    if (job == nullptr) {
        // The job went while the person walked: it waits, and the wait sends it idle.
        state = WaitAtJob;
        return;
    }
    // A hero job that cannot be worked yet keeps the person waiting; UpdateWaitAtJob asks
    // CanInteract again on its updates.
    if (job->heroWorks && !job->CanInteract(false, true, false)) {
        state = WaitAtJob;
        return;
    }
    // The + 1 stands for the arriving person: with 3 workers needed, a count of 2 is enough to
    // start. Long-time buildings do not wait for a full crew.
    if (job->IsLongTimeBuilding() || board->CountBusyPersonsAt(job) + 1 >= job->GetWorkersNeeded()) {
        StartWorkOnArrival();
    } else {
        state = WaitAtJob;
    }
}

// Needs a job, which ArriveAtJob has checked, since it is read here without a test.
void CPerson::StartWorkOnArrival() {
    board->HideTutorialArrow();
    state = Work;
    MarkHoleWorked(StartInteraction("", true));
    // The pause must follow StartInteraction, which clears paused and chooses the working frames;
    // PauseWork then puts the stay pose over them until ResumeWork.
    if (job->MustWorkerWait()) {
        PauseWork();
    } else {
        SetActionAnimName();
    }
    if (job->UseRandomWorkSpeed()) {
        RandomizeAnimSpeed();
    } else {
        animationSpeed = 1.0f;
    }
}

// Only a worker facing up marks the hole, whether that facing was forced or computed. The mark is
// never cleared here.
void CPerson::MarkHoleWorked(int32_t facing) {
    if (facing == kUp && job != nullptr && job->typeName == "hole") {
        job->holeWorked = true;
    }
}

// Puts the person straight to work without a walk. With a null building the state still becomes
// Work, and the next UpdateWork ends it through StopAction.
void CPerson::BeginWorkAt(CBuilding* building) {
    RandomizeAnimSpeed();
    if (residence != nullptr) {
        residence->RemovePersonInside(kindName);
        residence = nullptr;
    }
    job = building;
    if (building != nullptr) {
        // The position has to be set before StartInteraction, which computes the facing from x and
        // y.
        const CFloatPoint place = FirstWorkPoint(*building);
        x = place.x;
        y = place.y;
    }
    state = Work;
    MarkHoleWorked(StartInteraction("", true));
    SetActionAnimName();
}

// Points currentSet at the frames for the action and returns the facing shown. An empty name means
// the job's own action. Without a job or a set for the action, the current frames stay as they
// are, though paused is already cleared.
int32_t CPerson::StartInteraction(const std::string& name, bool checkPrimary) {
    paused = 0;
    if (job == nullptr) {
        return kPersonWorkNoDirection;
    }
    // Resuming passes false, so a worker keeps the role it had before the pause. A count of 0 or 1
    // makes it the primary worker, 2 or more does not.
    if (checkPrimary) {
        primaryWorker = board->CountBusyPersonsAt(job) < 2 ? 1 : 0;
    }
    const auto found = interactionSets.find(name.empty() ? job->GetActionName() : name);
    if (found == interactionSets.end()) {
        return kPersonWorkNoDirection;
    }
    CPersonInteractionSet& set = found->second;
    framePosition = 0;
    mirror = 1;
    // A forced direction replaces the computed one. A word other than the four below returns no
    // direction and leaves currentSet unchanged, with frame and mirror already reset.
    if (job->ApplyForcedDirection() && !job->forcedDirection.empty()) {
        const std::string& forced = job->forcedDirection;
        if (forced == "right") {
            currentSet = &set.right;
            return 3;
        }
        if (forced == "left") {
            // There are no left frames: left is the right set mirrored.
            currentSet = &set.right;
            mirror = -1;
            return 2;
        }
        if (forced == "up") {
            currentSet = &set.up;
            return 0;
        }
        if (forced == "down") {
            currentSet = &set.down;
            return 1;
        }
        return kPersonWorkNoDirection;
    }
    // Aims at the middle of the face's height: faceY 100 with faceHeight 40 gives a target y of
    // 120.
    const CFloatPoint toFace =
            CFloatPoint{job->faceX - x, job->faceY + static_cast<float>(job->faceHeight) * 0.5f - y}.GetNormalized();
    // Diagonal facings are allowed only when the action has right-up frames.
    const int32_t facing = Lark::GetDirection(toFace.x, toFace.y, !set.rightUp.IsEmpty());
    ShowFacing(facing, FacingSetsOf(set));
    return facing;
}

void CPerson::SetActionAnimName() {
    if (job == nullptr) {
        return;
    }
    const std::string action = job->GetActionName();
    // Action "chop" on base type "tree" would give "chop_tree", used only if the rules list that
    // name; otherwise the plain action name stands. Only the name changes, not the frames.
    const std::string composite = action + "_" + job->baseType;
    animationName = Lark::gInteractionAnimNames.contains(composite) ? composite : action;
}

// The state is left alone, so a paused worker is still in Work and UpdateWork goes on calling the
// job's DoWork.
void CPerson::PauseWork() {
    framePosition = 0;
    paused = 1;
    mirror = 1;
    currentSet = &stay;
    animationName = "stay";
}

void CPerson::ResumeWork() {
    if (paused == 0) {
        return;
    }
    // Drops the stay set PlayAttention may have queued, so that it cannot follow the working
    // frames chosen below.
    queuedSet = nullptr;
    paused = 0;
    StartInteraction("", false);
    SetActionAnimName();
}

void CPerson::PlayAttention() {
    animationName = "attention";
    framePosition = 0;
    mirror = 1;
    currentSet = &attention;
    queuedSet = &stay;
    // The stay set that follows goes by its own name, whatever was queued before.
    queuedAnimationName = "stay";
}

void CPerson::PlayFoundEmpty() {
    animationName = "found_empty";
    framePosition = 0;
    mirror = 1;
    paused = 0;
    direction = kPersonWorkNoDirection;
    currentSet = &foundEmpty;
    state = PlayReaction;
    // The job is let go at once, so the reaction plays with no job attached.
    job = nullptr;
}

void CPerson::UpdateWaitAtJob() {
    if (IsCelebrationDue()) {
        StartHappy();
        return;
    }
    currentSet = &stay;
    AdvanceFrames(1);
    if (job == nullptr) {
        state = Idle;
        return;
    }
    // Unlike on arrival there is no + 1 here: with 3 workers needed, the wait ends at a count of
    // 3.
    if (job->CanInteract(false, true, false) && board->CountBusyPersonsAt(job) >= job->GetWorkersNeeded()) {
        state = Work;
        StartInteraction("", true);
        SetActionAnimName();
    }
}

void CPerson::UpdateWork() {
    // The position before the step is kept so that RunActionsOfNewFrame can compare it with the
    // new one.
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * board->GetWorkSpeedFactor() * animationSpeed;
    WrapFrame();
    if (IsDrawnAtWork()) {
        RunActionsOfNewFrame(before);
    }
    if (job == nullptr) {
        StopAction(false);
        return;
    }
    // False means the work goes on; everything below runs only once the job reports it is done.
    if (!job->DoWork(this)) {
        return;
    }
    if (isSheriff != 0) {
        UseStay2AsStay();
    }
    // Frighten sets running, and StopAction is then left out so that it does not end the flight;
    // only the job is dropped.
    if (running == 0) {
        // The main person the job has just sent into its happy pose at a research point keeps it.
        if (!(isMainPerson != 0 && state == HappyOnce)) {
            StopAction(false);
        }
    } else {
        job = nullptr;
    }
    board->UpdateBuildingPanel(true);
    if (isSheriff != 0) {
        idleAnimationFactor = 1.0f;
    }
}

void CPerson::Frighten(float fromX, float fromY) {
    running = 1;
    state = Fright;
    // No diagonals are asked for, so the choice is between up, down, left and right. A danger
    // straight to the left gives 2, shown by the right set mirrored. The person faces what
    // frightened it.
    const int32_t towards = Lark::GetDirection(fromX - x, fromY - y, false);
    mirror = 1;
    if (towards == 0) {
        currentSet = &frightUp;
    } else if (towards == 1) {
        currentSet = &frightDown;
    } else if (towards == 2) {
        currentSet = &frightRight;
        mirror = -1;
    } else {
        currentSet = &frightRight;
    }
    framePosition = 0;
    direction = kPersonWorkNoDirection;
    animationName = "fright";
}

void CPerson::UpdateFright() {
    if (!AdvanceFrames(1)) {
        return;
    }
    framePosition = 0;
    // Wolves and robbers do not flee to a residence; they return to standing idle when the fright
    // has played.
    if (isWolf != 0 || isRobber != 0) {
        mirror = 1;
        state = Idle;
        direction = kPersonWorkNoDirection;
        currentSet = &stay;
        animationName = "stay";
        return;
    }
    running = 1;
    std::vector<CWayPoint*> route;
    // The search also fills the route, which is handed on to the walk below.
    CBuilding* const home = board->FindNearestResidence(x, y, false, &route);
    if (home == nullptr) {
        // No residence to run to: the fright plays again and the search repeats at its end.
        return;
    }
    LoadWalkSet("run_fright");
    const CFloatPoint door = FirstWorkPoint(*home);
    WalkRouteToJob(route, home, door.x, door.y);
    home->AddIncomingResident(kindName);
    animationName = "run_fright";
}
