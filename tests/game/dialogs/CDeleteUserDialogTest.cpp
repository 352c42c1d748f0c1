/*
 * Answers the question that comes before a player's deletion with simulated clicks, then checks
 * the profiles, the user manager's lines and the board. StartWith sets up the players and the
 * active one; AskAbout loads the board, picks a line in the manager, presses delete and waits
 * until the question hears clicks. An answer takes effect on the profiles at once, while the
 * dialog stays for the 40 updates of its closing fade. The board counts what it hears, which tells
 * a change of the active player from a plain deletion.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CDeleteUserDialog.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/dialogs/UserDialogsFixture.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/TooltipDrawing.h"

namespace cdelete_user_dialog_test {

// The delete-user dialog in the started game, opened from the user manager as the player opens it:
// its question, its fade, and what yes and no do to the players, the user manager and the board.
namespace {

using Lark::CDeleteUserDialog;
using Lark::CGameApp;

// The same for opening and closing; the alpha after n updates of the opening is n / 40, so 10
// updates give 0.25.
constexpr int32_t kFadeUpdates = 40;

// A board that counts the changes of player it hears of.
class UserCountingBoard : public Lark::CBaseBoard {
public:
    explicit UserCountingBoard(const std::string& path) : CBaseBoard(path, false) {}
    void UserChanged() override { ++changes; }
    int32_t changes = 0;
};

class DeleteUserDialogs : public UserDialogs {
protected:
    DeleteUserDialogs() { program.write("data/town/town.xml", "<level level_type=\"town_board\"/>"); }

    // The user manager over a board, the player's line clicked and delete pressed; the question
    // faded in.
    CDeleteUserDialog& AskAbout(const std::string& name) {
        // Loads a board only when there is none, so a later call in the same test keeps the board
        // and its count.
        if (app.GetBoard() == nullptr) {
            app.LoadBoard("data/town/town.xml");
            app.DeleteQueuedWidgets();
        }
        Lark::CUserManagerDialog& manager = Manager() != nullptr ? *Manager() : OpenManager();
        const std::vector<std::string> lines = Lines();
        const auto line = std::find(lines.begin(), lines.end(), name);
        // EXPECT, since ASSERT returns without a value and cannot stand in a method that returns a
        // reference.
        EXPECT_NE(line, lines.end()) << name;
        ClickLine(static_cast<int32_t>(line - lines.begin()));
        Click(*manager.GetDeleteButton());
        CDeleteUserDialog* const dialog = DeleteDialog();
        EXPECT_NE(dialog, nullptr);
        Updates(kFadeUpdates);
        return *dialog;
    }

    // Needs a loaded board; the cast to a reference throws std::bad_cast when the board is of
    // another type.
    UserCountingBoard& Board() { return dynamic_cast<UserCountingBoard&>(*app.GetBoard()); }

    // Ignores the kind and makes a counting board for any path, which Board() relies on.
    Lark::CBoardFactory::Scope boards{[](int32_t /*kind*/, const std::string& path) {
        return std::make_unique<UserCountingBoard>(path);
    }};
};

TEST_F(DeleteUserDialogs, TheQuestionNamesThePlayerAboveYesAndNoAndIsMeasuredAtTheFirstDraw) {
    StartWith({"Ann", "Bob"}, "Ann");
    CDeleteUserDialog& dialog = AskAbout("Bob");
    const Lark::Rect box = dialog.GetRect();
    // The box is 360 by 240 and centred on (512, 384), which puts its corner at (332, 264).
    EXPECT_EQ(box, (Lark::Rect{512 - 180, 384 - 120, 360, 240}));
    const int32_t left = box.x + (360 - 160) / 2;
    EXPECT_EQ(dialog.GetYesButton()->GetRect(), (Lark::Rect{left, box.y + 124, 160, 44}));
    EXPECT_EQ(dialog.GetNoButton()->GetRect(), (Lark::Rect{left, box.y + 178, 160, 44}));
    EXPECT_EQ(dialog.GetYesButton()->GetLabel(), app.GetText(1));
    EXPECT_EQ(dialog.GetNoButton()->GetLabel(), app.GetText(19));
    EXPECT_EQ(dialog.GetQuestion(), app.GetText(153) + u"Bob" + app.GetText(154));
    // Still zero, because the height comes from the text as it is drawn and nothing has been drawn
    // yet.
    EXPECT_EQ(dialog.GetTextHeight(), 0);
    ImagePlaceRecorder g;
    dialog.Draw(&g);
    const int32_t measured = dialog.GetTextHeight();
    EXPECT_GT(measured, 0);
    // A second draw must give the same height, so the measuring may not add up from frame to
    // frame.
    dialog.Draw(&g);
    EXPECT_EQ(dialog.GetTextHeight(), measured);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

TEST_F(DeleteUserDialogs, ItsButtonsAreDeafWhileItFadesIn) {
    StartWith({"Ann", "Bob"}, "Ann");
    // Opens the question step by step instead of through AskAbout, which would run the fade to its
    // end before the first check.
    Lark::CUserManagerDialog& manager = OpenManager();
    ClickLine(1);
    Click(*manager.GetDeleteButton());
    CDeleteUserDialog& dialog = *DeleteDialog();
    // Covers 39 of the 40 updates; a click on yes must go unheard in each of them.
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        EXPECT_FLOAT_EQ(dialog.GetAlpha(), static_cast<float>(update) / kFadeUpdates) << update;
        EXPECT_FLOAT_EQ(dialog.GetYesButton()->GetAlphaFactor(), dialog.GetAlpha()) << update;
        EXPECT_FALSE(dialog.GetYesButton()->IsMouseVisible()) << update;
        Click(*dialog.GetYesButton());
        ASSERT_FALSE(dialog.IsClosing()) << update;
    }
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 2);
    Updates(1);
    EXPECT_TRUE(dialog.GetYesButton()->IsMouseVisible());
    EXPECT_TRUE(dialog.GetNoButton()->IsMouseVisible());
}

