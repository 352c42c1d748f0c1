#include "game/dialogs/CDeleteUserDialog.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"

namespace Lark {

namespace {

constexpr int32_t kYesText = 1;
constexpr int32_t kNoText = 19;
constexpr int32_t kQuestionBeforeText = 153;
constexpr int32_t kQuestionAfterText = 154;
// The question's margins left and right, its line spacing, and where the measuring pass draws it.
constexpr int32_t kTextMargin = 50;
constexpr int32_t kLineSpacing = 22;
constexpr int32_t kLeftJustified = -1;
constexpr int32_t kMeasureY = 16;
constexpr int32_t kTextBoxHeight = 768;

const CUserProfile* FirstOfName(const CProfileManager& profiles, const std::u16string& name) {
    for (int32_t index = 0; index < profiles.GetUserCount(); ++index) {
        const CUserProfile* const user = profiles.GetUser(index);
        if (user != nullptr && user->GetName() == name) {
            return user;
        }
    }
    return nullptr;
}

}  // namespace

CDeleteUserDialog::CDeleteUserDialog(LarkImage* picture, const std::u16string& userName)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Reached), picture(picture), userName(userName) {
    yesButton = MakeWideDialogButton(kYesButtonId, this, kYesText);
    noButton = MakeWideDialogButton(kNoButtonId, this, kNoText);
    AdoptChild(*yesButton);
    AdoptChild(*noButton);
    FadeChildren(alpha);
}

CDeleteUserDialog::~CDeleteUserDialog() = default;

std::u16string CDeleteUserDialog::GetQuestion() const {
    if (gGameApp == nullptr) {
        return userName;
    }
    return gGameApp->GetText(kQuestionBeforeText) + userName + gGameApp->GetText(kQuestionAfterText);
}

void CDeleteUserDialog::Update() {
    CFadingGameDialog::Update();
    MarkDirty();
    if (!IsGameWindowActive()) {
        return;
    }
    StepFade();
    ApplyChildHearing();
    alpha = std::clamp(GetFadeProgress(), 0.0f, 1.0f);
    FadeChildren(alpha);
}

void CDeleteUserDialog::ButtonClicked(int32_t id) {
    if ((id != kYesButtonId && id != kNoButtonId) || IsClosing()) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    StartClosing();
    ApplyChildHearing();
    if (id == kYesButtonId) {
        DeleteTheUser();
    }
}

void CDeleteUserDialog::DeleteTheUser() {
    CProfileManager* const profiles = gGameApp != nullptr ? gGameApp->GetProfileManager() : nullptr;
    if (profiles == nullptr) {
        return;
    }
    const CUserProfile* const activeBefore = profiles->GetActiveUser();
    // The manager deletes the first player of the name.
    const bool activeDeleted = activeBefore != nullptr && FirstOfName(*profiles, userName) == activeBefore;
    profiles->DeleteUser(userName);
    // The player who plays now may have changed with the deletion: the board is rebuilt for them
    // (once the dialogs have gone) and cheat mode follows them.
    if (activeDeleted || profiles->GetActiveUser() != activeBefore) {
        profiles->UpdateCheatMode();
        if (profiles->GetActiveUser() != nullptr) {
            if (CBaseBoard* const board = gGameApp->GetBoard()) {
                board->UserChanged();
            }
        }
    }
    if (WidgetManager* const widgets = gGameApp->GetWidgetManager()) {
        if (auto* const userManager = dynamic_cast<CUserManagerDialog*>(widgets->GetDialog(CGameApp::UserManager))) {
            userManager->RefreshList();
        }
    }
    if (profiles->GetUserCount() == 0) {
        gGameApp->ShowCreateUserDialog(0);
    }
}

void CDeleteUserDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CDeleteUserDialog::FadeOutEnded() {
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

void CDeleteUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t top) {
        button.Move(x + width / 2 - button.GetWidth() / 2, y + top);
    };
    place(*yesButton, kYesButtonTop);
    place(*noButton, kNoButtonTop);
}

void CDeleteUserDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetLinearFiltering(false);
    g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    g->SetTintImages(true);
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
    DrawQuestion(g);
}

void CDeleteUserDialog::DrawQuestion(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    if (font == nullptr) {
        return;
    }
    const std::u16string question = GetQuestion();
    const int32_t textWidth = width - 2 * kTextMargin;
    if (textHeight == 0) {
        const Color kept = g->GetColor();
        g->SetColor(Color(255, 255, 255, 0));
        textHeight = DrawWordWrappedText(font, g, Rect{kTextMargin, kMeasureY, textWidth, kTextBoxHeight}, question,
                                         kLineSpacing, kLeftJustified, nullptr, -1, nullptr);
        g->SetColor(kept);
    }
    g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    const Rect box{kTextMargin, kQuestionCentreY - textHeight / 2, textWidth, kTextBoxHeight};
    DrawWordWrappedText(font, g, box, question, kLineSpacing, kLeftJustified, nullptr, -1, nullptr);
}

}  // namespace Lark
