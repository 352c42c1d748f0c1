#pragma once

#include <cstdint>
#include <string>

#include "game/app/CGameApp.h"
#include "game/dialogs/CQuestionDialog.h"

namespace Lark {

class LarkImage;

// Asks whether the named store item is to be bought. Once the closing fade has run, a yes buys the
// item on the town board (a dialog finishing over any other board buys nothing).
class CPurchaseConfirmationDialog : public CQuestionDialog {
public:
    static constexpr int32_t kSlot = CGameApp::PurchaseConfirmation;
    // From the dialog's top to the top of each button.
    static constexpr int32_t kYesButtonTop = 139;
    static constexpr int32_t kNoButtonTop = 195;
    // The question is centred vertically on this line of the dialog.
    static constexpr int32_t kQuestionCentreY = 75;

    // The picture is the dialog's box, not owned.
    CPurchaseConfirmationDialog(LarkImage* picture, const std::string& itemName);

    const std::string& GetItemName() const { return itemName; }
    // Text 604.
    std::u16string GetQuestion() const override;

private:
    void Closed() override;

    std::string itemName;
};

}  // namespace Lark
