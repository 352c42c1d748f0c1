// In-level dialogs: the board holds at most one, opens it over the running one, passes it the
// tutorial events, its presses and its skip button, updates and draws it.

#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr const char* kLoseStarDialog = "data/game_dialogs/tutorial_lose_star.xml";
constexpr const char* kLoseStarFlag = "tutorial_lose_star_shown";

}  // namespace

// ownedGameDialog owns the dialog and gameDialog is a plain pointer to it, so both change
// together. The returned pointer is valid only until the dialog ends or another one is opened.
CGameDialog* CGameBoard::OpenGameDialog(const std::string& path) {
    // The old dialog goes first: it hides the skip button that the new one shows again.
    gameDialog = nullptr;
    // Assigning the new dialog alone would not do: make_unique would construct it before the
    // assignment destroyed the old one.
    ownedGameDialog.reset();
    ownedGameDialog = std::make_unique<CGameDialog>(path, skipDialogButton.get(), this);
    gameDialog = ownedGameDialog.get();
    return gameDialog;
}

// True only on the update in which the dialog ends and is destroyed; false while it runs and when
// there is none.
bool CGameBoard::UpdateGameDialog() {
    if (gameDialog == nullptr || !gameDialog->Update()) {
        return false;
    }
    gameDialog = nullptr;
    ownedGameDialog.reset();
    return true;
}

// Level 0 holds its persons still whether or not a dialog is open; elsewhere only an open dialog
// can stop them.
bool CGameBoard::PersonsMayUpdate() {
    if (levelNumber == 0) {
        return false;
    }
    return gameDialog == nullptr || gameDialog->AllowsPersonsUpdate();
}

// An event that comes while no dialog is open is dropped, not kept for a later one.
void CGameBoard::NotifyWorkerAdded(CBuilding* building) {
    if (gameDialog != nullptr) {
        gameDialog->OnWorkerAdded(building);
    }
}

void CGameBoard::NotifyWolfTutorial() {
    if (gameDialog != nullptr) {
        gameDialog->OnWolfTutorial();
    }
}

void CGameBoard::NotifyWorkerBought() {
    if (gameDialog != nullptr) {
        gameDialog->OnWorkerBought();
    }
}

bool CGameBoard::OfferPressToGameDialog() {
    if (gameDialog == nullptr) {
        return false;
    }
    // Refreshed first, so that the dialog judges the press by what lies under the mouse now. The
    // hovered object may be null here.
    UpdateHoveredObject();
    if (!gameDialog->HandleClick(hoveredObject)) {
        return false;
    }
    PlayLevelSound("sounds/dialog_click");
    return true;
}

void CGameBoard::FilterHoveredByGameDialog() {
    if (gameDialog != nullptr && hoveredObject != nullptr && !gameDialog->IsClickAllowed(hoveredObject)) {
        hoveredObject = nullptr;
    }
}

void CGameBoard::OfferButtonToGameDialog() {
    if (gameDialog != nullptr) {
        gameDialog->OnClickSkip();
    }
}

void CGameBoard::SkipGameDialog() {
    if (gameDialog == nullptr) {
        return;
    }
    // The dialog is not destroyed here; it stays owned until UpdateGameDialog sees its Update
    // return true.
    gameDialog->Close();
    if (tutorialRunning) {
        tutorialBuildingStep = true;
    }
}

// UpdateTimerAndMedals calls this when the gold medal drops. The profile flag limits the dialog to
// one showing per profile, across levels.
void CGameBoard::OpenLoseStarTutorial() {
    if (profile == nullptr || levelNumber == 0 || profile->GetFlag(kLoseStarFlag) == "yes") {
        return;
    }
    profile->SetFlag(kLoseStarFlag, "yes");
    // A dialog still running at this moment is replaced.
    gameDialog = OpenGameDialog(kLoseStarDialog);
}

std::string CGameBoard::GetGameDialogMarker() {
    const CDialogPhrase* const phrase = gameDialog != nullptr ? gameDialog->GetCurrentPhrase() : nullptr;
    return phrase != nullptr ? phrase->specialMarker : std::string();
}

// Moves the arrow of the first phrase, whichever phrase is current.
void CGameBoard::PlaceGameDialogArrow(float x, float y) {
    CDialogPhrase* const first = gameDialog != nullptr ? gameDialog->GetPhrase(0) : nullptr;
    if (first != nullptr && first->arrow != nullptr) {
        first->arrow->SetPosition(x, y);
    }
}

void CGameBoard::DrawGameDialogArrow(Graphics* g) {
    if (gameDialog != nullptr) {
        gameDialog->DrawArrow(g);
    }
}

void CGameBoard::DrawGameDialog(Graphics* g) {
    if (gameDialog != nullptr) {
        gameDialog->Draw(g);
    }
}

}  // namespace Lark
