/*
 * Shows the result of a won level and leads on to the next board. The constructor builds the
 * buttons and the rating word; updates then go first to the appearance delay, next to the fade,
 * and after that to the rating word. A click stores the destination in nextBoardPath and starts
 * the closing fade, and FadeOutEnded later tells the board, removes the dialog and requests that
 * path. Draw paints the box, caption and rating, while the board's extras go through the overlay.
 */
#include "game/dialogs/CLevelWinDialog.h"

#include <algorithm>
#include <cmath>

#include "framework/app/UpdateStep.h"
#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CScreenClipScope.h"
#include "game/dialogs/WideDialogButton.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr int32_t kLevelWinDialogId = 0;
constexpr int32_t kReplayText = 10;
constexpr int32_t kContinueText = 11;
constexpr int32_t kCaptionText = 157;
constexpr const char* kRatingAnimation = "data/animations/statistics/text.anm";
constexpr const char* kLevelWinDialogTownBoard = "data/town/town.xml";
constexpr const char* kLastLevel = "data/levels/level_39.xml";
constexpr const char* kFinishCutScene = "data/cut_scenes/finish_cut_scene/finish_cut_scene.xml";
constexpr const char* kEndCutSceneFlag = "was_end_cutscene";
// Where the rating word stands in the dialog, and when it shows: after a second and a little
// longer for each star, so the stars fly in first.
constexpr float kRatingX = 180;
constexpr float kRatingY = 350;
constexpr float kRatingPause = 1;
constexpr float kRatingPausePerStar = 0.45f;
constexpr int32_t kRatingSoundCopies = 2;
// From the bottom of the dialog to the top of each button.
constexpr int32_t kReplayRise = 83;
constexpr int32_t kContinueRise = 139;
constexpr int32_t kCaptionY = 100;
constexpr int32_t kLetterSpacing = 6;
constexpr float kLevelWinDialogOpaque = 255;
// An appearance delay from anywhere still ends: ten minutes at most.
constexpr float kLongestDelay = 600;

CBaseBoard* CurrentBoard() {
    return gGameApp != nullptr ? gGameApp->GetBoard() : nullptr;
}

int32_t DelayUpdates(float delay) {
    if (!(delay > 0)) {
        return 0;
    }
    return static_cast<int32_t>(std::lround(std::min(delay, kLongestDelay) / kUpdateSeconds));
}

bool HasSeenFinishCutScene() {
    const CUserProfile* const user = gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
    // Without a user the scene counts as seen, so the last level then leads to the town.
    return user == nullptr || user->GetFlag(kEndCutSceneFlag) == "yes";
}

}  // namespace

CLevelWinDialog::CLevelWinDialog(LarkImage* picture, int32_t stars, float delay)
    : CFadingGameDialog(picture, kLevelWinDialogId, FadeEnd::Exceeded),
      delayUpdates(DelayUpdates(delay)),
      picture(picture) {
    // Taken back from the rounded count, so it is exactly 0 when no update is left, which
    // RaisesDialogShade relies on.
    fadeValue = static_cast<float>(delayUpdates) * kUpdateSeconds;
    CBaseBoard* const board = CurrentBoard();
    if (board != nullptr) {
        nextBoardPath = board->GetPath();
    }
    replayButton = MakeWideDialogButton(kReplayButtonId, this, kReplayText);
    continueButton = MakeWideDialogButton(kContinueButtonId, this, kContinueText);
    AdoptChild(*replayButton);
    AdoptChild(*continueButton);
    SetButtonsVisible(delayUpdates == 0);

    const std::string word = GetRatingWord(stars);
    // No stars wait 1 s, three stars 1 + 3 * 0.45 = 2.35 s.
    const float ratingDelay = kRatingPause + kRatingPausePerStar * static_cast<float>(stars);
    auto rating = std::make_unique<CDrawableObject>("images/statistic/" + word, nullptr);
    rating->SetAnimation(kRatingAnimation, false, true);
    rating->SetPosition(kRatingX, kRatingY);
    rating->SetShowDelay(ratingDelay);
    ratingObjects.push_back(std::move(rating));
    if (board != nullptr) {
        // The sound is handed to the board now, so its delay also spans the appearance delay: 0.5
        // s of that and three stars give 2.85 s.
        board->AddDelayedSound("sounds/statistic/" + word, fadeValue + ratingDelay, kRatingSoundCopies);
    }
}

// Defined here because the header only forward-declares the button and drawable types, which
// unique_ptr needs complete to delete them.
CLevelWinDialog::~CLevelWinDialog() = default;

const char* CLevelWinDialog::GetRatingWord(int32_t stars) {
    switch (stars) {
        case 3:
            return "excellent";
        case 2:
            return "well_done";
        case 1:
            return "good";
        default:
            return "complete";
    }
}

