#include <string>

#include <gtest/gtest.h>

#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/level/CGameDialog.h"
#include "game/town/CTownBoard.h"
#include "support/TownBoardFixture.h"

// The town's own dialog: one at a time, shown with the skip button, deleted once it has faded
// away; a dialog that starts the game sends a player in town mode to the next level.
namespace {

using Lark::CTownBoard;

class TownDialogTest : public TownBoardTest {
protected:
    TownDialogTest() {
        program.write("data/levels/level_3.xml", "<level level_type=\"game_board\"/>");
        program.write(kStartsGame, "<dialog start_game_on_end=\"1\"><phrase text=\"1\"/></dialog>");
        program.write(kTalk, "<dialog><phrase text=\"1\"/></dialog>");
    }

    // Skips the dialog and runs until the town has let it go; false when it stays.
    bool SkipThrough(CTownBoard& town) {
        town.ButtonPress(CTownBoard::kSkipButton);
        for (int32_t pass = 0; pass < 500 && town.GetRunningDialog() != nullptr; ++pass) {
            Frame();
        }
        return town.GetRunningDialog() == nullptr;
    }

    static constexpr const char* kStartsGame = "data/game_dialogs/town_go.xml";
    static constexpr const char* kTalk = "data/game_dialogs/town_talk.xml";
};

TEST_F(TownDialogTest, ADialogThatStartsTheGameSendsAPlayerInTownModeToTheNextLevel) {
    struct Case {
        const char* dialog;
        bool townMode;
        const char* expected;
    };
    for (const Case& test :
         {Case{kStartsGame, true, "data/levels/level_3.xml"}, Case{kStartsGame, false, ""}, Case{kTalk, true, ""}}) {
        SCOPED_TRACE(std::string(test.dialog) + (test.townMode ? " in town mode" : " in the main menu"));
        MakeProfile(3);
        Lark::gOpenTownInTownMode = test.townMode;
        CTownBoard& town = Open(false);
        ASSERT_TRUE(LoadThrough());
        town.StartDialog(test.dialog);
        ASSERT_NE(town.GetRunningDialog(), nullptr);
        EXPECT_FALSE(town.IsDialogFree());
        Frame(10);
        EXPECT_TRUE(town.GetButton(CTownBoard::kSkipButton)->IsVisible());
        ASSERT_TRUE(SkipThrough(town));
        EXPECT_TRUE(town.IsDialogFree());
        EXPECT_FALSE(town.GetButton(CTownBoard::kSkipButton)->IsVisible());
        EXPECT_EQ(town.pendingBoardPath, test.expected);
    }
}

TEST_F(TownDialogTest, ANewDialogTakesThePlaceOfTheRunningOne) {
    MakeProfile(3);
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough());
    town.StartDialog(kTalk);
    Frame(5);
    town.StartDialog(kStartsGame);
    ASSERT_NE(town.GetRunningDialog(), nullptr);
    EXPECT_EQ(town.GetRunningDialog()->GetFilePath(), kStartsGame);
}

TEST_F(TownDialogTest, BackClosesTheRunningDialog) {
    MakeProfile(3);
    Lark::gOpenTownInTownMode = true;
    CTownBoard& town = Open(false);
    ASSERT_TRUE(LoadThrough());
    town.StartDialog(kStartsGame);
    Frame(10);
    town.ButtonPress(CTownBoard::kBackButton);
    for (int32_t pass = 0; pass < 500 && town.GetRunningDialog() != nullptr; ++pass) {
        Frame();
    }
    EXPECT_EQ(town.GetRunningDialog(), nullptr);
    // Closed by leaving town mode, it starts nothing.
    EXPECT_TRUE(town.pendingBoardPath.empty());
}

}  // namespace
