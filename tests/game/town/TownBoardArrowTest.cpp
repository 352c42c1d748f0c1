#include <gtest/gtest.h>

#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The town's tutorial arrow: a player who has not won the first level is shown it after 15 s in
// town mode (1501 updates: the wait must be over), unless a dialog runs; leaving town mode starts
// the wait again.
namespace {

using Lark::CTownBoard;

class TownArrowTest : public TownBoardTest {
protected:
    // The town of a player at the given level, loaded, with the arrow in its scene.
    CTownBoard& OpenWithArrow(int32_t level) {
        MakeProfile(level);
        CTownBoard& town = Open(true);
        AddTutorialArrow();
        EXPECT_TRUE(LoadThrough());
        return town;
    }
    // Town mode through the play button, and its buttons fully shown.
    void Play() { ClickButton(CTownBoard::kPlayButton); }
};

TEST_F(TownArrowTest, TheArrowShowsAfterFifteenSecondsInTownModeBeforeTheFirstLevelIsWon) {
    const MissingResourceLog missing;
    CTownBoard& town = OpenWithArrow(1);
    Lark::CDrawableObject* const arrow = town.GetTutorialArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_EQ(arrow->GetAlpha(), 0);
    EXPECT_FALSE(town.IsArrowPending());
    // The main menu waits with it.
    Frame(2000);
    EXPECT_FALSE(arrow->IsVisible());

    Play();
    EXPECT_TRUE(town.IsArrowPending());
    Frame(1499);
    EXPECT_FALSE(arrow->IsVisible());
    Frame(1);
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_FALSE(town.IsArrowPending());
    Frame(200);
    EXPECT_EQ(arrow->GetAlpha(), 255);
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}

TEST_F(TownArrowTest, LeavingTownModeStartsTheWaitAgain) {
    CTownBoard& town = OpenWithArrow(1);
    Lark::CDrawableObject* const arrow = town.GetTutorialArrow();
    ASSERT_NE(arrow, nullptr);
    Play();
    Frame(1000);
    ClickButton(CTownBoard::kBackButton);
    // The play button takes the mouse again once the menu is fully shown.
    Frame(60);
    Play();
    Frame(1000);
    EXPECT_FALSE(arrow->IsVisible());
    Frame(499);
    EXPECT_FALSE(arrow->IsVisible());
    Frame(1);
    EXPECT_TRUE(arrow->IsVisible());
}

TEST_F(TownArrowTest, APlayerWhoHasWonTheFirstLevelSeesNoArrow) {
    CTownBoard& town = OpenWithArrow(2);
    Play();
    EXPECT_FALSE(town.IsArrowPending());
    Frame(2000);
    EXPECT_FALSE(town.GetTutorialArrow()->IsVisible());
}

TEST_F(TownArrowTest, ARunningDialogKeepsTheArrowAway) {
    program.write("data/game_dialogs/town_talk.xml", "<dialog><phrase text=\"1\"/></dialog>");
    CTownBoard& town = OpenWithArrow(1);
    Play();
    Frame(100);
    town.StartDialog("data/game_dialogs/town_talk.xml");
    Frame();
    EXPECT_FALSE(town.IsArrowPending());
    Frame(2000);
    EXPECT_FALSE(town.GetTutorialArrow()->IsVisible());
}

}  // namespace
