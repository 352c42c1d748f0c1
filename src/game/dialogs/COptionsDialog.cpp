/*
 * Lets the player change volumes, display settings and difficulty, and leave for a restart, the
 * town or the credits. Slider, checkbox and difficulty changes are passed on at once, with nothing
 * here to take them back, and the destructor writes the settings. A closing button at most sets an
 * exit flag and starts the fade; FadeOutEnded reads the flags once it is over. The layout, picked
 * at construction, decides which buttons exist and where Resize puts them. Each update in an
 * active window steps the fade, then refreshes the hearing and the alpha that Draw uses.
 */
#include "game/dialogs/COptionsDialog.h"

#include <algorithm>
#include <string>

#include "engine/render/KWindow.h"
#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/COptionsDialogLayout.h"
#include "game/dialogs/DialogImage.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

constexpr int32_t kOptionsDialogOkText = 11;
constexpr int32_t kRestartText = 10;
constexpr int32_t kTownText = 12;
constexpr int32_t kCreditsText = 620;
constexpr int32_t kHardText = 603;
constexpr int32_t kNormalText = 602;
constexpr int32_t kOptionsDialogCaptionText = 9;
constexpr int32_t kMusicText = 13;
constexpr int32_t kSoundText = 14;
constexpr int32_t kFullScreenText = 15;
constexpr int32_t kCustomCursorText = 16;
constexpr int32_t kScalingText = 17;

constexpr const char* kDifficultyPicture = "images/options_dialog/button_select_difficulty_small";
constexpr const char* kDifficultyChosenPicture = "images/options_dialog/button_select_difficulty_small_down";
constexpr const char* kSliderTrack = "images/options_dialog/slider";
constexpr const char* kSoundThumb = "images/options_dialog/sound_tick";
constexpr const char* kMusicThumb = "images/options_dialog/music_tick";
constexpr const char* kCheckedPicture = "images/options_dialog/checkbox_on";
constexpr const char* kUncheckedPicture = "images/options_dialog/checkbox_off";
constexpr const char* kOptionsDialogTownBoard = "data/town/town.xml";
constexpr const char* kCreditsBoard = "data/credits/credits.xml";
constexpr const char* kHardModeFlag = "hard_mode";

constexpr int32_t kLevelVerticalOffset = 5;
constexpr double kVolumeScale = 100;
constexpr int32_t kOptionsDialogLeftJustified = -1;
// Labels of the exit buttons sit 2 pixels higher; those of the difficulty buttons start right of
// the mark drawn on their picture.
constexpr float kExitLabelRise = -2;
constexpr float kDifficultyLabelX = 48;
constexpr float kOptionsDialogOpaque = 255;
constexpr int32_t kGreyLevel = 155;

CBaseBoard* OptionsCurrentBoard() {
    return gGameApp != nullptr ? gGameApp->GetBoard() : nullptr;
}

CUserProfile* OptionsActiveUser() {
    return gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
}

void SizeToPicture(Widget& widget, const LarkImage* image) {
    if (image != nullptr) {
        widget.Resize(widget.GetX(), widget.GetY(), image->GetWidth(), image->GetHeight());
    }
}

void LabelButton(CMyButton& button, int32_t labelText) {
    if (gGameApp != nullptr) {
        button.SetGameFont(gGameApp->GetFont(CGameApp::SimpleFont));
        button.SetLabel(gGameApp->GetText(labelText));
    }
}

std::unique_ptr<CMyButton> MakeExitButton(int32_t id, ButtonListener* listener, int32_t labelText,
                                          DisabledPicture disabled = DisabledPicture::None) {
    auto button = MakeWideDialogButton(id, listener, labelText, disabled);
    button->SetLabelOffset(0, kExitLabelRise);
    return button;
}

std::unique_ptr<CMyButton> MakeDifficultyButton(int32_t id, ButtonListener* listener, int32_t labelText) {
    auto button = std::make_unique<CMyButton>(id, listener);
    LarkImage* const normal = DialogImage(kDifficultyPicture);
    button->SetButtonImage(normal);
    button->SetDownImage(normal);
    // The disabled look stands for the chosen difficulty: the choice in force is the button that
    // cannot be pressed.
    button->SetDisabledImage(DialogImage(kDifficultyChosenPicture));
    SizeToPicture(*button, normal);
    LabelButton(*button, labelText);
    button->SetLabelJustification(kOptionsDialogLeftJustified);
    button->SetLabelOffset(kDifficultyLabelX, 0);
    return button;
}

