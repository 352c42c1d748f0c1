/*
 * Connects the application to its player profiles: the manager built here reaches back into the
 * app through callbacks that capture it, so it must not outlive the app, while the remaining
 * methods also work when no manager exists.
 */
#include <utility>

#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

// The level whose result tells a returning player from a new one.
constexpr int32_t kFirstLevel = 0;

}  // namespace

std::unique_ptr<CProfileManager> CGameApp::MakeProfileManager() {
    CProfileManager::Callbacks callbacks;
    callbacks.userChanged = [this] {
        if (CBaseBoard* const board = GetBoard()) {
            board->UserChanged();
        }
    };
    callbacks.askForDifficulty = [this] {
        ShowSelectDifficultyDialog();
    };
    callbacks.text = [this](int32_t id) {
        return GetText(id);
    };
    return std::make_unique<CProfileManager>(std::move(callbacks));
}

CUserProfile* CGameApp::GetActiveUser() const {
    return profileManager != nullptr ? profileManager->GetActiveUser() : nullptr;
}

void CGameApp::EnsureTechnicalUser() {
    if (profileManager != nullptr) {
        profileManager->CreateTechnicalUser();
    }
}

// Having no manager or no active user counts as new too, as does a user without a result for level
// 0.
bool CGameApp::IsNewPlayer() const {
    const CUserProfile* const user = GetActiveUser();
    return user == nullptr || !user->GetLevelResult(kFirstLevel, nullptr);
}

}  // namespace Lark
