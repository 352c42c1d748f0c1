#pragma once

#include <cstdint>
#include <string>

#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// Asks for a new player'\''s name; with the flag set it names the technical player instead.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class CCreateUserDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::CreateUser;

    CCreateUserDialog(LarkImage* picture, int32_t renameTechnicalUser)
        : CPlaceholderDialog(picture, kSlot,
                             {"CCreateUserDialog", Format("rename the technical user %d", renameTechnicalUser)}),
          renameTechnicalUser(renameTechnicalUser) {}

    const int32_t renameTechnicalUser;
};

}  // namespace Lark
