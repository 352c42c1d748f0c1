/*
 * Plays level one of the demo, shows the win dialog and presses Continue, then follows the game
 * into the town. The town mode flag is a global, so the test sets it to false before and after.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/CLevelWinDialog.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/scenes/CDrawableObject.h"

namespace {

using LevelWinDialogOnDemo = DemoLevelPlay;

TEST_F(LevelWinDialogOnDemo, ContinueOnLevelOneLeadsToTheTownInTownMode) {
    // Cleared first, so the true found after the click can come from nothing but the click.
    Lark::gOpenTownInTownMode = false;
    ASSERT_TRUE(PlayQuietLevel(1));
    app.ShowLevelWinDialog(1, 3, 0.5f);
    auto* const dialog = dynamic_cast<Lark::CLevelWinDialog*>(app.GetWidgetManager()->GetDialog(0));
    ASSERT_NE(dialog, nullptr);
    // The demo's box, buttons and rating word.
    EXPECT_EQ(dialog->GetWidth(), 600);
    EXPECT_EQ(dialog->GetHeight(), 520);
    Lark::CMyButton& next = *dialog->GetContinueButton();
    EXPECT_EQ(next.GetWidth(), 160);
    EXPECT_EQ(next.GetHeight(), 44);
    ASSERT_EQ(dialog->GetRatingObjects().size(), 1u);
    EXPECT_NE(dialog->GetRatingObjects()[0]->GetCurrentImage().image, nullptr);
    EXPECT_EQ(dialog->GetRatingObjects()[0]->GetFrameWidth(), 300);

    // Runs past the dialog's fade with 50 frames to spare, as the button has to take the mouse
    // before it is pressed.
    for (int32_t pass = 0; pass < 50 + Lark::CFadingGameDialog::GetFadeLength(); ++pass) {
        Frame();
    }
    ASSERT_TRUE(next.IsVisible());
    ASSERT_TRUE(next.IsMouseVisible());
    const Lark::Rect place = next.GetRect();
    Click(place.x + place.width / 2, place.y + place.height / 2);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_TRUE(Lark::gOpenTownInTownMode);
    // Waits until the board is no longer of type 1, for at most 400 frames, so a change that fails
    // to come ends in a failed check and not in an endless loop.
    for (int32_t pass = 0; pass < 400 && app.GetBoard() != nullptr && app.GetBoard()->GetBoardType() == 1; ++pass) {
        Frame();
    }
    ASSERT_NE(app.GetBoard(), nullptr);
    EXPECT_EQ(app.GetBoard()->GetPath(), "data/town/town.xml");
    EXPECT_EQ(app.GetWidgetManager()->GetDialog(0), nullptr);
    Lark::gOpenTownInTownMode = false;
}

}  // namespace
