/*
 * Works every control of the options dialog and checks where its effect lands: in the app's
 * volumes and switches, the player's flag, the window, the board or the settings file. OpenOver
 * starts the game if need be, loads a counting board and shows the dialog; OpenOverLevel also runs
 * the fade in, after which the widgets hear the mouse. Sliders, boxes and difficulty buttons act
 * at once, while the exits and the notice to the board wait for update 41 of the closing fade. The
 * settings file comes last, when the closed dialog is deleted from the queue. The app owns the
 * board and the dialog, so the fixture looks both up again at each opening.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/GameImageFiles.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/dialogs/COptionsDialog.h"
#include "game/dialogs/FadingDialogSteps.h"
#include "support/FakeWindow.h"
#include "support/KindBoard.h"

namespace coptions_dialog_test {

using Lark::CGameApp;
using Lark::Checkbox;
using Lark::CMyButton;
using Lark::COptionsDialog;
using Lark::Rect;
using Lark::Slider;

// The options dialog over a board that counts what the dialog tells it, driven through the widget
// tree as the mouse drives it. The application's window is the recording back end's FakeWindow.
namespace {

// A board that counts how often it heard that the options changed.
class WatchedBoard : public KindBoard {
public:
    explicit WatchedBoard(const std::string& path) : KindBoard(1, path) {}

    // Does not pass the call on to the base class; the count is all that a notice leaves behind.
    void OptionsChanged() override { ++optionsChanged; }

    int32_t optionsChanged = 0;
};

// The dialog's pictures, with sizes of the test's own.
constexpr int32_t kTownPictureWidth = 420;
constexpr int32_t kTownPictureHeight = 620;
// Differs from the town picture in width and height, so a layout with the wrong picture shows in
// the dialog's size.
constexpr int32_t kLevelPictureWidth = 440;
constexpr int32_t kLevelPictureHeight = 660;
constexpr int32_t kButtonWidth = 160;
constexpr int32_t kButtonHeight = 44;
// Wider than the other buttons, so centring with the wrong width would put a button 10 pixels off.
constexpr int32_t kDifficultyWidth = 180;
constexpr int32_t kDifficultyHeight = 40;
constexpr int32_t kTrackHeight = 16;
// Taken off the 205 pixels of the slider, it leaves 185 for the thumb to travel, the divisor of
// the volume test.
constexpr int32_t kThumbWidth = 20;
constexpr int32_t kThumbHeight = 28;
constexpr int32_t kBoxSide = 28;
// The fade in updates, and one more before the dialog acts on its close.
constexpr int32_t kFadeUpdates = 40;
constexpr int32_t kCloseUpdates = 41;
// How far a slider's thumb travels: the slider's 205 pixels less the thumb.
constexpr int32_t kThumbTravel = 205 - kThumbWidth;

class COptionsDialogTest : public ::testing::Test, protected GameImageFiles {
protected:
    COptionsDialogTest() {
        Image("images/options_dialog/options_menu_2.png", kTownPictureWidth, kTownPictureHeight);
        Image("images/options_dialog/options_menu_3.png", kLevelPictureWidth, kLevelPictureHeight);
        // All looks of a button share one size, so its place and its middle stay the same
        // whichever look is shown.
        for (const char* look : {"", "_down", "_over", "_disabled"}) {
            Image(std::string("images/options_dialog/button_ok") + look + ".png", kButtonWidth, kButtonHeight);
        }
        for (const char* look : {"", "_down"}) {
            Image(std::string("images/options_dialog/button_select_difficulty_small") + look + ".png", kDifficultyWidth,
                  kDifficultyHeight);
        }
        Image("images/options_dialog/slider.png", 205, kTrackHeight);
        Image("images/options_dialog/sound_tick.png", kThumbWidth, kThumbHeight);
        Image("images/options_dialog/music_tick.png", kThumbWidth, kThumbHeight);
        Image("images/options_dialog/checkbox_on.png", kBoxSide, kBoxSide);
        Image("images/options_dialog/checkbox_off.png", kBoxSide, kBoxSide);
        // The two sounds whose plays the tests count.
        sound.files = {"sounds/button_click.ogg", "sounds/button_enter.ogg"};
        // The flag is global, so it is cleared on both sides of a test and cannot carry over to
        // the next.
        Lark::gOpenTownInTownMode = false;
    }

    ~COptionsDialogTest() override {
        Lark::gOpenTownInTownMode = false;
        // A dialog still open writes its settings when it is deleted. That happens in this body,
        // before the members and bases of the fixture are destroyed, the folders among them.
        app.Shutdown();
        app.DeleteQueuedWidgets();
    }

    // The game started (once) on a board of that path, with the dialog opened over it.
    void OpenOver(const std::string& boardPath, bool fromTown, bool fromLevel) {
        // Without a widget manager the game has not started. Tests that set a volume or a player
        // first have called Start themselves, and it must not run twice.
        if (app.GetWidgetManager() == nullptr) {
            Start();
        }
        // A board already loaded from this path is kept, and with it its count and its pending
        // path.
        if (app.GetBoard() == nullptr || app.GetBoard()->GetPath() != boardPath) {
            app.LoadBoard(boardPath);
        }
        board = dynamic_cast<WatchedBoard*>(app.GetBoard());
        ASSERT_NE(board, nullptr);
        app.ShowOptionsDialog(fromTown, fromLevel);
        // Fetched anew, since the pointer from an earlier opening may belong to a dialog that is
        // gone.
        dialog = Shown();
        ASSERT_NE(dialog, nullptr);
    }

    // Opened over a level and faded in whole.
    void OpenOverLevel() {
        OpenOver("data/levels/level_4.xml", false, true);
        // One update more than the fade needs, so that nothing of the opening is left when a test
        // starts its own count.
        Updates(kCloseUpdates);
    }

    // Gives null when no options dialog is in the manager, which the tests use to see that it has
    // closed.
    COptionsDialog* Shown() {
        return dynamic_cast<COptionsDialog*>(app.GetWidgetManager()->GetDialog(CGameApp::Options));
    }

    FakeWindow& Window() { return *dynamic_cast<FakeWindow*>(app.GetWindow()); }

    void Updates(int32_t count) { UpdateDialog(*dialog, count); }

    // A press and a release on the middle of the widget, as the mouse gives them.
    void Click(Lark::Widget& widget) {
        // Whole-number halves: a button of 160 by 44 is hit 80 pixels right of and 22 below its
        // corner.
        const Rect place = widget.GetRect();
        ClickAt(place.x + place.width / 2, place.y + place.height / 2);
    }
    void ClickAt(int32_t x, int32_t y) {
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        // The pointer is moved first, as a real mouse would arrive over the widget before it is
        // pressed.
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, 1);
        widgets.MouseUp(x, y, 1);
    }

    // The thumb grabbed at its middle, dragged by dx pixels and let go.
    void DragThumb(Slider& slider, int32_t dx) {
        Lark::WidgetManager& widgets = *app.GetWidgetManager();
        const Rect place = slider.GetRect();
        // The thumb's left edge stands at its travel times the value: at 0.2 that is 185 * 0.2 =
        // 37, and its middle is 10 pixels further, at 47.
        const int32_t thumbX =
                place.x + static_cast<int32_t>((place.width - kThumbWidth) * slider.GetValue()) + kThumbWidth / 2;
        const int32_t y = place.y + place.height / 2;
        widgets.MouseMove(thumbX, y);
        widgets.MouseDown(thumbX, y, 1);
        // Multiplies before it divides, so the last step lands on the full distance: for 66 pixels
        // the moves are 16, 33, 49 and 66.
        for (int32_t step = 1; step <= 4; ++step) {
            widgets.MouseMove(thumbX + dx * step / 4, y);
        }
        widgets.MouseUp(thumbX + dx, y, 1);
    }

    // Counts from the start of the sound record and not from the opening of the dialog.
    size_t Clicks() const { return sound.callsOn("playSample", "sounds/button_click.ogg").size(); }

    // The settings file the game last wrote into the per-user folder; null when there is none.
    std::unique_ptr<Lark::CXmlNode> WrittenSettings() const {
        // Reads the file afresh at each call, so a test can ask before and after the dialog is
        // deleted.
        return Lark::LoadXmlFile((user.path() / "settings.xml").string());
    }

    // Makes a WatchedBoard for any kind and path, which is why the cast in OpenOver holds.
    Lark::CBoardFactory::Scope boards{[](int32_t /*kind*/, const std::string& path) {
        return std::make_unique<WatchedBoard>(path);
    }};
    WatchedBoard* board = nullptr;
    COptionsDialog* dialog = nullptr;
};

