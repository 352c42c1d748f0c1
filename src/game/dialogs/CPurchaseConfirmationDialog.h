#pragma once

#include <cstdint>
#include <string>

#include "game/app/CGameApp.h"
#include "game/dialogs/CPlaceholderDialog.h"

namespace Lark {

// Asks whether the named store item is to be bought.
// Until the dialog's own screen is built it is a placeholder that names itself and its arguments.
class CPurchaseConfirmationDialog : public CPlaceholderDialog {
public:
    static constexpr int32_t kSlot = CGameApp::PurchaseConfirmation;

    CPurchaseConfirmationDialog(LarkImage* picture, const std::string& itemName)
        : CPlaceholderDialog(picture, kSlot, {"CPurchaseConfirmationDialog", itemName}), itemName(itemName) {}

    const std::string itemName;
};

}  // namespace Lark
