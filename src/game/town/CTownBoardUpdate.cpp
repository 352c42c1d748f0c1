// The town's update, in its fixed order, and the steps of its own: the splash pictures, a change
// of player, the checks on the player's profile and the tutorial arrow.

#include <string>

#include "framework/app/UpdateStep.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CTownBoard.h"
#include "game/town/TownFade.h"

namespace Lark {

namespace {

constexpr int32_t kTownBoardUpdatePointerCursor = 4;
constexpr float kTownBoardUpdateCoverStep = 0.02f;
constexpr float kSplashHoldTime = 3.5f;
constexpr float kArrowDelay = 15;
constexpr float kTownBoardUpdateArrowFadeStep = 2;
constexpr const char* kStartCutScene = "data/cut_scenes/start_cut_scene/start_cut_scene.xml";

// Timers that add 0.01 per update end on the update that brings them to their time, whatever the
// rounding of the sum.
bool HasReached(float timer, float time) {
    return timer > time - kUpdateSeconds / 2;
}

}  // namespace

void CTownBoard::Update() {
    if (gGameApp != nullptr) {
        gGameApp->SetCursor(kTownBoardUpdatePointerCursor);
    }
    MarkDirty();
    if (IsGameWindowActive()) {
        UpdateSplashOverlay();
    }
    if (loadScreenShown) {
        const bool splashesDone = splashes.empty() || splashIndex >= GetSplashCount();
        if (splashes.empty() || splashCoverAlpha == 0 || splashCoverAlpha == 1) {
            UpdateLoading(splashesDone);
        }
        return;
    }
    CBaseBoard::Update();
    // A replaced board waits for its deletion.
    if (frozen || !IsGameWindowActive()) {
        return;
    }
    UpdatePlane();
    if (GetStoreItems().empty()) {
        BuildStore();
    }
    UpdateUserChange();
    UpdateDialogShade();
    UpdateTownBuildings();
    UpdateHudFade();
    UpdateTownPersons();
    SeparateWalkers();
    UpdateStorePanel();
    LayoutStoreItems(false);
    if (runningDialog != nullptr && runningDialog->Update()) {
        const bool startsGame = runningDialog->StartsGameOnEnd();
        runningDialog.reset();
        if (startsGame && townMode) {
            GoToNextLevel();
        }
    }
    UpdateUserChecks();
    UpdateTutorialArrow();
    UpdateTrain();
    UpdatePlaneTimer();
}

void CTownBoard::UpdateSplashOverlay() {
    if (splashes.empty()) {
        splashCoverAlpha = ApproachInSteps(splashCoverAlpha, 0, kTownBoardUpdateCoverStep);
        return;
    }
    if (!HasReached(splashHoldTimer, kSplashHoldTime)) {
        splashCoverAlpha = ApproachInSteps(splashCoverAlpha, 0, kTownBoardUpdateCoverStep);
        if (splashCoverAlpha == 0 && splashIndex < GetSplashCount()) {
            splashHoldTimer += kUpdateSeconds;
        }
        return;
    }
    splashCoverAlpha = ApproachInSteps(splashCoverAlpha, 1, kTownBoardUpdateCoverStep);
    if (splashCoverAlpha == 1) {
        ++splashIndex;
        splashHoldTimer = 0;
        // The town's fade-in waited for the last picture: the screen stays black until it starts.
        if (splashIndex == GetSplashCount() && waitingForEnd) {
            CScreenFader::Get().SetAlpha(255);
        }
    }
}

void CTownBoard::UpdateUserChange() {
    if (!userChanged || IsFrameworkDialogOpen()) {
        return;
    }
    userChanged = false;
    if (!pendingBoardPath.empty()) {
        return;
    }
    // The town is built again for the new player, unless the story has still to begin for them.
    RequestBoard(IsLevelUnplayed(0) ? kStartCutScene : boardPath, 0);
}

void CTownBoard::UpdateUserChecks() {
    if (!CScreenFader::Get().IsIdle()) {
        return;
    }
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    if (!IsFrameworkDialogOpen() && gGameApp != nullptr) {
        if (user == nullptr) {
            gGameApp->ShowCreateUserDialog(0);
        } else if (user->GetFlag("tech_user") == "yes") {
            gGameApp->ShowCreateUserDialog(1);
        }
    }
    if (runningDialog == nullptr && storeTutorialPending && townMode && user != nullptr) {
        StartStoreTutorial();
    }
}

void CTownBoard::UpdateTutorialArrow() {
    if (!townMode) {
        arrowTimer = 0;
        return;
    }
    if (runningDialog != nullptr) {
        if (tutorialArrow != nullptr && tutorialArrow->IsVisible() && !tutorialArrow->IsFadingOut() &&
            tutorialArrow->GetAlpha() > 0) {
            tutorialArrow->FadeOut(kTownBoardUpdateArrowFadeStep, 0);
        }
        arrowPending = false;
    }
    arrowTimer += kUpdateSeconds;
    if (tutorialArrow != nullptr && arrowPending && arrowTimer > kArrowDelay + kUpdateSeconds / 2) {
        arrowPending = false;
        tutorialArrow->Show();
        tutorialArrow->FadeIn(kTownBoardUpdateArrowFadeStep, 0, true);
    }
}

}  // namespace Lark
