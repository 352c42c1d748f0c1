// Level input: which handler a press, a HUD button, a mouse move or a key goes to, and which
// world object lies under the mouse.

#include <array>
#include <memory>
#include <utility>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

namespace Lark {

namespace {

// Press codes as the widget manager delivers them.
constexpr int32_t kRightPress = -1;
constexpr int32_t kLeftDoubleClick = 2;
// Presses from this line down fall on the HUD bar.
constexpr int32_t kHudTop = 675;
// The start sign is faded and also given a time after which it is hidden.
constexpr float kSignFadeStep = 2.5f;
constexpr float kSignHideDelay = 3.0f;
constexpr float kFixedArrowFadeStep = 2.0f;
constexpr float kArrowFadeStep = 4.0f;
// The debug keys, engine key codes of F2, F3 and F4.
constexpr int32_t kKeyAddResources = 11;
constexpr int32_t kKeyInstantActions = 12;
constexpr int32_t kKeyWinLevel = 13;
constexpr int32_t kCheatAmount = 100;
constexpr const char* kGameBoardInputClickSound = "sounds/button_click";

// A flag counts as set at any value other than 0.
bool IsThreat(const CPerson& person) {
    return person.isWolf != 0 || person.isBear != 0 || person.isRobber != 0;
}

// Depleted buildings cannot be picked, except the traders that go on taking gold.
bool IsHoverable(const CBuilding& building) {
    return !building.depleted || building.baseType == "indian_hut" || building.baseType == "sawmill_money";
}

}  // namespace

// Offers a press to one handler after another until one takes it. The in-level dialog comes first,
// then cancelling by right press, disabled buttons, and last the world. A press that starts the
// level is not used up by that and goes on down the chain.
void CGameBoard::MouseDown(int32_t x, int32_t y, int32_t code) {
    if (loadScreenShown) {
        // The press lets a loading screen with a tip go on to the level.
        tipAcknowledged = true;
        return;
    }
    FadeFixedArrow();
    // Tested after the arrow has been faded, so a double click does that much, but it neither
    // starts the level nor gives an order.
    if (code == kLeftDoubleClick) {
        return;
    }
    // Stored before the handlers run, because hit tests such as FindHoveredObject read the mouse
    // from these globals and not from the arguments.
    gMouseX = x;
    gMouseY = y;
    if (!levelStarted) {
        if (clickToStart != nullptr) {
            clickToStart->FadeOut(kSignFadeStep, 0);
            clickToStart->HideAfter(kSignHideDelay);
        }
        levelStarted = true;
    }
    if (OfferPressToGameDialog()) {
        return;
    }
    // Cancelling the queue leaves the current selection and its command buttons alone.
    if (code == kRightPress) {
        CancelAllQueuedOrders();
        return;
    }
    if (HandleDisabledUpgradeClick() || HandleDisabledCommandClick()) {
        return;
    }
    StartleAnimalUnderMouse();
    // Set anew for each press that gets this far, before the order handlers are tried.
    clickedObject = FindObjectAt(x, y);
    // The first handler that returns true ends the chain, so a threat takes precedence over a
    // spawned resource, that over a producer, and a building comes last.
    if (OrderThreatResponse() || CollectSpawnedResourceAtClick() || OrderProducerWork() || OrderBuildingWork()) {
        return;
    }
    // Only a press on the world that nobody took clears the selection: y 674 clears it, while 675
    // is on the HUD and keeps it, so the command buttons do not vanish under the mouse.
    if (y < kHudTop) {
        selectedObject = nullptr;
        HideCommandButtons();
    }
}

void CGameBoard::MouseMove(int32_t x, int32_t y) {
    if (loadScreenShown) {
        return;
    }
    CBaseBoard::MouseMove(x, y);
    gMouseX = x;
    gMouseY = y;
    // Runs after the globals are updated, so moving the mouse over spawned resources is enough to
    // collect them, without a press.
    CollectSpawnedResourcesUnderCursor();
}

// The search runs first and the dialog then filters its result, so hoveredObject must not be read
// between the two calls.
void CGameBoard::UpdateHoveredObject() {
    hoveredObject = FindHoveredObject();
    FilterHoveredByGameDialog();
}

// Looks through threats, then buildings, then producers, and returns the first hit, so a wolf in
// front of a building is picked before it. Within a group the list order decides, not the drawing
// depth.
CInteractionObj* CGameBoard::FindHoveredObject() {
    const WidgetManager* const widgets = gAppBase != nullptr ? gAppBase->GetWidgetManager() : nullptr;
    // Nothing is hovered while a dialog is open or another board is waiting to be loaded.
    if ((widgets != nullptr && widgets->GetDialogCount() > 0) || !pendingBoardPath.empty()) {
        return nullptr;
    }
    const float x = static_cast<float>(gMouseX);
    const float y = static_cast<float>(gMouseY);
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (IsThreat(*person) && person->ContainsPoint(x, y)) {
            // The result is the person's own interaction object, which the person keeps owning; it
            // must not be used after the person is gone.
            return person->ownTarget.get();
        }
    }
    for (CBuilding* const building : buildingOrder) {
        if (IsHoverable(*building) && building->HitTest(gMouseX, gMouseY)) {
            return building;
        }
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        // An empty producer is passed over, so it cannot hide another producer under the same
        // point.
        if (!producer->IsEmpty() && producer->HitTest(gMouseX, gMouseY)) {
            return producer.get();
        }
    }
    return nullptr;
}

