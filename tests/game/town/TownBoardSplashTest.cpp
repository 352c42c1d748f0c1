#include <gtest/gtest.h>

#include "game/app/rules/GameRules.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The splash pictures the town shows over its loading screen on its first showing after the
// start: each fades in from black over 50 updates, holds 350 and fades to black over 50; a click
// while one is fully shown ends its hold.
namespace {

using Lark::CTownBoard;

class TownSplashTest : public TownBoardTest {
protected:
    TownSplashTest() {
        Image("splashes/splash_1", 1024, 768);
        Image("splashes/splash_2", 1024, 768);
        Lark::gSplashesPending = true;
    }

    // A click where no button stands.
    void ClickScreen() { Click(500, 300); }
};

TEST_F(TownSplashTest, EachSplashFadesInHoldsAndFadesOutThenTheTownShows) {
    MakeProfile(3);
    const MissingResourceLog missing;
    CTownBoard& town = Open(true);
    EXPECT_FALSE(Lark::gSplashesPending);
    ASSERT_EQ(town.GetSplashCount(), 2);
    for (int32_t splash = 0; splash < 2; ++splash) {
        SCOPED_TRACE(splash);
        EXPECT_EQ(town.GetSplashIndex(), splash);
        EXPECT_FLOAT_EQ(town.GetSplashCoverAlpha(), 1);
        Frame(49);
        EXPECT_GT(town.GetSplashCoverAlpha(), 0);
        Frame(1);
        EXPECT_EQ(town.GetSplashCoverAlpha(), 0);
        Frame(349);
        EXPECT_EQ(town.GetSplashCoverAlpha(), 0);
        EXPECT_TRUE(town.IsLoading());
        Frame(1);
        EXPECT_FLOAT_EQ(town.GetSplashCoverAlpha(), 0.02f);
        Frame(48);
        EXPECT_EQ(town.GetSplashIndex(), splash);
        EXPECT_LT(town.GetSplashCoverAlpha(), 1);
        Frame(1);
        EXPECT_EQ(town.GetSplashIndex(), splash + 1);
    }
    ASSERT_TRUE(LoadThrough());
    EXPECT_EQ(town.GetSplashIndex(), 2);
    EXPECT_EQ(town.GetPasserByNames().size(), 4u);
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}

TEST_F(TownSplashTest, AClickWhileTheSplashIsFullyShownEndsItsHoldAndOneDuringAFadeDoesNothing) {
    MakeProfile(3);
    CTownBoard& town = Open(true);
    // Fading in.
    Frame(20);
    ClickScreen();
    Frame(29);
    EXPECT_EQ(town.GetSplashCoverAlpha(), 0);
    // Fully shown: the press's own pass starts the fade to black.
    Frame(50);
    ClickScreen();
    EXPECT_FLOAT_EQ(town.GetSplashCoverAlpha(), 0.02f);
    // Fading out.
    Frame(20);
    ClickScreen();
    Frame(27);
    EXPECT_EQ(town.GetSplashIndex(), 0);
    Frame(1);
    EXPECT_EQ(town.GetSplashIndex(), 1);
    EXPECT_EQ(town.GetSplashCoverAlpha(), 1);
}

TEST_F(TownSplashTest, NoSplashesWhenThePlayerHasSeenThemOrTheRulesTurnThemOff) {
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        Lark::gSplashesPending = pending;
        Lark::gShowSplashes = !pending;
        CTownBoard& town = Open(true);
        EXPECT_EQ(town.GetSplashCount(), 0);
        EXPECT_EQ(town.GetSplashCoverAlpha(), 0);
        EXPECT_FALSE(Lark::gSplashesPending);
        EXPECT_TRUE(LoadThrough());
    }
}

}  // namespace
