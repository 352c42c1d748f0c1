// The building panel: the command buttons of the selected building, their cost labels, the
// shortage panels of disabled buttons, and the floating upgrade buttons.

#include <algorithm>
#include <array>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// Text ids of the shortage panel titles. This is the default, kept when resources are what is
// missing.
constexpr int32_t kMissingTitle = 105;
constexpr int32_t kNobodyToRemoveTitle = 121;
// Shown when as many persons are bound for the building as it has places.
constexpr int32_t kNoFreePlaceTitle = 122;
constexpr int32_t kCampFullTitle = 124;
// Shown for a disabled trade button when no resource is short.
constexpr int32_t kAlreadyOrderedTitle = 128;
// Alpha per update of panels and labels.
constexpr float kFadeStep = 0.02f;
// A shortage panel stays this long after the mouse has left its button.
constexpr float kPanelIdleLimit = 0.1f;
// A cost label shows once the mouse has rested this long on its button.
constexpr float kLabelHoverDelay = 0.5f;
// Gap after each missing amount of a shortage panel.
constexpr int32_t kAmountGap = 10;

// A range test: it holds only while the food kinds stay next to each other in the enum, with 1
// first and 3 last.
bool IsFoodTrade(CActionKind kind) {
    return kind >= ActionBuyFood1 && kind <= ActionBuyFood3;
}

// Relies on the order of the wood kinds in the same way.
bool IsWoodTrade(CActionKind kind) {
    return kind >= ActionBuyWood1 && kind <= ActionBuyWood3;
}

bool PanelIsTrade(CActionKind kind) {
    return IsFoodTrade(kind) || IsWoodTrade(kind);
}

std::u16string Text(int32_t id) {
    return gGameApp != nullptr ? gGameApp->GetText(id) : std::u16string();
}

LarkImage* PanelImage(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

// Falls back to the source rectangle when the icon has no width of its own, and to 0 without an
// image, so panel widths can be summed without further checks.
int32_t PanelIconWidth(const CImageInfo& icon) {
    if (icon.image == nullptr) {
        return 0;
    }
    return icon.width > 0 ? icon.width : icon.sourceRect.width;
}

// "%i" of a positive amount; empty otherwise.
std::u16string AmountText(int32_t amount) {
    return amount > 0 ? Format(u"%i", amount) : std::u16string();
}

}  // namespace

// Null when nothing is selected and also when the selected object is not a building.
CBuilding* CGameBoard::GetSelectedBuilding() const {
    return dynamic_cast<CBuilding*>(selectedObject);
}

// The selection is stored first because the panel update reads it back; in the other order the
// buttons would be set for the previous building.
void CGameBoard::SelectBuilding(CBuilding* building, bool reachable) {
    if (building == nullptr) {
        return;
    }
    selectedObject = building;
    building->reachable = reachable;
    building->PlaySelectionSound();
    // Not deferred, so the buttons match the new selection at once. The update also works out the
    // reachability anew.
    UpdateBuildingPanel(false);
    FillCommandCostTexts(building);
    building->HideTutorialArrow();
    ShowAddWorkerHint(building);
}

// Reachable means that a work point can be chosen now; the point itself is not kept.
void CGameBoard::RefreshSelectedReachability() {
    if (CBuilding* const building = GetSelectedBuilding()) {
        CFloatPoint interactionPoint;
        building->reachable = ChooseWorkPoint(building, &interactionPoint, 0) != nullptr;
    }
}

void CGameBoard::HideCommandButtons() {
    for (const auto& [kind, button] : commandButtons) {
        button->SetVisible(false);
    }
}

// Clears the selection only if it is this object, so the call does no harm to another selection.
void CGameBoard::DeselectObject(CInteractionObj* object) {
    if (selectedObject == object) {
        selectedObject = nullptr;
    }
}

CMyButton* CGameBoard::GetCommandButton(CActionKind kind) const {
    const auto found = commandButtons.find(kind);
    return found != commandButtons.end() ? found->second : nullptr;
}

