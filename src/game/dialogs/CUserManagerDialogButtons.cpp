/*
 * Builds a labelled button for the players' dialogs, fetching its pictures, font and text from the
 * running game. Without a game the button still comes back, but with no pictures, font or label.
 */
#include "game/dialogs/CUserManagerDialogButtons.h"

#include "framework/core/Color.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"

namespace Lark {

namespace {

constexpr const char* kButtonPicture = "images/options_dialog/button_ok";
constexpr const char* kButtonOverPicture = "images/options_dialog/button_ok_over";
constexpr const char* kButtonDownPicture = "images/options_dialog/button_ok_down";

}  // namespace

LarkImage* UserDialogImage(const char* name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, false).image : nullptr;
}

std::unique_ptr<CMyButton> MakeUserDialogButton(int32_t id, ButtonListener* listener, int32_t labelText) {
    auto button = std::make_unique<CMyButton>(id, listener);
    LarkImage* const normal = UserDialogImage(kButtonPicture);
    button->SetButtonImage(normal);
    button->SetOverImage(UserDialogImage(kButtonOverPicture));
    button->SetDownImage(UserDialogImage(kButtonDownPicture));
    // With no normal picture there is nothing to measure, so the button keeps the size it was
    // constructed with.
    if (normal != nullptr) {
        button->Resize(0, 0, normal->GetWidth(), normal->GetHeight());
    }
    // Only colour 0 is set; MakeWideDialogButton sets colour 1 as well.
    button->SetColor(0, Color(255, 255, 255));
    button->SetHandCursor(false);
    if (gGameApp != nullptr) {
        button->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        button->SetLabel(gGameApp->GetText(labelText));
    }
    // The caller becomes the owner and has to keep the button alive while it is shown.
    return button;
}

}  // namespace Lark
