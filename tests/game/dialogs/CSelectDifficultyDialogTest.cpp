/*
 * Checks the dialog that picks normal or hard play, from the profile flag it writes to the glyphs
 * it draws. The fixture lays down pictures, fonts, texts and sounds and then starts the game, with
 * no board loaded. Pressing a choice writes "yes" or "no" to the active profile's hard_mode flag
 * at once, while OK only closes the dialog, so there is nothing to confirm or undo. Most tests
 * open the dialog by creating a user; one opens it directly to have no profile at all. The drawing
 * test needs two frames, because the first only measures the text that the second places.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demogen/GameTextsFile.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameFontFiles.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CSelectDifficultyDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "support/MainLoopPlay.h"
#include "support/MonoImageFont.h"

namespace cselect_difficulty_dialog_test {

using Lark::CGameApp;
using Lark::CMyButton;
using Lark::CSelectDifficultyDialog;

// The difficulty choice over no board: its buttons, what it stores in the active profile, its
// fades and its descriptions. The statistics it starts on a won level are shown by the level-0
// naming test.
namespace {

constexpr int32_t kPictureWidth = 500;
constexpr int32_t kPictureHeight = 460;
constexpr int32_t kOkWidth = 120;
constexpr int32_t kOkHeight = 40;
constexpr int32_t kChoiceWidth = 300;
constexpr int32_t kChoiceHeight = 120;
// Both fades take this many updates, so alpha is 0.975 after 39 updates of the fade-in.
constexpr int32_t kFadeUpdates = 40;

class SelectDifficultyDialogTest : public ::testing::Test, protected GameImageFiles {
protected:
    SelectDifficultyDialogTest() {
        Image("images/user_manager/select_difficulty.png", kPictureWidth, kPictureHeight);
        Image("images/options_dialog/button_ok.png", kOkWidth, kOkHeight);
        // The plain, hovered and pressed pictures share one size. The "_down" picture also serves
        // as the disabled look of the selected button.
        for (const char* state : {"", "_over", "_down"}) {
            Image(std::string("images/user_manager/button_select_difficulty") + state + ".png", kChoiceWidth,
                  kChoiceHeight);
        }
        WriteGameFonts(program);
        // Texts 600 and 601 are the descriptions whose glyphs the drawing test counts and
        // compares, so a change of wording here must be made there too.
        program.write(Lark::CGameTexts::kFileName,
                      demogen::gameTextsFile("2 OK\n600 Normal game\n601 Hard game\n607 Difficulty\n").value_or(""));
        sound.files = {"sounds/button_click.ogg", "sounds/button_enter.ogg"};
        Start();
    }

    ~SelectDifficultyDialogTest() override {
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    // Ann made as the create-user dialog makes her, which opens the dialog.
    CSelectDifficultyDialog& OpenForAnn() {
        // Passing true is what brings up the dialog along with the new profile. The profile is
        // also the active one afterwards, which HardMode() relies on.
        app.GetProfileManager()->CreateUser(u"Ann", true);
        dialog = Shown();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    CSelectDifficultyDialog* Shown() {
        return dynamic_cast<CSelectDifficultyDialog*>(app.GetWidgetManager()->GetDialog(CGameApp::SelectDifficulty));
    }

    // Needs an active profile, since it reads through the pointer unchecked; the test without a
    // profile therefore never calls it.
    std::string HardMode() const { return app.GetActiveUser()->GetFlag("hard_mode"); }
    size_t Clicks() const { return sound.callsOn("playSample", "sounds/button_click.ogg").size(); }

    // The dialog font's glyphs of one drawn frame, after an update.
    std::vector<MonoImageFont::Glyph> DrawnDescriptions() {
        const Lark::ImageFont& font = *app.GetFont(CGameApp::DialogFont);
        // The result is dropped on purpose: it takes away glyphs recorded earlier, so that the
        // call after Draw() returns those of this frame alone.
        MonoImageFont::drawnBy(font);
        // The dialog's update marks it for drawing.
        UpdateDialog(*dialog, 1);
        app.Draw(app.GetGraphics());
        return MonoImageFont::drawnBy(font);
    }

    CSelectDifficultyDialog* dialog = nullptr;
};

TEST_F(SelectDifficultyDialogTest, HardIsSelectedAtTheStartAndOkAtOnceKeepsIt) {
    OpenForAnn();
    EXPECT_TRUE(dialog->IsHardSelected());
    // The selected choice is the disabled one, so it cannot be pressed again and exactly one of
    // the two buttons is open to a click.
    EXPECT_TRUE(dialog->GetHardButton()->IsDisabled());
    EXPECT_FALSE(dialog->GetNormalButton()->IsDisabled());
    EXPECT_EQ(HardMode(), "yes");
    UpdateDialog(*dialog, kFadeUpdates);
    PressButtonCentre(app, *dialog->GetOkButton());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(HardMode(), "yes");
    // A choice while closing changes nothing.
    PressButtonCentre(app, *dialog->GetNormalButton());
    EXPECT_EQ(HardMode(), "yes");
    // After 39 updates of the fade-out the dialog is still registered; the fortieth takes it away.
    UpdateDialog(*dialog, kFadeUpdates - 1);
    EXPECT_EQ(Shown(), dialog);
    UpdateDialog(*dialog, 1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(HardMode(), "yes");
}

TEST_F(SelectDifficultyDialogTest, EveryChoiceIsStoredAtOnceAndTheSelectedButtonShowsPressed) {
    OpenForAnn();
    UpdateDialog(*dialog, kFadeUpdates);
    CMyButton& normal = *dialog->GetNormalButton();
    CMyButton& hard = *dialog->GetHardButton();
    Lark::LarkImage* const pressed = app.GetImage("images/user_manager/button_select_difficulty_down", false).image;
    ASSERT_NE(pressed, nullptr);
    // The pointers are compared, so both buttons must share the very image object that the game
    // hands out under that name.
    EXPECT_EQ(normal.GetDisabledImage(), pressed);
    EXPECT_EQ(hard.GetDisabledImage(), pressed);
    struct Step {
        CMyButton* pressed;
        const char* stored;
        bool hardSelected;
    };
    // Hard is selected at the start, so the order normal, hard, normal always presses the button
    // that is enabled at that moment. Ending on normal makes the final "no" differ from the
    // initial "yes".
    for (const Step& step : {Step{&normal, "no", false}, Step{&hard, "yes", true}, Step{&normal, "no", false}}) {
        PressButtonCentre(app, *step.pressed);
        EXPECT_EQ(HardMode(), step.stored);
        EXPECT_EQ(dialog->IsHardSelected(), step.hardSelected);
        EXPECT_EQ(normal.IsDisabled(), !step.hardSelected);
        EXPECT_EQ(hard.IsDisabled(), step.hardSelected);
        EXPECT_TRUE(app.GetProfileManager()->IsDirty()) << "saved at the next update";
        EXPECT_FALSE(dialog->IsClosing());
    }
    // Three presses come without an update between them, so the third click may find both copies
    // still playing and leave no record; asking for exactly three would be wrong.
    EXPECT_GE(Clicks(), 2u) << "at most two copies of the click play at once";
    PressButtonCentre(app, *dialog->GetOkButton());
    UpdateDialog(*dialog, kFadeUpdates);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(HardMode(), "no");
}

TEST_F(SelectDifficultyDialogTest, WithoutAnActiveProfileTheChoicesStillToggle) {
    // Opened directly, because creating a user would also make a profile active.
    app.ShowSelectDifficultyDialog();
    dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(app.GetActiveUser(), nullptr);
    UpdateDialog(*dialog, kFadeUpdates);
    PressButtonCentre(app, *dialog->GetNormalButton());
    EXPECT_FALSE(dialog->IsHardSelected());
    // Choosing without a profile must not create one on the side.
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 0);
    PressButtonCentre(app, *dialog->GetOkButton());
    UpdateDialog(*dialog, kFadeUpdates);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(SelectDifficultyDialogTest, DuringTheFadeInOnlyOkIgnoresTheMouse) {
    OpenForAnn();
    // Leaves the dialog one update short of open, so the presses below still fall within the
    // fade-in.
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        UpdateDialog(*dialog, 1);
        ASSERT_FALSE(dialog->GetOkButton()->IsMouseVisible()) << update;
        ASSERT_TRUE(dialog->GetNormalButton()->IsMouseVisible()) << update;
        EXPECT_FLOAT_EQ(dialog->GetAlpha(), static_cast<float>(update) / kFadeUpdates);
    }
    PressButtonCentre(app, *dialog->GetOkButton());
    EXPECT_FALSE(dialog->IsClosing());
    // A choice made this early is stored just as it is in the open dialog, unlike the press on OK
    // before it.
    PressButtonCentre(app, *dialog->GetNormalButton());
    EXPECT_EQ(HardMode(), "no");
    UpdateDialog(*dialog, 1);
    EXPECT_EQ(dialog->GetAlpha(), 1.0f);
    EXPECT_TRUE(dialog->GetOkButton()->IsMouseVisible());
}

TEST_F(SelectDifficultyDialogTest, HardStandsAboveNormalAndOkNearTheBottom) {
    OpenForAnn();
    const Lark::Rect box = dialog->GetRect();
    // Across, the picture is centred on 512, as 512 - 500 / 2 = 262. Its vertical middle is 124 +
    // 460 / 2 = 354.
    EXPECT_EQ(box, (Lark::Rect{262, 124, kPictureWidth, kPictureHeight}));
    // 262 + (500 - 300) / 2 = 362. The hard button then covers y from 208 to 328 and the normal
    // one starts at 369, so they do not overlap.
    const int32_t choiceLeft = box.x + (kPictureWidth - kChoiceWidth) / 2;
    EXPECT_EQ(dialog->GetHardButton()->GetRect(), (Lark::Rect{choiceLeft, box.y + 84, kChoiceWidth, kChoiceHeight}));
    EXPECT_EQ(dialog->GetNormalButton()->GetRect(), (Lark::Rect{choiceLeft, box.y + 245, kChoiceWidth, kChoiceHeight}));
    // The offset of 75 counts up from the bottom edge, unlike those of the choices: y is 124 + 460
    // - 75 = 509, and x is 262 + 190 = 452.
    EXPECT_EQ(dialog->GetOkButton()->GetRect(),
              (Lark::Rect{box.x + (kPictureWidth - kOkWidth) / 2, box.y + kPictureHeight - 75, kOkWidth, kOkHeight}));
    EXPECT_EQ(dialog->GetOkButton()->GetId(), 1);
    EXPECT_EQ(dialog->GetNormalButton()->GetId(), 3);
    EXPECT_EQ(dialog->GetHardButton()->GetId(), 4);
}

TEST_F(SelectDifficultyDialogTest, TheFirstFrameMeasuresTheDescriptionsInvisiblyAndLaterFramesCentreThemOnTheButtons) {
    OpenForAnn();
    UpdateDialog(*dialog, kFadeUpdates);
    // A height of -1 means not measured yet. Forty updates have passed without changing it, so
    // measuring belongs to drawing and not to updating.
    ASSERT_EQ(dialog->GetNormalTextHeight(), -1);
    ASSERT_EQ(dialog->GetHardTextHeight(), -1);
    const std::vector<MonoImageFont::Glyph> first = DrawnDescriptions();
    // 11 characters and 9 make 20 glyphs, as the spaces count too. The measuring frame really
    // draws the text, only with alpha 0.
    ASSERT_EQ(first.size(), std::u16string(u"Normal gameHard game").size());
    for (const MonoImageFont::Glyph& glyph : first) {
        EXPECT_EQ(glyph.color.alpha, 0) << static_cast<char>(glyph.character);
    }
    const int32_t normalHeight = dialog->GetNormalTextHeight();
    const int32_t hardHeight = dialog->GetHardTextHeight();
    EXPECT_GT(normalHeight, 0);
    EXPECT_GT(hardHeight, 0);

    // The heights are known now, so this frame draws the same text in opaque black at its final
    // place.
    const std::vector<MonoImageFont::Glyph> second = DrawnDescriptions();
    std::u16string text;
    for (const MonoImageFont::Glyph& glyph : second) {
        text += glyph.character;
        EXPECT_EQ(glyph.color, Lark::Color(0, 0, 0, 255)) << static_cast<char>(glyph.character);
    }
    EXPECT_EQ(text, u"Normal gameHard game");
    // Each description starts 10 pixels inside its button and its one line is centred on it.
    const auto top = [](const CMyButton& button, int32_t height) {
        // The two halves are cut to whole pixels separately. For a button 120 high and a text 21
        // high the offset is 60 - 10 = 50, while (120 - 21) / 2 would give 49.
        return static_cast<float>(button.GetY() + button.GetHeight() / 2 - height / 2);
    };
    const CMyButton& normal = *dialog->GetNormalButton();
    const CMyButton& hard = *dialog->GetHardButton();
    EXPECT_EQ(second.front().x, static_cast<float>(normal.GetX() + 10));
    // A glyph is recorded by its baseline, so the font's ascent is added to the top of the line.
    EXPECT_EQ(second.front().baseline, top(normal, normalHeight) + MonoImageFont::kAscent);
    // The normal description is drawn first, so index 11, its length, is the first glyph of the
    // hard one.
    const MonoImageFont::Glyph& hardStart = second[std::u16string(u"Normal game").size()];
    EXPECT_EQ(hardStart.x, static_cast<float>(hard.GetX() + 10));
    EXPECT_EQ(hardStart.baseline, top(hard, hardHeight) + MonoImageFont::kAscent);
}

}  // namespace

}  // namespace cselect_difficulty_dialog_test
