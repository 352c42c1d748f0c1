// The level's teaching aids: the hint arrow of the mini-game, the idle hint of the level-1
// tutorial, the add-worker hint and the robber tutorial.

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

namespace Lark {

namespace {

// The arrow stands this far above what it points at.
constexpr float kArrowRise = 90;
constexpr float kHintFadeStep = 4;
// In seconds, as the timer grows by kUpdateSeconds. Both the mini-game hint and the idle hint use
// it.
constexpr float kHintWait = 3.5f;
// Once two wishes are served the player knows the game: the hint waits much longer.
constexpr float kLateHintWait = 45;
constexpr int32_t kServedBeforeLateHint = 2;
// The arrow first appears on the fifth fitting call of ShowAddWorkerHint.
constexpr int32_t kAddWorkerHintFrom = 5;
constexpr float kAddWorkerArrowX = 710;
constexpr float kAddWorkerArrowY = 615;
constexpr float kAddWorkerFadeStep = 2;
// The robber tutorial starts once the robber is this far inside the screen's edges.
constexpr int32_t kRobberMargin = 50;
constexpr float kRobberArrowRise = 120;
constexpr const char* kRobberDialog = "data/game_dialogs/tutorial_robber.xml";
// Below this draw of 100 the producers are tried from the last.
constexpr int32_t kProducersFromLastBelow = 51;

}  // namespace

// Needs an existing arrow: the hint updates leave early without one, and ShowAddWorkerHint makes
// it first.
void CGameBoard::ShowTutorialArrowAt(float x, float y, float fadeStep) {
    tutorialArrow->Show();
    tutorialArrow->SetPosition(x, y);
    tutorialArrow->FadeIn(fadeStep, 0, true);
}

// Counts time without a break: a dialog, an open wish, a queued order, a busy worker or a visible
// arrow sets the timer back to 0. Showing the arrow therefore also starts the next wait anew.
void CGameBoard::UpdateMinigameHint() {
    if (!arrowHintMode || levelWon || tutorialArrow == nullptr) {
        return;
    }
    if (HasGameDialog() || !AreWishPanelsHidden() || !orderQueue.empty() || tutorialArrow->GetAlpha() != 0 ||
        !AreWorkersAndHeroIdle()) {
        hintTimer = 0;
        return;
    }
    hintTimer += kUpdateSeconds;
    // With one wish served the hint comes after 3.5 seconds, with two only after 45.
    if (hintTimer <= (minigameServed >= kServedBeforeLateHint ? kLateHintWait : kHintWait)) {
        return;
    }
    const CFloatPoint target = FindMinigameHintTarget();
    // The point (0, 0) means that nothing was found. Halving the timer delays the next search:
    // from 3.5 it falls to 1.75, so about 1.75 seconds pass before another try.
    if (target.x == 0 && target.y == 0) {
        hintTimer /= 2;
        return;
    }
    ShowTutorialArrowAt(target.x, target.y - kArrowRise, kHintFadeStep);
}

// A waiting drop goes before luggage, but only the first drop in the list is looked at. Luggage
// counts if its layout holds an item that is wanted.
CFloatPoint CGameBoard::FindMinigameHintTarget() {
    if (!spawnedResources.empty() && spawnedResources.front()->IsWaiting()) {
        return spawnedResources.front()->GetSceneObject()->GetPosition();
    }
    for (CBuilding* const building : buildingOrder) {
        if (building->isLuggage && !FindWantedItemInScene(building->GetLayoutBoard()).empty()) {
            return {building->posX, building->posY};
        }
    }
    return {};
}

// Works like UpdateMinigameHint and shares its timer, but runs in the tutorial, has one fixed wait
// and accepts any target that FindHintTarget offers.
void CGameBoard::UpdateIdleHint() {
    if (!tutorialRunning || levelWon || tutorialArrow == nullptr) {
        return;
    }
    if (HasGameDialog() || !orderQueue.empty() || tutorialArrow->GetAlpha() > 0 || !AreWorkersAndHeroIdle()) {
        hintTimer = 0;
        return;
    }
    hintTimer += kUpdateSeconds;
    if (hintTimer <= kHintWait) {
        return;
    }
    CFloatPoint target;
    CInteractionObj* object = nullptr;
    if (!FindHintTarget(&target, {}, &object, true)) {
        hintTimer /= 2;
        return;
    }
    ShowTutorialArrowAt(target.x, target.y - kArrowRise, kHintFadeStep);
}

// Tries buildings, then producers, then the first drop. With a base type only buildings of that
// type count. For a drop the object is set to null though the result is true; on false neither
// output is written.
bool CGameBoard::FindHintTarget(CFloatPoint* point, const std::string& baseType, CInteractionObj** object,
                                bool checkCosts) {
    const auto take = [point, object](CInteractionObj* found) {
        *point = {found->posX, found->posY};
        *object = found;
        return true;
    };
    CFloatPoint interaction;
    for (CBuilding* const building : buildingOrder) {
        // The work point only proves that the object can be worked at; the hint gets the object's
        // own position.
        if ((baseType.empty() || building->baseType == baseType) && building->CanInteract(checkCosts, false, false) &&
            ChooseWorkPoint(building, &interaction, 0) != nullptr) {
            return take(building);
        }
    }
    if (!baseType.empty()) {
        return false;
    }
    // Draws 0 to 50 start from the last producer, so the hint doesn't favour the same one each
    // time.
    const bool fromLast = GameRandomInt(100) < kProducersFromLastBelow;
    const size_t count = producerOrder.size();
    for (size_t step = 0; step < count; ++step) {
        // With three producers the order is 2, 1, 0 from the last, or else 0, 1, 2.
        CResourceProducer* const producer = producerOrder[fromLast ? count - 1 - step : step].get();
        if (producer->CanInteract(false, false, false) && ChooseWorkPoint(producer, &interaction, 0) != nullptr) {
            return take(producer);
        }
    }
    if (!spawnedResources.empty()) {
        *point = spawnedResources.front()->GetSceneObject()->GetPosition();
        *object = nullptr;
        return true;
    }
    return false;
}

// Counts only calls for a reachable, unfinished long-time building that no person is heading for.
// The count isn't reset here, so after the fifth such call each further one shows the arrow again.
void CGameBoard::ShowAddWorkerHint(CBuilding* building) {
    if (building == nullptr || !building->reachable || HasGameDialog() || !building->IsLongTimeBuilding() ||
        building->IsBuilt() || CountPersonsTargeting(building, false) > 0) {
        return;
    }
    ++arrowShowCount;
    if (arrowShowCount < kAddWorkerHintFrom) {
        return;
    }
    if (tutorialArrow == nullptr) {
        MakeTutorialArrow();
    }
    arrowFixed = true;
    // A fixed place on the screen, not the building's position.
    ShowTutorialArrowAt(kAddWorkerArrowX, kAddWorkerArrowY, kAddWorkerFadeStep);
}

// Until a robber is far enough on the screen the pending mark stays set, so the next call tries
// again.
void CGameBoard::UpdateRobberTutorial() {
    if (!robberTutorialPending || HasGameDialog()) {
        return;
    }
    CPerson* const robber = FindActiveRobber();
    if (robber == nullptr) {
        return;
    }
    const int32_t x = TruncateToInt(robber->x);
    const int32_t y = TruncateToInt(robber->y);
    // On a screen 1024 wide, x has to be from 50 to 973.
    if (x < kRobberMargin || x >= GetWidth() - kRobberMargin || y < kRobberMargin || y >= GetHeight() - kRobberMargin) {
        return;
    }
    // The robber is stopped first, so that the arrow placed below still fits where he stands.
    robber->GoIdle(true);
    robberTutorialPending = false;
    if (profile != nullptr) {
        profile->SetFlag("was_robber_tutorial", "yes");
    }
    gameDialog = OpenGameDialog(kRobberDialog);
    // Follows the opening, since the arrow is placed for the dialog just opened.
    PlaceGameDialogArrow(robber->x, robber->y - kRobberArrowRise);
}

}  // namespace Lark
