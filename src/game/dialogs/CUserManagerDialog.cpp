/*
 * Turns the stored profiles into a list of names and the user's choice back into a profile, with
 * names rather than indices passing between the two. FillList copies the names in when the dialog
 * joins a manager, and ButtonClicked reads the selected line's text when a button is released. One
 * alpha ties the look together: Update derives it from the dialog's own fade or from the presence
 * of another dialog, hands it to the child widgets, and Draw uses it for the picture and title.
 * Choosing only starts the closing fade; the dialog leaves the manager in FadeOutEnded.
 */
#include "game/dialogs/CUserManagerDialog.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/Color.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/app/widgets/CScrollbarWidget.h"
#include "game/dialogs/DialogImage.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"
#include "game/town/TownFade.h"

namespace Lark {

namespace {

constexpr int32_t kChooseText = 3;
constexpr int32_t kNewText = 2;
constexpr int32_t kDeleteText = 1;
constexpr int32_t kTitleText = 18;
constexpr const char* kSelectLinePicture = "images/user_manager/select_line";
constexpr const char* kThumbPicture = "images/user_manager/slider";
// The title's baseline, from the dialog's top.
constexpr int32_t kUserManagerDialogTitleY = 45;
// How fast the dialog fades away behind another dialog and comes back, per update.
constexpr float kCoverStep = 2.0f * kUpdateSeconds;
constexpr int32_t kCentredLines = 1;
constexpr int32_t kTextColour = 2;
constexpr int32_t kSingleClick = 1;

// Null when no game runs, so callers test the result before each use.
CProfileManager* ManagerProfiles() {
    return gGameApp != nullptr ? gGameApp->GetProfileManager() : nullptr;
}

}  // namespace

CUserManagerDialog::CUserManagerDialog(LarkImage* picture)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Reached), picture(picture) {
    chooseButton = MakeWideDialogButton(kChooseButtonId, this, kChooseText);
    newButton = MakeWideDialogButton(kNewButtonId, this, kNewText);
    deleteButton = MakeWideDialogButton(kDeleteButtonId, this, kDeleteText);
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    list = std::make_unique<CMyListWidget>(kListId, font, this);
    list->SetDrawOutline(false);
    list->SetJustification(kCentredLines);
    list->SetColor(kTextColour, Color(255, 255, 255));
    list->SetSelectionImage(DialogImage(kSelectLinePicture));
    scrollbar = std::make_unique<CScrollbarWidget>(kScrollbarId, this, DialogImage(kThumbPicture));
    // The list gets a plain pointer to the bar, which stays owned by this dialog; the destructor's
    // order follows from that.
    list->SetScrollbar(scrollbar.get());
    AdoptChild(*chooseButton);
    AdoptChild(*newButton);
    AdoptChild(*deleteButton);
    AdoptChild(*list);
    AdoptChild(*scrollbar);
    // Alpha is still 0 here, so the children start invisible and do not show at full strength
    // before the first Update.
    FadeChildren(alpha);
}

// Left to themselves, the members would be destroyed in reverse order of declaration, the scroll
// bar first, while the list was given a pointer to it. The explicit resets let the list go before
// its bar.
CUserManagerDialog::~CUserManagerDialog() {
    chooseButton.reset();
    newButton.reset();
    deleteButton.reset();
    list.reset();
    scrollbar.reset();
}

int32_t CUserManagerDialog::FindLine(ListWidget& list, std::u16string_view name) {
    const int32_t exact = list.GetLineIdx(std::u16string(name));
    if (exact != -1) {
        return exact;
    }
    const std::u16string wanted = ToLower(name);
    for (int32_t line = 0; line < list.GetLineCount(); ++line) {
        if (ToLower(list.GetStringAt(line)) == wanted) {
            return line;
        }
    }
    return -1;
}

void CUserManagerDialog::RefreshList() {
    // FillList only adds lines, so without this each name would appear twice.
    list->RemoveAll();
    FillList();
}

void CUserManagerDialog::FillList() {
    const CProfileManager* const profiles = ManagerProfiles();
    if (profiles == nullptr) {
        return;
    }
    for (int32_t index = 0; index < profiles->GetUserCount(); ++index) {
        if (const CUserProfile* const user = profiles->GetUser(index)) {
            list->AddLine(user->GetName(), true);
        }
    }
    // The lines are in alphabetical order, so a profile's index need not be its line; the active
    // player is therefore looked up by name.
    const int32_t line = profiles->GetActiveUser() != nullptr ? FindLine(*list, profiles->GetActiveUserName()) : -1;
    list->SetSelect(line);
    scrollbar->SetValue(std::max(line - kLinesAboveActive, 0));
}

