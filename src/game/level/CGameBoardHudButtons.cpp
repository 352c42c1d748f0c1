// The level's HUD buttons: made when the board joins the widget tree, gone when it leaves.

#include <memory>
#include <string>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

// The spare button has no pictures; it waits off screen at this size.
constexpr int32_t kSpareButtonSize = 100;
constexpr int32_t kSkipLabelText = 123;

struct HudButtonPlace {
    std::unique_ptr<CMyButton> CGameBoard::*member;
    // Without ".png"; null for a button without pictures.
    const char* image;
    bool hasDisabledImage;
    int32_t x;
    int32_t y;
    // ActionNone for a button that issues no command.
    CActionKind kind;
};

// In the order the buttons join the widget tree; a button's id is its place here, from 1.
constexpr HudButtonPlace kHudButtons[] = {
        {&CGameBoard::toMenuButton, "images/hud/to_menu_button", false, 926, 670, ActionNone},
        {&CGameBoard::addWorkerButton, "images/hud/add_worker_button", true, 650, 685, ActionAddWorker},
        {&CGameBoard::removeWorkerButton, "images/hud/remove_worker_button", true, 765, 685, ActionRemoveWorker},
        {&CGameBoard::spareButton, nullptr, false, -100, -100, ActionUpgrade},
        {&CGameBoard::buyFoodButton, "images/hud/buy_food_button", true, 645, 685, ActionBuyFood1},
        {&CGameBoard::buyFood2Button, "images/hud/buy_food_2_button", true, 733, 685, ActionBuyFood2},
        {&CGameBoard::buyFood3Button, "images/hud/buy_food_3_button", true, 821, 685, ActionBuyFood3},
        {&CGameBoard::buyWorkerButton, "images/hud/buy_worker_button", true, 560, 685, ActionBuyWorker},
        {&CGameBoard::buyWoodButton, "images/hud/buy_wood_button", true, 645, 685, ActionBuyWood1},
        {&CGameBoard::buyWood2Button, "images/hud/buy_wood_2_button", true, 733, 685, ActionBuyWood2},
        {&CGameBoard::buyWood3Button, "images/hud/buy_wood_3_button", true, 821, 685, ActionBuyWood3},
        {&CGameBoard::skipDialogButton, "images/dialogs/button_skip", false, 0, 0, ActionNone},
};

LarkImage* HudImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

// The button with the pictures of its place, sized to the normal one.
std::unique_ptr<CMyButton> MakeHudButton(const HudButtonPlace& place, int32_t id, ButtonListener* listener) {
    auto button = std::make_unique<CMyButton>(id, listener);
    int32_t width = kSpareButtonSize;
    int32_t height = kSpareButtonSize;
    if (place.image != nullptr) {
        const std::string name = place.image;
        LarkImage* const normal = HudImage(name);
        button->SetButtonImage(normal);
        button->SetOverImage(HudImage(name + "_over"));
        button->SetDownImage(HudImage(name + "_down"));
        if (place.hasDisabledImage) {
            button->SetDisabledImage(HudImage(name + "_disabled"));
        }
        width = normal != nullptr ? normal->GetWidth() : 0;
        height = normal != nullptr ? normal->GetHeight() : 0;
    }
    button->Resize(place.x, place.y, width, height);
    return button;
}

}  // namespace

void CGameBoard::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    commandButtons.clear();
    buttonCostTexts.clear();
    int32_t id = 1;
    for (const HudButtonPlace& place : kHudButtons) {
        std::unique_ptr<CMyButton>& slot = this->*place.member;
        // A board added again lets go of the buttons it made the first time.
        if (slot != nullptr && slot->GetParent() != nullptr) {
            slot->GetParent()->RemoveWidget(slot.get());
        }
        slot = MakeHudButton(place, id++, this);
        if (newManager != nullptr) {
            newManager->AddWidget(slot.get());
        }
        if (place.kind != ActionNone) {
            commandButtons[place.kind] = slot.get();
            buttonCostTexts[slot.get()] = CButtonCostLabel{};
        }
    }
    if (gGameApp != nullptr) {
        skipDialogButton->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        skipDialogButton->SetLabel(gGameApp->GetText(kSkipLabelText));
    }
    // The running in-level dialog shows it where it wants it.
    skipDialogButton->SetVisible(false);
    HideCommandButtons();
    CreateAbilityButtons();
}

void CGameBoard::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    if (oldManager == nullptr) {
        return;
    }
    for (const HudButtonPlace& place : kHudButtons) {
        if (CMyButton* const button = (this->*place.member).get()) {
            oldManager->RemoveWidget(button);
        }
    }
    for (CBuilding* const building : buildingOrder) {
        if (const auto found = upgradeButtons.find(building); found != upgradeButtons.end()) {
            oldManager->RemoveWidget(found->second.get());
        }
    }
    RemoveAbilityButtons();
}

}  // namespace Lark
