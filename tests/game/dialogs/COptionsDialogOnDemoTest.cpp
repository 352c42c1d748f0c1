#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/town/CTownBoard.h"
#include "support/MainLoopPlay.h"
#include "support/MissingResourceLog.h"

// The options dialog on the demo's levels as a player meets it: opened with the level's menu
// button, its buttons pressed through the widget tree, every pass of the main loop an update and
// a drawn frame.
namespace {

class OptionsOnDemo : public DemoLevelPlay {
protected:
    ~OptionsOnDemo() override { Lark::gOpenTownInTownMode = false; }

    Lark::COptionsDialog* Options() {
        return dynamic_cast<Lark::COptionsDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::Options));
    }

    // The level's menu button pressed, and the dialog faded in whole.
    Lark::COptionsDialog* OpenOptions() {
        Lark::CGameBoard* const level = Level();
        if (level == nullptr || level->toMenuButton == nullptr) {
            ADD_FAILURE() << "no level with a menu button";
            return nullptr;
        }
        ClickAtCentre(app, *level->toMenuButton);
        Lark::COptionsDialog* const options = Options();
        if (options == nullptr) {
            ADD_FAILURE() << "the menu button opens no options";
            return nullptr;
        }
        for (int32_t pass = 0; pass <= Lark::CFadingGameDialog::GetFadeLength(); ++pass) {
            Frame();
        }
        return options;
    }

    // Passes until the options are gone (at most a few more than the fade).
    void FrameUntilClosed() {
        for (int32_t pass = 0; pass < 60 && Options() != nullptr; ++pass) {
            Frame();
        }
    }

    MissingResourceLog missing;
};

TEST_F(OptionsOnDemo, HardModeChosenInTheOptionsIsTakenByTheLevelOnceTheyClose) {
    QuietProfile(1);
    Lark::CUserProfile& ann = *app.GetActiveUser();
    ann.SetFlag("hard_mode", "no");
    app.LoadBoard("data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    Lark::CGameBoard* const level = Level();
    ASSERT_FALSE(level->IsHardMode());

    Lark::COptionsDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsFromLevel());
    EXPECT_EQ(options->GetLayout(), Lark::COptionsDialog::Layout::Level);
    ASSERT_TRUE(options->GetNormalButton()->IsDisabled());
    ClickAtCentre(app, *options->GetHardButton());
    EXPECT_EQ(ann.GetFlag("hard_mode"), "yes");
    // The level takes it when the dialog has closed.
    EXPECT_FALSE(level->IsHardMode());
    ClickAtCentre(app, *options->GetOkButton());
    FrameUntilClosed();
    ASSERT_EQ(Options(), nullptr);
    ASSERT_EQ(Level(), level);
    EXPECT_TRUE(level->IsHardMode());

    // And back to normal.
    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->GetHardButton()->IsDisabled());
    ClickAtCentre(app, *options->GetNormalButton());
    ClickAtCentre(app, *options->GetOkButton());
    FrameUntilClosed();
    EXPECT_EQ(ann.GetFlag("hard_mode"), "no");
    EXPECT_FALSE(level->IsHardMode());
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

TEST_F(OptionsOnDemo, RestartReloadsTheLevelAfterTheFadeAndTownLeadsToTheTownInTownMode) {
    ASSERT_TRUE(PlayQuietLevel(1));
    Lark::CGameBoard* const first = Level();
    Lark::COptionsDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->GetRestartButton(), nullptr);
    ClickAtCentre(app, *options->GetRestartButton());
    EXPECT_TRUE(options->IsRestartChosen());
    // Nothing is asked for while the dialog fades out: the click's own pass and 39 more, then the
    // 41st update takes the exit.
    for (int32_t pass = 1; pass < Lark::CFadingGameDialog::GetFadeLength(); ++pass) {
        Frame();
        ASSERT_EQ(Options(), options) << pass;
        ASSERT_TRUE(first->pendingBoardPath.empty()) << pass;
    }
    Frame();
    EXPECT_EQ(Options(), nullptr);
    // The same level, made anew.
    for (int32_t pass = 0; pass < 400 && Level() == first; ++pass) {
        Frame();
    }
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(Level(), first);
    EXPECT_EQ(Level()->GetPath(), "data/levels/level_1.xml");
    ASSERT_TRUE(PlayUntilLoaded());

    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->GetTownButton()->IsVisible());
    ClickAtCentre(app, *options->GetTownButton());
    FrameUntilClosed();
    for (int32_t pass = 0;
         pass < 3000 && (app.GetBoard() == nullptr || app.GetBoard()->GetBoardType() != 3 || Lark::gOpenTownInTownMode);
         ++pass) {
        Frame();
    }
    auto* const town = dynamic_cast<Lark::CTownBoard*>(app.GetBoard());
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetPath(), "data/town/town.xml");
    // The town took the flag, and opened in town mode.
    EXPECT_FALSE(Lark::gOpenTownInTownMode);
    EXPECT_TRUE(town->IsTownMode());
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace
