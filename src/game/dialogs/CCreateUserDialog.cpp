/*
 * Runs the name-entry dialog around one rule kept in the OK button's state. AllowText looks the
 * text up among the profiles, sets nameExists and switches OK on or off; Confirm, reached from the
 * button or from Return, goes by that state, changes the profiles and starts the fade-out.
 * FadeOutEnded then takes the dialog out of the manager. Update steps the fade, and its alpha is
 * shared by the picture, the prompt and the child widgets.
 */
#include "game/dialogs/CCreateUserDialog.h"

#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyEditWidget.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

constexpr int32_t kOkText = 2;
constexpr int32_t kCancelText = 19;
constexpr int32_t kAllowedCharactersText = -2;
// The prompt is centred between its margins left and right; its line spacing, and where the
// measuring pass draws it.
constexpr int32_t kPromptMargin = 30;
constexpr int32_t kPromptLineSpacing = 28;
constexpr int32_t kCentred = 0;
constexpr int32_t kPromptMeasureY = 40;
constexpr int32_t kPromptBoxHeight = 768;
// Scales an alpha of 0 to 1 to a colour's 0 to 255; 0.5 becomes 127, as the cast drops the
// fraction.
constexpr float kOpaque = 255;

CProfileManager* Profiles() {
    return gGameApp != nullptr ? gGameApp->GetProfileManager() : nullptr;
}

// The open user manager refills its list after a profile was added. Until the user manager has
// a list to refill, there is nothing to do.
template <typename Manager>
void RefreshUserList(Manager* userManager) {
    // The test depends on the template parameter, so for a manager type without RefreshList the
    // body drops out; in a plain function the missing member would not compile.
    if constexpr (requires { userManager->RefreshList(); }) {
        if (userManager != nullptr) {
            userManager->RefreshList();
        }
    }
}

}  // namespace

CCreateUserDialog::CCreateUserDialog(LarkImage* picture, int32_t renameTechnicalUser)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Reached), picture(picture), renameMode(renameTechnicalUser != 0) {
    okButton = MakeWideDialogButton(kOkButtonId, this, kOkText, DisabledPicture::Own);
    cancelButton = MakeWideDialogButton(kCancelButtonId, this, kCancelText, DisabledPicture::Own);
    const CProfileManager* const profiles = Profiles();
    // Decided once, here; nothing later in this class switches the button again.
    cancelButton->SetDisabled(renameMode || profiles == nullptr || profiles->GetUserCount() == 0);

    nameBox = std::make_unique<CMyEditWidget>(kNameBoxId, this);
    nameBox->SetMaxChars(kMaxNameLength);
    nameBox->SetColor(2, Color(255, 255, 255));
    std::u16string initialName;
    if (gGameApp != nullptr) {
        // Without the application the set stays empty, which AllowChar takes as no limit beyond
        // the control characters.
        allowedCharacters = gGameApp->GetText(kAllowedCharactersText);
        nameBox->SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        initialName = gGameApp->GetText(CProfileManager::kTechnicalNameTextId);
    }
    // A default name of 15 characters would keep its first 12.
    nameBox->SetText(initialName.substr(0, kMaxNameLength), true);
    // Called directly so that nameExists and OK match the initial text before the first key is
    // pressed. It uses okButton and nameBox, so both have to exist by now.
    AllowText(kNameBoxId, nameBox->GetText());

    AdoptChild(*okButton);
    AdoptChild(*cancelButton);
    AdoptChild(*nameBox);
    // alpha is still 0, so the children start as faded as the picture and do not show at full
    // strength before the first update.
    FadeChildren(alpha);
}

// Defined here because the unique_ptr members need the complete button and edit widget types,
// which the header only declares.
CCreateUserDialog::~CCreateUserDialog() = default;

