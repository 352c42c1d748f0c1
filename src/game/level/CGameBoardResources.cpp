// Resources of the level: the four counters, and what floats and flies when they change.

#include <algorithm>
#include <array>

#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CFloatingText.h"
#include "game/level/CFlyingIcon.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

namespace Lark {

namespace {

// Each further text of one payment starts this much later than the one before.
constexpr float kSpendTextInterval = 0.45f;
// The level number that CheckGoldenFoundryDialog compares with levelNumber and also asks the
// profile for a result under.
constexpr int32_t kGoldenFoundryLevel = 19;
// Profile flag that is "yes" once the dialog has been opened, which keeps it to one showing per
// profile.
constexpr const char* kGoldenFoundryFlag = "was_level_19_golden_foundry_dlg";

// One resource of a payment, under the name by which ResourceIcon and GetResourceCounterPoint find
// its picture and its place. The name points at a string literal, so nothing is owned or freed.
struct NamedAmount {
    const char* name;
    int32_t amount;
};

// The amounts of a payment in the order its texts and icons appear.
std::array<NamedAmount, 4> InPaymentOrder(int32_t gold, int32_t food, int32_t wood, int32_t coal) {
    return {{{"gold", gold}, {"food", food}, {"wood", wood}, {"coal", coal}}};
}

}  // namespace

// Goes through ResourceCounter, so the names are matched in one place. An unknown name gives 0,
// which the caller can't tell from an empty counter.
int32_t CGameBoard::GetResourceCount(const std::string& name) {
    if (const int32_t* const counter = ResourceCounter(name)) {
        return *counter;
    }
    return 0;
}

// Hands out the address of the board's own counter, so a caller can write through it, as
// OnResourceDelivered does. Such a caller has to pass the new value through BoundResourceCount
// itself. The match is exact, and null comes back for other names, such as goods that exist only
// in the mini-game.
int32_t* CGameBoard::ResourceCounter(const std::string& name) {
    if (name == "gold") {
        return &gold;
    }
    if (name == "food") {
        return &food;
    }
    if (name == "wood") {
        return &wood;
    }
    if (name == "coal") {
        return &coal;
    }
    return nullptr;
}

// Takes 64 bits so that callers can add or subtract two 32-bit values without overflow before the
// clamp. Paying 50 out of 30 arrives here as -20 and becomes 0; a sum above kMaxResourceCount
// becomes that limit.
int32_t CGameBoard::BoundResourceCount(int64_t count) {
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, kMaxResourceCount));
}

// Where a resource's counter stands on the screen, from left to right coal, food, gold, wood.
// CreateSpendIcons starts its icons here; an unknown name gives a default point.
CFloatPoint CGameBoard::GetResourceCounterPoint(const std::string& name) {
    if (name == "gold") {
        return {501, 23};
    }
    if (name == "wood") {
        return {579, 23};
    }
    if (name == "food") {
        return {425, 23};
    }
    if (name == "coal") {
        return {345, 23};
    }
    return {};
}

// Only compares, nothing is reserved, so a caller must take the amounts before something else
// spends them. With 0 workers or fewer, free workers are not counted at all and the resources
// alone decide.
bool CGameBoard::CanAfford(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount,
                           int32_t workers) {
    return gold >= goldAmount && food >= foodAmount && wood >= woodAmount && coal >= coalAmount &&
           (workers <= 0 || CountFreeWorkers() >= workers);
}

// The counters change first because the steps after them work from the new counts. The position is
// used for the goals alone; no floating text is made here.
void CGameBoard::AddResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount, float x,
                              float y) {
    AddToCounters(goldAmount, foodAmount, woodAmount, coalAmount);
    UpdateGoals(x, y, false);
    UpdateBuildingPanel(true);
    RefreshUpgradeButtons();
    CheckGoldenFoundryDialog();
}