std::unique_ptr<Slider> MakeSlider(int32_t id, SliderListener* listener, const char* thumb, int32_t volume) {
    LarkImage* const track = DialogImage(kSliderTrack);
    auto slider = std::make_unique<Slider>(track, DialogImage(thumb), id, listener);
    // The position is provisional until Resize moves the slider; a null track gives a height of 0.
    slider->Resize(0, 0, kOptionsSliderWidth, track != nullptr ? track->GetHeight() : 0);
    // A volume of 55 sets the slider to 0.55.
    slider->SetValue(static_cast<double>(volume) / kVolumeScale);
    slider->SetHandCursor(false);
    return slider;
}

std::unique_ptr<Checkbox> MakeCheckbox(int32_t id, CheckboxListener* listener, bool checked) {
    LarkImage* const unchecked = DialogImage(kUncheckedPicture);
    auto box = std::make_unique<Checkbox>(unchecked, DialogImage(kCheckedPicture), id, listener);
    SizeToPicture(*box, unchecked);
    box->SetHandCursor(false);
    box->SetChecked(checked, false);
    return box;
}

// The mode the window is in, which a start in full screen that the display refused leaves
// windowed, rather than the mode asked for that the settings keep.
bool ShownFullScreen() {
    return gGameApp != nullptr && gGameApp->IsShownFullScreen();
}

// Forced full screen both stops the box taking the mouse (ApplyHearing) and greys its label
// (DrawTexts).
bool FullScreenForced() {
    return gGameApp != nullptr && gGameApp->IsForcedFullScreen();
}

int32_t Volume(double value) {
    // Cut, not rounded: 0.555 gives 55.
    return static_cast<int32_t>(std::clamp(value, 0.0, 1.0) * kVolumeScale);
}

}  // namespace

// The town wins over the level: when both are true the result is Town, and fromLevel matters only
// without it.
COptionsDialog::Layout COptionsDialog::LayoutFor(bool fromTown, bool fromLevel) {
    if (fromTown) {
        return Layout::Town;
    }
    return fromLevel ? Layout::Level : Layout::LevelWithoutTown;
}

COptionsDialog::COptionsDialog(LarkImage* picture, bool fromTown, bool fromLevel)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Exceeded),
      picture(picture),
      fromTown(fromTown),
      fromLevel(fromLevel),
      layout(LayoutFor(fromTown, fromLevel)) {
    okButton = MakeWideDialogButton(kOkButtonId, this, kOptionsDialogOkText);
    // creditsButton stays null outside the town, while restartButton and townButton stay null in
    // it, so later code tests them before use.
    if (fromTown) {
        creditsButton = MakeExitButton(kCreditsButtonId, this, kCreditsText);
    } else {
        restartButton = MakeExitButton(kRestartButtonId, this, kRestartText);
        townButton = MakeExitButton(kTownButtonId, this, kTownText, DisabledPicture::Own);
        if (fromLevel) {
            verticalOffset = kLevelVerticalOffset;
        } else {
            // Hidden rather than left out: without a level the button is still created, adopted
            // and placed.
            townButton->SetVisible(false);
        }
    }
    const int32_t soundVolume = gGameApp != nullptr ? gGameApp->GetSfxVolume() : 0;
    const int32_t musicVolume = gGameApp != nullptr ? gGameApp->GetMusicVolume() : 0;
    soundSlider = MakeSlider(kSoundSliderId, this, kSoundThumb, soundVolume);
    musicSlider = MakeSlider(kMusicSliderId, this, kMusicThumb, musicVolume);
    fullScreenBox = MakeCheckbox(kFullScreenBoxId, this, ShownFullScreen());
    customCursorBox =
            MakeCheckbox(kCustomCursorBoxId, this, gGameApp != nullptr && gGameApp->AreCustomCursorsEnabled());
    scalingBox = MakeCheckbox(kScalingBoxId, this, gGameApp != nullptr && gGameApp->IsFullScreenScaling());

    hardButton = MakeDifficultyButton(kHardButtonId, this, kHardText);
    normalButton = MakeDifficultyButton(kNormalButtonId, this, kNormalText);
    if (const CUserProfile* const user = OptionsActiveUser()) {
        const bool hard = user->GetFlag(kHardModeFlag) == "yes";
        // Any flag value but "yes" selects normal. Without a player this is skipped and both
        // buttons stay enabled.
        hardButton->SetDisabled(hard);
        normalButton->SetDisabled(!hard);
    }
    // All sliders and boxes must exist by now, as AdoptWidgets and ApplyHearing use them without a
    // null test. Adoption comes first because hearing and alpha are handed out through the adopted
    // list.
    AdoptWidgets();
    ApplyHearing();
    ApplyAlpha();
}

COptionsDialog::~COptionsDialog() {
    // What the sliders and boxes changed is kept however the dialog went.
    if (gGameApp != nullptr) {
        gGameApp->WriteSettings();
    }
}

