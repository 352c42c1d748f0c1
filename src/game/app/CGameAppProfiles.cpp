#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"

namespace Lark {

namespace {

// The level whose result tells a returning player from a new one.
constexpr int32_t kFirstLevel = 0;

}  // namespace

CUserProfile* CGameApp::GetActiveUser() const {
    return profileManager != nullptr ? profileManager->GetActiveUser() : nullptr;
}

void CGameApp::EnsureTechnicalUser() {
    if (profileManager != nullptr) {
        profileManager->CreateTechnicalUser();
    }
}

bool CGameApp::IsNewPlayer() const {
    const CUserProfile* const user = GetActiveUser();
    return user == nullptr || !user->GetLevelResult(kFirstLevel, nullptr);
}

}  // namespace Lark