// Changes the numbers and refreshes nothing, which is left to the caller. Each sum is widened to
// 64 bits before it is bounded, and a negative amount lowers its counter, at most down to 0.
void CGameBoard::AddToCounters(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount) {
    gold = BoundResourceCount(int64_t{gold} + goldAmount);
    food = BoundResourceCount(int64_t{food} + foodAmount);
    wood = BoundResourceCount(int64_t{wood} + woodAmount);
    coal = BoundResourceCount(int64_t{coal} + coalAmount);
}

// Doesn't refuse a payment that is too high: the counter just stops at 0. Whoever calls this needs
// to have asked CanAfford first. Unlike AddResources it doesn't touch the goals.
void CGameBoard::TakeResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount) {
    gold = BoundResourceCount(int64_t{gold} - goldAmount);
    food = BoundResourceCount(int64_t{food} - foodAmount);
    wood = BoundResourceCount(int64_t{wood} - woodAmount);
    coal = BoundResourceCount(int64_t{coal} - coalAmount);
    UpdateBuildingPanel(true);
    RefreshUpgradeButtons();
}

// Shows a payment as negative floating texts at the position and then takes it. With displayOnly
// the texts appear and the counters stay, for a payment that is taken elsewhere or not at all.
void CGameBoard::SpendResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount, float x,
                                float y, bool displayOnly) {
    float delay = 0;
    for (const NamedAmount& spent : InPaymentOrder(goldAmount, foodAmount, woodAmount, coalAmount)) {
        // An amount of zero uses up no delay, so the texts stay evenly spaced: 10 gold, 0 food, 5
        // wood and 2 coal start at 0, 0.45 and 0.9.
        if (spent.amount > 0) {
            ShowResourceText(x, y, -spent.amount, spent.name, delay);
            delay += kSpendTextInterval;
        }
    }
    if (!displayOnly) {
        TakeResources(goldAmount, foodAmount, woodAmount, coalAmount);
    }
}

// Points at images held by the board, so the result is valid no longer than the board. Null tells
// ShowResourceText to look for the picture elsewhere.
const CImageInfo* CGameBoard::ResourceIcon(const std::string& name) const {
    if (name == "gold") {
        return &goldCostImage;
    }
    if (name == "food") {
        return &foodCostImage;
    }
    if (name == "wood") {
        return &woodCostImage;
    }
    if (name == "coal") {
        return &coalCostImage;
    }
    return nullptr;
}

// The sign of the amount is kept: SpendResources passes negative values, a pick-up a positive one.
// Names without a cost image get their picture from the luggage folder, but only on level 0.
void CGameBoard::ShowResourceText(float x, float y, int32_t amount, const std::string& name, float delay) {
    CImageInfo icon;
    if (const CImageInfo* const cost = ResourceIcon(name)) {
        icon = *cost;
    } else if (levelNumber == 0 && gGameApp != nullptr) {
        icon = gGameApp->GetImage("images/buildings/luggage/" + name, true);
    }
    // A text without a picture is not shown at all, so an unknown resource name ends here.
    if (icon.image == nullptr) {
        return;
    }
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::DigitsFont) : nullptr;
    floatingTexts.push_back(std::make_unique<CFloatingText>(x, y, amount, icon, delay, font));
}

// Update returning true means that the text is finished; erasing its entry also destroys it.
void CGameBoard::UpdateFloatingTexts() {
    std::erase_if(floatingTexts, [](const std::unique_ptr<CFloatingText>& text) { return text->Update(); });
}

void CGameBoard::DrawFloatingTexts(Graphics* g) {
    for (const std::unique_ptr<CFloatingText>& text : floatingTexts) {
        text->Draw(g);
    }
}

