/*
 * Drives the purchase confirmation dialog through a started game and checks its layout, its fades
 * and how an answer closes it. The fixture names its pictures and sounds in the constructor;
 * Open() then starts the game on first use, loads the board, makes a profile and leaves the shown
 * dialog in the member that the tests read. The tests advance the dialog with Updates(), which
 * lets them check alpha step by step. Clicks land on a button's centre and are counted through the
 * recorded sound calls. A closed dialog can still be read until the queued widgets are deleted.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CPurchaseConfirmationDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "support/KindBoard.h"

namespace cpurchase_confirmation_dialog_test {

using Lark::CGameApp;
using Lark::CMyButton;
using Lark::CPurchaseConfirmationDialog;

// The purchase confirmation over a board that is no town: its fade, its buttons and its end. The
// purchase itself on the town board is shown by the store's tests.
namespace {

constexpr int32_t kPictureWidth = 400;
constexpr int32_t kPictureHeight = 300;
constexpr int32_t kButtonWidth = 120;
constexpr int32_t kButtonHeight = 40;
// One update moves alpha by 1/40, so ten updates into the fade-in it stands at 0.25.
constexpr int32_t kFadeUpdates = 40;

class CPurchaseConfirmationDialogTest : public ::testing::Test, protected GameImageFiles {
protected:
    CPurchaseConfirmationDialogTest() {
        Image("images/purchase_confirmation/back.png", kPictureWidth, kPictureHeight);
        Image("images/options_dialog/button_ok.png", kButtonWidth, kButtonHeight);
        sound.files = {"sounds/button_click.ogg", "sounds/buy_staff.ogg"};
    }

    // The body runs before the members are destroyed, so the board factory held by boards still
    // exists while the game shuts down.
    ~CPurchaseConfirmationDialogTest() override {
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    // The game on a board that only looks like the town (its kind is the town's), with Ann holding
    // ten stars, and the dialog asking about the fountain.
    void Open() {
        // A second call in the same test skips this setup, so the profile and its ten stars carry
        // over and only the dialog is opened anew.
        if (app.GetBoard() == nullptr) {
            Start();
            app.LoadBoard("data/town/town.xml");
            ASSERT_NE(app.GetBoard(), nullptr);
            ASSERT_EQ(app.GetBoard()->GetBoardType(), 3);
            app.GetProfileManager()->CreateUser(u"Ann", false);
            app.GetActiveUser()->AddStars(10);
        }
        app.ShowPurchaseConfirmationDialog("fontane");
        dialog = Shown();
        ASSERT_NE(dialog, nullptr);
    }

    // Gives null once no dialog stands under this id, because a dynamic_cast of null is null. The
    // tests use that to see that the dialog has gone.
    CPurchaseConfirmationDialog* Shown() {
        return dynamic_cast<CPurchaseConfirmationDialog*>(
                app.GetWidgetManager()->GetDialog(CGameApp::PurchaseConfirmation));
    }

    void Updates(int32_t count) { UpdateDialog(*dialog, count); }

    // A press and a release on the middle of the button, as the mouse gives them.
    void Click(CMyButton& button) { PressButtonCentre(app, button); }

    size_t Clicks() const { return sound.callsOn("playSample", "sounds/button_click.ogg").size(); }

    // Member initialisers run before the constructor body, so the factory is in place long before
    // Open() loads the board.
    Lark::CBoardFactory::Scope boards{[](int32_t kind, const std::string& path) {
        return std::make_unique<KindBoard>(kind, path);
    }};
    CPurchaseConfirmationDialog* dialog = nullptr;
};

TEST_F(CPurchaseConfirmationDialogTest, YesStandsAboveNoBothCentredAcrossTheDialog) {
    Open();
    const Lark::Rect box = dialog->GetRect();
    // The picture is centred on the point (512, 384): 512 - 400 / 2 = 312 and 384 - 300 / 2 = 234.
    EXPECT_EQ(box, (Lark::Rect{312, 234, kPictureWidth, kPictureHeight}));
    const int32_t left = box.x + (kPictureWidth - kButtonWidth) / 2;
    EXPECT_EQ(dialog->GetYesButton()->GetRect(), (Lark::Rect{left, box.y + 139, kButtonWidth, kButtonHeight}));
    EXPECT_EQ(dialog->GetNoButton()->GetRect(), (Lark::Rect{left, box.y + 195, kButtonWidth, kButtonHeight}));
    EXPECT_EQ(dialog->GetYesButton()->GetId(), 1);
    EXPECT_EQ(dialog->GetNoButton()->GetId(), 2);
    EXPECT_EQ(dialog->GetItemName(), "fontane");

    // Moving the dialog takes the buttons along; an odd width halves toward zero.
    dialog->Resize(101, 50, 301, 200);
    // 301 / 2 gives 150 and half the button width is 60, so x is 191. The vertical offsets 139 and
    // 195 stay fixed whatever the dialog's height.
    EXPECT_EQ(dialog->GetYesButton()->GetRect().x, 101 + 150 - 60);
    EXPECT_EQ(dialog->GetYesButton()->GetRect().y, 50 + 139);
    EXPECT_EQ(dialog->GetNoButton()->GetRect().y, 50 + 195);
}

TEST_F(CPurchaseConfirmationDialogTest, TheFadeInTakesFortyUpdatesDuringWhichTheButtonsAreDeaf) {
    Open();
    EXPECT_EQ(dialog->GetAlpha(), 0.0f);
    // Stops after 39 updates, with alpha at 0.975; the fortieth follows the loop and is the one
    // that makes the buttons answer.
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        EXPECT_FLOAT_EQ(dialog->GetAlpha(), static_cast<float>(update) / kFadeUpdates) << update;
        EXPECT_FLOAT_EQ(dialog->GetYesButton()->GetAlphaFactor(), dialog->GetAlpha()) << update;
        EXPECT_FALSE(dialog->GetYesButton()->IsMouseVisible()) << update;
        EXPECT_FALSE(dialog->GetNoButton()->IsMouseVisible()) << update;
        // The press must neither start the closing nor play the click sound, which the zero count
        // after the loop confirms.
        Click(*dialog->GetYesButton());
        ASSERT_FALSE(dialog->IsClosing()) << update;
    }
    EXPECT_EQ(Clicks(), 0u);
    Updates(1);
    EXPECT_EQ(dialog->GetAlpha(), 1.0f);
    EXPECT_TRUE(dialog->GetYesButton()->IsMouseVisible());
    EXPECT_TRUE(dialog->GetNoButton()->IsMouseVisible());
    EXPECT_EQ(dialog->GetNoButton()->GetAlphaFactor(), 1.0f);
    // Open, it stays whole.
    Updates(100);
    EXPECT_EQ(dialog->GetAlpha(), 1.0f);
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(CPurchaseConfirmationDialogTest, EitherAnswerFadesOutOverFortyUpdatesAndThenTheDialogIsGone) {
    struct Case {
        const char* name;
        bool yes;
    };
    // Both answers run in one game, so each round has to leave the state that the next one counts
    // from.
    for (const Case& row : {Case{"yes", true}, Case{"no", false}}) {
        SCOPED_TRACE(row.name);
        Open();
        Updates(kFadeUpdates);
        Click(row.yes ? *dialog->GetYesButton() : *dialog->GetNoButton());
        EXPECT_TRUE(dialog->IsClosing());
        EXPECT_EQ(dialog->IsYesChosen(), row.yes);
        EXPECT_EQ(Clicks(), 1u);
        for (int32_t update = 1; update < kFadeUpdates; ++update) {
            Updates(1);
            // Checked before the dialog is read: through update 39 it must still be registered,
            // and only the fortieth update removes it.
            ASSERT_EQ(Shown(), dialog) << update;
            EXPECT_FLOAT_EQ(dialog->GetAlpha(), 1.0f - static_cast<float>(update) / kFadeUpdates) << update;
            EXPECT_FALSE(dialog->GetYesButton()->IsMouseVisible()) << update;
        }
        // A second answer while closing changes nothing.
        dialog->ButtonClicked(row.yes ? CPurchaseConfirmationDialog::kNoButtonId
                                      : CPurchaseConfirmationDialog::kYesButtonId);
        EXPECT_EQ(dialog->IsYesChosen(), row.yes);
        EXPECT_EQ(Clicks(), 1u);
        Updates(1);
        EXPECT_EQ(Shown(), nullptr);
        // The pointer is still valid here although the manager no longer lists the dialog, because
        // its deletion waits for DeleteQueuedWidgets() below.
        EXPECT_EQ(dialog->GetAlpha(), 0.0f);
        // Over a board that is no town, even yes buys nothing.
        EXPECT_EQ(app.GetActiveUser()->GetStars(), 10);
        EXPECT_FALSE(app.GetActiveUser()->IsPurchased("fontane"));
        EXPECT_EQ(sound.callsOn("playSample", "sounds/buy_staff.ogg").size(), 0u);
        app.DeleteQueuedWidgets();
        // Without this the second round would count two clicks instead of one.
        sound.calls.clear();
    }
}

TEST_F(CPurchaseConfirmationDialogTest, OtherButtonIdsAreNoAnswer) {
    Open();
    Updates(kFadeUpdates);
    // The ids 0 and 3 lie just outside the two answers, 1 and 2.
    dialog->ButtonClicked(0);
    dialog->ButtonClicked(3);
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_EQ(Clicks(), 0u);
}

}  // namespace

}  // namespace cpurchase_confirmation_dialog_test
