/*
 * Runs a screen whose back button leads to the town. The button is made anew each time the board
 * joins a widget manager, leaves the tree when the board is removed, and is deleted at the next
 * joining or with the board.
 */
#include "game/town/CTrophyRoomMenu.h"

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/town/CSelectLevelMenu.h"
#include "game/town/CTownBoard.h"

namespace Lark {

namespace {}  // namespace

CTrophyRoomMenu::CTrophyRoomMenu(const std::string& boardPath) : CBaseBoard(boardPath, true) {
    LoadBackgroundObjects();
    LoadBoardSounds();
    InitMusic();
}

CTrophyRoomMenu::~CTrophyRoomMenu() {
    ReleaseBackButton();
}

void CTrophyRoomMenu::ReleaseBackButton() {
    // The button leaves its parent before it is deleted, so that the tree keeps no pointer to a
    // dead widget; one already removed has no parent.
    if (backButton != nullptr && backButton->GetParent() != nullptr) {
        backButton->GetParent()->RemoveWidget(backButton.get());
    }
    backButton.reset();
}

void CTrophyRoomMenu::AddedToManager(WidgetManager* newManager) {
    CBaseBoard::AddedToManager(newManager);
    ReleaseBackButton();
    backButton = CSelectLevelMenu::MakeBackButton(this);
    if (newManager != nullptr) {
        newManager->AddWidget(backButton.get());
    }
}

void CTrophyRoomMenu::RemovedFromManager(WidgetManager* oldManager) {
    CBaseBoard::RemovedFromManager(oldManager);
    if (oldManager != nullptr && backButton != nullptr) {
        oldManager->RemoveWidget(backButton.get());
    }
}

void CTrophyRoomMenu::Update() {
    CSelectLevelMenu::UpdateMenu(*this);
}

void CTrophyRoomMenu::ButtonClicked(int32_t id) {
    // While another board is pending, further clicks are dropped, sound included.
    if (!pendingBoardPath.empty() || id != kBackButtonId) {
        return;
    }
    // Set before the town is requested, so the flag already holds when the town loads.
    gSkipTownPreload = true;
    PlaySoundOnce("sounds/button_click");
    RequestBoard(CTownBoard::kTownBoardPath, 0);
}

void CTrophyRoomMenu::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

}  // namespace Lark