TEST_F(DeleteUserDialogs, YesDeletesThePlayerRefreshesTheManagerAndClosesAfterTheFade) {
    StartWith({"Ann", "Bob", "Carl"}, "Ann");
    CDeleteUserDialog& dialog = AskAbout("Bob");
    const size_t clicksBefore = Clicks();
    Click(*dialog.GetYesButton());
    // The count was taken with the question already open, so only the press on yes can add to it.
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_TRUE(dialog.IsClosing());
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 2);
    EXPECT_FALSE(app.GetProfileManager()->UserExists(u"Bob", false));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", "Carl"}));
    EXPECT_EQ(SelectedLine(), "Ann");
    EXPECT_EQ(ActiveName(), "Ann");
    EXPECT_EQ(Board().changes, 0) << "the player stays";
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        ASSERT_EQ(DeleteDialog(), &dialog) << update;
    }
    Updates(1);
    EXPECT_EQ(DeleteDialog(), nullptr);
    // The user manager stays, and comes back whole.
    ASSERT_NE(Manager(), nullptr);
    // Ten updates more than a fade takes, enough for the manager to reach its full alpha again.
    Updates(50);
    EXPECT_EQ(Manager()->GetAlpha(), 1.0f);
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

TEST_F(DeleteUserDialogs, NoDeletesNobody) {
    StartWith({"Ann", "Bob"}, "Ann");
    CDeleteUserDialog& dialog = AskAbout("Bob");
    Click(*dialog.GetNoButton());
    EXPECT_TRUE(dialog.IsClosing());
    // A second answer while closing changes nothing.
    dialog.ButtonClicked(CDeleteUserDialog::kYesButtonId);
    Updates(kFadeUpdates);
    EXPECT_EQ(DeleteDialog(), nullptr);
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(DeleteUserDialogs, DeletingTheActivePlayerLeavesAnotherActiveAndTellsTheBoard) {
    StartWith({"Ann", "Bob", "Carl"}, "Bob");
    CDeleteUserDialog& dialog = AskAbout("Bob");
    Click(*dialog.GetYesButton());
    EXPECT_EQ(ActiveName(), "Carl") << "the player after the deleted one";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann", "Carl"}));
    EXPECT_EQ(SelectedLine(), "Carl");
    EXPECT_EQ(Board().changes, 1);
    EXPECT_EQ(app.GetWidgetManager()->GetDialog(CGameApp::CreateUser), nullptr);
}

TEST_F(DeleteUserDialogs, AChangeOfPlayerThroughAnotherPlayersDeletionReachesTheBoardAndTheCheatMode) {
    // The profiles make the first player the active one when another is deleted.
    Lark::gCanEnableCheats = true;
    StartWith({"Ann", "Bob", "plimbus"}, "plimbus");
    // Stops here if the third player did not switch the cheat mode on, since its being off at the
    // end would then prove nothing.
    ASSERT_TRUE(Lark::gCheatMode);
    CDeleteUserDialog& dialog = AskAbout("Bob");
    Click(*dialog.GetYesButton());
    EXPECT_EQ(ActiveName(), "Ann");
    EXPECT_EQ(SelectedLine(), "Ann");
    // Bob was not the active player, yet the active one changed from plimbus to Ann, and that
    // change is what the board has to hear of.
    EXPECT_EQ(Board().changes, 1);
    EXPECT_FALSE(Lark::gCheatMode);
    // The mode is global, so it is switched off for the tests after this one even when the
    // expectation above fails.
    Lark::gCheatMode = false;
}

TEST_F(DeleteUserDialogs, DeletingTheLastPlayerOpensTheCreateUserDialog) {
    StartWith({"Ann"}, "Ann");
    CDeleteUserDialog& dialog = AskAbout("Ann");
    Click(*dialog.GetYesButton());
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 0);
    EXPECT_EQ(app.GetActiveUser(), nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_NE(app.GetWidgetManager()->GetDialog(CGameApp::CreateUser), nullptr);
    EXPECT_EQ(Board().changes, 0) << "nobody to play";
    Updates(kFadeUpdates);
    EXPECT_EQ(DeleteDialog(), nullptr);
    // Asked a second time after the fade, to show that the question's removal leaves the new
    // dialog open.
    EXPECT_NE(app.GetWidgetManager()->GetDialog(CGameApp::CreateUser), nullptr);
}

}  // namespace

}  // namespace cdelete_user_dialog_test
