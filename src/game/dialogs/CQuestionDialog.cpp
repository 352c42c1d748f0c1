/*
 * Runs a yes/no dialog from its opening fade to its removal. Update steps the fade and passes its
 * alpha to the buttons, and Draw uses the same alpha for the picture and the question.
 * ButtonClicked stores the answer, starts the closing fade and then tells the subclass through
 * Answered; FadeOutEnded calls Closed and only then removes the dialog.
 */
#include "game/dialogs/CQuestionDialog.h"

#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/WideDialogButton.h"

namespace Lark {

namespace {

// The question's margins left and right, its line spacing, and where the measuring pass draws it.
constexpr int32_t kTextMargin = 50;
constexpr int32_t kLineSpacing = 22;
constexpr int32_t kLeftJustified = -1;
constexpr int32_t kMeasureY = 16;
constexpr int32_t kTextBoxHeight = 768;

}  // namespace

CQuestionDialog::CQuestionDialog(LarkImage* picture, int32_t slot, const Layout& layout)
    : CFadingGameDialog(picture, slot, FadeEnd::Reached), picture(picture), layout(layout) {
    yesButton = MakeWideDialogButton(kYesButtonId, this, layout.yesText);
    noButton = MakeWideDialogButton(kNoButtonId, this, layout.noText);
    AdoptChild(*yesButton);
    AdoptChild(*noButton);
    // Alpha is still 0 here, so the buttons start as faded as the picture does.
    FadeChildren(alpha);
}

CQuestionDialog::~CQuestionDialog() = default;

void CQuestionDialog::Update() {
    CFadingGameDialog::Update();
    MarkDirty();
    // While the window is inactive the fade stands still and goes on from the same alpha later.
    if (!IsGameWindowActive()) {
        return;
    }
    alpha = StepFadeAndHearing();
    FadeChildren(alpha);
}

void CQuestionDialog::ButtonClicked(int32_t id) {
    if ((id != kYesButtonId && id != kNoButtonId) || IsClosing()) {
        return;
    }
    PlaySoundOnce("sounds/button_click");
    // Stored before the fade starts, because Answered and later Closed may both read it.
    yesChosen = id == kYesButtonId;
    StartClosing();
    ApplyChildHearing();
    Answered(yesChosen);
}

void CQuestionDialog::ButtonMouseEnter(int32_t /*id*/) {
    PlaySoundOnce("sounds/button_enter");
}

void CQuestionDialog::FadeOutEnded() {
    Closed();
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

// The base call comes first because the placing reads x, y and width. With x 100, width 500 and a
// button 200 wide, the button goes to 100 + 250 - 100 = 250.
void CQuestionDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t top) {
        button.Move(x + width / 2 - button.GetWidth() / 2, y + top);
    };
    place(*yesButton, layout.yesButtonTop);
    place(*noButton, layout.noButtonTop);
}

void CQuestionDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    DrawFadedPicture(g, picture, alpha);
    DrawQuestion(g);
}

void CQuestionDialog::DrawQuestion(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    if (font == nullptr) {
        return;
    }
    const std::u16string question = GetQuestion();
    const int32_t textWidth = width - 2 * kTextMargin;
    // Without a font the method has already returned, so measuring waits for the first draw that
    // has one. The pass draws with alpha 0 purely to get the wrapped height, and an empty result
    // of 0 is measured again at the next draw.
    if (textHeight == 0) {
        const Color kept = g->GetColor();
        g->SetColor(Color(255, 255, 255, 0));
        textHeight = DrawWordWrappedText(font, g, Rect{kTextMargin, kMeasureY, textWidth, kTextBoxHeight}, question,
                                         kLineSpacing, kLeftJustified, nullptr, -1, nullptr);
        g->SetColor(kept);
    }
    g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    // Half the measured height is taken off the centre line: with a centre of 75 and a height of
    // 44 the text starts at 53. The width must match the measuring pass, or the lines would wrap
    // differently.
    const Rect box{kTextMargin, layout.questionCentreY - textHeight / 2, textWidth, kTextBoxHeight};
    DrawWordWrappedText(font, g, box, question, kLineSpacing, kLeftJustified, nullptr, -1, nullptr);
}

}  // namespace Lark