void CUserManagerDialog::AddedToManager(WidgetManager* newManager) {
    CFadingGameDialog::AddedToManager(newManager);
    if (newManager != nullptr) {
        FillList();
    }
}

void CUserManagerDialog::Update() {
    CFadingGameDialog::Update();
    // Comes before the activity check, so the dialog is marked for redrawing even while its window
    // is inactive and the fade stands still.
    MarkDirty();
    if (!IsGameWindowActive()) {
        return;
    }
    if (StepFade()) {
        alpha = std::clamp(GetFadeProgress(), 0.0f, 1.0f);
    } else {
        // Open: it gives way to a dialog over it and comes back once that one has gone.
        const bool covered = manager != nullptr && manager->GetDialogCount() > 1;
        // The step is 0.02 per update of 0.01 s, so a full change takes 50 updates, half a second.
        // If the other dialog goes halfway through, alpha turns back from where it is without a
        // jump.
        alpha = std::clamp(ApproachInSteps(alpha, covered ? 0.0f : 1.0f, kCoverStep), 0.0f, 1.0f);
    }
    ApplyChildHearing();
    FadeChildren(alpha);
}

void CUserManagerDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    // Must come first: the placing below reads the new x, y and width.
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t top) {
        // Children are placed in the manager's coordinates, so the dialog's own x and y are added.
        // With x 100, width 300 and a button 120 wide, its left edge is 100 + 150 - 60 = 190.
        button.Move(x + width / 2 - button.GetWidth() / 2, y + top);
    };
    place(*chooseButton, kChooseButtonTop);
    place(*newButton, kNewButtonTop);
    place(*deleteButton, kDeleteButtonTop);
    list->Resize(x + kListLeft, y + kListTop, kListWidth, kListHeight);
    const LarkImage* const thumb = scrollbar->GetThumbImage();
    // The bar is as wide as its thumb picture, and has no width without one.
    scrollbar->Resize(x + width - kScrollbarFromRight, y + kScrollbarTop, thumb != nullptr ? thumb->GetWidth() : 0,
                      kScrollbarHeight);
}

void CUserManagerDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    DrawFadedPicture(g, picture, alpha);
    DrawTitle(g);
}

void CUserManagerDialog::DrawTitle(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::MainMenuFont) : nullptr;
    // Covers a missing game too, as the font is null then; gGameApp can be used below this point.
    if (font == nullptr) {
        return;
    }
    const std::u16string title = gGameApp->GetText(kTitleText);
    g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    // Drawn relative to the dialog's corner, so x and y are not added here as they are in Resize.
    font->DrawStringG(g, (width - font->StringWidth(title)) / 2, kUserManagerDialogTitleY, title);
}

void CUserManagerDialog::ButtonClicked(int32_t id) {
    // Checked before the sound, so unknown ids and clicks during the closing fade are silent.
    if (IsClosing() || (id != kChooseButtonId && id != kNewButtonId && id != kDeleteButtonId)) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    const int32_t selected = list->GetSelectIdx();
    // The index is -1 when there was no active player to select; choose and delete then leave the
    // profiles alone.
    const bool lineSelected = selected >= 0 && selected < list->GetLineCount();
    switch (id) {
        case kChooseButtonId:
            if (lineSelected) {
                if (CProfileManager* const profiles = ManagerProfiles()) {
                    profiles->SelectUser(list->GetStringAt(selected));
                }
            }
            // Runs with or without a selected line, so choose closes the dialog even when no
            // player was picked.
            StartClosing();
            // Done at once so the children take up the closing state within this click, not only
            // at the next Update.
            ApplyChildHearing();
            break;
        case kNewButtonId:
            if (gGameApp != nullptr) {
                gGameApp->ShowCreateUserDialog(0);
            }
            break;
        // Stands for delete, the one id left after the check at the top. The profile is not
        // touched here; its name goes to the dialog that asks.
        default:
            if (lineSelected && gGameApp != nullptr) {
                gGameApp->ShowDeleteUserDialog(list->GetStringAt(selected));
            }
            break;
    }
}

void CUserManagerDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CUserManagerDialog::ListClicked(int32_t id, int32_t lineIndex, int32_t clickCount) {
    // The list, the scroll bar and the choose button all have id 1; they are told apart by the
    // callback they arrive through.
    if (id == kListId && clickCount == kSingleClick) {
        list->SetSelect(lineIndex);
    }
}

void CUserManagerDialog::ScrollPositionChanged(int32_t id, double value) {
    if (id == kScrollbarId) {
        // The bar reports to the dialog as its listener, so the list moves only because the value
        // is passed on here.
        list->ScrollPositionChanged(id, value);
    }
}

void CUserManagerDialog::FadeOutEnded() {
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

}  // namespace Lark
