/*
 * Checks how the town answers to the state of the player's profile. Most tests set up a profile,
 * open the town, let it load and then look at the board path it asks for or the dialog it has
 * opened. Both answers come from the frame updates and not at once, so the frames run between a
 * change and its check are part of what is tested. The last test calls GoToNextLevel directly
 * instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkFormat.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CTownBoard.h"
#include "support/TownBoardFixture.h"

// The town and the player: a change of player rebuilds the town once the user manager has closed,
// a missing or technical profile asks for a name, and the next level follows the player's
// progress.
namespace {

using Lark::CTownBoard;

constexpr const char* kStartCutScene = "data/cut_scenes/start_cut_scene/start_cut_scene.xml";
constexpr const char* kSelectLevel = "data/select_level/select_level.xml";

// Bob without a level result is sent to the opening cut scene; with one, the town asks for its own
// board again, which rebuilds it for him.
TEST_F(TownBoardTest, APlayerSwitchTakesEffectOnlyOnceTheUserManagerHasClosed) {
    struct Case {
        bool storyBegun;
        const char* expected;
    };
    for (const Case& test : {Case{false, kStartCutScene}, Case{true, kBoardPath}}) {
        SCOPED_TRACE(test.expected);
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        MakeProfile(3).SetLevelResult(0, 3);
        // Removes the Bob of the previous pass, whose level result would spoil a case that needs a
        // fresh player.
        profiles.DeleteUser(u"Bob");
        profiles.CreateUser(u"Bob", false);
        // Creating Bob must not have selected him, or the later SelectUser would change nothing.
        ASSERT_EQ(profiles.GetActiveUserName(), u"Ann");
        CTownBoard& town = Open(false);
        ASSERT_TRUE(LoadThrough());
        ClickButton(CTownBoard::kProfilesButton);
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        ASSERT_NE(widgets.GetDialog(Lark::CGameApp::UserManager), nullptr);

        profiles.SelectUser(u"Bob");
        // Comes after the selection, because the result has to go to Bob, who is the active user
        // only now.
        if (test.storyBegun) {
            profiles.GetActiveUser()->SetLevelResult(0, 3);
        }
        // Thirty updates with the dialog open must ask for nothing; after it is killed, a single
        // one is enough.
        Frame(30);
        EXPECT_TRUE(town.pendingBoardPath.empty());
        widgets.KillDialogById(Lark::CGameApp::UserManager);
        Frame();
        EXPECT_EQ(town.pendingBoardPath, test.expected);
    }
}

TEST_F(TownBoardTest, WithoutAProfileTheTownAsksForANewPlayerOnceTheFaderIsIdle) {
    ASSERT_EQ(app.GetActiveUser(), nullptr);
    Open(false);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    Frame();
    // Makes sure the fader is still busy, without which the missing dialog below would prove
    // nothing.
    ASSERT_FALSE(Lark::CScreenFader::Get().IsIdle());
    EXPECT_EQ(widgets.GetDialog(Lark::CGameApp::CreateUser), nullptr);
    ASSERT_TRUE(LoadThrough());
    Frame();
    // The cast gives null both for an empty slot and for a dialog of another type, so one
    // assertion covers the two.
    const auto* const dialog = dynamic_cast<Lark::CCreateUserDialog*>(widgets.GetDialog(Lark::CGameApp::CreateUser));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsRenameMode());
    EXPECT_TRUE(dialog->GetCancelButton()->IsDisabled()) << "there is no profile to go back to";
}

// This profile exists, so the dialog renames it instead of creating one; cancelling is barred here
// too.
TEST_F(TownBoardTest, TheTechnicalProfileIsAskedForAName) {
    MakeProfile(1, {{"tech_user", "yes"}});
    Open(false);
    ASSERT_TRUE(LoadThrough());
    Frame();
    const auto* const dialog =
            dynamic_cast<Lark::CCreateUserDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::CreateUser));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsRenameMode());
    EXPECT_TRUE(dialog->GetCancelButton()->IsDisabled());
}

TEST_F(TownBoardTest, ANamedPlayerIsAskedForNothing) {
    MakeProfile(1);
    Open(false);
    ASSERT_TRUE(LoadThrough());
    Frame(20);
    // Counts dialogs of every kind, so it also catches one other than the name prompt.
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 0);
}

TEST_F(TownBoardTest, TheNextLevelIsThePlayersCurrentOneAndTheLevelSelectPastTheLast) {
    // Level 5 is left out on purpose: its case needs a level whose file is absent.
    for (const int32_t level : {1, 3, 39}) {
        program.write(Lark::Format("data/levels/level_%i.xml", level), "<level level_type=\"game_board\"/>");
    }
    struct Case {
        // 0: no profile.
        int32_t level;
        const char* expected;
    };
    const std::vector<Case> cases = {
            {0, "data/levels/level_1.xml"},
            {3, "data/levels/level_3.xml"},
            {39, "data/levels/level_39.xml"},
            // After the last level; and a level whose file is not there.
            {40, kSelectLevel},
            {5, kSelectLevel},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.level);
        // The case without a profile stands first in the list, before any pass has made one.
        if (test.level > 0) {
            MakeProfile(test.level);
        }
        CTownBoard& town = Open(false);
        town.GoToNextLevel();
        EXPECT_EQ(town.pendingBoardPath, test.expected);
    }
}

}  // namespace
