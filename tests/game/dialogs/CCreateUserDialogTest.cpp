/*
 * Plays the dialog in which a user names a new profile or renames the technical one, and checks
 * the profiles, buttons, prompt, sounds and layout that result. A test first calls StartWithTexts,
 * which writes the texts and starts the app, then sets up profiles, then calls Open, which stores
 * the dialog that the other helpers read. Time moves only through explicit updates, so fades are
 * counted in updates. Typing goes through the widget manager to whichever widget has the focus,
 * which is why Open runs one update first.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demogen/GameTextsFile.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyEditWidget.h"
#include "game/dialogs/CCreateUserDialog.h"
#include "game/dialogs/CSelectDifficultyDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "support/MainLoopPlay.h"
#include "support/MonoImageFont.h"

namespace ccreate_user_dialog_test {

using Lark::CCreateUserDialog;
using Lark::CGameApp;
using Lark::EditWidget;

// The name dialog driven as a player drives it: characters and keys through the widget manager to
// the focused name box, presses on the buttons, over a per-user folder of the test's own.
namespace {

constexpr int32_t kPictureWidth = 400;
constexpr int32_t kPictureHeight = 300;
constexpr int32_t kButtonWidth = 120;
constexpr int32_t kButtonHeight = 40;
// Updates in a full fade, in or out; each one moves the opacity by 1/40.
constexpr int32_t kFadeUpdates = 40;
// The text numbered -2 lists the characters a name may hold. The closing line break matters
// because kTexts is appended directly after it.
constexpr const char* kAllowed = "-2 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_\n";
// The tests rely on 150 as the name first offered, 151 as the normal prompt and 152 as the prompt
// for a name already in use.
constexpr const char* kTexts =
        "2 OK\n19 Cancel\n150 Player\n151 Enter your name\n152 This name is taken\n"
        "600 Normal game\n601 Hard game\n607 Difficulty\n";

// Holds the running app's files and the dialog under test. The pictures, fonts and sounds are put
// in place by the constructor, so they are there before StartWithTexts starts the app.
class CreateUserDialogTest : public ::testing::Test, protected GameImageFiles {
protected:
    CreateUserDialogTest() {
        // The picture size sets the dialog's size, and the layout test computes its positions from
        // it.
        Image("images/user_manager/new_player.png", kPictureWidth, kPictureHeight);
        Image("images/options_dialog/button_ok.png", kButtonWidth, kButtonHeight);
        Image("images/options_dialog/button_ok_disabled.png", kButtonWidth, kButtonHeight);
        MonoImageFont::writeFiles(program, "fonts/simplefont.txt");
        MonoImageFont::writeFiles(program, "fonts/mainmenufont.txt");
        sound.files = {"sounds/button_click.ogg", "sounds/button_enter.ogg"};
    }

    // The base classes are still alive while this body runs, so the app can shut down and then
    // free the widgets waiting for deletion before its files go.
    ~CreateUserDialogTest() override {
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    // Passing an empty string leaves text -2 out altogether, which the dialog treats as no
    // restriction. The file has to be written before Start.
    void StartWithTexts(const std::string& allowed = kAllowed) {
        program.write(Lark::CGameTexts::kFileName, demogen::gameTextsFile(allowed + kTexts).value_or(""));
        Start();
    }

    Lark::CProfileManager& Profiles() { return *app.GetProfileManager(); }
    Lark::WidgetManager& Widgets() { return *app.GetWidgetManager(); }

    // The dialog in its slot, after one update that hands the name box the focus.
    CCreateUserDialog& Open(int32_t renameTechnicalUser) {
        app.ShowCreateUserDialog(renameTechnicalUser);
        dialog = Shown();
        EXPECT_NE(dialog, nullptr);
        // This is already the first of the 40 fade updates, so tests that count a fade start from
        // 2.
        UpdateDialog(*dialog, 1);
        return *dialog;
    }

    // Null when the slot is empty or holds another kind of dialog, so it also serves to check that
    // the dialog has gone.
    CCreateUserDialog* Shown() { return dynamic_cast<CCreateUserDialog*>(Widgets().GetDialog(CGameApp::CreateUser)); }

    bool DifficultyIsAsked() {
        return dynamic_cast<Lark::CSelectDifficultyDialog*>(Widgets().GetDialog(CGameApp::SelectDifficulty)) != nullptr;
    }

    // Sends characters without key presses, while Key below sends presses without characters.
    // Return and back-space therefore go through Key.
    void Type(const std::u16string& characters) {
        for (const char16_t character : characters) {
            Widgets().KeyChar(character);
        }
    }

    void Key(int32_t key) {
        Widgets().KeyDown(key);
        Widgets().KeyUp(key);
    }

    // The name box emptied with back-spaces.
    void Clear() {
        while (!dialog->GetNameBox()->GetText().empty()) {
            const size_t before = dialog->GetNameBox()->GetText().size();
            Key(EditWidget::kKeyBackspace);
            // Without this check a back-space that removes nothing would keep the loop running for
            // ever.
            ASSERT_LT(dialog->GetNameBox()->GetText().size(), before);
        }
    }

    // Reads through the stored pointer, so Open must have been called and the dialog must still
    // exist.
    std::u16string Name() const { return dialog->GetNameBox()->GetText(); }

    // The prompt as a frame shows it: the main-menu font's glyphs drawn visibly.
    std::u16string ShownPrompt() {
        const Lark::ImageFont& font = *app.GetFont(CGameApp::MainMenuFont);
        // This result is thrown away so that the later call returns just the glyphs drawn by the
        // pass in between.
        MonoImageFont::drawnBy(font);
        PlayMainLoopPass(app);
        std::u16string shown;
        for (const MonoImageFont::Glyph& glyph : MonoImageFont::drawnBy(font)) {
            // Glyphs drawn fully transparent are not on show, so they are left out.
            if (glyph.color.alpha > 0) {
                shown += glyph.character;
            }
        }
        return shown;
    }

    // Counts over the whole sound log, so the number keeps growing during a test and is not per
    // press.
    size_t Clicks() const { return sound.callsOn("playSample", "sounds/button_click.ogg").size(); }

    // Not owned, and not reset when the dialog goes. Once the widget manager has deleted the
    // dialog, the pointer must not be followed.
    CCreateUserDialog* dialog = nullptr;
};

// With no profile yet there is nothing to go back to, so cancel stays disabled. The test then
// follows OK through its whole effect: the profile is made and active, the difficulty dialog
// opens, and the name dialog fades out behind it.
TEST_F(CreateUserDialogTest, TheFirstProfileCannotBeCancelledAndOkLeavesItActiveWithTheDifficultyDialogOpen) {
    StartWithTexts();
    ASSERT_EQ(Profiles().GetUserCount(), 0);
    Open(0);
    EXPECT_FALSE(dialog->IsRenameMode());
    EXPECT_TRUE(dialog->GetCancelButton()->IsDisabled());
    // The default name is offered whole and selected, so typing replaces it.
    EXPECT_EQ(Name(), u"Player");
    // The selection runs from 0 to the cursor at 6, which is the full length of "Player".
    EXPECT_EQ(dialog->GetNameBox()->GetHilite(), 0);
    EXPECT_EQ(dialog->GetNameBox()->GetCursor(), 6);
    EXPECT_EQ(Widgets().GetFocusWidget(), dialog->GetNameBox());
    EXPECT_FALSE(dialog->GetOkButton()->IsDisabled());

    // Finishes the fade-in first, because the buttons ignore the mouse until it is complete.
    UpdateDialog(*dialog, kFadeUpdates);
    Type(u"Ann");
    EXPECT_EQ(Name(), u"Ann");
    PressButtonCentre(app, *dialog->GetCancelButton());
    EXPECT_FALSE(dialog->IsClosing()) << "a disabled cancel does nothing";
    EXPECT_EQ(Clicks(), 0u);

    PressButtonCentre(app, *dialog->GetOkButton());
    EXPECT_EQ(Clicks(), 1u);
    ASSERT_EQ(Profiles().GetUserCount(), 1);
    EXPECT_EQ(Profiles().GetActiveUserName(), u"Ann");
    // A new profile starts in hard mode, before the difficulty dialog has been answered.
    EXPECT_EQ(app.GetActiveUser()->GetFlag("hard_mode"), "yes");
    EXPECT_TRUE(DifficultyIsAsked());
    EXPECT_TRUE(dialog->IsClosing());
    // The difficulty dialog keeps the focus while the name dialog fades out.
    Lark::Widget* const focus = Widgets().GetFocusWidget();
    EXPECT_NE(focus, dialog->GetNameBox());
    // After 39 of the 40 updates the dialog is still in its slot; the next one removes it.
    UpdateDialog(*dialog, kFadeUpdates - 1);
    EXPECT_EQ(Shown(), dialog);
    EXPECT_EQ(Widgets().GetFocusWidget(), focus);
    UpdateDialog(*dialog, 1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(DifficultyIsAsked());
    EXPECT_EQ(Profiles().GetUserCount(), 1);
}

// Each row rebuilds the set of profiles from nothing. Cancel is enabled only in the row that adds
// a new profile beside an existing one. In rename mode it stays disabled even when Bob exists.
TEST_F(CreateUserDialogTest, CancelIsOfferedOnlyForANewProfileBesideOthers) {
    StartWithTexts();
    struct Case {
        const char* name;
        bool otherProfile;
        bool technicalProfile;
        int32_t mode;
        bool cancelDisabled;
    };
    const std::vector<Case> cases = {
            {"no profile", false, false, 0, true},
            {"a profile", true, false, 0, false},
            {"the technical profile, renamed", false, true, 1, true},
            {"a profile and the technical one, renamed", true, true, 1, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Removes the first profile until none is left, so nothing carries over from the row
        // before.
        while (Profiles().GetUserCount() > 0) {
            Profiles().DeleteUser(Profiles().GetUser(0)->GetName());
        }
        if (row.otherProfile) {
            Profiles().CreateUser(u"Bob", false);
        }
        if (row.technicalProfile) {
            app.EnsureTechnicalUser();
            // Bob may have been created just before, so the technical profile is made the active
            // one explicitly.
            Profiles().SelectUser(u"Player");
        }
        // Empties the difficulty slot, so that a later DifficultyIsAsked tells about this dialog's
        // work and not about the setup.
        Widgets().KillDialogById(CGameApp::SelectDifficulty);
        Open(row.mode);
        EXPECT_EQ(dialog->IsRenameMode(), row.mode == 1);
        EXPECT_EQ(dialog->GetCancelButton()->IsDisabled(), row.cancelDisabled);
        // Frees widgets queued for deletion before the next row opens another dialog.
        app.DeleteQueuedWidgets();
    }

    // Cancel beside another profile closes the dialog and creates nothing.
    Widgets().KillDialogById(CGameApp::SelectDifficulty);
    // The last row left Bob and Player. Removing Player leaves one other profile, which is the
    // case where cancel is allowed.
    Profiles().DeleteUser(u"Player");
    Open(0);
    UpdateDialog(*dialog, kFadeUpdates);
    PressButtonCentre(app, *dialog->GetCancelButton());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(Clicks(), 1u);
    UpdateDialog(*dialog, kFadeUpdates);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Profiles().GetUserCount(), 1);
    EXPECT_FALSE(DifficultyIsAsked());
}

// The offered name equals the technical profile's own name. That counts as taken for a new profile
// but not for a rename, where the name belongs to the profile being renamed.
TEST_F(CreateUserDialogTest, RenameModeDoesNotCountTheTechnicalProfilesOwnNameAndNamesIt) {
    StartWithTexts();
    app.EnsureTechnicalUser();
    ASSERT_EQ(Profiles().GetActiveUserName(), u"Player");
    Widgets().KillDialogById(CGameApp::SelectDifficulty);

    // A new profile may not take the technical profile's name...
    Open(0);
    EXPECT_TRUE(dialog->IsNameTaken());
    EXPECT_TRUE(dialog->GetOkButton()->IsDisabled());
    EXPECT_EQ(dialog->GetPromptTextId(), 152);
    // The slot has to be emptied before the same dialog is opened again in the other mode.
    Widgets().KillDialogById(CGameApp::CreateUser);
    app.DeleteQueuedWidgets();

    // ...but the technical profile may keep it.
    Open(1);
    EXPECT_FALSE(dialog->IsNameTaken());
    EXPECT_FALSE(dialog->GetOkButton()->IsDisabled());
    EXPECT_EQ(dialog->GetPromptTextId(), 151);
    EXPECT_EQ(ShownPrompt(), u"Enter your name");
    Type(u"Ann");
    Key(EditWidget::kKeyReturn);
    // Still one profile: the technical one was given the new name, and no second one was created
    // beside it.
    ASSERT_EQ(Profiles().GetUserCount(), 1);
    const Lark::CUserProfile& named = *app.GetActiveUser();
    EXPECT_EQ(named.GetName(), u"Ann");
    // Naming the profile ends its technical status, so it counts as an ordinary one from here on.
    EXPECT_NE(named.GetFlag("tech_user"), "yes");
    EXPECT_EQ(named.GetFlag("hard_mode"), "yes");
    EXPECT_TRUE(DifficultyIsAsked());
    EXPECT_TRUE(dialog->IsClosing());
}

// The name is checked again after each edit, so the prompt and OK follow it in both directions.
// The comparison is case-sensitive: "ann" is free although "Ann" exists. An empty name is not
// taken, yet OK is disabled for it too.
TEST_F(CreateUserDialogTest, ATakenNameDisablesOkAndChangesThePromptUntilOneMoreCharacter) {
    StartWithTexts();
    Profiles().CreateUser(u"Ann", false);
    Widgets().KillDialogById(CGameApp::SelectDifficulty);
    Open(0);
    struct Step {
        const char16_t* typed;
        bool backspace;
        const char16_t* name;
        bool taken;
        bool okDisabled;
    };
    // Each step types first and then presses back-space if asked. The first "An" replaces the
    // selected "Player"; later steps build on what the step before left.
    const std::vector<Step> steps = {
            {u"An", false, u"An", false, false},  {u"n", false, u"Ann", true, true},
            {u"a", false, u"Anna", false, false}, {u"", true, u"Ann", true, true},
            {u"", true, u"An", false, false},     {u"n", false, u"Ann", true, true},
            {u"", true, u"An", false, false},     {u"", true, u"A", false, false},
            {u"", true, u"", false, true},        {u"ann", false, u"ann", false, false},
    };
    for (const Step& step : steps) {
        Type(step.typed);
        if (step.backspace) {
            Key(EditWidget::kKeyBackspace);
        }
        const std::u16string name = Name();
        // Copying each character into a narrow string works here because the names in the table
        // are plain ASCII.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        ASSERT_EQ(Name(), step.name);
        EXPECT_EQ(dialog->IsNameTaken(), step.taken);
        EXPECT_EQ(dialog->GetOkButton()->IsDisabled(), step.okDisabled);
        EXPECT_EQ(dialog->GetPromptTextId(), step.taken ? 152 : 151);
    }
    Clear();
    Type(u"Ann");
    EXPECT_EQ(ShownPrompt(), u"This name is taken");
    Type(u"a");
    EXPECT_EQ(ShownPrompt(), u"Enter your name");
}

// Return must follow the same condition as the OK button. It is tried with a taken name, with an
// empty one and with a free one, and the refused tries must make no click, no profile and no
// difficulty dialog.
TEST_F(CreateUserDialogTest, ReturnActsAsOkOnlyWhileOkIsEnabled) {
    StartWithTexts();
    Profiles().CreateUser(u"Ann", false);
    Widgets().KillDialogById(CGameApp::SelectDifficulty);
    Open(0);
    UpdateDialog(*dialog, kFadeUpdates);
    Type(u"Ann");
    Key(EditWidget::kKeyReturn);
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_EQ(Profiles().GetUserCount(), 1);
    EXPECT_FALSE(DifficultyIsAsked());
    EXPECT_EQ(Clicks(), 0u);
    Clear();
    Key(EditWidget::kKeyReturn);
    EXPECT_FALSE(dialog->IsClosing()) << "nor with an empty name";

    Type(u"Bob");
    Key(EditWidget::kKeyReturn);
    EXPECT_TRUE(dialog->IsClosing());
    // An accepted Return plays the same click as a press on OK.
    EXPECT_EQ(Clicks(), 1u);
    ASSERT_EQ(Profiles().GetUserCount(), 2);
    EXPECT_EQ(Profiles().GetActiveUserName(), u"Bob");
    EXPECT_TRUE(DifficultyIsAsked());
    // A second Return while the dialog fades out makes no second profile.
    dialog->AllowKey(CCreateUserDialog::kNameBoxId, EditWidget::kKeyReturn);
    EXPECT_EQ(Profiles().GetUserCount(), 2);
    EXPECT_EQ(Clicks(), 1u);
}

// Refused characters are dropped one at a time, so the rest of the typed text still arrives. Of
// "*.é B-_" the first three are not in the allowed text, while the space, B, hyphen and underscore
// are.
TEST_F(CreateUserDialogTest, ACharacterOutsideTheAllowedSetAndAThirteenthOneAreRefused) {
    StartWithTexts();
    Open(0);
    Type(u"Ann!");
    EXPECT_EQ(Name(), u"Ann");
    Type(u"*.\u00e9 B-_");
    EXPECT_EQ(Name(), u"Ann B-_");
    Clear();
    // Thirteen letters, A to M. The box holds twelve, so M is dropped and the first twelve stay as
    // they are.
    Type(u"ABCDEFGHIJKLM");
    EXPECT_EQ(Name(), u"ABCDEFGHIJKL");
    Type(u"N");
    EXPECT_EQ(Name(), u"ABCDEFGHIJKL");
}

TEST_F(CreateUserDialogTest, ControlCharactersAreRefusedEvenWhenEveryCharacterIsAllowed) {
    // No text -2 is written, so the list of allowed characters is empty, and an empty list allows
    // everything but control characters.
    StartWithTexts("");
    Open(0);
    ASSERT_TRUE(dialog->GetAllowedCharacters().empty());
    Clear();
    Type(u"A\u007f\u0085\u009fB\u00e9!");
    EXPECT_EQ(Name(), u"AB\u00e9!");
    struct Case {
        char16_t character;
        bool allowed;
    };
    // The values sit on the edges of the two refused ranges, up to 0x1F and from 0x7F to 0x9F. The
    // neighbours 0x20, 0x7E and 0xA0 are allowed.
    for (const Case& row : {Case{0x01, false}, Case{0x1F, false}, Case{0x20, true}, Case{0x7E, true}, Case{0x7F, false},
                            Case{0x80, false}, Case{0x9F, false}, Case{0xA0, true}, Case{0x416, true}}) {
        EXPECT_EQ(dialog->AllowChar(CCreateUserDialog::kNameBoxId, row.character), row.allowed)
                << static_cast<int32_t>(row.character);
    }
}

// Positions are built from the dialog's rectangle, so a changed picture size moves the expected
// values along with it.
TEST_F(CreateUserDialogTest, TheButtonsStandCentredNearTheBottomAndTheNameStaysCentred) {
    StartWithTexts();
    Open(0);
    const Lark::Rect box = dialog->GetRect();
    // 1024 x 768 centre, 30 pixels up.
    EXPECT_EQ(box, (Lark::Rect{312, 204, kPictureWidth, kPictureHeight}));
    const int32_t left = box.x + (kPictureWidth - kButtonWidth) / 2;
    // OK has its top at 204 + 300 - 151 = 353 and cancel at 408, which leaves 15 pixels between
    // two buttons 40 high.
    EXPECT_EQ(dialog->GetOkButton()->GetRect(),
              (Lark::Rect{left, box.y + kPictureHeight - 151, kButtonWidth, kButtonHeight}));
    EXPECT_EQ(dialog->GetCancelButton()->GetRect(),
              (Lark::Rect{left, box.y + kPictureHeight - 96, kButtonWidth, kButtonHeight}));
    const int32_t middle = box.x + kPictureWidth / 2;
    // The box keeps its width of 270; its left edge moves so that the text, not the box, is
    // centred on the middle of the dialog. Each added character shifts it left by half an advance.
    const auto nameBoxAt = [&](int32_t characters) {
        return Lark::Rect{middle - characters * MonoImageFont::kAdvance / 2, box.y + 102, 270, 25};
    };
    EXPECT_EQ(dialog->GetNameBox()->GetRect(), nameBoxAt(6));
    Type(u"Ann");
    EXPECT_EQ(dialog->GetNameBox()->GetRect(), nameBoxAt(3));
    // "Ann" and "abelle" make nine characters, so the box has to move again as the name grows.
    Type(u"abelle");
    EXPECT_EQ(dialog->GetNameBox()->GetRect(), nameBoxAt(9));
}

// A press during a fade must not reach a button, or the dialog could be confirmed before it is
// fully shown. The loop presses OK on each update of the fade-in to prove it.
TEST_F(CreateUserDialogTest, DuringTheFadesTheButtonsAndTheNameBoxIgnoreTheMouse) {
    StartWithTexts();
    // Another profile has to exist, or the cancel button pressed at the end would be disabled.
    Profiles().CreateUser(u"Bob", false);
    Widgets().KillDialogById(CGameApp::SelectDifficulty);
    Open(0);
    // Open used update 1, so this covers 2 to 39, with opacity update / 40: at update 10 it is
    // 0.25. The update after the loop is the fortieth and completes the fade.
    for (int32_t update = 2; update < kFadeUpdates; ++update) {
        UpdateDialog(*dialog, 1);
        ASSERT_FALSE(dialog->GetOkButton()->IsMouseVisible()) << update;
        ASSERT_FALSE(dialog->GetNameBox()->IsMouseVisible()) << update;
        EXPECT_FLOAT_EQ(dialog->GetAlpha(), static_cast<float>(update) / kFadeUpdates);
        EXPECT_FLOAT_EQ(dialog->GetNameBox()->GetOpacity(), dialog->GetAlpha());
        PressButtonCentre(app, *dialog->GetOkButton());
        ASSERT_FALSE(dialog->IsClosing()) << update;
    }
    UpdateDialog(*dialog, 1);
    EXPECT_EQ(dialog->GetAlpha(), 1.0f);
    EXPECT_TRUE(dialog->GetOkButton()->IsMouseVisible());
    EXPECT_TRUE(dialog->GetCancelButton()->IsMouseVisible());
    EXPECT_TRUE(dialog->GetNameBox()->IsMouseVisible());
    PressButtonCentre(app, *dialog->GetCancelButton());
    EXPECT_TRUE(dialog->IsClosing());
    // One update into the fade-out the opacity is 39/40 and the mouse is shut out again.
    UpdateDialog(*dialog, 1);
    EXPECT_FALSE(dialog->GetCancelButton()->IsMouseVisible());
    EXPECT_FLOAT_EQ(dialog->GetAlpha(), 1.0f - 1.0f / kFadeUpdates);
}

}  // namespace

}  // namespace ccreate_user_dialog_test
