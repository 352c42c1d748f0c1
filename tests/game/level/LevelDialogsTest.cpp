/*
 * Plays the demo's levels through to their opening dialogs and checks how a dialog, the board, the
 * skip button and the persons affect one another. Each test calls OpenFresh first, which loads a
 * level and points the shared board member at it; the later checks read the dialog through that
 * board. Time passes only when a test runs frames, so fades and phrase changes are waited for in
 * loops with a frame limit, and a dialog that never ends fails the test instead of hanging it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "support/MissingResourceLog.h"

namespace {

// The demo's levels opened by a player who has finished the levels before and the tutorial.
class LevelDialogs : public DemoLevelPlay {
protected:
    // The flag is set before the board is loaded, so the level opens with the tutorial already
    // marked as done. A failed ASSERT leaves only this function, and board then keeps its former
    // value, null or an earlier level's; callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void OpenFresh(int32_t level) {
        Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
        user.SetFlag("game_tutor_completed", "yes");
        app.LoadBoard("data/levels/level_" + std::to_string(level) + ".xml");
        ASSERT_TRUE(PlayUntilLoaded());
        board = Level();
    }
    void PressSkip() { board->ButtonPress(board->skipDialogButton->GetId()); }
    // Counts since the recording began, so a test compares against a count taken earlier rather
    // than a fixed number.
    size_t DialogClicks() const { return sound.callsOn("playSample", "sounds/dialog_click.ogg").size(); }

    Lark::CGameBoard* board = nullptr;
};

TEST_F(LevelDialogs, EachOpeningSpeaksItsStoryWithAllItNamesShippedAndTheSkipButtonEndsIt) {
    // Created ahead of the loop so that one log spans all four openings.
    const MissingResourceLog missing;
    const std::vector<std::pair<int32_t, std::string>> openings = {
            {0, "data/game_dialogs/level_0_intro.xml"},
            {2, "data/game_dialogs/level_2_story.xml"},
            {3, "data/game_dialogs/level_3_story.xml"},
            {4, "data/game_dialogs/level_4_story.xml"},
    };
    for (const auto& [level, file] : openings) {
        SCOPED_TRACE(level);
        ASSERT_NO_FATAL_FAILURE(OpenFresh(level));
        ASSERT_TRUE(board->HasGameDialog());
        CGameDialog* const dialog = board->gameDialog;
        EXPECT_EQ(dialog->GetFilePath(), file);
        EXPECT_GE(dialog->GetPhraseCount(), 2);
        EXPECT_NE(dialog->GetSpeakerScene(), nullptr);
        EXPECT_FALSE(dialog->GetCurrentPhrase()->text.empty());
        EXPECT_TRUE(board->skipDialogButton->IsVisible());
        for (int32_t frame = 0; frame < 60; ++frame) {
            Frame();
        }
        EXPECT_FLOAT_EQ(dialog->GetBoxAlpha(), 1);
        PressSkip();
        EXPECT_TRUE(dialog->IsClosed());
        // A closed dialog stays on the board for a while, so closing and leaving are checked
        // apart. The local dialog pointer is not read from here on, since the board may drop its
        // dialog in any of these frames.
        for (int32_t frame = 0; frame < 150 && board->HasGameDialog(); ++frame) {
            Frame();
        }
        EXPECT_FALSE(board->HasGameDialog());
        EXPECT_FALSE(board->skipDialogButton->IsVisible());
    }
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(missing.unexpected().empty()) << missing.unexpected().front();
}

TEST_F(LevelDialogs, PersonsStandStillOnLevelZeroAndWhileAPhraseDoesNotLetThemMove) {
    ASSERT_NO_FATAL_FAILURE(OpenFresh(0));
    ASSERT_TRUE(board->HasGameDialog());
    EXPECT_FALSE(board->PersonsMayUpdate());
    board->gameDialog->Close();
    for (int32_t frame = 0; frame < 150 && board->HasGameDialog(); ++frame) {
        Frame();
    }
    ASSERT_FALSE(board->HasGameDialog());
    EXPECT_FALSE(board->PersonsMayUpdate()) << "level 0 without a dialog";

    ASSERT_NO_FATAL_FAILURE(OpenFresh(2));
    ASSERT_TRUE(board->HasGameDialog());
    EXPECT_FALSE(board->PersonsMayUpdate()) << "a story phrase holds the persons";
    CPerson* const worker = PoolWorkers().front();
    const float idle = worker->idleTimer;
    Frame();
    // Exact equality is meant: a held person's timer must not change at all over the frame.
    EXPECT_EQ(worker->idleTimer, idle) << "the idle timer stands";
    board->gameDialog->Close();
    // Checked before any frame runs, so Close alone must release the persons, not the dialog's
    // later removal.
    EXPECT_TRUE(board->PersonsMayUpdate()) << "a closing dialog lets them go";
    for (int32_t frame = 0; frame < 150 && board->HasGameDialog(); ++frame) {
        Frame();
    }
    EXPECT_TRUE(board->PersonsMayUpdate());
}

TEST_F(LevelDialogs, AModalPhraseSwallowsAPressWithItsClickSoundAndAHudPressHurriesItsSpeaker) {
    ASSERT_NO_FATAL_FAILURE(OpenFresh(2));
    ASSERT_TRUE(board->HasGameDialog());
    for (int32_t frame = 0; frame < 60; ++frame) {
        Frame();
    }
    CDialogPhrase& phrase = *board->gameDialog->GetCurrentPhrase();
    ASSERT_TRUE(phrase.IsTalking());
    const size_t clicks = DialogClicks();
    // Only whether something is selected is compared, not which object.
    const bool selectedBefore = board->GetSelectedObject() != nullptr;
    Click(500, 300);
    EXPECT_EQ(DialogClicks(), clicks + 1);
    EXPECT_FALSE(phrase.IsTalking()) << "the click completed the text";
    EXPECT_EQ(board->GetSelectedObject() != nullptr, selectedBefore) << "nothing else heard the press";

    // The second click ends the phrase; the next one starts talking once the first has faded.
    Click(500, 300);
    EXPECT_EQ(DialogClicks(), clicks + 2);
    for (int32_t frame = 0; frame < 100 && board->gameDialog->GetCurrentPhraseIndex() == 0; ++frame) {
        Frame();
    }
    CDialogPhrase* const next = board->gameDialog->GetCurrentPhrase();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(board->gameDialog->GetCurrentPhraseIndex(), 1);
    Frame();
    ASSERT_TRUE(next->IsTalking());
    board->ButtonPress(board->toMenuButton->GetId());
    // No frame runs between the press and this check, so the value is what the press itself left:
    // a showTime of 2 would give 7.
    EXPECT_FLOAT_EQ(next->elapsed, next->showTime + 5) << "any HUD button hurries a talking skippable phrase";
}

TEST_F(LevelDialogs, OpeningADialogReplacesTheRunningOneAndTheBoardOwnsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenFresh(3));
    ASSERT_TRUE(board->HasGameDialog());
    CGameDialog* const replaced = board->OpenGameDialog("data/game_dialogs/tutorial_robber.xml");
    EXPECT_EQ(board->gameDialog, replaced);
    EXPECT_EQ(replaced->GetPhrase(0)->specialMarker, "tutorial_robber");
    EXPECT_TRUE(board->skipDialogButton->IsVisible()) << "the new dialog shows the button the old one hid";
    board->NotifyWolfTutorial();
    board->NotifyWorkerAdded(nullptr);
    board->NotifyWorkerBought();
    // The three notices, one with a null worker, must leave the opened dialog in place.
    EXPECT_EQ(board->gameDialog, replaced);
}

}  // namespace
