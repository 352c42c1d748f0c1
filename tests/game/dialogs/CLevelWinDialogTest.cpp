/*
 * Plays the dialog that follows a won level: its rating word and sound, the delay before it fades
 * in, its two exits and the board's extras drawn over it. OpenOver starts the game, loads a
 * WatchedBoard and has the app show the dialog; Updates then carries it through the delay and the
 * 40 updates of the fade in. A choice starts the closing fade, and on its update 41 the dialog
 * leaves the manager and the board is told. The tests read the result from the board, which stays
 * in place with the next path pending.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "game/scenes/CDrawableObject.h"
#include "support/KindBoard.h"

namespace clevel_win_dialog_test {

using Lark::CGameApp;
using Lark::CLevelWinDialog;
using Lark::CMyButton;

namespace {

// A board that remembers what the level-won dialog tells it.
class WatchedBoard : public KindBoard {
public:
    explicit WatchedBoard(const std::string& path) : KindBoard(1, path) {}

    void LevelWinDialogClosed() override { ++closedCount; }
    // Keeps the sum of both translations: the test moves the origin by positive amounts only, so
    // they cannot cancel out and a sum of 0 means an origin that was not moved.
    void DrawExtras(Lark::Graphics* g, float alpha) override {
        extrasAlphas.push_back(alpha);
        extrasTranslations.push_back(g->translateX + g->translateY);
    }

    int32_t closedCount = 0;
    std::vector<float> extrasAlphas;
    std::vector<float> extrasTranslations;
};

// The expected places follow from these sizes: a 120 pixel button centred in the 400 pixel picture
// starts at (400 - 120) / 2 = 140.
constexpr int32_t kPictureWidth = 400;
constexpr int32_t kPictureHeight = 300;
constexpr int32_t kButtonWidth = 120;
constexpr int32_t kButtonHeight = 40;
// The fade of the game dialogs in updates, and one more before the level-won dialog acts.
constexpr int32_t kFadeUpdates = 40;
constexpr int32_t kCloseUpdates = 41;

class CLevelWinDialogTest : public ::testing::Test, protected GameImageFiles {
protected:
    CLevelWinDialogTest() {
        Image("images/statistic/statistics.png", kPictureWidth, kPictureHeight);
        Image("images/options_dialog/button_ok.png", kButtonWidth, kButtonHeight);
        // The flag is global and outlives a test, so it is cleared before and after each one.
        Lark::gOpenTownInTownMode = false;
    }

    ~CLevelWinDialogTest() override {
        Lark::gOpenTownInTownMode = false;
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    // Starts the game on a board of that path and opens the dialog over it.
    void OpenOver(const std::string& levelPath, int32_t stars, float delay) {
        Start();
        app.LoadBoard(levelPath);
        // The app owns the board; this pointer is good only as long as that board is the loaded
        // one.
        board = dynamic_cast<WatchedBoard*>(app.GetBoard());
        ASSERT_NE(board, nullptr);
        app.ShowLevelWinDialog(7, stars, delay);
        dialog = dynamic_cast<CLevelWinDialog*>(app.GetWidgetManager()->GetDialog(CGameApp::LevelWin));
        ASSERT_NE(dialog, nullptr);
    }

    void Updates(int32_t count) { UpdateDialog(*dialog, count); }

    // A press and a release on the middle of the button, as the mouse gives them.
    void Click(CMyButton& button) { PressButtonCentre(app, button); }

    // Asks the manager, because the dialog pointer can no longer be used once the dialog has gone.
    bool DialogOpen() { return app.GetWidgetManager()->GetDialog(CGameApp::LevelWin) != nullptr; }

    Lark::CBoardFactory::Scope boards{[](int32_t /*kind*/, const std::string& path) {
        return std::make_unique<WatchedBoard>(path);
    }};
    WatchedBoard* board = nullptr;
    CLevelWinDialog* dialog = nullptr;
};

