// A hero at work on a wolf, a bear or a robber: the person turns to the hero and plays its part
// until the encounter is over, then the wolf runs to its den, the bear leaves its way point free
// and goes, and the robber runs home or, arrested, fades and comes back at its hideout. A bear the
// level cannot feed shows what food is missing.
#include <algorithm>

#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

// Alpha an arrested robber loses per second.
constexpr float kArrestFadeSpeed = 1.5f;
constexpr const char* kShortageSound = "sounds/not_enough_res";

}  // namespace

void CPerson::FaceInteractionSet(const std::string& name, float dx, float dy) {
    const auto found = interactionSets.find(name);
    if (found == interactionSets.end()) {
        return;
    }
    CPersonInteractionSet& set = found->second;
    const CFloatPoint towards = CFloatPoint{dx, dy}.GetNormalized();
    ShowFacing(Lark::GetDirection(towards.x, towards.y, !set.rightUp.IsEmpty()), FacingSetsOf(set));
}

bool CPerson::InteractWithHero(CWorldPerson* heroFace) {
    CPerson* const hero = Of(heroFace);
    if ((isWolf == 0 && isBear == 0 && isRobber == 0) || hero == nullptr) {
        return false;
    }
    beingDealtWith = 0;
    const CFloatPoint panel = hero->GetProgressPanelPosition();
    progressPanelX = panel.x;
    progressPanelY = panel.y;
    if (state != BeingHandled) {
        framePosition = 0;
        interactionTimer = 0;
        state = BeingHandled;
        const char* const setName = isWolf != 0            ? "wolf_feared"
                                    : isBear != 0          ? "feeding"
                                    : hero->isSheriff != 0 ? "arrest"
                                                           : "fright";
        animationName = setName;
        mirror = 1;
        FaceInteractionSet(setName, hero->x - x, hero->y - y);
        return false;
    }
    const bool finished = currentSet->looped != 0 ? interactionTimer > GetInteractionDuration()
                                                  : currentSet->IsFinished(framePosition);
    if (!finished && !Lark::gCheatInstantActions) {
        return false;
    }
    if (isWolf != 0 && wayPoints.size() == 2) {
        atPost = 0;
        LoadWalkSet("run");
        WalkToWayPoint(wayPoints[1], 0, 0);
        if (Lark::CUserProfile* const user = Lark::gGameApp != nullptr ? Lark::gGameApp->GetActiveUser() : nullptr) {
            user->SetFlag("hero_was_interact_with_wolf", "yes");
        }
        board->NotifyWolfTutorial();
    } else if (isRobber != 0 && wayPoints.size() == 1) {
        atPost = 1;
        // Back at his post he has been out no time: the sheriff dispatch of this same update, which
        // runs before his own next update, must not send a sheriff after him again.
        activeTime = 0;
        lastRobberyTarget = nullptr;
        if (hero->isSheriff != 0) {
            state = FadeOut;
        } else {
            LoadWalkSet("run_fright");
            WalkToWayPoint(wayPoints.front(), 0, 0);
        }
    } else if (isBear != 0) {
        if (heldWayPoint != nullptr) {
            heldWayPoint->blocked = 0;
        }
        if (wayPoints.size() == 2) {
            WalkToWayPoint(wayPoints[1], 0, 0);
        }
    }
    return true;
}

float CPerson::GetInteractionDuration() const {
    if (currentSet->looped != 0) {
        return settings->heroInteractionTime;
    }
    return static_cast<float>(currentSet->GetCount()) * animationSpeed / settings->frameRate;
}

void CPerson::UpdateBeingHandled() {
    const float before = framePosition;
    framePosition += settings->frameRate * kUpdateStep * animationSpeed;
    WrapFrame();
    if (IsDrawnAtWork()) {
        RunActionsOfNewFrame(before);
    }
    interactionTimer += board->GetWorkSpeedFactor() * kUpdateStep;
}

void CPerson::UpdateFadeOut() {
    alpha = std::clamp(alpha - kArrestFadeSpeed * kUpdateStep, 0.0f, 1.0f);
    AdvanceFrames(1);
    if (alpha > 0) {
        return;
    }
    board->SpawnRandomResource(x, y);
    idleTimer = -Lark::gRobberCoolDownTime;
    alpha = 1;
    if (!wayPoints.empty()) {
        x = lastPositionX = wayPoints.front()->x;
        y = lastPositionY = wayPoints.front()->y;
    }
    GoIdle(true);
}

void CPerson::StartFadeOut() {
    fadingOut = 1;
}

bool CPerson::IsReadyForInteraction(bool checkCost) {
    if (isRobber != 0 || (isWolf == 0 && isBear == 0)) {
        return true;
    }
    if (isBear != 0 && checkCost && ownTarget != nullptr && !board->CanAfford(0, feedCost, 0, 0, 0)) {
        ShowShortage();
        return false;
    }
    return state == Idle;
}

void CPerson::ShowShortage() {
    shortageShown = 1;
    missingAmount = Lark::Format(u"%i", feedCost - board->GetResourceCount("food"));
    if (Lark::gGameApp != nullptr) {
        Lark::PlaySoundOnce(kShortageSound);
    }
    shortageTimer = 0;
}

void CPerson::RecheckFeedCost() {
    if (isBear == 0 || shortageShown == 0) {
        return;
    }
    if (board->CanAfford(0, feedCost, 0, 0, 0)) {
        shortageShown = 0;
    } else {
        ShowShortage();
    }
}