// The reverse of GetCommandButton, found by search. A button outside the map gives ActionNone.
CActionKind CGameBoard::GetCommandButtonKind(const CMyButton* button) const {
    for (const auto& [kind, candidate] : commandButtons) {
        if (candidate == button) {
            return kind;
        }
    }
    return ActionNone;
}

// A deferred call only marks the panel as dirty; a direct one rebuilds it from the selected
// building's settings.
void CGameBoard::UpdateBuildingPanel(bool deferred) {
    if (deferred) {
        buildingPanelDirty = true;
        return;
    }
    // Must precede the loop, as IsCommandShown reads the reachability set here.
    RefreshSelectedReachability();
    // All buttons are hidden first, since the loop touches only the kinds listed by the selected
    // building; those of the previous one would otherwise stay.
    HideCommandButtons();
    CBuilding* const building = GetSelectedBuilding();
    if (building == nullptr || building->HasClickDialog()) {
        return;
    }
    for (const CActionButtonSettings& action : building->settings.actionButtons) {
        CMyButton* const button = GetCommandButton(action.kind);
        if (button == nullptr) {
            continue;
        }
        // The disabled image tells the reason: a full camp has its own picture, as has a building
        // with all its worker places taken.
        if (action.kind == ActionBuyWorker) {
            button->SetDisabledImage(PanelImage(workerCount >= maxWorkers ? "images/hud/buy_worker_button_max"
                                                                          : "images/hud/buy_worker_button_disabled"));
        } else if (action.kind == ActionAddWorker) {
            button->SetDisabledImage(PanelImage(CountPersonsTargeting(building, true) < building->GetMaxWorkers()
                                                        ? "images/hud/add_worker_button_disabled"
                                                        : "images/hud/add_worker_button_max"));
        }
        if (!IsCommandShown(building, action.kind)) {
            button->SetVisible(false);
            continue;
        }
        // An unavailable command stays on view but takes no mouse input;
        // HandleDisabledCommandClick tests the position itself and explains what is missing.
        const bool available = building->IsActionAvailable(action.kind);
        button->SetVisible(true);
        button->SetDisabled(!available);
        button->SetMouseVisible(available);
    }
}

// Tells whether a button appears at all; whether it can be pressed is decided separately by
// IsActionAvailable.
bool CGameBoard::IsCommandShown(CBuilding* building, CActionKind kind) {
    if (!building->reachable || !building->AcceptsWorkers()) {
        return false;
    }
    // Hiring goes by its own flag, so this button hides while a hire is under way, whatever work
    // the building does.
    if (kind == ActionBuyWorker) {
        return !hiring;
    }
    // A trade of the kind under way hides its set of buttons until it is over.
    const bool sameTradeUnderWay = (IsFoodTrade(kind) && IsFoodTrade(building->actionKind)) ||
                                   (IsWoodTrade(kind) && IsWoodTrade(building->actionKind));
    // While ActionBuyFood2 runs, all three food buttons are hidden and the wood buttons stay. The
    // set returns once nobody is bound for the building, it is not queued and it is not depleted.
    return !sameTradeUnderWay ||
           (CountPersonsTargeting(building, false) == 0 && !IsQueuedTarget(building) && !building->depleted);
}

// Fills the labels in the order of the settings. Only texts and icons are set here;
// UpdateCommandPanels fades them in and out.
void CGameBoard::FillCommandCostTexts(CBuilding* building) {
    if (building == nullptr) {
        return;
    }
    for (const CActionButtonSettings& action : building->settings.actionButtons) {
        CMyButton* const button = GetCommandButton(action.kind);
        if (button == nullptr) {
            continue;
        }
        // The first access creates the label, later ones overwrite it, so a button shared by
        // several buildings carries the costs of the one filled last.
        CButtonCostLabel& label = buttonCostTexts[button];
        label.goldText = AmountText(action.goldCost);
        label.woodText = AmountText(action.woodCost);
        label.coalText = AmountText(action.coalCost);
        label.foodText = AmountText(action.foodCost);
        // Adding a worker yields what the building makes.
        const bool ownProduct = action.kind == ActionAddWorker;
        const std::string& productName = ownProduct ? building->settings.resourceName : action.produceName;
        const int32_t productCount = ownProduct ? building->settings.resourceCount : action.produceCount;
        label.productIcon = ResourceIcon(productName);
        label.productText = Format(u"%i", productCount);
        // A pump shows its costs but no product.
        if (building->IsPump()) {
            label.productText.clear();
            label.productIcon = nullptr;
        }
        // Stands after the pump case so that the product of a hire is one worker in any building.
        if (action.kind == ActionBuyWorker) {
            label.productIcon = &workerIconImage;
            label.productText = u"1";
        }
    }
}

