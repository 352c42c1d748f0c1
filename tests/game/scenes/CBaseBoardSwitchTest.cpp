/*
 * Checks the change from one board to the next and the loading screen shown before a level.
 * RequestBoard stores a path and starts the fade to black, and the switch hook runs once that
 * black has been drawn, so fader, board and drawing must be stepped in this order. The loading
 * tests drive UpdateLoading through its stages: own fade-in, names in batches, the level, a wait
 * for the end, and the fade out and in. Fading out adds 8 to the alpha per update and fading in
 * takes off 2.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardProbes.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/rules/CLoadScreenTip.h"
#include "game/scenes/CScreenFader.h"
#include "support/RecordingApp.h"

using Lark::CScreenFader;

namespace {

// The fader is shared by the whole process, so it is destroyed on both sides of a test and starts
// clear, at alpha 0.
class CBaseBoardSwitchTest : public ::testing::Test {
protected:
    CBaseBoardSwitchTest() {
        CScreenFader::Destroy();
        fader().SetAlpha(0);
    }
    ~CBaseBoardSwitchTest() override { CScreenFader::Destroy(); }

    static CScreenFader& fader() { return CScreenFader::Get(); }

    // The application's update steps the fader, then the board updates; the frame is drawn.
    void Frame() {
        fader().Update();
        board.Update();
        fader().Draw(&g);
    }

    RecordingApp app;
    Lark::Graphics g{nullptr};
    std::vector<std::string> log;
    // Declared last: it refers to log and is destroyed before the application.
    ProbeBoard board{log};
};

TEST_F(CBaseBoardSwitchTest, TheBoardSwitchesOnceTheFadeToBlackHasBeenDrawn) {
    board.RequestBoard("data/next.xml", 0);
    // Ignored, because a request is already pending.
    board.RequestBoard("data/other.xml", 0);
    EXPECT_EQ(board.pendingBoardPath, "data/next.xml");
    EXPECT_EQ(fader().GetState(), CScreenFader::FadingOut);
    int32_t frames = 0;
    while (board.switches == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    // 32 updates reach black; the switch waits for that frame to be drawn.
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(board.pendingBoardPath, "data/next.xml");
}

TEST_F(CBaseBoardSwitchTest, AnImmediateRequestWinsOverADelayedOne) {
    board.RequestBoard("data/later.xml", 0.05f);
    EXPECT_TRUE(board.pendingBoardPath.empty());
    EXPECT_TRUE(fader().IsIdle());
    // A newer delayed request replaces the waiting one, path and time together.
    board.RequestBoard("data/later2.xml", 0.03f);
    EXPECT_EQ(board.delayedRequestPath, "data/later2.xml");
    board.Update();
    board.Update();
    EXPECT_TRUE(board.pendingBoardPath.empty());
    board.RequestBoard("data/now.xml", 0);
    // Passes the moment at which the delayed request was due, one update from here, to show that
    // the immediate one cancelled it.
    for (int32_t i = 0; i < 5; ++i) {
        board.Update();
    }
    EXPECT_EQ(board.pendingBoardPath, "data/now.xml");
    EXPECT_TRUE(board.delayedRequestPath.empty());

    // The control: the same 0.03 s delay, left alone, becomes the pending request on the third
    // update.
    ProbeBoard delayed{log};
    delayed.RequestBoard("data/later.xml", 0.03f);
    delayed.Update();
    delayed.Update();
    EXPECT_TRUE(delayed.pendingBoardPath.empty());
    delayed.Update();
    EXPECT_EQ(delayed.pendingBoardPath, "data/later.xml");
}

TEST_F(CBaseBoardSwitchTest, ARequestDuringTheFadeInFadesOutFromTheCurrentAlpha) {
    fader().StartFadeIn();
    for (int32_t i = 0; i < 64; ++i) {
        fader().Update();
    }
    // 64 steps of 2 down from 255. The way back to black is then 128, or 16 updates of 8, and one
    // more frame for the switch after the drawn black.
    EXPECT_EQ(fader().GetAlpha(), 127);
    board.RequestBoard("data/next.xml", 0);
    int32_t frames = 0;
    while (board.switches == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
}

// Preloading behind the loading screen, with the board's own fade-in first.
class CBaseBoardLoadingTest : public CBaseBoardSwitchTest {
protected:
    CBaseBoardLoadingTest() {
        for (int32_t i = 0; i < 25; ++i) {
            names.insert("anims/missing_" + std::to_string(100 + i) + ".anm");
        }
        fader().StartFadeIn();
        // The global points into this fixture, so the destructor clears it before the set is gone.
        Lark::gPreloadNames = &names;
    }
    ~CBaseBoardLoadingTest() override { Lark::gPreloadNames = nullptr; }

    // Steps the fader without calling the board, so no names are loaded meanwhile.
    void FinishFadeIn() {
        while (!fader().IsIdle()) {
            fader().Update();
            fader().Draw(&g);
        }
    }

    std::set<std::string> names;
};

TEST_F(CBaseBoardLoadingTest, TenNamesLoadPerUpdateThenTheLevelIsLoadedOnce) {
    board.StartPreloading(nullptr);
    names.clear();  // the board keeps its own copy
    EXPECT_TRUE(board.loadScreenShown);
    EXPECT_EQ(board.totalCount, 25);
    board.UpdateLoading(true);
    EXPECT_EQ(board.loadedCount, 0);  // the fade-in comes first
    FinishFadeIn();
    std::vector<int32_t> counts;
    // The 25 names go in batches of 10, 10 and 5. The level is loaded on the fourth call, by
    // itself, after the last batch has been counted. The names have no files, yet they count as
    // loaded.
    for (int32_t i = 0; i < 4; ++i) {
        board.UpdateLoading(true);
        counts.push_back(board.loadedCount);
        EXPECT_EQ(board.levelsLoaded, i == 3 ? 1 : 0);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{10, 20, 25, 25}));
    EXPECT_TRUE(board.loadingDone);
    EXPECT_EQ(fader().GetState(), CScreenFader::FadingOut);

    while (!fader().IsIdle()) {
        board.UpdateLoading(true);
        fader().Update();
        fader().Draw(&g);
    }
    EXPECT_TRUE(board.loadScreenShown);
    // Only now, with the screen black, is the loading screen taken away and the level faded in.
    board.UpdateLoading(true);
    EXPECT_FALSE(board.loadScreenShown);
    EXPECT_EQ(fader().GetState(), CScreenFader::FadingIn);
    EXPECT_EQ(board.levelsLoaded, 1);
}

TEST_F(CBaseBoardLoadingTest, AnEmptySetFinishesOnTheFirstCallAfterTheFadeIn) {
    Lark::gPreloadNames = nullptr;
    board.StartPreloading(nullptr);
    // Without names the total is 1 and not 0, and the level loads on the first call instead of the
    // fourth.
    EXPECT_EQ(board.totalCount, 1);
    FinishFadeIn();
    board.UpdateLoading(false);
    EXPECT_EQ(board.levelsLoaded, 1);
    EXPECT_TRUE(board.waitingForEnd);
    // With false the board stays on the loading screen however often it is called; true lets it
    // leave.
    board.UpdateLoading(false);
    EXPECT_TRUE(board.waitingForEnd);
    board.UpdateLoading(true);
    EXPECT_FALSE(board.waitingForEnd);
    EXPECT_EQ(fader().GetState(), CScreenFader::FadingOut);
}

TEST_F(CBaseBoardLoadingTest, WithATipTheScreenWaitsForTheClick) {
    const Lark::CLoadScreenTip tip{u"Feed the bears", 7, -1, -1, ""};
    board.StartPreloading(&tip);
    FinishFadeIn();
    // Two seconds. Loading takes the first four calls, so the prompt has been timed for about 1.96
    // s. Passing true does not end the wait while a tip is shown; only the acknowledgement does.
    for (int32_t i = 0; i < 200; ++i) {
        board.UpdateLoading(true);
    }
    EXPECT_EQ(board.levelsLoaded, 1);
    EXPECT_TRUE(board.waitingForEnd);
    EXPECT_TRUE(fader().IsIdle());
    EXPECT_GT(board.promptTime, 1.9f);
    board.tipAcknowledged = true;
    board.UpdateLoading(true);
    EXPECT_FALSE(board.waitingForEnd);
    EXPECT_EQ(fader().GetState(), CScreenFader::FadingOut);
}

}  // namespace