TEST_F(CLevelWinDialogTest, TheRatingWordFollowsTheStarsAndIsHeardAsItShows) {
    struct Case {
        int32_t stars;
        const char* word;
    };
    // One to three stars have a word each; 0 and the 7 beyond the range both fall back to
    // "complete".
    const Case cases[] = {{0, "complete"}, {1, "good"}, {2, "well_done"}, {3, "excellent"}, {7, "complete"}};
    for (const Case& row : cases) {
        EXPECT_STREQ(CLevelWinDialog::GetRatingWord(row.stars), row.word) << row.stars;
    }
    OpenOver("data/levels/level_4.xml", 2, 4.0f);
    ASSERT_EQ(dialog->GetRatingObjects().size(), 1u);
    EXPECT_EQ(dialog->GetRatingObjects()[0]->GetName(), "well_done");
    const auto place = dialog->GetRatingObjects()[0]->GetPosition();
    EXPECT_EQ(place.x, 180);
    EXPECT_EQ(place.y, 350);
    ASSERT_FALSE(board->delayedSounds.empty());
    const Lark::CBaseBoard::DelayedSound& sound = board->delayedSounds.back();
    EXPECT_EQ(sound.path, "sounds/statistic/well_done");
    // The word is heard 1.9 seconds after the delay: 4.0 + 1.0 + 0.9 = 5.9.
    EXPECT_FLOAT_EQ(sound.delay, 4.0f + 1.0f + 0.9f);
    EXPECT_EQ(sound.maxCopies, 2);
}

TEST_F(CLevelWinDialogTest, ButtonsAreHiddenDuringTheDelayAndDeafDuringTheFadeIn) {
    OpenOver("data/levels/level_4.xml", 3, 0.5f);
    CMyButton& replay = *dialog->GetReplayButton();
    CMyButton& next = *dialog->GetContinueButton();
    // The continue button stands above the replay button, both centred near the bottom.
    const Lark::Rect box = dialog->GetRect();
    // In the picture of 300 the continue button starts at 161 and the replay button at 217, so 16
    // pixels lie between the two 40 pixel buttons.
    EXPECT_EQ(next.GetRect(), (Lark::Rect{box.x + 140, box.y + 300 - 139, kButtonWidth, kButtonHeight}));
    EXPECT_EQ(replay.GetRect(), (Lark::Rect{box.x + 140, box.y + 300 - 83, kButtonWidth, kButtonHeight}));

    // The delay of 0.5 seconds takes 50 updates: after 49 the buttons are still out of sight, and
    // the 50th brings fadeValue to 0 and shows them.
    Updates(49);
    EXPECT_FALSE(next.IsVisible());
    EXPECT_GT(dialog->fadeValue, 0);
    Click(next);
    EXPECT_FALSE(dialog->IsClosing());
    Updates(1);
    EXPECT_EQ(dialog->fadeValue, 0);
    EXPECT_TRUE(next.IsVisible());
    EXPECT_TRUE(replay.IsVisible());
    // The first 39 updates of the fade in: both buttons are seen by now, but a click on them must
    // do nothing.
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        EXPECT_FALSE(next.IsMouseVisible()) << update;
        Click(next);
        Click(replay);
        ASSERT_FALSE(dialog->IsClosing()) << update;
    }
    Updates(1);
    EXPECT_TRUE(next.IsMouseVisible());
    EXPECT_TRUE(replay.IsMouseVisible());
    Click(next);
    EXPECT_TRUE(dialog->IsClosing());
    // Closing: the buttons are deaf again, and a second choice changes nothing.
    Updates(1);
    EXPECT_FALSE(replay.IsMouseVisible());
    // Goes straight to the handler, since a click would stop at the deaf button; the continue
    // chosen first keeps the town as the next board.
    dialog->ButtonClicked(CLevelWinDialog::kReplayButtonId);
    EXPECT_EQ(dialog->GetNextBoardPath(), "data/town/town.xml");
}

