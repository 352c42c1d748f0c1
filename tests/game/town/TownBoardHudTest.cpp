#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/town/CTownBoard.h"
#include "support/MissingResourceLog.h"
#include "support/TownBoardFixture.h"

// The two faces of the town: the main menu's buttons and town mode's, cross-faded by the HUD fade,
// and what the buttons do when they go down.
namespace {

using Lark::CTownBoard;

constexpr int32_t kMenuFace[] = {CTownBoard::kProfilesButton, CTownBoard::kPlayButton, CTownBoard::kMenuButton,
                                 CTownBoard::kQuitButton};
constexpr int32_t kTownFace[] = {CTownBoard::kSelectLevelButton, CTownBoard::kBackButton};

// The fade's steps add up with the rounding of floats; its ends are exact.
constexpr float kClose = 1e-4f;

// Which buttons of the face hear the mouse, and at what alpha they draw.
void ExpectFace(const CTownBoard& town, bool townFaceShown, float fade) {
    EXPECT_NEAR(town.GetHudFade(), fade, kClose);
    for (const int32_t id : kMenuFace) {
        EXPECT_EQ(town.GetButton(id)->IsMouseVisible(), !townFaceShown && fade == 0) << id;
        EXPECT_NEAR(town.GetButton(id)->GetAlphaFactor(), 1 - fade, kClose) << id;
    }
    for (const int32_t id : kTownFace) {
        EXPECT_EQ(town.GetButton(id)->IsMouseVisible(), townFaceShown && fade == 1) << id;
        EXPECT_NEAR(town.GetButton(id)->GetAlphaFactor(), fade, kClose) << id;
    }
}

TEST_F(TownBoardTest, PlayTurnsToTownModeWhoseButtonsTakeTheMouseOnceFullyShownAndASecondPlayOnlyClicks) {
    MakeProfile(3);
    const MissingResourceLog missing;
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough());
    ExpectFace(town, false, 0);
    EXPECT_FALSE(town.IsTownMode());

    ClickButton(CTownBoard::kPlayButton);
    EXPECT_TRUE(town.IsTownMode());
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 1u);
    // The press's own pass was the first step of the fade.
    Frame(48);
    ExpectFace(town, false, 0.98f);
    Frame(1);
    ExpectFace(town, true, 1);
    Frame(20);
    ExpectFace(town, true, 1);

    // The menu's buttons no longer hear the mouse: a click where the play button stands reaches
    // the town instead.
    const Lark::CMyButton& play = *town.GetButton(CTownBoard::kPlayButton);
    Click(play.GetX() + play.GetWidth() / 2, play.GetY() + play.GetHeight() / 2);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 1u);
    EXPECT_EQ(SoundsPlayed("sounds/dialog_click"), 1u);

    // A second press of play finds the town shown already: the click is all it does.
    town.ButtonPress(CTownBoard::kPlayButton);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 2u);
    EXPECT_TRUE(town.IsTownMode());
    EXPECT_FALSE(town.IsArrowPending());
    Frame();
    ExpectFace(town, true, 1);
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}

TEST_F(TownBoardTest, BackReturnsToTheMainMenuWhoseButtonsTakeTheMouseOnceTheFadeIsOver) {
    MakeProfile(3);
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough());
    ClickButton(CTownBoard::kPlayButton);
    Frame(60);
    ClickButton(CTownBoard::kBackButton);
    EXPECT_FALSE(town.IsTownMode());
    Frame(48);
    ExpectFace(town, false, 0.02f);
    Frame(1);
    ExpectFace(town, false, 0);
}

TEST_F(TownBoardTest, ReturningInTownModeShowsTheTownsButtonsAtOnceAndClearsTheFlag) {
    for (const bool preload : {false, true}) {
        SCOPED_TRACE(preload);
        MakeProfile(3);
        Lark::gOpenTownInTownMode = true;
        CTownBoard& town = Open(preload);
        ASSERT_TRUE(LoadThrough());
        EXPECT_FALSE(Lark::gOpenTownInTownMode);
        EXPECT_TRUE(town.IsTownMode());
        ExpectFace(town, true, 1);
        // A player with level 1 won waits for no arrow.
        EXPECT_FALSE(town.IsArrowPending());
    }
}

TEST_F(TownBoardTest, ReturningInTownModeBeforeTheFirstLevelIsWonWaitsWithTheArrow) {
    MakeProfile(1);
    Lark::gOpenTownInTownMode = true;
    CTownBoard& town = Open(false);
    EXPECT_TRUE(town.IsTownMode());
    EXPECT_TRUE(town.IsArrowPending());
    ExpectFace(town, true, 1);
}

TEST_F(TownBoardTest, TheButtonsOpenTheirScreensAndDialogs) {
    struct Case {
        int32_t button;
        // The framework dialog it opens, or -1.
        int32_t dialog;
        // The board it asks for, or empty.
        const char* board;
        bool shutdown;
    };
    const std::vector<Case> cases = {
            {CTownBoard::kProfilesButton, Lark::CGameApp::UserManager, "", false},
            {CTownBoard::kMenuButton, Lark::CGameApp::Options, "", false},
            {CTownBoard::kSelectLevelButton, -1, "data/select_level/select_level.xml", false},
            // Last: the shutdown it asks for stays asked for.
            {CTownBoard::kQuitButton, -1, "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.button);
        MakeProfile(3);
        CTownBoard& town = Open(false);
        ASSERT_TRUE(LoadThrough());
        town.ButtonPress(test.button);
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        for (int32_t slot = 0; slot < Lark::CGameApp::DialogSlotCount; ++slot) {
            EXPECT_EQ(widgets.GetDialog(slot) != nullptr, slot == test.dialog) << slot;
        }
        EXPECT_EQ(town.pendingBoardPath, test.board);
        EXPECT_EQ(app.IsShuttingDown(), test.shutdown);
    }
}

TEST_F(TownBoardTest, PressesAreIgnoredWhileLoadingAndWhileASwitchIsPending) {
    MakeProfile(3);
    CTownBoard& town = Open(true);
    ASSERT_TRUE(town.IsLoading());
    for (const int32_t id : {CTownBoard::kPlayButton, CTownBoard::kSelectLevelButton, CTownBoard::kProfilesButton}) {
        town.ButtonPress(id);
    }
    EXPECT_FALSE(town.IsTownMode());
    EXPECT_TRUE(town.pendingBoardPath.empty());
    EXPECT_EQ(app.GetWidgetManager()->GetDialog(Lark::CGameApp::UserManager), nullptr);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 0u);

    ASSERT_TRUE(LoadThrough());
    town.ButtonPress(CTownBoard::kSelectLevelButton);
    EXPECT_EQ(town.pendingBoardPath, "data/select_level/select_level.xml");
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 1u);
    // The switch is asked for once: every later press does nothing.
    for (const int32_t id : {CTownBoard::kPlayButton, CTownBoard::kSelectLevelButton, CTownBoard::kProfilesButton,
                             CTownBoard::kQuitButton}) {
        town.ButtonPress(id);
    }
    EXPECT_FALSE(town.IsTownMode());
    EXPECT_EQ(app.GetWidgetManager()->GetDialog(Lark::CGameApp::UserManager), nullptr);
    EXPECT_FALSE(app.IsShuttingDown());
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), 1u);
}

}  // namespace