// Where a widget stands in the dialog: its offset from the dialog's top left corner.
struct Offset {
    // Printed with a failed check, to tell the rows of a table apart.
    const char* what;
    // Belongs to the dialog, so the entry is good only until that dialog is deleted.
    const Lark::Widget* widget;
    int32_t x;
    int32_t y;
};

TEST_F(COptionsDialogTest, EachPlaceItOpensFromHasItsPictureButtonsAndPlaces) {
    struct Case {
        const char* name;
        bool fromTown;
        bool fromLevel;
        COptionsDialog::Layout layout;
        int32_t pictureWidth;
        int32_t pictureHeight;
        bool credits;
        bool restart;
        // Whether the town button is seen, which is not the same as being there: the level without
        // town has one that stays out of sight.
        bool townShown;
    };
    // The two flags make four cases but three layouts, because an opening from the town wins over
    // one from a level.
    const Case cases[] = {
            {"town", true, false, COptionsDialog::Layout::Town, kTownPictureWidth, kTownPictureHeight, true, false,
             false},
            {"town and level", true, true, COptionsDialog::Layout::Town, kTownPictureWidth, kTownPictureHeight, true,
             false, false},
            {"level", false, true, COptionsDialog::Layout::Level, kLevelPictureWidth, kLevelPictureHeight, false, true,
             true},
            {"level without town", false, false, COptionsDialog::Layout::LevelWithoutTown, kTownPictureWidth,
             kTownPictureHeight, false, true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OpenOver("data/levels/level_4.xml", row.fromTown, row.fromLevel);
        EXPECT_EQ(dialog->GetLayout(), row.layout);
        EXPECT_EQ(dialog->GetWidth(), row.pictureWidth);
        EXPECT_EQ(dialog->GetHeight(), row.pictureHeight);
        EXPECT_EQ(dialog->GetCreditsButton() != nullptr, row.credits);
        EXPECT_EQ(dialog->GetRestartButton() != nullptr, row.restart);
        // Away from the town the town button is there, hidden before the first win of level 0.
        ASSERT_EQ(dialog->GetTownButton() != nullptr, !row.fromTown);
        if (dialog->GetTownButton() != nullptr) {
            EXPECT_EQ(dialog->GetTownButton()->IsVisible(), row.townShown);
        }
        // The level layout sets its sliders and boxes 5 pixels lower, which the table below writes
        // out as 5 + 108 and so on.
        EXPECT_EQ(dialog->GetVerticalOffset(), row.layout == COptionsDialog::Layout::Level ? 5 : 0);

        const int32_t h = row.pictureHeight;
        // Left edge of a centred 160 pixel button: 130 in the picture of 420 pixels, 140 in the
        // one of 440.
        const int32_t wide = row.pictureWidth / 2 - kButtonWidth / 2;
        // Left edge of a centred difficulty button, 10 pixels further left for its greater width:
        // 120 or 130.
        const int32_t narrow = row.pictureWidth / 2 - kDifficultyWidth / 2;
        std::vector<Offset> places;
        switch (row.layout) {
            case COptionsDialog::Layout::Town:
                // Sliders and boxes are placed from the top, buttons from the bottom: in the
                // height of 620, hard stands at 375, normal at 435, credits at 495 and OK at 550.
                places = {{"music", dialog->GetMusicSlider(), 59, 109},
                          {"sound", dialog->GetSoundSlider(), 59, 173},
                          {"full screen", dialog->GetFullScreenBox(), 245, 207},
                          {"cursor", dialog->GetCustomCursorBox(), 245, 248},
                          {"scaling", dialog->GetScalingBox(), 245, 289},
                          {"OK", dialog->GetOkButton(), wide, h - 70},
                          {"hard", dialog->GetHardButton(), narrow, h - 245},
                          {"normal", dialog->GetNormalButton(), narrow, h - 185},
                          {"credits", dialog->GetCreditsButton(), wide, h - 125}};
                break;
            case COptionsDialog::Layout::Level:
                // OK, restart and town share the left edge 140 - 4 = 136. Restart and town are
                // placed from the top, at 489 and 538, and OK from the bottom, at 660 - 69 = 591.
                places = {{"music", dialog->GetMusicSlider(), 67, 5 + 108},
                          {"sound", dialog->GetSoundSlider(), 67, 5 + 172},
                          {"full screen", dialog->GetFullScreenBox(), 250, 5 + 207},
                          {"cursor", dialog->GetCustomCursorBox(), 250, 5 + 248},
                          {"scaling", dialog->GetScalingBox(), 250, 5 + 289},
                          {"OK", dialog->GetOkButton(), wide - 4, h - 69},
                          {"hard", dialog->GetHardButton(), narrow, h - 285},
                          {"normal", dialog->GetNormalButton(), narrow, h - 230},
                          {"restart", dialog->GetRestartButton(), wide - 4, 489},
                          {"town", dialog->GetTownButton(), wide - 4, 538}};
                break;
            case COptionsDialog::Layout::LevelWithoutTown:
                // Differs from the town layout in two places: normal stands 5 pixels higher, at
                // 430, and restart at 484 takes the place of credits.
                places = {{"music", dialog->GetMusicSlider(), 59, 109},
                          {"sound", dialog->GetSoundSlider(), 59, 173},
                          {"full screen", dialog->GetFullScreenBox(), 245, 207},
                          {"cursor", dialog->GetCustomCursorBox(), 245, 248},
                          {"scaling", dialog->GetScalingBox(), 245, 289},
                          {"OK", dialog->GetOkButton(), wide, h - 70},
                          {"hard", dialog->GetHardButton(), narrow, h - 245},
                          {"normal", dialog->GetNormalButton(), narrow, h - 190},
                          {"restart", dialog->GetRestartButton(), wide, 484}};
                break;
        }
        // The expected places are offsets, so the check does not depend on where the dialog stands
        // on the screen.
        const Rect box = dialog->GetRect();
        for (const Offset& place : places) {
            ASSERT_NE(place.widget, nullptr) << place.what;
            EXPECT_EQ(place.widget->GetX() - box.x, place.x) << place.what;
            EXPECT_EQ(place.widget->GetY() - box.y, place.y) << place.what;
        }
        // The sliders are 205 pixels long and as high as their track; the rest take their pictures'
        // sizes.
        EXPECT_EQ(dialog->GetMusicSlider()->GetWidth(), 205);
        EXPECT_EQ(dialog->GetSoundSlider()->GetHeight(), kTrackHeight);
        EXPECT_EQ(dialog->GetScalingBox()->GetWidth(), kBoxSide);
        EXPECT_EQ(dialog->GetHardButton()->GetHeight(), kDifficultyHeight);
        EXPECT_EQ(dialog->GetOkButton()->GetHeight(), kButtonHeight);
        // Every widget of the dialog is in the tree, just in front of it.
        for (const Offset& place : places) {
            EXPECT_EQ(place.widget->GetManager(), app.GetWidgetManager()) << place.what;
        }
        // Killing only takes the dialog out of the manager and queues it; the next call deletes
        // it, so that the following row starts with none.
        app.GetWidgetManager()->KillDialogById(CGameApp::Options);
        app.DeleteQueuedWidgets();
    }
}

TEST_F(COptionsDialogTest, TheWidgetsAreDeafWhileItFadesInAndTheDialogClosesOnlyAfterItsFadeOut) {
    OpenOver("data/levels/level_4.xml", false, true);
    // The widgets of the level layout. The credits button is left out because this layout has none
    // and its getter gives null.
    std::vector<Lark::Widget*> widgets = {dialog->GetOkButton(),        dialog->GetRestartButton(),
                                          dialog->GetTownButton(),      dialog->GetHardButton(),
                                          dialog->GetNormalButton(),    dialog->GetMusicSlider(),
                                          dialog->GetSoundSlider(),     dialog->GetFullScreenBox(),
                                          dialog->GetCustomCursorBox(), dialog->GetScalingBox()};
    // Starts at 0 without an update, so the state right after the opening is checked too; the
    // widgets hear only from update 40 on.
    for (int32_t update = 0; update <= kFadeUpdates; ++update) {
        if (update > 0) {
            Updates(1);
        }
        EXPECT_FLOAT_EQ(dialog->GetAlpha(), std::min(1.0f, static_cast<float>(update) / kFadeUpdates)) << update;
        EXPECT_FLOAT_EQ(dialog->GetOkButton()->GetAlphaFactor(), dialog->GetAlpha()) << update;
        for (const Lark::Widget* const widget : widgets) {
            EXPECT_EQ(widget->IsMouseVisible(), update == kFadeUpdates) << update;
        }
        if (update < kFadeUpdates) {
            Click(*dialog->GetOkButton());
            ASSERT_TRUE(dialog->IsOpen()) << update;
        }
    }
    // None of the 40 clicks made at updates 0 to 39 was heard.
    EXPECT_EQ(Clicks(), 0u);

    // OK: the board hears of the options once the fade out has gone past its 40 updates, and
    // nothing else is asked for.
    Click(*dialog->GetOkButton());
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Clicks(), 1u);
    // The first update of the closing fade; the count further down includes it.
    Updates(1);
    for (const Lark::Widget* const widget : widgets) {
        EXPECT_FALSE(widget->IsMouseVisible());
    }
    // A second press while closing does nothing.
    dialog->ButtonPress(COptionsDialog::kRestartButtonId);
    EXPECT_FALSE(dialog->IsRestartChosen());
    EXPECT_EQ(Clicks(), 1u);
    // With the one update above this makes 40, where the dialog still stands and the board has
    // heard nothing; the next is the 41st.
    Updates(kCloseUpdates - 2);
    EXPECT_EQ(Shown(), dialog);
    EXPECT_EQ(board->optionsChanged, 0);
    Updates(1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(board->optionsChanged, 1);
    EXPECT_TRUE(board->pendingBoardPath.empty());
    EXPECT_FALSE(Lark::gOpenTownInTownMode);
}

TEST_F(COptionsDialogTest, TheExitsAskForTheirBoardOnlyOnceTheFadeOutIsOver) {
    struct Case {
        const char* name;
        bool fromTown;
        // A pointer to the getter, so that one loop can press a different button in each row.
        CMyButton* (COptionsDialog::*button)() const;
        const char* next;
        bool townMode;
    };
    const Case cases[] = {
            {"restart", false, &COptionsDialog::GetRestartButton, "data/levels/level_4.xml", false},
            {"town", false, &COptionsDialog::GetTownButton, "data/town/town.xml", true},
            {"credits", true, &COptionsDialog::GetCreditsButton, "data/credits/credits.xml", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Lark::gOpenTownInTownMode = false;
        // Deletes the dialog that the row before has closed, before another one is opened.
        app.DeleteQueuedWidgets();
        // Opening from the town gives the only layout with a credits button; the other rows get
        // the level layout, with restart and town.
        OpenOver("data/levels/level_4.xml", row.fromTown, true);
        Updates(kCloseUpdates);
        Click(*(dialog->*row.button)());
        EXPECT_FALSE(dialog->IsOpen());
        Updates(kCloseUpdates - 1);
        EXPECT_EQ(Shown(), dialog);
        EXPECT_TRUE(board->pendingBoardPath.empty());
        // The town mode is switched on together with the request for the board, so up to update 40
        // it must still be off.
        EXPECT_FALSE(Lark::gOpenTownInTownMode);
        Updates(1);
        EXPECT_EQ(Shown(), nullptr);
        // Exactly 1 in each row, because the other level loaded at the end of the loop makes
        // OpenOver load a fresh board with a fresh count.
        EXPECT_EQ(board->optionsChanged, 1);
        EXPECT_EQ(board->pendingBoardPath, row.next);
        EXPECT_EQ(Lark::gOpenTownInTownMode, row.townMode);
        // The next test row starts on a board of its own.
        app.LoadBoard("data/levels/level_5.xml");
    }
}

TEST_F(COptionsDialogTest, TheDifficultyButtonsWriteThePlayersFlagAndShowTheChosenOne) {
    Start();
    Lark::CProfileManager& profiles = *app.GetProfileManager();
    // The player and the flag have to be there before the opening, because the buttons take their
    // first state from them.
    profiles.CreateUser(u"Ann", false);
    Lark::CUserProfile& ann = *app.GetActiveUser();
    ann.SetFlag("hard_mode", "no");
    OpenOverLevel();
    CMyButton& hard = *dialog->GetHardButton();
    CMyButton& normal = *dialog->GetNormalButton();
    // A disabled button marks the difficulty in force, so "no" leaves hard open to a press and
    // normal not.
    EXPECT_FALSE(hard.IsDisabled());
    EXPECT_TRUE(normal.IsDisabled());
    // The chosen one cannot be pressed again.
    Click(normal);
    EXPECT_EQ(Clicks(), 0u);

    Click(hard);
    // Written at the press itself, without waiting for the dialog to close.
    EXPECT_EQ(ann.GetFlag("hard_mode"), "yes");
    EXPECT_TRUE(hard.IsDisabled());
    EXPECT_FALSE(normal.IsDisabled());
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(dialog->IsOpen());
    Click(normal);
    EXPECT_EQ(ann.GetFlag("hard_mode"), "no");
    EXPECT_FALSE(hard.IsDisabled());
    EXPECT_TRUE(normal.IsDisabled());
    EXPECT_EQ(Clicks(), 2u);

    // A player in hard mode finds hard chosen when the dialog opens.
    ann.SetFlag("hard_mode", "yes");
    // Opens another dialog without closing the first; from here on only what Shown() returns
    // counts, as hard and normal still refer to the buttons of the earlier one.
    app.ShowOptionsDialog(false, true);
    dialog = Shown();
    EXPECT_TRUE(dialog->GetHardButton()->IsDisabled());
    EXPECT_FALSE(dialog->GetNormalButton()->IsDisabled());
}

TEST_F(COptionsDialogTest, WithoutAPlayerTheDifficultyButtonsChangeOnlyTheirLooks) {
    Start();
    ASSERT_EQ(app.GetActiveUser(), nullptr);
    OpenOverLevel();
    CMyButton& hard = *dialog->GetHardButton();
    CMyButton& normal = *dialog->GetNormalButton();
    // With no player there is no flag to read, so neither button is marked as chosen at first.
    EXPECT_FALSE(hard.IsDisabled());
    EXPECT_FALSE(normal.IsDisabled());
    Click(hard);
    EXPECT_TRUE(hard.IsDisabled());
    EXPECT_FALSE(normal.IsDisabled());
    Click(normal);
    EXPECT_FALSE(hard.IsDisabled());
    EXPECT_TRUE(normal.IsDisabled());
    // The presses may change the looks, but they must not bring a profile into being.
    EXPECT_EQ(app.GetActiveUser(), nullptr);
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 0);
}

TEST_F(COptionsDialogTest, TheSlidersSetTheVolumesCutToWholeNumbers) {
    Start();
    // Set before the opening, because the sliders take their places from the volumes then: 20
    // stands at 0.2 and 70 at 0.7.
    app.SetMusicVolume(20);
    app.SetSfxVolume(70);
    OpenOverLevel();
    Slider& music = *dialog->GetMusicSlider();
    Slider& sfx = *dialog->GetSoundSlider();
    EXPECT_DOUBLE_EQ(music.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(sfx.GetValue(), 0.7);

    // The music thumb dragged from 37 to 103 pixels along: 103 / 185 is 0.5568, which is 55, not 56.
    DragThumb(music, 103 - 37);
    EXPECT_NEAR(music.GetValue(), 103.0 / kThumbTravel, 1e-9);
    EXPECT_EQ(app.GetMusicVolume(), 55);
    // Both sliders report to the same handler and are told apart by their ids, so the other volume
    // must stay as it was.
    EXPECT_EQ(app.GetSfxVolume(), 70);
    // A value of 0.555 is 55 too.
    dialog->SliderValueChanged(COptionsDialog::kSoundSliderId, 0.555);
    EXPECT_EQ(app.GetSfxVolume(), 55);
    // A click on the sound slider's track, at 41 of its 205 pixels: 0.2, heard on the release.
    const Rect track = sfx.GetRect();
    // A click on the track is measured over all 205 pixels and not over the thumb's 185: 41 / 205
    // is 0.2, while 41 / 185 would give a volume of 22.
    ClickAt(track.x + 41, track.y + track.height / 2);
    EXPECT_EQ(app.GetSfxVolume(), 20);
    EXPECT_EQ(app.GetMusicVolume(), 55);
}

TEST_F(COptionsDialogTest, TheBoxesSwitchFullScreenAndTheCustomCursors) {
    Start();
    // The box shows the opposite of the windowed setting, so starting in a window leaves it
    // unchecked and gives the first click something to switch.
    app.SetWindowedMode(true);
    ASSERT_TRUE(app.IsWindowed());
    app.EnableCustomCursors(true);
    OpenOverLevel();
    Checkbox& fullScreen = *dialog->GetFullScreenBox();
    Checkbox& cursors = *dialog->GetCustomCursorBox();
    EXPECT_FALSE(fullScreen.IsChecked());
    EXPECT_TRUE(cursors.IsChecked());

    Click(fullScreen);
    EXPECT_FALSE(app.IsWindowed());
    // Asked of the window as well as of the app, since the setting and what the window really
    // shows can differ.
    EXPECT_TRUE(Window().fullScreen);
    EXPECT_TRUE(fullScreen.IsChecked());
    Click(fullScreen);
    EXPECT_TRUE(app.IsWindowed());
    EXPECT_FALSE(Window().fullScreen);
    // Clicked twice, like the other box, so that both directions are covered.
    Click(cursors);
    EXPECT_FALSE(app.AreCustomCursorsEnabled());
    Click(cursors);
    EXPECT_TRUE(app.AreCustomCursorsEnabled());
}

TEST_F(COptionsDialogTest, ScalingWhileWindowedIsOnlyStoredAndInFullScreenTheWindowSwitchesToApplyIt) {
    Start();
    app.SetWindowedMode(true);
    OpenOverLevel();
    Checkbox& scaling = *dialog->GetScalingBox();
    EXPECT_FALSE(scaling.IsChecked());
    // Empties the record of the start, so that what is found below comes from the click.
    Window().calls.clear();

    Click(scaling);
    EXPECT_TRUE(app.IsFullScreenScaling());
    ASSERT_NE(Window().calls.last("setFullScreenScaling"), nullptr);
    EXPECT_TRUE(Window().calls.last("setFullScreenScaling")->flag(0));
    // A window has no use for the scaling yet, so the new value reaches it without any switch.
    EXPECT_TRUE(Window().calls.named("toggleFullScreen").empty());
    EXPECT_TRUE(app.IsWindowed());

    // In full screen the window leaves full screen and comes back, to take the new scaling.
    app.SetWindowedMode(false);
    Window().calls.clear();
    Click(scaling);
    EXPECT_FALSE(app.IsFullScreenScaling());
    EXPECT_FALSE(Window().calls.last("setFullScreenScaling")->flag(0));
    const auto toggles = Window().calls.named("toggleFullScreen");
    // The order matters: first out of full screen, then back in. The other way round would end in
    // a window.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_FALSE(toggles[0].flag(0));
    EXPECT_TRUE(toggles[1].flag(0));
    EXPECT_FALSE(app.IsWindowed());

    // A dialog opened later shows the flag as it stands.
    app.SetFullScreenScaling(true);
    // The flag was changed past the open dialog; a new one reads it from the app as it opens.
    app.ShowOptionsDialog(false, true);
    EXPECT_TRUE(Shown()->GetScalingBox()->IsChecked());
}

TEST_F(COptionsDialogTest, TheFullScreenBoxFollowsTheWindowWhenASwitchIsRefused) {
    Start();
    app.SetWindowedMode(true);
    OpenOverLevel();
    Checkbox& fullScreen = *dialog->GetFullScreenBox();
    // From now on the fake window turns down each request to switch.
    Window().toggleResult = false;

    Click(fullScreen);
    // The click checks the box by itself; only the next update compares it with the window and
    // takes the mark back.
    EXPECT_TRUE(fullScreen.IsChecked());
    EXPECT_TRUE(app.IsWindowed());
    Updates(1);
    EXPECT_FALSE(fullScreen.IsChecked());

    // The window switched by other means (a key of the game's): the box follows at the next update.
    Window().toggleResult = true;
    app.ToggleWindowed();
    ASSERT_FALSE(app.IsWindowed());
    // The box learns of the switch only in an update, so right after it the old state still shows.
    EXPECT_FALSE(fullScreen.IsChecked());
    Updates(1);
    EXPECT_TRUE(fullScreen.IsChecked());
}

// A start in full screen on a display without the game's mode goes on in a window: the box shows
// the window, and the full screen asked for stays the setting.
TEST_F(COptionsDialogTest, TheFullScreenBoxShowsAStartThatWentOnInAWindowAndTheSettingStays) {
    Start();
    ASSERT_FALSE(app.IsWindowed());
    // Sets the window apart from the setting: the app still says full screen while the window is
    // not, and the box has to go by the window.
    Window().fullScreen = false;
    OpenOverLevel();
    Checkbox& fullScreen = *dialog->GetFullScreenBox();
    EXPECT_FALSE(fullScreen.IsChecked());
    Updates(1);
    EXPECT_FALSE(fullScreen.IsChecked());

    // Scaling is only stored, as in any window: no switch that would leave the setting windowed.
    Window().calls.clear();
    Click(*dialog->GetScalingBox());
    EXPECT_TRUE(app.IsFullScreenScaling());
    EXPECT_TRUE(Window().calls.named("toggleFullScreen").empty());
    // Full screen asked for again and refused again.
    Window().toggleResult = false;
    // The refused request leaves the setting where it was, which is full screen here and was
    // windowed in the test before.
    Click(fullScreen);
    Updates(1);
    EXPECT_FALSE(fullScreen.IsChecked());
    EXPECT_FALSE(app.IsWindowed()) << "the setting the file keeps";
}

TEST_F(COptionsDialogTest, WhileFullScreenIsForcedItsBoxStaysCheckedAndDeaf) {
    // A desktop no larger than the game's screen.
    platformWindows.desktop = platform::DisplayMode{1024, 768, 32, 60};
    // Comes after the desktop is set, because the forcing has to be decided by that size when the
    // game starts.
    Start();
    ASSERT_TRUE(app.IsForcedFullScreen());
    OpenOverLevel();
    Checkbox& fullScreen = *dialog->GetFullScreenBox();
    EXPECT_TRUE(fullScreen.IsChecked());
    EXPECT_FALSE(fullScreen.IsMouseVisible());
    // This box hears, so the fade in is over and the other one is deaf because of the forcing
    // alone.
    EXPECT_TRUE(dialog->GetCustomCursorBox()->IsMouseVisible());
    Click(fullScreen);
    EXPECT_TRUE(fullScreen.IsChecked());
    EXPECT_FALSE(app.IsWindowed());
    // More updates, to show that the hearing which the dialog gives its widgets after the fade
    // does not reach this box.
    Updates(10);
    EXPECT_FALSE(fullScreen.IsMouseVisible());
}

TEST_F(COptionsDialogTest, TheSettingsFileIsWrittenWhenTheDialogGoesHoweverItClosed) {
    struct Case {
        const char* name;
        bool byOk;
        int32_t music;
    };
    Start();
    for (const Case& row : {Case{"OK", true, 35}, Case{"killed", false, 85}}) {
        SCOPED_TRACE(row.name);
        // Removes what an earlier row or the start may have written, so that a file found later
        // comes from this dialog.
        std::filesystem::remove(user.path() / "settings.xml");
        OpenOverLevel();
        // The small addition keeps the value above the whole number, so the cut cannot land one
        // below through rounding: 35 gives 0.351, which is 35.1 and is cut to 35.
        dialog->SliderValueChanged(COptionsDialog::kMusicSliderId, row.music / 100.0 + 0.001);
        Click(*dialog->GetCustomCursorBox());
        // Read after the click, since each row turns the flag over and the file has to hold the
        // state it ends in.
        const bool cursors = app.AreCustomCursorsEnabled();
        // Not before the dialog goes.
        EXPECT_EQ(WrittenSettings(), nullptr);
        if (row.byOk) {
            Click(*dialog->GetOkButton());
            Updates(kCloseUpdates);
        } else {
            // Takes the dialog away without a button or a fade, and the settings must be kept all
            // the same.
            app.GetWidgetManager()->KillDialogById(CGameApp::Options);
        }
        EXPECT_EQ(Shown(), nullptr);
        // The dialog has left the manager but still waits in the queue, so there is no file yet.
        EXPECT_EQ(WrittenSettings(), nullptr);
        // Deletes the dialog, and with that the file is written.
        app.DeleteQueuedWidgets();
        const std::unique_ptr<Lark::CXmlNode> written = WrittenSettings();
        ASSERT_NE(written, nullptr);
        // The file holds the volume as a whole number, so 0.851 from the slider comes back as 85.
        EXPECT_EQ(Lark::GetIntAttribute(*written, "MusicVolume"), row.music);
        EXPECT_EQ(Lark::GetIntAttribute(*written, "EnableCustomCursors"), cursors ? 1 : 0);
    }
}

TEST_F(COptionsDialogTest, PressesActAndTheReleaseLeavesTheDialogOpen) {
    OpenOverLevel();
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    CMyButton& hard = *dialog->GetHardButton();
    const Rect place = hard.GetRect();
    const int32_t x = place.x + place.width / 2;
    const int32_t y = place.y + place.height / 2;
    widgets.MouseMove(x, y);
    // Plays once as the pointer comes onto the button, before anything is pressed.
    EXPECT_EQ(sound.callsOn("playSample", "sounds/button_enter.ogg").size(), 1u);
    widgets.MouseDown(x, y, 1);
    // The button is disabled while the mouse is still held down on it, so the release that follows
    // meets a disabled button and must neither act again nor close the dialog.
    EXPECT_TRUE(hard.IsDisabled());
    widgets.MouseUp(x, y, 1);
    EXPECT_EQ(Shown(), dialog);
    EXPECT_TRUE(dialog->IsOpen());
}

}  // namespace

}  // namespace coptions_dialog_test