void CLevelWinDialog::Update() {
    CFadingGameDialog::Update();
    MarkDirty();
    // An inactive window holds the delay, the fade and the rating word where they are; the redraw
    // request above is still made.
    if (!IsGameWindowActive()) {
        return;
    }
    // The update that uses up the delay does not step the fade, which starts with the next one.
    // The rating word is updated only when StepFade has nothing left to do.
    if (delayUpdates > 0) {
        UpdateAppearanceDelay();
    } else if (!StepFade()) {
        for (const std::unique_ptr<CDrawableObject>& rating : ratingObjects) {
            rating->Update(false);
        }
    }
    ApplyChildHearing();
}

void CLevelWinDialog::UpdateAppearanceDelay() {
    SetButtonsVisible(false);
    --delayUpdates;
    fadeValue = static_cast<float>(delayUpdates) * kUpdateSeconds;
    if (delayUpdates <= 0) {
        SetButtonsVisible(true);
    }
}

void CLevelWinDialog::SetButtonsVisible(bool visible) {
    replayButton->SetVisible(visible);
    continueButton->SetVisible(visible);
}

void CLevelWinDialog::ButtonClicked(int32_t id) {
    // The delay has its own test because with a fade of length 0 IsFading is already false while
    // the dialog is still waiting.
    if (IsClosing() || IsFading() || delayUpdates > 0) {
        return;
    }
    if (id == kReplayButtonId) {
        if (const CBaseBoard* const board = CurrentBoard()) {
            nextBoardPath = board->GetPath();
        }
        StartClosing();
    } else if (id == kContinueButtonId) {
        gOpenTownInTownMode = true;
        StartClosing();
        nextBoardPath = kLevelWinDialogTownBoard;
        const CBaseBoard* const board = CurrentBoard();
        if (board != nullptr && PathsEqual(board->GetPath(), kLastLevel) && !HasSeenFinishCutScene()) {
            nextBoardPath = kFinishCutScene;
        }
    }
}

void CLevelWinDialog::FadeOutEnded() {
    CBaseBoard* const board = CurrentBoard();
    if (board != nullptr) {
        board->LevelWinDialogClosed();
    }
    // The manager hands the dialog to the deferred deletion, so this update may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
    // nextBoardPath is a member read after the kill, which relies on the deletion being deferred.
    // An empty path, as when no board existed at construction, requests nothing.
    if (board != nullptr && !nextBoardPath.empty()) {
        board->RequestBoard(nextBoardPath, 0);
    }
}

void CLevelWinDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    // The base call comes first, since the placing reads the position and size it stores. In a
    // dialog 500 high the replay button's top lies 417 below the dialog's, the continue button's
    // 361.
    CFadingGameDialog::Resize(newX, newY, newWidth, newHeight);
    const auto place = [&](CMyButton& button, int32_t rise) {
        button.Move(x + width / 2 - button.GetWidth() / 2, y + height - rise);
    };
    place(*replayButton, kReplayRise);
    place(*continueButton, kContinueRise);
}

void CLevelWinDialog::MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) {
    Dialog::MouseDownButton(x, y, button, clickCount);
}

void CLevelWinDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    // Queued before the delay check, so the board's extras are drawn even while the dialog itself
    // is still hidden.
    QueueOverlay(0);
    if (delayUpdates > 0) {
        return;
    }
    const CScreenClipScope wholeScreen(*g);
    const float alpha = GetFadeProgress();
    FadeChildren(alpha);
    g->SetTintImages(true);
    g->SetLinearFiltering(false);
    g->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * kLevelWinDialogOpaque)));
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    DrawCaption(g);
    for (const std::unique_ptr<CDrawableObject>& rating : ratingObjects) {
        rating->SetAlpha(alpha * kLevelWinDialogOpaque);
        rating->DrawDirect(g, nullptr);
    }
}

void CLevelWinDialog::DrawCaption(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::MainMenuFont) : nullptr;
    if (font == nullptr) {
        return;
    }
    const std::u16string caption = gGameApp->GetText(kCaptionText);
    if (caption.empty()) {
        return;
    }
    // The gaps lie between letters, one fewer than the letters, and the return for an empty
    // caption keeps size() - 1 from wrapping. Five letters 100 wide spread over 124, so in a
    // dialog 400 wide they start at 138.
    const int32_t spread = font->StringWidth(caption) + kLetterSpacing * static_cast<int32_t>(caption.size() - 1);
    int32_t letterX = width / 2 - spread / 2;
    for (const char16_t letter : caption) {
        font->DrawStringG(g, letterX, kCaptionY, std::u16string(1, letter));
        letterX += font->CharWidth(letter) + kLetterSpacing;
    }
}

void CLevelWinDialog::DrawOverlay(Graphics* g) {
    CBaseBoard* const board = CurrentBoard();
    if (g == nullptr || board == nullptr) {
        return;
    }
    const float savedX = g->translateX;
    const float savedY = g->translateY;
    // The board draws its extras free of the dialog's offset, so the translation is cleared and
    // afterwards restored for whatever is drawn next.
    g->translateX = 0;
    g->translateY = 0;
    board->DrawExtras(g, IsClosing() ? GetFadeProgress() : 1.0f);
    g->translateX = savedX;
    g->translateY = savedY;
}

}  // namespace Lark
