#pragma once

#include <cstdint>
#include <string>

#include "game/app/CGameApp.h"
#include "game/dialogs/CQuestionDialog.h"

namespace Lark {

class LarkImage;

// Asks whether the named player is to be deleted. Yes deletes the player at once, refreshes the
// open user manager and, when no player is left, asks for a new one in the create-user dialog;
// either answer closes the dialog.
class CDeleteUserDialog : public CQuestionDialog {
public:
    static constexpr int32_t kSlot = CGameApp::DeleteUser;
    // From the dialog's top to the top of each button.
    static constexpr int32_t kYesButtonTop = 124;
    static constexpr int32_t kNoButtonTop = 178;
    // The question is centred vertically on this line of the dialog.
    static constexpr int32_t kQuestionCentreY = 75;

    // The picture is the dialog's box, not owned.
    CDeleteUserDialog(LarkImage* picture, const std::u16string& userName);

    const std::u16string& GetUserName() const { return userName; }
    // Texts 153 and 154 about the name.
    std::u16string GetQuestion() const override;

private:
    void Answered(bool yes) override;
    // Deletes the player; the board hears of it when the active player changed by it.
    void DeleteTheUser();

    std::u16string userName;
};

}  // namespace Lark
