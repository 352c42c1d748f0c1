#pragma once

#include <cstdint>

#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// The choice between the normal and the hard game, made once per player.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class CSelectDifficultyDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::SelectDifficulty;

    explicit CSelectDifficultyDialog(LarkImage* picture)
        : CPlaceholderDialog(picture, kSlot, {"CSelectDifficultyDialog"}) {}
};

}  // namespace Lark
