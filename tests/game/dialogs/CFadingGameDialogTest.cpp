#include <cstdint>

#include <gtest/gtest.h>

#include "game/dialogs/CFadingGameDialog.h"

using Lark::CFadingGameDialog;

namespace {

// A game dialog that counts how often its closing fade ended.
class CountingDialog : public CFadingGameDialog {
public:
    explicit CountingDialog(FadeEnd fadeEnd) : CFadingGameDialog(nullptr, 5, fadeEnd) {}

    using CFadingGameDialog::StartClosing;
    using CFadingGameDialog::StepFade;

    int32_t ended = 0;

private:
    void FadeOutEnded() override { ++ended; }
};

struct FadeCase {
    const char* name;
    CFadingGameDialog::FadeEnd fadeEnd;
    // Updates of the closing fade after which the dialog acts.
    int32_t closingUpdates;
};

const FadeCase kFadeCases[] = {
        {"reached", CFadingGameDialog::FadeEnd::Reached, 40},
        {"exceeded", CFadingGameDialog::FadeEnd::Exceeded, 41},
};

TEST(CFadingGameDialog, AFadeOfPointFourSecondsTakesFortyUpdates) {
    EXPECT_FLOAT_EQ(Lark::gDialogFadeTime, 0.4f);
    EXPECT_EQ(CFadingGameDialog::GetFadeLength(), 40);
}

TEST(CFadingGameDialog, TheOpeningFadeRisesOneFortiethPerUpdateAndThenHolds) {
    for (const FadeCase& row : kFadeCases) {
        CountingDialog dialog(row.fadeEnd);
        EXPECT_EQ(dialog.GetFadeProgress(), 0.0f) << row.name;
        for (int32_t update = 1; update <= 40; ++update) {
            ASSERT_TRUE(dialog.IsFading()) << row.name << update;
            ASSERT_TRUE(dialog.StepFade()) << row.name << update;
            EXPECT_FLOAT_EQ(dialog.GetFadeProgress(), update < 40 ? static_cast<float>(update) / 40 : 1.0f)
                    << row.name << update;
        }
        EXPECT_FALSE(dialog.IsFading()) << row.name;
        EXPECT_FLOAT_EQ(dialog.GetFadeTime(), 0.4f) << row.name;
        // The one extra step of "exceeds" changes nothing a player sees.
        while (dialog.StepFade()) {
        }
        EXPECT_EQ(dialog.GetFadeProgress(), 1.0f) << row.name;
        EXPECT_EQ(dialog.ended, 0) << row.name;
    }
}

TEST(CFadingGameDialog, TheClosingFadeActsOnceAfterItsLastUpdateAndNeverShowsWholeAgain) {
    for (const FadeCase& row : kFadeCases) {
        CountingDialog dialog(row.fadeEnd);
        while (dialog.StepFade()) {
        }
        dialog.StartClosing();
        EXPECT_TRUE(dialog.IsClosing()) << row.name;
        EXPECT_TRUE(dialog.IsFading()) << row.name;
        EXPECT_EQ(dialog.GetFadeProgress(), 1.0f) << row.name;
        for (int32_t update = 1; update < row.closingUpdates; ++update) {
            ASSERT_TRUE(dialog.StepFade()) << row.name << update;
            EXPECT_EQ(dialog.ended, 0) << row.name << update;
            EXPECT_FLOAT_EQ(dialog.GetFadeProgress(), update < 40 ? 1.0f - static_cast<float>(update) / 40 : 0.0f)
                    << row.name << update;
        }
        ASSERT_TRUE(dialog.StepFade()) << row.name;
        EXPECT_EQ(dialog.ended, 1) << row.name;
        EXPECT_EQ(dialog.GetFadeProgress(), 0.0f) << row.name;
        EXPECT_FALSE(dialog.StepFade()) << row.name;
        EXPECT_EQ(dialog.ended, 1) << row.name;
    }
}

TEST(CFadingGameDialog, ClosingAgainKeepsTheRunningFade) {
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    dialog.StartClosing();
    for (int32_t update = 0; update < 30; ++update) {
        dialog.StepFade();
    }
    dialog.StartClosing();
    for (int32_t update = 0; update < 10; ++update) {
        dialog.StepFade();
    }
    EXPECT_EQ(dialog.ended, 1);
}

TEST(CFadingGameDialog, AFadeOfNoLengthStillClosesAfterOneUpdate) {
    const float kept = Lark::gDialogFadeTime;
    Lark::gDialogFadeTime = 0;
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    EXPECT_EQ(dialog.GetFadeProgress(), 1.0f);
    dialog.StartClosing();
    EXPECT_TRUE(dialog.StepFade());
    EXPECT_EQ(dialog.ended, 1);
    Lark::gDialogFadeTime = kept;
}

TEST(CFadingGameDialog, NeitherAPressNorADragMovesTheDialog) {
    CountingDialog dialog(CFadingGameDialog::FadeEnd::Reached);
    dialog.Resize(100, 100, 200, 100);
    dialog.MouseDown(10, 10, 1);
    EXPECT_FALSE(dialog.IsDragging());
    dialog.MouseDrag(60, 60);
    EXPECT_EQ(dialog.GetRect(), (Lark::Rect{100, 100, 200, 100}));
}

}  // namespace
