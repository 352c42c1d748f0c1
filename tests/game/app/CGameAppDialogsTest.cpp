/*
 * Opens the app's dialogs through its Show methods and reads them back from the widget manager by
 * slot. A dialog's picture gives its size, and the size gives its place around the centre point
 * 512, 384. The table `kDialogs` drives the tests that cover all the dialogs, while the others
 * look at the choice of the options picture, replacement within a slot and missing pictures.
 * Pictures are written before Start, and a name left unwritten falls back to the placeholder or to
 * no picture.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameImageFiles.h"
#include "framework/app/UpdateStep.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/dialogs/CDeleteUserDialog.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/COptionsDialog.h"

using Lark::CGameApp;
using Lark::Dialog;
using Lark::Rect;

namespace {

class CGameAppDialogs : public ::testing::Test, protected GameImageFiles {
protected:
    // Adds the extension because the table holds the names without it, in the form in which the
    // log line gives them too.
    void WritePicture(const std::string& path, int32_t width, int32_t height) { Image(path + ".png", width, height); }

    // Killed dialogs wait for the end of the main loop's pass, which these tests do not run.
    ~CGameAppDialogs() override {
        // Shutdown comes first so that dialogs it puts in the queue are deleted by the next call
        // as well.
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    Dialog* Slot(int32_t slot) { return app.GetWidgetManager()->GetDialog(slot); }
};

// One row per dialog: the label for failures, the slot it must land in, the picture that sizes it
// and a call with sample arguments.
struct ShownDialog {
    const char* name;
    int32_t slot;
    const char* picture;
    // Whether the dialog sits 30 pixels above the centred place; a height of 201 then gives a top
    // of 253 instead of 283.
    bool lifted;
    std::function<void(CGameApp&)> show;
};

// Seven rows, each with its own slot. The first test compares the number of open dialogs with 7,
// so a new row changes that number too.
const std::vector<ShownDialog> kDialogs = {
        {"level won", CGameApp::LevelWin, "images/statistic/statistics", false,
         [](CGameApp& app) {
             app.ShowLevelWinDialog(7, 3, 0.5f);
         }},
        {"options", CGameApp::Options, "images/options_dialog/options_menu_2", false,
         [](CGameApp& app) {
             app.ShowOptionsDialog(true, false);
         }},
        {"user manager", CGameApp::UserManager, "images/user_manager/change_player", false,
         [](CGameApp& app) {
             app.ShowUserManagerDialog();
         }},
        {"create user", CGameApp::CreateUser, "images/user_manager/new_player", true,
         [](CGameApp& app) {
             app.ShowCreateUserDialog(1);
         }},
        {"delete user", CGameApp::DeleteUser, "images/user_manager/delete_player", false,
         [](CGameApp& app) {
             app.ShowDeleteUserDialog(u"Ann");
         }},
        {"purchase", CGameApp::PurchaseConfirmation, "images/purchase_confirmation/back", false,
         [](CGameApp& app) {
             app.ShowPurchaseConfirmationDialog("bank");
         }},
        {"difficulty", CGameApp::SelectDifficulty, "images/user_manager/select_difficulty", true,
         [](CGameApp& app) {
             app.ShowSelectDifficultyDialog();
         }},
};

TEST_F(CGameAppDialogs, EachDialogIsCentredByItsPictureInItsSlotAndFocused) {
    for (const ShownDialog& shown : kDialogs) {
        // Odd sizes leave a half in both coordinates, 361.5 and 283.5, so rounding to nearest
        // would give 362 and 284 and fail.
        WritePicture(shown.picture, 301, 201);
    }
    Start();
    for (const ShownDialog& shown : kDialogs) {
        shown.show(app);
        Dialog* const dialog = Slot(shown.slot);
        ASSERT_NE(dialog, nullptr) << shown.name;
        EXPECT_EQ(dialog->GetId(), shown.slot) << shown.name;
        // 512 - 150.5 and 384 - 100.5 (less 30 when lifted), cut toward zero.
        EXPECT_EQ(dialog->GetRect(), (Rect{361, shown.lifted ? 253 : 283, 301, 201})) << shown.name;
        // The dialogs shown before are still open, so each new one has to take the focus from the
        // one before it.
        EXPECT_EQ(app.GetWidgetManager()->GetFocusWidget(), dialog) << shown.name;
    }
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 7);
}

TEST_F(CGameAppDialogs, OnlyTheOptionsOfALevelOutsideTheTownTakeTheLevelPicture) {
    WritePicture("images/options_dialog/options_menu_2", 100, 50);
    WritePicture("images/options_dialog/options_menu_3", 300, 70);
    Start();
    struct Case {
        bool fromTown;
        bool fromLevel;
        int32_t width;
    };
    // The two pictures differ in width, so the width tells which was taken: 300 for a level
    // outside the town, 100 for the three other pairs of flags.
    for (const Case& row :
         {Case{false, true, 300}, Case{true, true, 100}, Case{true, false, 100}, Case{false, false, 100}}) {
        // Each pass shows into the same slot, so the dialog read back belongs to this row and not
        // to the one before.
        app.ShowOptionsDialog(row.fromTown, row.fromLevel);
        const auto* const dialog = dynamic_cast<Lark::COptionsDialog*>(Slot(CGameApp::Options));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetWidth(), row.width) << row.fromTown << row.fromLevel;
        EXPECT_EQ(dialog->IsFromTown(), row.fromTown);
        EXPECT_EQ(dialog->IsFromLevel(), row.fromLevel);
    }
}

TEST_F(CGameAppDialogs, ShowingADialogAgainReplacesTheOneInItsSlot) {
    WritePicture("images/user_manager/delete_player", 40, 20);
    Start();
    app.ShowDeleteUserDialog(u"Ann");
    Dialog* const first = Slot(CGameApp::DeleteUser);
    app.ShowDeleteUserDialog(u"Bob");
    const auto* const second = dynamic_cast<Lark::CDeleteUserDialog*>(Slot(CGameApp::DeleteUser));
    ASSERT_NE(second, nullptr);
    // The first dialog is killed but not yet deleted, so its memory is still in use and the second
    // cannot have the same address. The pointer is compared here, never followed.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetUserName(), u"Bob");
    // The replaced dialog no longer counts, although it still waits in the queue.
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 1);
    app.DeleteQueuedWidgets();
}

TEST_F(CGameAppDialogs, AMissingPictureTakesThePlaceholder) {
    WritePicture("images/no_image", 64, 32);
    Start();
    app.ShowPurchaseConfirmationDialog("bank");
    // The placeholder sets the size and so the place: 512 - 32 = 480 and 384 - 16 = 368.
    EXPECT_EQ(Slot(CGameApp::PurchaseConfirmation)->GetRect(), (Rect{480, 368, 64, 32}));
}

// Each dialog's panel is missing but one's: a dialog that opens shows the placeholder as it fades
// in, and one log line names its panel at the first draw in which something of it shows, whatever
// the draws after; each missing panel has its own line, the panel that is there none.
TEST_F(CGameAppDialogs, AMissingPanelIsNamedOnceWhereTheDialogDrawsItsPlaceholder) {
    WritePicture("images/no_image", 64, 32);
    WritePicture("images/user_manager/delete_player", 40, 20);
    Start();
    Lark::Graphics g(nullptr);
    // Keeps the lines that begin with "Picture ", so that other messages in the log do not disturb
    // the comparison.
    const auto named = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : engineLog.lines()) {
            if (line.starts_with("Picture ")) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    for (const ShownDialog& shown : kDialogs) {
        SCOPED_TRACE(shown.name);
        // Drops the lines of the rows before, so the comparison below covers this dialog alone.
        engineLog.clear();
        shown.show(app);
        Dialog* const dialog = Slot(shown.slot);
        ASSERT_NE(dialog, nullptr);
        // Still wholly transparent as it opens.
        dialog->Draw(&g);
        EXPECT_EQ(named(), std::vector<std::string>{});
        // Two seconds of updates, each drawn: the level won's delay and every fade are over.
        for (int32_t update = 0; update < std::lround(2 / Lark::kUpdateSeconds); ++update) {
            // Drawing after each update catches the first frame in which the panel shows; the many
            // draws after it must add no second line.
            dialog->Update();
            dialog->Draw(&g);
        }
        // The cast to a reference throws for a dialog of another type, so each row of the table
        // must open a CFadingGameDialog.
        EXPECT_FALSE(dynamic_cast<Lark::CFadingGameDialog&>(*dialog).IsFading());
        const std::vector<std::string> expected =
                shown.slot == CGameApp::DeleteUser
                        ? std::vector<std::string>{}
                        : std::vector<std::string>{"Picture " + std::string(shown.picture) +
                                                   " cannot be loaded; the placeholder images/no_image is drawn in "
                                                   "its place"};
        // Whole lists are compared, so a repeated line fails as much as a missing one.
        EXPECT_EQ(named(), expected);
    }
}

TEST_F(CGameAppDialogs, WithoutPictureAndPlaceholderTheDialogHasNoSizeAndSitsAtTheCentre) {
    Start();
    // Confirms the precondition: no images/no_image was written, so there is nothing to fall back
    // on.
    ASSERT_EQ(app.GetPlaceholderImage(), nullptr);
    app.ShowUserManagerDialog();
    Dialog* const dialog = Slot(CGameApp::UserManager);
    ASSERT_NE(dialog, nullptr);
    // With a size of zero nothing is taken off the centre point, which becomes the corner itself.
    EXPECT_EQ(dialog->GetRect(), (Rect{512, 384, 0, 0}));
}

}  // namespace