// Builds the panel that explains a disabled button. The missing amounts are worked out first; then
// the kind of command may replace the title, and for some reasons the amounts as well.
void CGameBoard::ShowCommandShortage(CInteractionObj* object, CMyButton* button) {
    if (object == nullptr || button == nullptr) {
        return;
    }
    button->StartPulse(2, 6, 6);
    const CActionKind kind = GetCommandButtonKind(button);
    CShortagePanel panel;
    panel.title = Text(kMissingTitle);
    panel.object = object;
    panel.button = button;
    int32_t goldCost = 0;
    int32_t foodCost = 0;
    int32_t woodCost = 0;
    int32_t coalCost = 0;
    object->GetActionCost(kind, &goldCost, &foodCost, &woodCost, &coalCost);
    const struct {
        int32_t cost;
        int32_t have;
        std::u16string* text;
        const CImageInfo* icon;
    } amounts[] = {{goldCost, gold, &panel.goldText, &goldCostImage},
                   {foodCost, food, &panel.foodText, &foodCostImage},
                   {woodCost, wood, &panel.woodText, &woodCostImage},
                   {coalCost, coal, &panel.coalText, &coalCostImage}};
    // Only the gap is shown: a cost of 50 with 30 in stock gives the text 20. A resource that
    // suffices keeps an empty text and adds no width.
    for (const auto& amount : amounts) {
        if (amount.have < amount.cost) {
            *amount.text = Format(u"%i", amount.cost - amount.have);
            // Each missing resource widens the panel by its text, its icon and a gap of 10.
            panel.width += (hintFont != nullptr ? hintFont->StringWidth(*amount.text) : 0) +
                           PanelIconWidth(*amount.icon) + kAmountGap;
        }
    }
    // For reasons that have nothing to do with resources: sets the title, empties the amounts and
    // takes back the width they added.
    const auto clearAmounts = [&panel](int32_t title) {
        panel.title = Text(title);
        for (std::u16string* const text : {&panel.goldText, &panel.foodText, &panel.woodText, &panel.coalText}) {
            text->clear();
        }
        panel.width = 0;
    };
    if (kind == ActionAddWorker) {
        // A building that is long in the making counts the workers needed to build it, others the
        // most they can employ.
        const int32_t places = object->IsLongTimeBuilding() ? object->GetWorkersToBuild() : object->GetMaxWorkers();
        if (CountPersonsTargeting(object, true) == places) {
            panel.title = Text(kNoFreePlaceTitle);
        } else {
            // There is still a place, so what is missing is a free worker; missing resources stay
            // listed beside it.
            panel.workerText = u"1";
        }
    } else if (kind == ActionRemoveWorker) {
        panel.title = Text(kNobodyToRemoveTitle);
    } else if (kind == ActionBuyWorker && workerCount >= maxWorkers) {
        // With a full camp the price no longer matters, so missing amounts are dropped.
        clearAmounts(kCampFullTitle);
    } else if (PanelIsTrade(kind) && panel.goldText.empty() && panel.foodText.empty() && panel.woodText.empty() &&
               panel.coalText.empty()) {
        // Nothing is short, so the trade must be disabled for another reason, and the title says
        // it is already ordered.
        clearAmounts(kAlreadyOrderedTitle);
    }
    shortagePanels.push_back(std::move(panel));
}

