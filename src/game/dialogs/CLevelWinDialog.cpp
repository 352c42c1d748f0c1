#include "game/dialogs/CLevelWinDialog.h"

namespace Lark {

namespace {

constexpr int32_t kLevelWinDialogId = 0;
constexpr int32_t kNoButtons = 0;

}  // namespace

CLevelWinDialog::CLevelWinDialog(LarkImage* picture, int32_t /*stars*/, float /*value*/)
    : Dialog(picture, nullptr, kLevelWinDialogId, true, std::u16string(), std::u16string(), std::u16string(),
             kNoButtons) {
}

}  // namespace Lark
