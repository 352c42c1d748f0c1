// What a building's orders and commands cost, paying and refunding them, whether a command is
// available, the shortage feedback and the production figures shown to the player.
#include <iterator>
#include <string>

#include "framework/core/LarkFormat.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPulse.h"

namespace {

constexpr int32_t kBuildingCostsPulseRepeats = 3;
constexpr float kAttentionFadeStep = 2;

// The four amounts of an order, in the order gold, food, wood, coal.
struct Amounts {
    int32_t gold = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t coal = 0;

    bool IsZero() const { return gold == 0 && food == 0 && wood == 0 && coal == 0; }
};

// The four cost helpers fill Amounts by position, so their values must keep the order of its
// fields: gold, food, wood, coal.
Amounts BuildCosts(const CBuildingSettings& settings) {
    return {settings.goldBuildCost, settings.foodBuildCost, settings.woodBuildCost, settings.coalBuildCost};
}

Amounts RepairCosts(const CBuildingSettings& settings) {
    return {settings.goldRepairCost, settings.foodRepairCost, settings.woodRepairCost, settings.coalRepairCost};
}

Amounts UpgradeCosts(const CBuildingSettings& settings) {
    return {settings.goldUpgradeCost, settings.foodUpgradeCost, settings.woodUpgradeCost, settings.coalUpgradeCost};
}

Amounts ButtonCosts(const CActionButtonSettings& button) {
    return {button.goldCost, button.foodCost, button.woodCost, button.coalCost};
}

// This test and the one for wood rely on the three kinds of each trade being consecutive in
// CActionKind.
bool CostIsFoodTrade(CActionKind kind) {
    return kind >= ActionBuyFood1 && kind <= ActionBuyFood3;
}

bool CostIsWoodTrade(CActionKind kind) {
    return kind >= ActionBuyWood1 && kind <= ActionBuyWood3;
}

}  // namespace

// Returns the first button of the kind, or null if the building has none. The pointer leads into
// settings.actionButtons, so it must not be kept across a change of that list.
const CActionButtonSettings* CBuilding::FindButton(CActionKind kind) const {
    for (const CActionButtonSettings& button : settings.actionButtons) {
        if (button.kind == kind) {
            return &button;
        }
    }
    return nullptr;
}

// With a hero at work the order needs no worker at all, so the affordability check is left with
// the resources alone.
int32_t CBuilding::WorkersForOrder() const {
    if (heroWorks) {
        return 0;
    }
    return state == CBuildingState::NotBuilt || state == CBuildingState::Broken ? settings.workersToBuildCount : 1;
}

// Decides by state whether an order can be given. The flag checkCosts matters only for an unbuilt
// or broken building, and force only for an idle one; every other state refuses.
bool CBuilding::CanInteract(bool checkCosts, bool force, bool showShortage) {
    Amounts costs;
    if (state == CBuildingState::NotBuilt || state == CBuildingState::Broken) {
        if (!checkCosts) {
            return true;
        }
        costs = state == CBuildingState::NotBuilt ? BuildCosts(settings) : RepairCosts(settings);
    } else if (state == CBuildingState::Idle) {
        if (force) {
            return true;
        }
        if (!settings.interactipable) {
            return false;
        }
    } else {
        return false;
    }
    // An idle building gets here with all costs at 0, so only the free worker is really tested,
    // and with a hero not even that.
    const int32_t workers = WorkersForOrder();
    if (board->CanAfford(costs.gold, costs.food, costs.wood, costs.coal, workers)) {
        return true;
    }
    // An unreachable building gives no shortage feedback, since resources would not make the order
    // possible.
    if (reachable && showShortage) {
        ShowShortage(costs.gold, costs.food, costs.wood, costs.coal, workers, true);
    }
    return false;
}

// Without a button of this kind the outputs are left untouched, so callers must set them
// beforehand, as PayForAction and RefundAction do with zeroed Amounts.
void CBuilding::GetActionCost(CActionKind kind, int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal) {
    if (const CActionButtonSettings* const button = FindButton(kind)) {
        *gold = button->goldCost;
        *food = button->foodCost;
        *wood = button->woodCost;
        *coal = button->coalCost;
    }
}

void CBuilding::BeginAction(CActionKind kind) {
    actionKind = kind;
    if (kind == ActionNone) {
        return;
    }
    if (kind == ActionUpgrade) {
        // An upgrade is carried out with the building interaction; RefundAction puts the name for
        // the current state back.
        currentInteraction = settings.buildInteractionName;
    }
    if (IsTrader()) {
        if (const CActionButtonSettings* const button = FindButton(kind)) {
            // A trader's product depends on the button pressed, so it is copied into the settings.
            // From then on GetProduction and the HUD line report the goods of this order.
            settings.resourceName = button->produceName;
            settings.resourceCount = button->produceCount;
            settings.spawnResourceBatchCount = button->spawnResourceBatchCount;
        }
    }
}

