/*
 * Lets the player pick one of two difficulties and confirm with OK. ButtonPress sends a choice to
 * Select, which stores it in the active profile and swaps the buttons' disabled states; OK starts
 * the closing fade, after which FadeOutEnded removes the dialog and may bring up a won level's
 * statistics. Draw paints the picture and title and queues the overlay, where DrawOverlay writes
 * the descriptions of both choices.
 */
#include "game/dialogs/CSelectDifficultyDialog.h"

#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/DialogImage.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

constexpr int32_t kSelectDifficultyDialogOkText = 2;
constexpr const char* kChoicePicture = "images/user_manager/button_select_difficulty";
constexpr const char* kChoiceOverPicture = "images/user_manager/button_select_difficulty_over";
constexpr const char* kChoiceDownPicture = "images/user_manager/button_select_difficulty_down";
constexpr int32_t kTitleY = 70;
// The descriptions keep this far from either side of their buttons; their line spacing and the
// height of the box they are wrapped in.
constexpr int32_t kDescriptionMargin = 10;
constexpr int32_t kDescriptionLineSpacing = 24;
constexpr int32_t kDescriptionBoxHeight = 500;
constexpr int32_t kSelectDifficultyDialogLeftJustified = -1;
constexpr float kSelectDifficultyDialogOpaque = 255;

// A large choice button without a label, sized to its picture; the down picture also shows it
// disabled, which is how the selected choice looks.
std::unique_ptr<CMyButton> MakeChoiceButton(int32_t id, ButtonListener* listener) {
    auto button = std::make_unique<CMyButton>(id, listener);
    LarkImage* const normal = DialogImage(kChoicePicture);
    button->SetButtonImage(normal);
    button->SetOverImage(DialogImage(kChoiceOverPicture));
    button->SetDownImage(DialogImage(kChoiceDownPicture));
    button->SetDisabledImage(DialogImage(kChoiceDownPicture));
    // Without its picture the button keeps the size it was made with, and placing and text
    // wrapping work from that size.
    if (normal != nullptr) {
        button->Resize(0, 0, normal->GetWidth(), normal->GetHeight());
    }
    button->SetColor(0, Color(255, 255, 255));
    button->SetHandCursor(false);
    return button;
}

}  // namespace

CSelectDifficultyDialog::CSelectDifficultyDialog(LarkImage* picture)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Reached), picture(picture) {
    okButton = MakeWideDialogButton(kOkButtonId, this, kSelectDifficultyDialogOkText, DisabledPicture::Own);
    normalButton = MakeChoiceButton(kNormalButtonId, this);
    hardButton = MakeChoiceButton(kHardButtonId, this);
    // The disabled button is the selected one, so hard is selected at the start. The profile is
    // neither read nor written here; that waits for Select.
    normalButton->SetDisabled(false);
    hardButton->SetDisabled(true);
    AdoptChild(*okButton);
    // The choices hear even while the dialog fades.
    AdoptChild(*normalButton, Hearing::Always);
    AdoptChild(*hardButton, Hearing::Always);
    FadeChildren(alpha);
}

CSelectDifficultyDialog::~CSelectDifficultyDialog() = default;

// The selection has no field of its own: the hard button's disabled state is the record. Disabling
// that button for some other reason would change this answer.
bool CSelectDifficultyDialog::IsHardSelected() const {
    return hardButton->IsDisabled();
}

void CSelectDifficultyDialog::Update() {
    CFadingGameDialog::Update();
    MarkDirty();
    if (!IsGameWindowActive()) {
        return;
    }
    // Unlike the picture and title, which read alpha directly, the buttons get the new value only
    // when Draw calls FadeChildren.
    alpha = StepFadeAndHearing();
}

void CSelectDifficultyDialog::ButtonPress(int32_t id) {
    // The closing test matters for the two choices, which hear during fades: without it a press
    // during the closing fade would still change the profile. A press during the opening fade does
    // count.
    if ((id != kOkButtonId && id != kNormalButtonId && id != kHardButtonId) || IsClosing()) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    if (id == kOkButtonId) {
        StartClosing();
        ApplyChildHearing();
    } else {
        Select(id == kHardButtonId);
    }
}

void CSelectDifficultyDialog::Select(bool hard) {
    CProfileManager* const profiles = gGameApp != nullptr ? gGameApp->GetProfileManager() : nullptr;
    CUserProfile* const user = profiles != nullptr ? profiles->GetActiveUser() : nullptr;
    // Without an active profile nothing is saved, but the buttons below still change to show the
    // choice.
    if (user != nullptr) {
        user->SetFlag(CUserProfile::kHardModeFlag, hard ? "yes" : "no");
        profiles->Save(u"", true);
    }
    // Exactly one of the two is disabled afterwards: for hard, normal becomes enabled and hard
    // disabled.
    normalButton->SetDisabled(!hard);
    hardButton->SetDisabled(hard);
}