// Finds the owner of the id by trying the upgrade buttons, the abilities, the menu and skip
// buttons, and last the commands. The first match ends the search, so ids must not repeat between
// these groups.
void CGameBoard::ButtonPress(int32_t id) {
    if (loadScreenShown) {
        tipAcknowledged = true;
        return;
    }
    FadeFixedArrow();
    // The dialog only gets to see the press; whatever it does with it, the button's own action
    // still follows.
    OfferButtonToGameDialog();
    for (const auto& [building, button] : upgradeButtons) {
        if (button != nullptr && button->GetId() == id) {
            OrderUpgrade(building);
            // Leaves at once, so the loop does not go on over a map that the order may have
            // changed.
            return;
        }
    }
    if (ActivateAbility(id)) {
        return;
    }
    if (IsButton(toMenuButton.get(), id)) {
        PlayLevelSound(kGameBoardInputClickSound);
        int32_t result = 0;
        // True on level 0 when there is no profile or the profile has no result for it. The stored
        // result is not used, only whether there is one.
        const bool freshLevelZero = levelNumber == 0 && (profile == nullptr || !profile->GetLevelResult(0, &result));
        if (gGameApp != nullptr) {
            gGameApp->ShowOptionsDialog(false, !freshLevelZero);
        }
        return;
    }
    if (IsButton(skipDialogButton.get(), id)) {
        PlayLevelSound(kGameBoardInputClickSound);
        SkipGameDialog();
        return;
    }
    // Built anew for each press, since AddedToManager replaces the buttons and a kept pointer
    // would go stale. A button not made yet is null, which IsButton never matches.
    const std::array<std::pair<const CMyButton*, CActionKind>, 10> commands = {{
            {addWorkerButton.get(), ActionAddWorker},
            {removeWorkerButton.get(), ActionRemoveWorker},
            {spareButton.get(), ActionUpgrade},
            {buyWorkerButton.get(), ActionBuyWorker},
            {buyFoodButton.get(), ActionBuyFood1},
            {buyFood2Button.get(), ActionBuyFood2},
            {buyFood3Button.get(), ActionBuyFood3},
            {buyWoodButton.get(), ActionBuyWood1},
            {buyWood2Button.get(), ActionBuyWood2},
            {buyWood3Button.get(), ActionBuyWood3},
    }};
    for (const auto& [button, kind] : commands) {
        if (IsButton(button, id)) {
            PressCommandButton(kind);
            return;
        }
    }
}

// All the keys here are debug keys and do nothing outside cheat mode.
void CGameBoard::KeyDown(int32_t key) {
    if (!gCheatMode) {
        return;
    }
    switch (key) {
        case kKeyAddResources:
            // The goals are left to their next recount.
            AddToCounters(kCheatAmount, kCheatAmount, kCheatAmount, kCheatAmount);
            break;
        case kKeyInstantActions:
            gCheatInstantActions = !gCheatInstantActions;
            break;
        case kKeyWinLevel:
            // Winning needs the instant actions to be switched on first. The point (0, 0) has no
            // effect, because a forced win starts no goal effects.
            if (gCheatInstantActions) {
                UpdateGoals(0, 0, true);
            }
            break;
        default:
            break;
    }
}

void CGameBoard::HideTutorialArrow() {
    // The timer restarts even when there is no arrow to fade.
    hintTimer = 0;
    // An arrow that is invisible or already fading is left alone, so repeated calls do not start
    // its fade again.
    if ((tutorialRunning || arrowHintMode) && tutorialArrow != nullptr && tutorialArrow->GetAlpha() != 0 &&
        !tutorialArrow->IsFadingOut()) {
        tutorialArrow->FadeOut(kArrowFadeStep, 0);
    }
}

// Fades an arrow fixed in place on the first press after it was set. The flag is cleared even
// without an arrow object, so later presses return early.
void CGameBoard::FadeFixedArrow() {
    if (!arrowFixed) {
        return;
    }
    if (tutorialArrow != nullptr) {
        tutorialArrow->FadeOut(kFixedArrowFadeStep, 0);
    }
    arrowFixed = false;
}

bool CGameBoard::IsButton(const CMyButton* button, int32_t id) {
    return button != nullptr && button->GetId() == id;
}

}  // namespace Lark
