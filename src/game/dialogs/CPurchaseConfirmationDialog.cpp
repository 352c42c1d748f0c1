/*
 * Turns the general yes/no question into a purchase: the base class runs the buttons and the fade,
 * and Closed acts on the stored answer for the stored item name.
 */
#include "game/dialogs/CPurchaseConfirmationDialog.h"

#include "game/town/CTownBoard.h"

namespace Lark {

namespace {

constexpr int32_t kPurchaseYesText = 605;
constexpr int32_t kPurchaseNoText = 19;
constexpr int32_t kPurchaseQuestionText = 604;

}  // namespace

CPurchaseConfirmationDialog::CPurchaseConfirmationDialog(LarkImage* picture, const std::string& itemName)
    : CQuestionDialog(picture, kSlot,
                      Layout{kPurchaseYesText, kPurchaseNoText, kYesButtonTop, kNoButtonTop, kQuestionCentreY}),
      itemName(itemName) {
}

std::u16string CPurchaseConfirmationDialog::GetQuestion() const {
    return gGameApp != nullptr ? gGameApp->GetText(kPurchaseQuestionText) : std::u16string();
}

// The base calls this before it asks the manager to kill the dialog, so itemName is still valid.
// The board is looked up now, not when the dialog opened.
void CPurchaseConfirmationDialog::Closed() {
    if (IsYesChosen() && gGameApp != nullptr) {
        if (auto* const town = dynamic_cast<CTownBoard*>(gGameApp->GetBoard())) {
            town->Purchase(itemName);
        }
    }
}

}  // namespace Lark
