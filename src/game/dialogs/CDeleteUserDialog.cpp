/*
 * Supplies the question for CQuestionDialog and carries out a yes; a no changes nothing here. The
 * deletion notes the active player beforehand and compares afterwards, then brings cheat mode, the
 * board, an open user manager and the create-user dialog up to date in that order.
 */
#include "game/dialogs/CDeleteUserDialog.h"

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

constexpr int32_t kDeleteYesText = 1;
constexpr int32_t kDeleteNoText = 19;
constexpr int32_t kQuestionBeforeText = 153;
constexpr int32_t kQuestionAfterText = 154;

// Returns the profile itself rather than a yes or no, so that the caller can tell whether it is
// the very object that is active.
const CUserProfile* FirstOfName(const CProfileManager& profiles, const std::u16string& name) {
    for (int32_t index = 0; index < profiles.GetUserCount(); ++index) {
        const CUserProfile* const user = profiles.GetUser(index);
        if (user != nullptr && user->GetName() == name) {
            return user;
        }
    }
    return nullptr;
}

}  // namespace

CDeleteUserDialog::CDeleteUserDialog(LarkImage* picture, const std::u16string& userName)
    : CQuestionDialog(picture, kSlot,
                      Layout{kDeleteYesText, kDeleteNoText, kYesButtonTop, kNoButtonTop, kQuestionCentreY}),
      userName(userName) {
}

std::u16string CDeleteUserDialog::GetQuestion() const {
    if (gGameApp == nullptr) {
        return userName;
    }
    return gGameApp->GetText(kQuestionBeforeText) + userName + gGameApp->GetText(kQuestionAfterText);
}

void CDeleteUserDialog::Answered(bool yes) {
    if (yes) {
        DeleteTheUser();
    }
}

void CDeleteUserDialog::DeleteTheUser() {
    CProfileManager* const profiles = gGameApp != nullptr ? gGameApp->GetProfileManager() : nullptr;
    if (profiles == nullptr) {
        return;
    }
    const CUserProfile* const activeBefore = profiles->GetActiveUser();
    // The manager deletes the first player of the name.
    const bool activeDeleted = activeBefore != nullptr && FirstOfName(*profiles, userName) == activeBefore;
    // activeDeleted has to be worked out before this call, as the profile may be gone afterwards;
    // from here on activeBefore is only compared, not read through. The flag also covers a new
    // active profile that happens to sit at the old address.
    profiles->DeleteUser(userName);
    // The player who plays now may have changed with the deletion: the board is rebuilt for them
    // (once the dialogs have gone) and cheat mode follows them.
    if (activeDeleted || profiles->GetActiveUser() != activeBefore) {
        profiles->UpdateCheatMode();
        // With no player left the board is not told; the create-user dialog below takes over.
        if (profiles->GetActiveUser() != nullptr) {
            if (CBaseBoard* const board = gGameApp->GetBoard()) {
                board->UserChanged();
            }
        }
    }
    if (WidgetManager* const widgets = gGameApp->GetWidgetManager()) {
        if (auto* const userManager = dynamic_cast<CUserManagerDialog*>(widgets->GetDialog(CGameApp::UserManager))) {
            userManager->RefreshList();
        }
    }
    // With a count of 0 the create-user dialog starts with its cancel button disabled.
    if (profiles->GetUserCount() == 0) {
        gGameApp->ShowCreateUserDialog(0);
    }
}

}  // namespace Lark