// The icons fly from their HUD counters to the given point and all start together, unlike the
// texts of SpendResources. The counters stay as they are. The returned serials, in payment order,
// let the caller ask IsIconFlying when a payment has arrived.
std::vector<uint32_t> CGameBoard::CreateSpendIcons(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount,
                                                   int32_t coalAmount, float x, float y) {
    std::vector<uint32_t> serials;
    for (const NamedAmount& spent : InPaymentOrder(goldAmount, foodAmount, woodAmount, coalAmount)) {
        if (spent.amount <= 0) {
            continue;
        }
        const std::string name = spent.name;
        // Without an app the icon has an empty picture, but it still gets a serial and flies, so a
        // caller waiting for it works the same way.
        const CImageInfo image =
                gGameApp != nullptr ? gGameApp->GetImage("images/resources/" + name, false) : CImageInfo{};
        const CFloatPoint start = GetResourceCounterPoint(name);
        auto icon = std::make_unique<CFlyingIcon>(image, start.x, start.y, x, y);
        icon->serial = NextResourceSerial();
        serials.push_back(icon->serial);
        flyingIcons.push_back(std::move(icon));
    }
    return serials;
}

// False means arrived as well as never made, because UpdateFlyingIcons erases finished icons.
// Serial 0 stands for no icon.
bool CGameBoard::IsIconFlying(uint32_t serial) {
    return serial != 0 &&
           std::any_of(flyingIcons.begin(), flyingIcons.end(),
                       [serial](const std::unique_ptr<CFlyingIcon>& icon) { return icon->serial == serial; });
}

void CGameBoard::UpdateFlyingIcons() {
    std::erase_if(flyingIcons, [](const std::unique_ptr<CFlyingIcon>& icon) { return icon->Update(); });
}

void CGameBoard::DrawFlyingIcons(Graphics* g) {
    for (const std::unique_ptr<CFlyingIcon>& icon : flyingIcons) {
        icon->Draw(g);
    }
}

// Flying icons and spawned resources draw from this one sequence, so a serial given to one is not
// given to the other.
uint32_t CGameBoard::NextResourceSerial() {
    return ++lastResourceSerial;
}

void CGameBoard::PulseSourcesOfResource(const std::string& name) {
    for (CBuilding* const building : buildingOrder) {
        building->PulseIfResource(name);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        producer->PulseIfResource(name);
    }
}

// The first match in buildingOrder wins if several buildings share the base type; null if there is
// none.
CBuilding* CGameBoard::FindBuildingByType(const std::string& type) const {
    const auto found = std::find_if(buildingOrder.begin(), buildingOrder.end(),
                                    [&type](const CBuilding* building) { return building->baseType == type; });
    return found != buildingOrder.end() ? *found : nullptr;
}

// Runs after resources are credited, by AddResources and by OnResourceDelivered. The cheap tests
// come first: the right level, a profile, no result for this level yet, and the dialog not shown
// before.
void CGameBoard::CheckGoldenFoundryDialog() {
    if (levelNumber != kGoldenFoundryLevel || profile == nullptr ||
        profile->GetLevelResult(kGoldenFoundryLevel, nullptr) || profile->GetFlag(kGoldenFoundryFlag) == "yes") {
        return;
    }
    CBuilding* const foundry = FindBuildingByType("golden_foundry");
    // If no work point can be chosen for the foundry, the flag stays unset and the next credit
    // tries again.
    if (foundry == nullptr || ChooseWorkPoint(foundry, nullptr, 0) == nullptr) {
        return;
    }
    int32_t goldAmount = 0;
    int32_t foodAmount = 0;
    int32_t woodAmount = 0;
    int32_t coalAmount = 0;
    // The amounts that GetProduction reports are tested like a price. Passing 0 workers keeps busy
    // workers from holding the dialog back.
    foundry->GetProduction(&goldAmount, &foodAmount, &woodAmount, &coalAmount);
    if (!CanAfford(goldAmount, foodAmount, woodAmount, coalAmount, 0)) {
        return;
    }
    gameDialog = OpenGameDialog("data/game_dialogs/level_19_golden_foundry.xml");
    profile->SetFlag(kGoldenFoundryFlag, "yes");
}

}  // namespace Lark