void CBuilding::PayForAction(CActionKind kind) {
    // Every amount starts at 0: a kind without a button leaves them so.
    Amounts costs;
    if (IsTrader()) {
        GetActionCost(kind, &costs.gold, &costs.food, &costs.wood, &costs.coal);
    } else if (baseType == "camp" && kind == ActionBuyWorker) {
        GetActionCost(kind, &costs.gold, &costs.food, &costs.wood, &costs.coal);
    } else if (kind == ActionUpgrade) {
        // An upgrade is told by its kind and has to be tested before the state, which decides only
        // between building and repairing.
        costs = UpgradeCosts(settings);
    } else if (state == CBuildingState::NotBuilt) {
        costs = BuildCosts(settings);
    } else if (state == CBuildingState::Broken) {
        costs = RepairCosts(settings);
    }
    // An order that costs nothing does not reach the board at all.
    if (!costs.IsZero()) {
        board->SpendResources(costs.gold, costs.food, costs.wood, costs.coal, effectX, effectY, false);
    }
}

// Undoes an order: restores the interaction name that fits the state, works out what was paid,
// clears the action and gives the amounts back.
void CBuilding::RefundAction(CActionKind kind) {
    if (state == CBuildingState::Idle) {
        currentInteraction = settings.interactionName;
    } else if (state == CBuildingState::NotBuilt || state == CBuildingState::Broken) {
        currentInteraction = settings.buildInteractionName;
    }
    Amounts refund;
    // Reads the stored action and not the kind passed in, so actionKind may be cleared only after
    // the refund has been worked out.
    if (actionKind == ActionUpgrade) {
        refund = UpgradeCosts(settings);
    } else if (baseType == "indian_hut" || baseType == "sawmill_money") {
        // Each trading post gives back only its own trade, food for indian_hut and wood for
        // sawmill_money; for another kind the refund stays at zero.
        const bool inRange = baseType == "indian_hut" ? CostIsFoodTrade(kind) : CostIsWoodTrade(kind);
        if (inRange) {
            GetActionCost(kind, &refund.gold, &refund.food, &refund.wood, &refund.coal);
        }
    } else if (state == CBuildingState::NotBuilt) {
        refund = BuildCosts(settings);
    } else if (state == CBuildingState::Broken) {
        refund = RepairCosts(settings);
    }
    actionKind = ActionNone;
    if (!refund.IsZero()) {
        board->AddResources(refund.gold, refund.food, refund.wood, refund.coal, 0, 0);
    }
}

// Two gates in turn: the button, if there is one, must have enough stock and be affordable, then
// the switch checks what the state and the worker counts allow.
bool CBuilding::IsActionAvailable(CActionKind kind) {
    if (const CActionButtonSettings* const button = FindButton(kind)) {
        if (CostIsFoodTrade(kind) || CostIsWoodTrade(kind)) {
            const int32_t remaining = GetRemainingProduction();
            // A negative remainder means an unlimited stock and passes. With 20 left, a button
            // that gives 30 is refused, because an order is not filled in part.
            if (remaining >= 0 && remaining < button->produceCount) {
                return false;
            }
        }
        // Outside the range from ActionAddWorker to ActionBuyWorker every kind needs a free
        // worker; inside it only adding a worker and upgrading do.
        const bool needsWorker =
                kind == ActionAddWorker || kind == ActionUpgrade || kind < ActionAddWorker || kind > ActionBuyWorker;
        const Amounts costs = ButtonCosts(*button);
        if (!board->CanAfford(costs.gold, costs.food, costs.wood, costs.coal, needsWorker ? 1 : 0)) {
            return false;
        }
    }
    const bool producing = state == CBuildingState::Working || state == CBuildingState::Delivering;
    switch (kind) {
        case ActionAddWorker:
            if (settings.workerPlacedInside) {
                if (depleted || (state != CBuildingState::Idle && !producing)) {
                    return false;
                }
                // Persons already sent here count towards the limit: a level 2 building with one
                // of them still has room for a second.
                return board->CountPersonsTargeting(this, true) < GetMaxWorkers();
            }
            if (settings.longTimeBuildingProcces &&
                (state == CBuildingState::NotBuilt || state == CBuildingState::Building)) {
                return board->CountPersonsTargeting(this, true) < settings.workersToBuildCount;
            }
            return false;
        case ActionRemoveWorker:
            if (settings.workerPlacedInside) {
                return producing;
            }
            if (settings.longTimeBuildingProcces) {
                if (state == CBuildingState::Building) {
                    return board->CountBusyPersonsAt(this) > 0;
                }
                if (state == CBuildingState::NotBuilt) {
                    return board->CountBusyPersonsAt(this) != 0;
                }
            }
            return false;
        case ActionUpgrade: {
            if ((state != CBuildingState::Idle && !producing) || level > 2) {
                return false;
            }
            const Amounts costs = UpgradeCosts(settings);
            // An idle building needs a free worker for the upgrade, while a producing one asks for
            // resources only.
            return board->CanAfford(costs.gold, costs.food, costs.wood, costs.coal,
                                    state == CBuildingState::Idle ? 1 : 0);
        }
        case ActionBuyFood1:
        case ActionBuyFood2:
        case ActionBuyFood3:
            // Food is sold to one customer at a time: somebody already heading here blocks the
            // next order.
            return state == CBuildingState::Idle && board->CountPersonsTargeting(this, false) == 0;
        case ActionBuyWood1:
        case ActionBuyWood2:
        case ActionBuyWood3:
            return state == CBuildingState::Idle;
        case ActionBuyWorker:
            return board->GetMaxWorkers() > board->GetWorkerCount();
        default:
            return false;
    }
}

