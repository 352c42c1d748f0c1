#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelInputFixture.h"

// The end of the first level for the player the game made at its first start: once the mayor has
// spoken, the game asks for a name in place of the technical one before it shows the statistics.
// A player with a name of their own goes straight on to the statistics.
namespace {

constexpr const char* kMayorDialog = "data/game_dialogs/level_0_mayor_dilaog.xml";

class LevelZeroNaming : public LevelInputPlay {
protected:
    Lark::Dialog* InSlot(int32_t slot) { return app.GetWidgetManager()->GetDialog(slot); }
    bool MayorSpeaks() { return Level()->HasGameDialog() && Level()->gameDialog->GetFilePath() == kMayorDialog; }
};

TEST_F(LevelZeroNaming, AfterTheMayorTheTechnicalPlayerIsAskedForANameAndANamedOneSeesTheStatistics) {
    // The named player first: the game makes its technical player only when there is none.
    const bool cases[] = {false, true};
    for (const bool technical : cases) {
        SCOPED_TRACE(technical);
        if (technical) {
            // As the first start makes the player, when there is none.
            app.GetProfileManager()->DeleteUser(u"Ann");
            ASSERT_EQ(app.GetActiveUser(), nullptr);
            app.EnsureTechnicalUser();
        } else {
            MakeAnnAtLevel(app, 0);
        }
        Lark::CUserProfile* const profile = app.GetActiveUser();
        ASSERT_NE(profile, nullptr);
        ASSERT_EQ(profile->GetFlag("tech_user") == "yes", technical);
        app.LoadBoard("data/levels/level_0.xml");
        ASSERT_TRUE(PlayUntilLoaded());
        Lark::CGameBoard* const board = Level();
        ASSERT_TRUE(board->HasGameDialog()) << "the introduction speaks";
        ASSERT_TRUE(SkipDialog());
        // The last wish served, as the goals then find.
        board->levelWon = true;
        ASSERT_TRUE(PlayUntil([this] { return MayorSpeaks(); }, 300));
        EXPECT_EQ(InSlot(Lark::CGameApp::CreateUser), nullptr) << "nothing is asked while the mayor speaks";
        ASSERT_TRUE(SkipDialog());
        Frame();

        auto* const asked = dynamic_cast<Lark::CCreateUserDialog*>(InSlot(Lark::CGameApp::CreateUser));
        if (technical) {
            ASSERT_NE(asked, nullptr);
            EXPECT_EQ(asked->renameTechnicalUser, 1);
            EXPECT_EQ(asked->GetCaption(),
                      (std::vector<std::string>{"CCreateUserDialog", "rename the technical user 1"}));
            // The statistics wait for the name and the difficulty.
            EXPECT_FALSE(board->IsResultShown());
            EXPECT_EQ(InSlot(Lark::CGameApp::LevelWin), nullptr);
            EXPECT_FALSE(profile->GetLevelResult(0, nullptr));
            // Asked once: the dialog stays the one shown.
            for (int32_t pass = 0; pass < 50; ++pass) {
                Frame();
            }
            EXPECT_EQ(InSlot(Lark::CGameApp::CreateUser), asked);
        } else {
            EXPECT_EQ(asked, nullptr);
            EXPECT_TRUE(board->IsResultShown());
            EXPECT_NE(InSlot(Lark::CGameApp::LevelWin), nullptr);
        }
        app.GetWidgetManager()->KillDialogById(Lark::CGameApp::CreateUser);
        app.GetWidgetManager()->KillDialogById(Lark::CGameApp::LevelWin);
        app.DeleteQueuedWidgets();
    }
}

}  // namespace
