#include "game/dialogs/CPurchaseConfirmationDialog.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"
#include "game/town/CTownBoard.h"

namespace Lark {

namespace {

constexpr int32_t kPurchaseConfirmationDialogYesText = 605;
constexpr int32_t kPurchaseConfirmationDialogNoText = 19;
constexpr int32_t kQuestionText = 604;
// The question's margins left and right, its line spacing, and where the measuring pass draws it.
constexpr int32_t kPurchaseConfirmationDialogTextMargin = 50;
constexpr int32_t kPurchaseConfirmationDialogLineSpacing = 22;
constexpr int32_t kPurchaseConfirmationDialogLeftJustified = -1;
constexpr int32_t kPurchaseConfirmationDialogMeasureY = 16;
constexpr int32_t kPurchaseConfirmationDialogTextBoxHeight = 768;
constexpr float kPurchaseConfirmationDialogOpaque = 255;

}  // namespace

CPurchaseConfirmationDialog::CPurchaseConfirmationDialog(LarkImage* picture, const std::string& itemName)
    : CFadingGameDialog(picture, kSlot, FadeEnd::Reached), picture(picture), itemName(itemName) {
    yesButton = MakeWideDialogButton(kYesButtonId, this, kPurchaseConfirmationDialogYesText);
    noButton = MakeWideDialogButton(kNoButtonId, this, kPurchaseConfirmationDialogNoText);
    AdoptChild(*yesButton);
    AdoptChild(*noButton);
    FadeChildren(alpha);
}

CPurchaseConfirmationDialog::~CPurchaseConfirmationDialog() = default;

void CPurchaseConfirmationDialog::Update() {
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

void CPurchaseConfirmationDialog::ButtonClicked(int32_t id) {
    if ((id != kYesButtonId && id != kNoButtonId) || IsClosing()) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    yesChosen = id == kYesButtonId;
    StartClosing();
    ApplyChildHearing();
}

void CPurchaseConfirmationDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CPurchaseConfirmationDialog::FadeOutEnded() {
    if (yesChosen && gGameApp != nullptr) {
        if (auto* const town = dynamic_cast<CTownBoard*>(gGameApp->GetBoard())) {
            town->Purchase(itemName);
        }
    }
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

void CPurchaseConfirmationDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t top) {
        button.Move(x + width / 2 - button.GetWidth() / 2, y + top);
    };
    place(*yesButton, kYesButtonTop);
    place(*noButton, kNoButtonTop);
}

void CPurchaseConfirmationDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetLinearFiltering(false);
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * kPurchaseConfirmationDialogOpaque)));
    g->SetTintImages(true);
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
    DrawQuestion(g);
}

void CPurchaseConfirmationDialog::DrawQuestion(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    if (font == nullptr) {
        return;
    }
    const std::u16string question = gGameApp->GetText(kQuestionText);
    const int32_t textWidth = width - 2 * kPurchaseConfirmationDialogTextMargin;
    if (textHeight == 0) {
        const Color kept = g->GetColor();
        g->SetColor(Color(255, 255, 255, 0));
        textHeight =
                DrawWordWrappedText(font, g,
                                    Rect{kPurchaseConfirmationDialogTextMargin, kPurchaseConfirmationDialogMeasureY,
                                         textWidth, kPurchaseConfirmationDialogTextBoxHeight},
                                    question, kPurchaseConfirmationDialogLineSpacing,
                                    kPurchaseConfirmationDialogLeftJustified, nullptr, -1, nullptr);
        g->SetColor(kept);
    }
    const Rect box{kPurchaseConfirmationDialogTextMargin, kQuestionCentreY - textHeight / 2, textWidth,
                   kPurchaseConfirmationDialogTextBoxHeight};
    DrawWordWrappedText(font, g, box, question, kPurchaseConfirmationDialogLineSpacing,
                        kPurchaseConfirmationDialogLeftJustified, nullptr, -1, nullptr);
}

}  // namespace Lark