// Tells only whether the building is in a condition to be upgraded; the price is not looked at and
// comes from GetUpgradeCost.
bool CBuilding::CanUpgrade() const {
    return level <= 1 && state >= CBuildingState::Idle && state <= CBuildingState::WaitingForInputs && !depleted &&
           enabled;
}

void CBuilding::GetUpgradeCost(int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal, int32_t* workers) const {
    *gold = settings.goldUpgradeCost;
    *food = settings.foodUpgradeCost;
    *wood = settings.woodUpgradeCost;
    *coal = settings.coalUpgradeCost;
    *workers = 1;
}

void CBuilding::ShowShortage(int32_t gold, int32_t food, int32_t wood, int32_t coal, int32_t workers, bool playSound) {
    if (playSound) {
        PlayBuildingSound("sounds/not_enough_res");
    }
    // Setting the flag is all it takes to show the panel: UpdateCostTooltipAlphas fades it in and
    // later clears the flag.
    shortageShown = true;
    // All texts are emptied first, so that nothing from an earlier shortage remains beside the new
    // figures.
    for (std::u16string& text : missingTexts) {
        text.clear();
    }
    // The order matters: slots 0 to 3 of missingTexts belong to gold, food, wood and coal, and
    // slot 4 to workers.
    const struct {
        const char* name;
        int32_t amount;
    } wanted[] = {{"gold", gold}, {"food", food}, {"wood", wood}, {"coal", coal}};
    for (size_t index = 0; index < std::size(wanted); ++index) {
        const int32_t have = board->GetResourceCount(wanted[index].name);
        // The text gives the gap and not the price: 50 wanted with 30 in stock shows 20. The
        // places that supply the resource pulse along with it.
        if (wanted[index].amount > have) {
            missingTexts[index] = Lark::Format(u"%i", wanted[index].amount - have);
            board->PulseSourcesOfResource(wanted[index].name);
        }
    }
    const int32_t free = board->CountFreeWorkers();
    if (workers > free) {
        missingTexts[4] = Lark::Format(u"%i", workers - free);
    }
}

// Uses the same panel as a shortage, but with every text empty, as nothing is missing.
void CBuilding::ShowWayBlocked() {
    shortageShown = true;
    for (std::u16string& text : missingTexts) {
        text.clear();
    }
}

bool CBuilding::ShowClickDialog() {
    if (clickDialog.empty()) {
        return false;
    }
    if (attentionIcon != nullptr) {
        attentionIcon->FadeOut(kAttentionFadeStep, 0);
    }
    board->OpenGameDialog(clickDialog);
    // The dialog opens once: with the name cleared, the next call returns false and the panels
    // stop being held down for it. Clearing must follow the opening, which needs the name.
    clickDialog.clear();
    return true;
}

void CBuilding::PulseIfResource(const std::string& name) {
    if (!enabled || depleted) {
        return;
    }
    // A concentrate takes the place of the plain resource, so such a building does not pulse for
    // resourceName.
    const std::string& produced =
            settings.resourceConcentrateName.empty() ? settings.resourceName : settings.resourceConcentrateName;
    // The resource given on completion counts only until the building is built. The two trading
    // posts answer to their goods by type, whatever the last order left in resourceName.
    if (name == produced || (name == settings.spawnWhenBuiltName && state == CBuildingState::NotBuilt) ||
        (name == "food" && baseType == "indian_hut") || (name == "wood" && baseType == "sawmill_money")) {
        pulse->Start(kBuildingCostsPulseRepeats);
    }
}

void CBuilding::GetProduction(int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal) const {
    *gold = *food = *wood = *coal = 0;
    const auto put = [&](const std::string& name, int32_t count) {
        if (name == "gold") {
            *gold = count;
        } else if (name == "food") {
            *food = count;
        } else if (name == "wood") {
            *wood = count;
        } else if (name == "coal") {
            *coal = count;
        }
    };
    put(settings.resourceName, settings.resourceCount);
    if (!settings.resourceName2.empty()) {
        put(settings.resourceName2, settings.resourceCount2);
    }
}

// Returns 0 when depleted and -1 when there is no limit, so callers must test for a negative value
// before comparing. Otherwise 3 cycles of 10 give 30.
int32_t CBuilding::GetRemainingProduction() const {
    if (depleted) {
        return 0;
    }
    if (settings.spawnResourceCountBeforeEmpty <= 0) {
        return -1;
    }
    // BeginAction overwrites resourceCount with each trade, so a trader's stock is measured by its
    // first button, which keeps the figure steady.
    const int32_t perCycle = IsTrader() && !settings.actionButtons.empty() ? settings.actionButtons.front().produceCount
                                                                           : settings.resourceCount;
    return perCycle * settings.spawnResourceCountBeforeEmpty;
}
