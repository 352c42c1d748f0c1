#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyEditWidget.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/dialogs/CSelectDifficultyDialog.h"
#include "game/level/CGameBoard.h"
#include "game/level/CGameDialog.h"
#include "game/level/LevelInputFixture.h"
#include "support/MissingResourceLog.h"

namespace level_zero_naming_test {

// The end of the first level for the player the game made at its first start: once the mayor has
// spoken, the game asks for a name in place of the technical one and then for the difficulty; the
// statistics follow when the difficulty dialog has gone.
// A player with a name of their own goes straight on to the statistics.
namespace {

constexpr const char* kMayorDialog = "data/game_dialogs/level_0_mayor_dilaog.xml";

class LevelZeroNaming : public LevelInputPlay {
protected:
    Lark::Dialog* InSlot(int32_t slot) { return app.GetWidgetManager()->GetDialog(slot); }
    bool MayorSpeaks() { return Level()->HasGameDialog() && Level()->gameDialog->GetFilePath() == kMayorDialog; }

    // The typed name replaces the offered one, Return confirms it; the difficulty dialog opens with
    // hard chosen and its OK closes it. The statistics start only once its fade-out is over.
    void NameTheTechnicalPlayerAndChoose(Lark::CGameBoard& board, Lark::CUserProfile& profile) {
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        auto* const asked = dynamic_cast<Lark::CCreateUserDialog*>(InSlot(Lark::CGameApp::CreateUser));
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(widgets.GetFocusWidget(), asked->GetNameBox());
        for (const char16_t letter : std::u16string(u"Ann")) {
            widgets.KeyChar(letter);
        }
        EXPECT_EQ(asked->GetNameBox()->GetText(), u"Ann");
        Key(Lark::EditWidget::kKeyReturn);
        EXPECT_EQ(app.GetProfileManager()->GetActiveUser(), &profile);
        EXPECT_EQ(profile.GetName(), u"Ann");
        EXPECT_NE(profile.GetFlag("tech_user"), "yes");
        EXPECT_EQ(profile.GetFlag("hard_mode"), "yes");
        EXPECT_TRUE(asked->IsClosing());

        auto* const difficulty = dynamic_cast<Lark::CSelectDifficultyDialog*>(InSlot(Lark::CGameApp::SelectDifficulty));
        ASSERT_NE(difficulty, nullptr);
        ASSERT_TRUE(PlayUntil([&] { return difficulty->GetOkButton()->IsMouseVisible(); }, 100));
        EXPECT_EQ(InSlot(Lark::CGameApp::CreateUser), nullptr) << "the name dialog has faded out";
        EXPECT_FALSE(board.IsResultShown());
        Press(*difficulty->GetOkButton());
        ASSERT_TRUE(difficulty->IsClosing());
        int32_t passes = 0;
        while (InSlot(Lark::CGameApp::SelectDifficulty) == difficulty && passes < 100) {
            ASSERT_FALSE(board.IsResultShown()) << "pass " << passes << " of the fade-out";
            ASSERT_EQ(InSlot(Lark::CGameApp::LevelWin), nullptr);
            Frame();
            ++passes;
        }
        EXPECT_LE(passes, Lark::CFadingGameDialog::GetFadeLength());
        EXPECT_GE(passes, Lark::CFadingGameDialog::GetFadeLength() - 2);
        EXPECT_TRUE(board.IsResultShown());
        EXPECT_NE(InSlot(Lark::CGameApp::LevelWin), nullptr);
        EXPECT_EQ(profile.GetFlag("hard_mode"), "yes");
        EXPECT_TRUE(profile.GetLevelResult(0, nullptr));
    }
};

TEST_F(LevelZeroNaming, AfterTheMayorTheTechnicalPlayerIsAskedForANameAndANamedOneSeesTheStatistics) {
    MissingResourceLog missing;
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
            EXPECT_TRUE(asked->IsRenameMode());
            EXPECT_TRUE(asked->GetCancelButton()->IsDisabled()) << "the name cannot be put off";
            // The statistics wait for the name and the difficulty.
            EXPECT_FALSE(board->IsResultShown());
            EXPECT_EQ(InSlot(Lark::CGameApp::LevelWin), nullptr);
            EXPECT_FALSE(profile->GetLevelResult(0, nullptr));
            // Asked once: the dialog stays the one shown.
            for (int32_t pass = 0; pass < 50; ++pass) {
                Frame();
            }
            EXPECT_EQ(InSlot(Lark::CGameApp::CreateUser), asked);
            NameTheTechnicalPlayerAndChoose(*board, *profile);
        } else {
            EXPECT_EQ(asked, nullptr);
            EXPECT_TRUE(board->IsResultShown());
            EXPECT_NE(InSlot(Lark::CGameApp::LevelWin), nullptr);
        }
        app.GetWidgetManager()->KillDialogById(Lark::CGameApp::CreateUser);
        app.GetWidgetManager()->KillDialogById(Lark::CGameApp::LevelWin);
        app.DeleteQueuedWidgets();
    }
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

}  // namespace

}  // namespace level_zero_naming_test
