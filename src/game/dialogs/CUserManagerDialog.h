#pragma once

#include <cstdint>

#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// The list of players, to choose, create or delete one.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class CUserManagerDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::UserManager;

    explicit CUserManagerDialog(LarkImage* picture) : CPlaceholderDialog(picture, kSlot, {"CUserManagerDialog"}) {}
};

}  // namespace Lark
