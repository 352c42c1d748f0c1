#pragma once

#include <cstdint>
#include <string>

#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// The options: volumes, full screen, custom cursors and the difficulty; opened from the town or a level.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class COptionsDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::Options;

    COptionsDialog(LarkImage* picture, bool fromTown, bool fromLevel)
        : CPlaceholderDialog(
                  picture, kSlot,
                  {"COptionsDialog", Format("from town %d, from level %d", fromTown ? 1 : 0, fromLevel ? 1 : 0)}),
          fromTown(fromTown),
          fromLevel(fromLevel) {}

    const bool fromTown;
    const bool fromLevel;
};

}  // namespace Lark