TEST_F(CLevelWinDialogTest, ReplayAsksForTheSameLevelOnceTheClosingFadeHasRun) {
    OpenOver("data/levels/level_4.xml", 1, 0);
    Updates(kFadeUpdates);
    Click(*dialog->GetReplayButton());
    ASSERT_TRUE(dialog->IsClosing());
    // Up to update 40 the board hears nothing; the next update closes the dialog, tells the board
    // once and leaves it the path of its own level.
    Updates(kCloseUpdates - 1);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(board->closedCount, 0);
    EXPECT_TRUE(board->pendingBoardPath.empty());
    Updates(1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(board->closedCount, 1);
    EXPECT_EQ(board->pendingBoardPath, "data/levels/level_4.xml");
    EXPECT_FALSE(Lark::gOpenTownInTownMode);
}

TEST_F(CLevelWinDialogTest, ContinueGoesToTheTownInTownModeOrOnceAfterTheLastLevelToTheFinish) {
    struct Case {
        const char* level;
        bool user;
        const char* endFlag;
        const char* next;
    };
    const char* const town = "data/town/town.xml";
    const char* const finish = "data/cut_scenes/finish_cut_scene/finish_cut_scene.xml";
    // The finish needs three things at once: level 39, an active player, and a flag that is not
    // "yes". The last row shows that capitals and backslashes in the path make no difference.
    const Case cases[] = {
            {"data/levels/level_4.xml", true, "", town},     {"data/levels/level_39.xml", false, "", town},
            {"data/levels/level_39.xml", true, "", finish},  {"data/levels/level_39.xml", true, "no", finish},
            {"data/levels/level_39.xml", true, "yes", town}, {"data\\Levels\\LEVEL_39.xml", true, "", finish},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.level) + " user " + (row.user ? "yes" : "no") + " flag " + row.endFlag);
        Lark::gOpenTownInTownMode = false;
        // A null board marks the first row, so the game is started once for all rows.
        if (board == nullptr) {
            Start();
        }
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        // Removes the player of the row before, so that a row without a user really has none.
        profiles.DeleteUser(u"Ann");
        if (row.user) {
            profiles.CreateUser(u"Ann", false);
            profiles.GetActiveUser()->SetFlag("was_end_cutscene", row.endFlag);
        }
        app.LoadBoard(row.level);
        board = dynamic_cast<WatchedBoard*>(app.GetBoard());
        ASSERT_NE(board, nullptr);
        app.ShowLevelWinDialog(39, 3, 0);
        dialog = dynamic_cast<CLevelWinDialog*>(app.GetWidgetManager()->GetDialog(CGameApp::LevelWin));
        ASSERT_NE(dialog, nullptr);
        Updates(kFadeUpdates);
        Click(*dialog->GetContinueButton());
        // Raised at the click and not at the end of the fade, also when the finish comes next.
        EXPECT_TRUE(Lark::gOpenTownInTownMode);
        Updates(kCloseUpdates);
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(board->pendingBoardPath, row.next);
    }
}

TEST_F(CLevelWinDialogTest, TheBoardsExtrasAreDrawnAboveTheDialogAndFadeOutWithIt) {
    OpenOver("data/levels/level_4.xml", 3, 0);
    Lark::Graphics g{nullptr};
    // Moves the origin, to show that the board draws its extras without this translation and that
    // it is back afterwards.
    g.TranslateF(300, 200);
    Updates(kFadeUpdates / 2);
    dialog->DrawOverlay(&g);
    Updates(kFadeUpdates / 2);
    Click(*dialog->GetReplayButton());
    Updates(10);
    dialog->DrawOverlay(&g);
    ASSERT_EQ(board->extrasAlphas.size(), 2u);
    EXPECT_EQ(board->extrasAlphas[0], 1.0f);
    // Ten updates into the closing fade: 1 - 10 / 40 = 0.75. During the fade in the extras kept
    // their full alpha.
    EXPECT_FLOAT_EQ(board->extrasAlphas[1], 0.75f);
    EXPECT_EQ(board->extrasTranslations[0], 0);
    EXPECT_EQ(g.translateX, 300);
    EXPECT_EQ(g.translateY, 200);
}

TEST_F(CLevelWinDialogTest, TheWidenedClipIsGivenBackAfterEveryDraw) {
    OpenOver("data/levels/level_4.xml", 3, 0.2f);
    Lark::Graphics g{nullptr};
    g.SetClipRect(10, 20, 30, 40);
    const Lark::Rect narrow = g.clipRect;
    // The updates add up: the opening itself, the end of the 20 updates of delay, 30 updates into
    // the fade in, and well past its end.
    for (const int32_t updates : {0, 20, 30, kFadeUpdates + 20}) {
        Updates(updates);
        dialog->Draw(&g);
        EXPECT_EQ(g.clipRect, narrow) << updates;
    }
}

}  // namespace

}  // namespace clevel_win_dialog_test
