// The train that pulls through the town with its puffing smoke, and the plane that crosses its
// sky.

#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/world/LayoutBoardFile.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

namespace {

constexpr const char* kTrainFolder = "images/buildings/town/train/";
constexpr const char* kSmokeName = "train_smoke_";
// The first puff keeps its own loop mode; the others puff once per restart.
constexpr const char* kFirstSmokeName = "train_smoke_1";
constexpr int32_t kSmokeLoopMode = 2;
// No train runs at this level.
constexpr int32_t kNoTrainLevel = 24;
// The first train comes this soon when the draw at the town's start is above kEarlyTrainDraw.
constexpr float kEarlyTrainWait = 5;
// Draws from 0 to 99 above this give the early train: 39 in 100.
constexpr int32_t kEarlyTrainDraw = 60;
constexpr const char* kSteamSound = "sounds/steam_01";

constexpr const char* kPlaneLayout = "data/buildings/plane/back.xml";
constexpr const char* kMirroredPlaneLayout = "data/buildings/plane/back_mirror.xml";
constexpr const char* kTownBoardTrainPlaneSound = "sounds/plane";
constexpr float kPlaneSoundFadeSpeed = 1;
// Pixels per second.
constexpr float kTownBoardTrainPlaneSpeed = 150;

// The active user's current level; -1 without one, which no start level allows.
int32_t ActiveUserLevel() {
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    return user != nullptr ? user->GetCurrentLevel() : -1;
}

// The test against 0 keeps a missing user out even if the start level were negative.
bool IsTrainRunning() {
    const int32_t level = ActiveUserLevel();
    return level >= 0 && level >= gTrainStartRideLevel && level != kNoTrainLevel;
}

float NextSteamWait() {
    return GameRandomFloat(10) + 5;
}

// The train objects play their animations once from the start and hide at their ends.
void RunTrain(const std::vector<CDrawableObject*>& train) {
    for (CDrawableObject* const object : train) {
        if (CAnimation* const animation = object->GetAnimation()) {
            animation->SetFrame(0);
            animation->SetLooped(false);
        }
        object->Show();
        object->SetAlpha(255);
        object->HideWhenAnimationEnds();
    }
}

// Judges the point by its whole-pixel position, against 1024 by 768 when there is no app.
bool IsOnScreen(const CFloatPoint& position) {
    const int32_t width = gGameApp != nullptr ? gGameApp->GetWidth() : 1024;
    const int32_t height = gGameApp != nullptr ? gGameApp->GetHeight() : 768;
    return Rect{0, 0, width, height}.Contains(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y));
}

}  // namespace

// Appends to the train lists without clearing them, so a second call would enter the same objects
// twice. Everything collected is hidden until RunTrain shows it.
void CTownBoard::CollectTrain() {
    for (CDrawableObject* const object : objects) {
        if (PathsEqual(object->GetImageFolder(), kTrainFolder)) {
            trainObjects.push_back(object);
            object->HideAfter(0);
        } else if (object->GetName().find(kSmokeName) != std::string::npos) {
            trainObjects.push_back(object);
            object->HideAfter(0);
            // Only smoke with an emitter can be restarted later, so smoke without one joins the
            // train list alone.
            if (object->emitter != nullptr) {
                trainSmokeObjects.push_back(object);
                if (object->GetName() != kFirstSmokeName) {
                    object->emitter->setLoopMode(kSmokeLoopMode);
                }
            }
        }
    }
    // Otherwise trainTimer keeps the value it had before this call.
    if (GameRandomInt(100) > kEarlyTrainDraw) {
        trainTimer = kEarlyTrainWait;
    }
}

// Runs two countdowns: trainTimer starts a run and steamTimer times the puffs within it. Both
// stand still while the level allows no train.
void CTownBoard::UpdateTrain() {
    if (!IsTrainRunning()) {
        return;
    }
    trainTimer -= kUpdateSeconds;
    if (trainTimer <= 0) {
        trainTimer = gTrainRidePeriod;
        // Drawing a new wait here keeps a rest left over from the last run from setting off steam
        // early.
        steamTimer = NextSteamWait();
        RunTrain(trainObjects);
    }
    if (trainSmokeObjects.empty()) {
        return;
    }
    const CDrawableObject* const firstSmoke = trainSmokeObjects.front();
    // The first smoke object collected decides for all of them: while it is hidden or off screen
    // the countdown holds, so no puff or steam sound starts.
    if (!firstSmoke->IsVisible() || !IsOnScreen(firstSmoke->GetDrawPosition(true))) {
        return;
    }
    steamTimer -= kUpdateSeconds;
    if (steamTimer > 0) {
        return;
    }
    if (gGameApp != nullptr) {
        PlaySoundOnce(kSteamSound);
    }
    steamTimer = NextSteamWait();
    for (CDrawableObject* const smoke : trainSmokeObjects) {
        smoke->RestartEmitter();
    }
}

// Checks only the start level, so it counts on at the level that has no train. A plane already
// flying is moved by UpdatePlane, whatever this timer does.
void CTownBoard::UpdatePlaneTimer() {
    const int32_t level = ActiveUserLevel();
    if (level < 0 || level < gPlaneStartFlyLevel) {
        return;
    }
    planeTimer -= kUpdateSeconds;
    if (planeTimer <= 0) {
        StartPlaneFlight();
    }
}

// Picks one of two crossings. With a start height of -100 the plain one goes from (-200, -100) to
// (1240, 380), the mirrored one from (1050, -100) to (-270, 340).
void CTownBoard::StartPlaneFlight() {
    AddSound(kTownBoardTrainPlaneSound, true, 0, kPlaneSoundFadeSpeed);
    planeTimer = gPlaneFlyPeriod;
    std::string layout = kPlaneLayout;
    CFloatPoint start{-200, GameRandomFloat(200) - 150};
    CFloatPoint end{start.x + 1440, start.y + 480};
    if (GameRandomInt(100) > 50) {
        layout = kMirroredPlaneLayout;
        start.x = 1050;
        end = {1050 - 1320, start.y + 440};
    }
    // The scene of the last flight serves again when it shows the same plane.
    if (planeScene != nullptr && !PathsEqual(planeScene->GetPath(), layout)) {
        planeScene.reset();
    }
    if (planeScene == nullptr) {
        planeScene = LoadLayoutBoardFile(layout, start);
    }
    planePosition = start;
    planeEndPoint = end;
    // A kept scene still stands where its last flight left it, so it is moved before its objects
    // are shown.
    planeScene->SetScrollOffset(start.x, start.y);
    // UpdatePlane hides these objects on arrival, so a reused scene needs them shown again.
    for (CDrawableObject* const object : planeScene->objects) {
        object->Show();
    }
}

void CTownBoard::UpdatePlane() {
    if (planeScene == nullptr) {
        return;
    }
    planeScene->Update();
    // A plane at its end point has finished, but the scene update above still runs for it.
    if (planePosition == planeEndPoint) {
        return;
    }
    // The step is the speed times the update time, 1.5 pixels for an update of 0.01 seconds.
    const bool arrived = MovePointTowards(&planePosition, planeEndPoint.x, planeEndPoint.y,
                                          kTownBoardTrainPlaneSpeed * kUpdateSeconds);
    planeScene->SetScrollOffset(planePosition.x, planePosition.y);
    if (arrived) {
        FadeSoundsByPath(kTownBoardTrainPlaneSound, true, 0, kPlaneSoundFadeSpeed);
        for (CDrawableObject* const object : planeScene->objects) {
            object->HideAfter(0);
        }
    }
}

}  // namespace Lark