// Empty because ButtonPress has already acted; handling the release as well would act twice on one
// click.
void CSelectDifficultyDialog::ButtonClicked(int32_t /*id*/) {
}

void CSelectDifficultyDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CSelectDifficultyDialog::FadeOutEnded() {
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
    // A won level waits for its result while the player names the profile and chooses; a level
    // still running, or one whose result is shown, is left alone.
    auto* const level = gGameApp != nullptr ? dynamic_cast<CGameBoard*>(gGameApp->GetBoard()) : nullptr;
    if (level != nullptr && level->levelWon && !level->IsResultShown()) {
        level->ShowWinStatistics(kStatisticsDelay);
    }
}

// The base call sets the x, y, width and height used below. The tops passed to place already
// include y, and OK is measured up from the bottom edge while the choices are measured down from
// the top.
void CSelectDifficultyDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t top) {
        button.Move(x + width / 2 - button.GetWidth() / 2, top);
    };
    place(*okButton, y + height - kOkButtonRise);
    place(*hardButton, y + kHardButtonTop);
    place(*normalButton, y + kNormalButtonTop);
}

void CSelectDifficultyDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    QueueOverlay(0);
    // Alpha from 0 to 1 becomes 0 to 255, cut to a whole number: 0.5 gives 127.
    const int32_t shown = static_cast<int32_t>(alpha * kSelectDifficultyDialogOpaque);
    g->SetColor(Color(255, 255, 255, shown));
    // Tinting is on only while the dialog is partly transparent, and is switched off again before
    // the title is drawn.
    g->SetTintImages(alpha < 1.0f);
    g->SetLinearFiltering(false);
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::MainMenuFont) : nullptr;
    if (font != nullptr) {
        const std::u16string title = gGameApp->GetText(kTitleText);
        g->SetColor(Color(255, 255, 255, shown));
        // Centred from the measured string: in a dialog 500 wide, a title 180 wide starts at 160.
        font->DrawStringG(g, (width - font->StringWidth(title)) / 2, kTitleY, title);
    }
    FadeChildren(alpha);
}

// Moves the origin to the dialog's corner, so the descriptions can use places relative to the
// dialog, and puts the former origin back at the end. A negative height means not yet measured.
void CSelectDifficultyDialog::DrawOverlay(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    const float savedX = g->translateX;
    const float savedY = g->translateY;
    g->translateX = static_cast<float>(x);
    g->translateY = static_cast<float>(y);
    g->SetTintImages(true);
    // The first pass only measures: nothing shows until both heights are known.
    const bool measuring = normalTextHeight < 0 && hardTextHeight < 0;
    g->SetColor(Color(0, 0, 0, measuring ? 0 : static_cast<int32_t>(alpha * kSelectDifficultyDialogOpaque)));
    normalTextHeight = DrawDescription(g, *normalButton, kNormalText, normalTextHeight);
    hardTextHeight = DrawDescription(g, *hardButton, kHardText, hardTextHeight);
    g->SetTintImages(false);
    g->translateX = savedX;
    g->translateY = savedY;
}

// Returns the height of the wrapped text, which the caller keeps to centre the text at the next
// draw. Without a font it hands back the height it was given, so an unmeasured description stays
// unmeasured and is tried again.
int32_t CSelectDifficultyDialog::DrawDescription(Graphics* g, const CMyButton& button, int32_t textId,
                                                 int32_t textHeight) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::DialogFont) : nullptr;
    if (font == nullptr) {
        return textHeight;
    }
    // Button places share the dialog's coordinate space, so x and y are taken off to match the
    // moved origin. With the dialog's y at 50, a button at 200 that is 100 high and text 48 high,
    // the top is 200 + 50 - 24 - 50 = 176.
    const Rect box{button.GetX() - x + kDescriptionMargin, button.GetY() + button.GetHeight() / 2 - textHeight / 2 - y,
                   button.GetWidth() - 2 * kDescriptionMargin, kDescriptionBoxHeight};
    return DrawWordWrappedText(font, g, box, gGameApp->GetText(textId), kDescriptionLineSpacing,
                               kSelectDifficultyDialogLeftJustified, nullptr, -1, nullptr);
}

}  // namespace Lark