void COptionsDialog::AdoptWidgets() {
    // Adoption order is also the stacking order from back to front, so the sliders and boxes end
    // up in front of the buttons.
    for (CMyButton* const button : {okButton.get(), restartButton.get(), townButton.get(), creditsButton.get(),
                                    hardButton.get(), normalButton.get()}) {
        // The layouts leave some buttons out.
        if (button != nullptr) {
            AdoptChild(*button);
        }
    }
    AdoptChild(*soundSlider);
    AdoptChild(*musicSlider);
    AdoptChild(*fullScreenBox);
    AdoptChild(*customCursorBox);
    AdoptChild(*scalingBox);
}

void COptionsDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const OptionsLayoutPlaces& places = GetOptionsLayoutPlaces(layout);
    const int32_t v = verticalOffset;
    const auto placeAt = [&](Widget* widget, const WidgetPlace& place) {
        if (widget != nullptr) {
            // The vertical offset is added here just as in DrawTexts, so the sliders and boxes
            // stay level with their labels.
            widget->Move(x + place.x, y + v + place.y);
        }
    };
    placeAt(musicSlider.get(), places.musicSlider);
    placeAt(soundSlider.get(), places.soundSlider);
    placeAt(fullScreenBox.get(), places.fullScreenBox);
    placeAt(customCursorBox.get(), places.customCursorBox);
    placeAt(scalingBox.get(), places.scalingBox);
    const auto placeButton = [&](CMyButton* button, const ButtonPlace& place) {
        if (button == nullptr) {
            return;
        }
        // Centred, then shifted: in a dialog 400 wide, a button of 100 with a shift of 20 starts
        // at 170. A place counted from the bottom with y 80 in a height of 500 gives 420. The
        // vertical offset does not apply to buttons.
        const int32_t left = width / 2 - button->GetWidth() / 2 + place.shiftX;
        const int32_t top = place.fromBottom ? height - place.y : place.y;
        button->Move(x + left, y + top);
    };
    placeButton(okButton.get(), places.ok);
    placeButton(hardButton.get(), places.hard);
    placeButton(normalButton.get(), places.normal);
    placeButton(creditsButton.get(), places.credits);
    placeButton(restartButton.get(), places.restart);
    placeButton(townButton.get(), places.town);
}

void COptionsDialog::Update() {
    CFadingGameDialog::Update();
    MarkDirty();
    if (!IsGameWindowActive()) {
        return;
    }
    // Once the closing fade is over the dialog is gone from the manager, and nothing more is due.
    if (!StepFade() && !IsClosing()) {
        // Reached only when an opened dialog has no fade left to step, so the box is not touched
        // in the middle of a fade.
        FollowWindowState();
    }
    // Both follow the step, so they use the count it just left. On the last closing update they
    // run after FadeOutEnded, which is why the dialog must still exist then.
    ApplyHearing();
    ApplyAlpha();
}

void COptionsDialog::FollowWindowState() {
    const bool fullScreen = ShownFullScreen();
    // Compared first, so the box is set just when it differs. A switch the window refused, or one
    // made outside this dialog, thus shows in the box at the next active update without a fade.
    if (fullScreenBox->IsChecked() != fullScreen) {
        fullScreenBox->SetChecked(fullScreen, false);
    }
}

void COptionsDialog::ApplyHearing() {
    ApplyChildHearing();
    // Must follow ApplyChildHearing, which sets this box by the fade alone and would switch it on
    // again in forced full screen.
    fullScreenBox->SetMouseVisible(!IsFading() && !FullScreenForced());
}

void COptionsDialog::ApplyAlpha() {
    // Kept in a member so that the picture, the texts and the adopted widgets all fade by the same
    // value between two updates.
    alpha = std::clamp(GetFadeProgress(), 0.0f, 1.0f);
    FadeChildren(alpha);
}

void COptionsDialog::ButtonPress(int32_t id) {
    // The opening fade needs no test here, as the buttons do not take the mouse while it runs.
    if (IsClosing()) {
        return;
    }
    switch (id) {
        case kOkButtonId:
            break;
        case kRestartButtonId:
            exitToRestart = true;
            break;
        case kTownButtonId:
            exitToTown = true;
            break;
        case kCreditsButtonId:
            exitToCredits = true;
            break;
        case kHardButtonId:
        case kNormalButtonId:
            PlaySoundOnce("sounds/button_click");
            ChooseDifficulty(id == kHardButtonId);
            // Returns before StartClosing, so choosing a difficulty leaves the dialog open.
            return;
        default:
            return;
    }
    PlaySoundOnce("sounds/button_click");
    StartClosing();
    // Silences the widgets now instead of at the next update, so the mouse cannot change a setting
    // in between.
    ApplyHearing();
}

// The buttons act on press, so the release does nothing; acting here too would handle one click
// twice.
void COptionsDialog::ButtonClicked(int32_t /*id*/) {
}

void COptionsDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void COptionsDialog::ChooseDifficulty(bool hard) {
    hardButton->SetDisabled(hard);
    normalButton->SetDisabled(!hard);
    // Without a player the choice has nowhere to go: only the buttons' looks change.
    if (CUserProfile* const user = OptionsActiveUser()) {
        user->SetFlag(kHardModeFlag, hard ? "yes" : "no");
    }
}

void COptionsDialog::SliderValueChanged(int32_t id, double value) {
    if (gGameApp == nullptr) {
        return;
    }
    if (id == kMusicSliderId) {
        gGameApp->SetMusicVolume(Volume(value));
    } else if (id == kSoundSliderId) {
        gGameApp->SetSfxVolume(Volume(value));
    }
}

void COptionsDialog::CheckboxToggled(int32_t id, bool isChecked) {
    if (gGameApp == nullptr) {
        return;
    }
    switch (id) {
        case kFullScreenBoxId:
            // A switch the window refuses changes nothing; the box follows the real state.
            gGameApp->SetWindowedMode(!isChecked);
            break;
        case kCustomCursorBoxId:
            gGameApp->EnableCustomCursors(isChecked);
            break;
        case kScalingBoxId:
            ApplyScaling(isChecked);
            break;
        default:
            break;
    }
}

void COptionsDialog::ApplyScaling(bool scale) {
    // The caller, CheckboxToggled, has already tested gGameApp. The app and the window must both
    // have the new value before the mode switches below, since the window reads it during the
    // switch.
    gGameApp->SetFullScreenScaling(scale);
    if (KWindow* const window = gGameApp->GetWindow()) {
        window->setFullScreenScaling(scale);
    }
    // The window reads it at its next switch to full screen: in full screen, leave and come back.
    if (ShownFullScreen()) {
        gGameApp->SetWindowedMode(true);
        gGameApp->SetWindowedMode(false);
    }
}

void COptionsDialog::FadeOutEnded() {
    // Fetched before the dialog is killed and used again after. The board is told first, then the
    // dialog is removed, then a board is requested; the removal does not depend on a board, so the
    // dialog also goes without one.
    CBaseBoard* const board = OptionsCurrentBoard();
    if (board != nullptr) {
        board->OptionsChanged();
    }
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
    if (board == nullptr) {
        return;
    }
    // At most one flag is set, since ButtonPress ignores presses once the dialog is closing. The
    // flags are members read after the kill, which the deferred deletion allows.
    if (exitToRestart) {
        board->RequestBoard(board->GetPath(), 0);
    } else if (exitToTown) {
        gOpenTownInTownMode = true;
        board->RequestBoard(kOptionsDialogTownBoard, 0);
    } else if (exitToCredits) {
        board->RequestBoard(kCreditsBoard, 0);
    }
}

void COptionsDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetLinearFiltering(false);
    g->SetTintImages(true);
    // Cut to a whole number: an alpha of 0.5 gives 127.
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * kOptionsDialogOpaque)));
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
    DrawTexts(g);
}

void COptionsDialog::DrawTexts(Graphics* g) {
    if (gGameApp == nullptr) {
        return;
    }
    const int32_t shownAlpha = static_cast<int32_t>(alpha * kOptionsDialogOpaque);
    const Color white(255, 255, 255, shownAlpha);
    const int32_t v = verticalOffset;
    g->SetColor(white);
    const auto centred = [&](ImageFont* font, int32_t textId, int32_t atY) {
        if (font != nullptr) {
            const std::u16string text = gGameApp->GetText(textId);
            // Coordinates are relative to the dialog here, unlike the widgets' positions in
            // Resize, which add x and y. A text 120 wide in a dialog of 400 starts at 140.
            font->DrawStringG(g, width / 2 - font->StringWidth(text) / 2, atY, text);
        }
    };
    centred(gGameApp->GetFont(CGameApp::MainMenuFont), kOptionsDialogCaptionText, v + kOptionsCaptionY);
    ImageFont* const simple = gGameApp->GetFont(CGameApp::SimpleFont);
    if (simple == nullptr) {
        return;
    }
    centred(simple, kMusicText, v + kOptionsMusicTextY);
    centred(simple, kSoundText, v + kOptionsSoundTextY);
    if (FullScreenForced()) {
        // Grey is meant for just this label, hence the white set again after it; both colours
        // share one alpha, so the labels fade together.
        g->SetColor(Color(kGreyLevel, kGreyLevel, kGreyLevel, shownAlpha));
    }
    simple->DrawStringG(g, kOptionsLabelX, v + kOptionsFullScreenTextY, gGameApp->GetText(kFullScreenText));
    g->SetColor(white);
    simple->DrawStringG(g, kOptionsLabelX, v + kOptionsCustomCursorTextY, gGameApp->GetText(kCustomCursorText));
    simple->DrawStringG(g, kOptionsLabelX, v + kOptionsScalingTextY, gGameApp->GetText(kScalingText));
}

}  // namespace Lark