// Returns true when the click hit a disabled button on view. Only the first hit counts, so one
// click opens one panel.
bool CGameBoard::HandleDisabledCommandClick() {
    if (selectedObject == nullptr) {
        return false;
    }
    for (const auto& [kind, button] : commandButtons) {
        if (button->IsVisible() && button->IsDisabled() && button->Contains(gMouseX, gMouseY)) {
            ShowCommandShortage(selectedObject, button);
            PlayLevelSound("sounds/not_enough_res");
            return true;
        }
    }
    return false;
}

// The same for the floating upgrade buttons, with the difference that the building shows the
// shortage itself.
bool CGameBoard::HandleDisabledUpgradeClick() {
    for (CBuilding* const building : buildingOrder) {
        const auto found = upgradeButtons.find(building);
        if (found == upgradeButtons.end()) {
            continue;
        }
        const CMyButton& button = *found->second;
        if (button.IsVisible() && button.IsDisabled() && found->second->Contains(gMouseX, gMouseY)) {
            // The slots follow the parameter order of GetUpgradeCost and are passed on to
            // ShowShortage in that same order.
            std::array<int32_t, 5> cost{};
            building->GetUpgradeCost(&cost[0], &cost[1], &cost[2], &cost[3], &cost[4]);
            building->ShowShortage(cost[0], cost[1], cost[2], cost[3], cost[4], true);
            return true;
        }
    }
    return false;
}

// Runs the fades once per update. At 0.02 a step, a full fade takes 50 updates.
void CGameBoard::UpdateCommandPanels() {
    for (CShortagePanel& panel : shortagePanels) {
        const bool hovered =
                panel.button != nullptr && panel.button->IsVisible() && panel.button->Contains(gMouseX, gMouseY);
        // Hovering resets the idle time, so it counts only unbroken time away from the button. A
        // hidden button counts as left.
        panel.idleTime = hovered ? 0 : panel.idleTime + kUpdateSeconds;
        if (panel.fadingOut) {
            panel.alpha -= kFadeStep;
        } else {
            panel.alpha += kFadeStep;
            // Once set, the flag is not cleared here: returning the mouse does not bring a fading
            // panel back.
            panel.fadingOut = panel.idleTime > kPanelIdleLimit;
        }
        panel.alpha = std::clamp(panel.alpha, 0.0f, 1.0f);
    }
    // Both conditions are needed, as a panel still fading in must not be dropped for its low
    // alpha.
    std::erase_if(shortagePanels, [](const CShortagePanel& panel) { return panel.fadingOut && panel.alpha <= 0; });
    for (auto& [button, label] : buttonCostTexts) {
        const bool panelOpen =
                std::any_of(shortagePanels.begin(), shortagePanels.end(),
                            [button = button](const CShortagePanel& panel) { return panel.button == button; });
        // Panels that are done have been removed above, so a label can come back in the same
        // update. It fades out while a shortage panel of its button is open.
        const bool showing = button->GetHoverTime() > kLabelHoverDelay && !panelOpen;
        label.alpha = std::clamp(label.alpha + (showing ? kFadeStep : -kFadeStep), 0.0f, 1.0f);
    }
}

// Moves each button to the spot its building gives, cutting fractions off, and shows it only while
// an upgrade is possible.
void CGameBoard::PlaceUpgradeButtons() {
    for (CBuilding* const building : buildingOrder) {
        if (const auto found = upgradeButtons.find(building); found != upgradeButtons.end()) {
            CMyButton& button = *found->second;
            button.Move(static_cast<int32_t>(building->upgradeButtonX), static_cast<int32_t>(building->upgradeButtonY));
            button.SetVisible(building->CanUpgrade());
        }
    }
}

// Works on visible buttons only, so it depends on the visibility set by PlaceUpgradeButtons.
void CGameBoard::RefreshUpgradeButtons() {
    for (CBuilding* const building : buildingOrder) {
        const auto found = upgradeButtons.find(building);
        if (found == upgradeButtons.end() || !found->second->IsVisible()) {
            continue;
        }
        // An upgrade already under way disables the button even if another would be available.
        const bool enabled = building->IsActionAvailable(ActionUpgrade) && building->actionKind != ActionUpgrade;
        found->second->SetDisabled(!enabled);
        found->second->SetMouseVisible(enabled);
    }
}

}  // namespace Lark
