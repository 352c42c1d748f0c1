#include <cmath>
#include <memory>

#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/dialogs/CDeleteUserDialog.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/dialogs/CPurchaseConfirmationDialog.h"
#include "game/dialogs/CSelectDifficultyDialog.h"
#include "game/dialogs/CUserManagerDialog.h"

// The game's dialogs: each is centred on the logical screen by its picture and shown in its slot.
namespace Lark {

namespace {

// The dialogs centre on the logical screen, whatever the window's size.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;
// The name entry and the difficulty choice sit this much above the centre.
constexpr float kLift = 30.0f;

constexpr const char* kLevelWinPicture = "images/statistic/statistics";
constexpr const char* kOptionsTownPicture = "images/options_dialog/options_menu_2";
constexpr const char* kOptionsLevelPicture = "images/options_dialog/options_menu_3";
constexpr const char* kUserManagerPicture = "images/user_manager/change_player";
constexpr const char* kCreateUserPicture = "images/user_manager/new_player";
constexpr const char* kDeleteUserPicture = "images/user_manager/delete_player";
constexpr const char* kPurchasePicture = "images/purchase_confirmation/back";
constexpr const char* kSelectDifficultyPicture = "images/user_manager/select_difficulty";

// Makes the dialog with its picture (the placeholder when it is missing, nothing without either)
// and shows it at its place in its slot.
template <typename DialogClass, typename... Arguments>
void ShowGameDialog(CGameApp& app, CGameApp::DialogSlot slot, const char* picturePath, bool lifted,
                    const Arguments&... arguments) {
    LarkImage* const picture = app.GetImage(picturePath, true).image;
    const int32_t width = picture != nullptr ? picture->GetWidth() : 0;
    const int32_t height = picture != nullptr ? picture->GetHeight() : 0;
    const float left = kCentreX - static_cast<float>(width) * 0.5f;
    const float top = kCentreY - static_cast<float>(height) * 0.5f - (lifted ? kLift : 0.0f);
    const Rect place{static_cast<int32_t>(std::trunc(left)), static_cast<int32_t>(std::trunc(top)), width, height};
    auto dialog = std::make_unique<DialogClass>(picture, arguments...);
    dialog->ResizeToRect(place);
    WidgetManager* const widgets = app.GetWidgetManager();
    if (widgets == nullptr) {
        return;
    }
    // The manager owns the dialog from here and kills the one in the slot before.
    DialogClass* const shown = dialog.release();
    widgets->AddDialog(slot, shown);
    if (width == 0) {
        // The manager gives a dialog without a size one of its own; a dialog without a picture
        // stays empty at the centre.
        shown->ResizeToRect(place);
    }
    widgets->SetFocus(shown);
}

}  // namespace

void CGameApp::ShowLevelWinDialog(int32_t /*level*/, int32_t stars, float value) {
    ShowGameDialog<CLevelWinDialog>(*this, LevelWin, kLevelWinPicture, false, stars, value);
}

void CGameApp::ShowOptionsDialog(bool fromTown, bool fromLevel) {
    const char* const picture = !fromTown && fromLevel ? kOptionsLevelPicture : kOptionsTownPicture;
    ShowGameDialog<COptionsDialog>(*this, Options, picture, false, fromTown, fromLevel);
}

void CGameApp::ShowUserManagerDialog() {
    ShowGameDialog<CUserManagerDialog>(*this, UserManager, kUserManagerPicture, false);
}

void CGameApp::ShowCreateUserDialog(int32_t renameTechnicalUser) {
    ShowGameDialog<CCreateUserDialog>(*this, CreateUser, kCreateUserPicture, true, renameTechnicalUser);
}

void CGameApp::ShowDeleteUserDialog(const std::u16string& userName) {
    ShowGameDialog<CDeleteUserDialog>(*this, DeleteUser, kDeleteUserPicture, false, userName);
}

void CGameApp::ShowPurchaseConfirmationDialog(const std::string& itemName) {
    ShowGameDialog<CPurchaseConfirmationDialog>(*this, PurchaseConfirmation, kPurchasePicture, false, itemName);
}

void CGameApp::ShowSelectDifficultyDialog() {
    ShowGameDialog<CSelectDifficultyDialog>(*this, SelectDifficulty, kSelectDifficultyPicture, true);
}

}  // namespace Lark