bool CCreateUserDialog::IsControlCharacter(char16_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

void CCreateUserDialog::AddedToManager(WidgetManager* newManager) {
    // The base call comes first so that the name box has joined the manager before it is given the
    // focus.
    CFadingGameDialog::AddedToManager(newManager);
    if (newManager != nullptr) {
        newManager->SetFocus(nameBox.get());
    }
}

void CCreateUserDialog::Update() {
    CFadingGameDialog::Update();
    // Comes before the window check, so the dialog is marked for redrawing even while an inactive
    // window holds the fade still.
    MarkDirty();
    if (!IsGameWindowActive()) {
        return;
    }
    // A closing dialog leaves the focus to whatever follows it (the difficulty choice).
    if (manager != nullptr && !IsClosing() && !nameBox->HasFocus()) {
        manager->SetFocus(nameBox.get());
    }
    alpha = StepFadeAndHearing();
    FadeChildren(alpha);
}

void CCreateUserDialog::KeyDown(int32_t /*key*/) {
}

void CCreateUserDialog::ButtonPress(int32_t id) {
    // The closing test keeps a second press during the fade-out from confirming again.
    if ((id != kOkButtonId && id != kCancelButtonId) || IsClosing()) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    if (id == kOkButtonId) {
        Confirm();
    } else {
        StartClosing();
        ApplyChildHearing();
    }
}

// The action already ran on the press, so the click that follows must not run it a second time.
void CCreateUserDialog::ButtonClicked(int32_t /*id*/) {
}

void CCreateUserDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CCreateUserDialog::Confirm() {
    const std::u16string name = nameBox->GetText();
    // The button's state is the rule; a name that slipped past it is still not taken twice.
    if (IsClosing() || okButton->IsDisabled() || name.empty()) {
        return;
    }
    CProfileManager* const profiles = Profiles();
    // Looked up afresh rather than read from nameExists, which dates from the last AllowText. The
    // dialog closes whichever way this goes.
    if (profiles != nullptr && !profiles->UserExists(name, renameMode)) {
        if (renameMode) {
            profiles->RenameTechnicalUser(name, true);
        } else {
            // The profile has to exist before SelectUser can find it by name.
            profiles->CreateUser(name, true);
            profiles->SelectUser(name);
        }
    }
    StartClosing();
    ApplyChildHearing();
    if (manager != nullptr) {
        // With no user manager open the cast gives null, which RefreshUserList passes over.
        RefreshUserList(dynamic_cast<CUserManagerDialog*>(manager->GetDialog(CUserManagerDialog::kSlot)));
    }
}

bool CCreateUserDialog::AllowKey(int32_t /*id*/, int32_t key) {
    PlaceNameBox();
    // The same conditions as for a press on OK, so with an empty or taken name Return does nothing
    // and makes no sound.
    if (key == EditWidget::kKeyReturn && !okButton->IsDisabled() && !IsClosing()) {
        PlaySoundOnce("sounds/button_click");
        Confirm();
    }
    return true;
}

bool CCreateUserDialog::AllowChar(int32_t /*id*/, char16_t character) {
    if (IsControlCharacter(character)) {
        return false;
    }
    return allowedCharacters.empty() || allowedCharacters.find(character) != std::u16string::npos;
}

bool CCreateUserDialog::AllowText(int32_t /*id*/, const std::u16string& text) {
    PlaceNameBox();
    const CProfileManager* const profiles = Profiles();
    // Passing renameMode leaves technical profiles out of the search, so the technical name
    // offered at the start does not clash with the very profile being renamed.
    nameExists = profiles != nullptr && profiles->UserExists(text, renameMode);
    okButton->SetDisabled(nameExists || text.empty());
    return true;
}

void CCreateUserDialog::FadeOutEnded() {
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

void CCreateUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    // rise counts upwards from the bottom edge: in a dialog 300 high at y 100, OK's 151 puts its
    // top at 249 and cancel's 96 at 304.
    const auto place = [&](CMyButton& button, int32_t rise) {
        button.Move(x + width / 2 - button.GetWidth() / 2, y + height - rise);
    };
    place(*okButton, kOkButtonRise);
    place(*cancelButton, kCancelButtonRise);
    PlaceNameBox();
}

void CCreateUserDialog::PlaceNameBox() {
    const int32_t textWidth = nameBox->GetStringWidth(nameBox->GetText());
    // The box keeps its fixed width and only its left edge moves, so this has to run again
    // whenever the text changes. In a dialog 400 wide at x 0, a text 100 wide puts the edge at
    // 150, and text drawn from there ends at 250, even about the centre 200.
    nameBox->Resize(x + width / 2 - textWidth / 2, y + kNameBoxTop, kNameBoxWidth, kNameBoxHeight);
}

void CCreateUserDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetLinearFiltering(false);
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * kOpaque)));
    // Tinting is on only while the fade is under way, and goes off again below so that it does not
    // carry over into later drawing.
    g->SetTintImages(alpha < 1.0f);
    if (picture != nullptr) {
        // Drawing is relative to the dialog's corner, so x and y are left out here, while Resize
        // and PlaceNameBox add them for the child widgets.
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
    DrawPrompt(g);
    FadeChildren(alpha);
}

void CCreateUserDialog::DrawPrompt(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::MainMenuFont) : nullptr;
    if (font == nullptr) {
        return;
    }
    // A font can only have come from a non-null gGameApp, so the check above covers this use as
    // well.
    const std::u16string prompt = gGameApp->GetText(GetPromptTextId());
    const int32_t textWidth = width - 2 * kPromptMargin;
    // The first pass draws with alpha 0 only to learn the height of the wrapped text. It is
    // repeated at each draw because the prompt changes when the name becomes taken or free.
    g->SetColor(Color(255, 255, 255, 0));
    promptHeight = DrawWordWrappedText(font, g, Rect{kPromptMargin, kPromptMeasureY, textWidth, kPromptBoxHeight},
                                       prompt, kPromptLineSpacing, kCentred, nullptr, -1, nullptr);
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * kOpaque)));
    // Half the measured height goes above the centre line: a prompt 56 high starts at 57 - 28 =
    // 29.
    const Rect box{kPromptMargin, kPromptCentreY - promptHeight / 2, textWidth, kPromptBoxHeight};
    DrawWordWrappedText(font, g, box, prompt, kPromptLineSpacing, kCentred, nullptr, -1, nullptr);
}

}  // namespace Lark
