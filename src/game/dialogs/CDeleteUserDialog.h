#pragma once

#include <cstdint>
#include <string>

#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// Asks whether the named player is to be deleted.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class CDeleteUserDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::DeleteUser;

    CDeleteUserDialog(LarkImage* picture, const std::u16string& userName)
        : CPlaceholderDialog(picture, kSlot, {"CDeleteUserDialog", NarrowString(userName)}), userName(userName) {}

    const std::u16string userName;
};

}  // namespace Lark
