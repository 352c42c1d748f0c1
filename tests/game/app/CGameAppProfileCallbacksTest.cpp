/*
 * Checks that creating a profile, or giving the technical one a name, makes the running
 * application open its difficulty dialog. The test acts on the profile manager and looks for the
 * result in the widget manager.
 */
#include <gtest/gtest.h>

#include "GameImageFiles.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/dialogs/CSelectDifficultyDialog.h"

using Lark::CGameApp;

namespace {

// The profile manager of a started application asks that application for the difficulty.
class CGameAppProfileCallbacks : public ::testing::Test, protected GameImageFiles {
protected:
    ~CGameAppProfileCallbacks() override {
        // Widgets still queued for deletion after Shutdown are freed here, as no further update
        // follows.
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    bool DifficultyIsAsked() {
        // The cast gives null for an empty slot as well as for a dialog of another type.
        return dynamic_cast<Lark::CSelectDifficultyDialog*>(
                       app.GetWidgetManager()->GetDialog(CGameApp::SelectDifficulty)) != nullptr;
    }
};

TEST_F(CGameAppProfileCallbacks, CreatingOrNamingAProfileOpensTheDifficultyDialog) {
    Start();
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    EXPECT_FALSE(DifficultyIsAsked());
    profiles.CreateUser(u"Ann", false);
    EXPECT_TRUE(DifficultyIsAsked());

    app.GetWidgetManager()->KillDialogById(CGameApp::SelectDifficulty);
    EXPECT_FALSE(DifficultyIsAsked());
    app.EnsureTechnicalUser();
    profiles.SelectUser(profiles.GetUser(1)->GetName());
    // Clears whatever the two steps above may have opened, so that the dialog found below comes
    // from the rename.
    app.GetWidgetManager()->KillDialogById(CGameApp::SelectDifficulty);
    profiles.RenameTechnicalUser(u"Bob", true);
    EXPECT_TRUE(DifficultyIsAsked());
    EXPECT_EQ(profiles.GetActiveUserName(), u"Bob");
}

}  // namespace
