/*
 * Builds the wide button in one place so that dialogs such as the user manager need to supply only
 * an id, a listener and a text id. Pictures come through DialogImage, and the caller owns the
 * result and still has to position it.
 */
#include "game/dialogs/WideDialogButton.h"

#include "framework/core/Color.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/DialogImage.h"

namespace Lark {

namespace {

constexpr const char* kButtonPicture = "images/options_dialog/button_ok";
constexpr const char* kButtonOverPicture = "images/options_dialog/button_ok_over";
constexpr const char* kButtonDownPicture = "images/options_dialog/button_ok_down";
constexpr const char* kButtonDisabledPicture = "images/options_dialog/button_ok_disabled";

}  // namespace

std::unique_ptr<CMyButton> MakeWideDialogButton(int32_t id, ButtonListener* listener, int32_t labelText,
                                                DisabledPicture disabled) {
    auto button = std::make_unique<CMyButton>(id, listener);
    LarkImage* const normal = DialogImage(kButtonPicture);
    button->SetButtonImage(normal);
    button->SetOverImage(DialogImage(kButtonOverPicture));
    button->SetDownImage(DialogImage(kButtonDownPicture));
    // Asked for by dialogs that want a separate look for a disabled button; by default this is
    // skipped.
    if (disabled == DisabledPicture::Own) {
        button->SetDisabledImage(DialogImage(kButtonDisabledPicture));
    }
    // The size comes from the normal picture alone, so the other states' pictures should match it.
    if (normal != nullptr) {
        button->Resize(0, 0, normal->GetWidth(), normal->GetHeight());
    }
    button->SetColor(0, Color(255, 255, 255));
    button->SetColor(1, Color(255, 255, 255));
    button->SetHandCursor(false);
    if (gGameApp != nullptr) {
        button->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        button->SetLabel(gGameApp->GetText(labelText));
    }
    return button;
}

}  // namespace Lark
