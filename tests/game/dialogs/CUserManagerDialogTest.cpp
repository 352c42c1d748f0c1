/*
 * Drives the user manager through the started game and checks what a player would see: layout,
 * line order, selection, scrolling, fades, and what the buttons do. Most tests write a set of
 * players with StartWith, open the dialog with OpenManager, send clicks through the widget manager
 * and step time with Updates. The results are then read from the dialog, from the profile manager
 * and from the recorded button sounds. Opening through OpenManager runs the whole fade-in, so
 * tests of the fade itself open the dialog directly. A reference to the dialog stays good until
 * the update that ends its closing fade.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScrollbarWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/app/widgets/CScrollbarWidget.h"
#include "game/dialogs/CDeleteUserDialog.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/dialogs/UserDialogsFixture.h"
#include "game/world/TooltipDrawing.h"

namespace cuser_manager_dialog_test {

// The user manager in the started game: its list of players, its scroll bar, its three buttons and
// its fade, driven through the widget tree as the mouse gives it.
namespace {

using Lark::CGameApp;
using Lark::CUserManagerDialog;

// Loops in the fade tests run from 1 to 39, so that the fortieth update can be checked on its own
// as the one that ends the fade.
constexpr int32_t kFadeUpdates = 40;

// Keeps the pictures drawn, and counts the filled rectangles.
class ThumbRecorder : public ImagePlaceRecorder {
public:
    // Counted here and not passed on, so a bar that paints a plain track shows up as a count above
    // zero while its pictures still land in the recorder's list.
    void FillRect(int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) override { ++fills; }
    int32_t fills = 0;
};

std::vector<std::string> Numbered(int32_t count) {
    std::vector<std::string> names;
    for (int32_t index = 0; index < count; ++index) {
        names.push_back(Lark::Format("P%02d", index));
    }
    return names;
}

TEST_F(UserDialogs, TheButtonsListAndScrollBarSitAtTheirPlacesInTheDialog) {
    StartWith({"Ann"}, "Ann");
    CUserManagerDialog& dialog = OpenManager();
    const Lark::Rect box = dialog.GetRect();
    // The dialog is centred on the point 512, 384: at 340 x 460 its top left corner is 342, 154.
    EXPECT_EQ(box, (Lark::Rect{512 - kManagerWidth / 2, 384 - kManagerHeight / 2, kManagerWidth, kManagerHeight}));
    // The buttons are centred across the dialog: (340 - 160) / 2 puts them 90 in from its left
    // edge, with tops 55 apart.
    const int32_t left = box.x + (kManagerWidth - 160) / 2;
    EXPECT_EQ(dialog.GetChooseButton()->GetRect(), (Lark::Rect{left, box.y + 279, 160, 44}));
    EXPECT_EQ(dialog.GetNewButton()->GetRect(), (Lark::Rect{left, box.y + 334, 160, 44}));
    EXPECT_EQ(dialog.GetDeleteButton()->GetRect(), (Lark::Rect{left, box.y + 389, 160, 44}));
    EXPECT_EQ(dialog.GetList()->GetRect(), (Lark::Rect{box.x + 27, box.y + 56, 227, 204}));
    // The bar begins 340 - 52 = 288 from the dialog's left edge, to the right of the list, which
    // ends at 27 + 227 = 254.
    EXPECT_EQ(dialog.GetScrollbar()->GetRect(), (Lark::Rect{box.x + kManagerWidth - 52, box.y + 55, 24, 210}));
    EXPECT_EQ(dialog.GetChooseButton()->GetLabel(), app.GetText(3));
    EXPECT_EQ(dialog.GetNewButton()->GetLabel(), app.GetText(2));
    EXPECT_EQ(dialog.GetDeleteButton()->GetLabel(), app.GetText(1));
    EXPECT_EQ(dialog.GetList()->GetColor(2), Lark::Color(255, 255, 255));
    EXPECT_GT(dialog.GetList()->GetLineHeight(), 0) << "the simple font";
    // StartWith cleared the log after the game's start, so what remains here was asked for by
    // opening the dialog.
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

TEST_F(UserDialogs, TheListHoldsThePlayersInAlphabeticalOrderWithTheActivePlayersLineSelected) {
    struct Case {
        std::vector<std::string> names;
        const char* active;
        std::vector<std::string> lines;
    };
    // The names are given out of order on purpose, so the expected lines show the sorting and not
    // the order in the file.
    const std::vector<Case> cases = {
            {{"Carl", "Ann", "Dora", "Bob"}, "Dora", {"Ann", "Bob", "Carl", "Dora"}},
            // Capitals before small letters, as the list compares.
            {{"eve", "Carl", "ann"}, "eve", {"Carl", "ann", "eve"}},
            // Two players whose names differ in case only: the active one's own line.
            {{"bob", "Ann", "Bob"}, "bob", {"Ann", "Bob", "bob"}},
            {{"bob", "Ann", "Bob"}, "Bob", {"Ann", "Bob", "bob"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.active);
        // The first case starts the game; the later ones replace the players in the running game
        // and open a new manager.
        StartWith(test.names, test.active);
        OpenManager();
        EXPECT_EQ(Lines(), test.lines);
        EXPECT_EQ(SelectedLine(), test.active);
    }
}

// FindLine needs no dialog, just a list, so this runs without the fixture. An exact match wins
// wherever it stands: "carl" gives 3 although "Carl" at 2 comes earlier. Without one, the first
// line equal but for case is taken, so "CARL" gives 2. An unknown or empty name gives -1.
TEST(UserManagerLines, ANameIsFoundByItsOwnLineFirstAndElseWithCaseIgnored) {
    Lark::ListWidget list(1, nullptr, nullptr);
    // The lines are added unsorted, so the expected numbers are simply the positions in this
    // array.
    for (const char16_t* line : {u"Ann", u"bob", u"Carl", u"carl"}) {
        list.AddLine(line, false);
    }
    struct Case {
        const char16_t* name;
        int32_t line;
    };
    for (const Case& test : {Case{u"Ann", 0}, Case{u"ANN", 0}, Case{u"Bob", 1}, Case{u"carl", 3}, Case{u"Carl", 2},
                             Case{u"CARL", 2}, Case{u"Zed", -1}, Case{u"", -1}}) {
        EXPECT_EQ(CUserManagerDialog::FindLine(list, test.name), test.line) << Lark::NarrowString(test.name);
    }
}

TEST_F(UserDialogs, TheListScrollsSoThatFourLinesShowAboveTheActivePlayer) {
    const std::vector<std::string> names = Numbered(24);
    for (const int32_t line : {10, 2, 4, 0, 23}) {
        SCOPED_TRACE(line);
        StartWith(names, names[static_cast<size_t>(line)]);
        CUserManagerDialog& dialog = OpenManager();
        const Lark::CMyListWidget& list = *dialog.GetList();
        // The highest top line at which the page is still full: the line count less the lines that
        // fit on a page.
        const double lastTop = 24 - list.GetPageSize();
        ASSERT_GT(lastTop, 6) << "the page is shorter than the list";
        const double expected = std::min<double>(std::max(line - 4, 0), lastTop);
        EXPECT_DOUBLE_EQ(dialog.GetScrollbar()->GetValue(), expected);
        EXPECT_DOUBLE_EQ(list.GetPosition(), expected);
        EXPECT_EQ(list.GetSelectIdx(), line);
    }
}

TEST_F(UserDialogs, TheDialogFadesInOverFortyUpdatesDeafToTheMouseMeanwhile) {
    StartWith({"Ann", "Bob"}, "Ann");
    // Opened without OpenManager, which would already have run the fade through.
    app.ShowUserManagerDialog();
    CUserManagerDialog& dialog = *Manager();
    EXPECT_EQ(dialog.GetAlpha(), 0.0f);
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        // The alpha grows by 1/40 an update, so update 10 gives 0.25, and the button and bar below
        // must carry the same value.
        EXPECT_FLOAT_EQ(dialog.GetAlpha(), static_cast<float>(update) / kFadeUpdates) << update;
        EXPECT_FLOAT_EQ(dialog.GetNewButton()->GetAlphaFactor(), dialog.GetAlpha()) << update;
        EXPECT_FLOAT_EQ(dialog.GetScrollbar()->GetAlpha(), dialog.GetAlpha()) << update;
        // The casts bring the different widget types to one pointer type, which a braced list in a
        // range loop needs.
        for (Lark::Widget* const widget :
             {static_cast<Lark::Widget*>(dialog.GetChooseButton()), static_cast<Lark::Widget*>(dialog.GetNewButton()),
              static_cast<Lark::Widget*>(dialog.GetDeleteButton()), static_cast<Lark::Widget*>(dialog.GetList()),
              static_cast<Lark::Widget*>(dialog.GetScrollbar())}) {
            EXPECT_FALSE(widget->IsMouseVisible()) << update;
        }
    }
    // Clicks during the fade reach nothing.
    ClickLine(1);
    Click(*dialog.GetChooseButton());
    Click(*dialog.GetNewButton());
    EXPECT_EQ(SelectedLine(), "Ann");
    EXPECT_FALSE(dialog.IsClosing());
    // Counts the click sound, so a press that reached a button without effect would be noticed
    // too.
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 1);
    // The fortieth update: the alpha reaches exactly 1 and the widgets start to take the mouse.
    Updates(1);
    EXPECT_EQ(dialog.GetAlpha(), 1.0f);
    EXPECT_TRUE(dialog.GetChooseButton()->IsMouseVisible());
    EXPECT_TRUE(dialog.GetList()->IsMouseVisible());
    EXPECT_TRUE(dialog.GetScrollbar()->IsMouseVisible());
}

TEST_F(UserDialogs, ChooseWithALineSelectedMakesThatPlayerActiveAndClosesAfterTheFade) {
    StartWith({"Ann", "Bob", "Carl"}, "Ann");
    CUserManagerDialog& dialog = OpenManager();
    ClickLine(2);
    EXPECT_EQ(SelectedLine(), "Carl");
    EXPECT_EQ(ActiveName(), "Ann") << "a line alone chooses nobody";
    Click(*dialog.GetChooseButton());
    // The profile changes at the click itself, before any update of the closing fade has run.
    EXPECT_EQ(ActiveName(), "Carl");
    EXPECT_TRUE(dialog.IsClosing());
    EXPECT_EQ(Clicks(), 1u);
    for (int32_t update = 1; update < kFadeUpdates; ++update) {
        Updates(1);
        // Stops the test at once if the dialog has gone early, since the next line reads through
        // the reference.
        ASSERT_EQ(Manager(), &dialog) << update;
        EXPECT_FALSE(dialog.GetDeleteButton()->IsMouseVisible()) << update;
    }
    // Buttons pressed while it closes do nothing.
    dialog.ButtonClicked(CUserManagerDialog::kDeleteButtonId);
    EXPECT_EQ(DeleteDialog(), nullptr);
    // The fortieth update since the click removes the dialog, so from here on the reference must
    // not be used.
    Updates(1);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 0);
    EXPECT_EQ(ActiveName(), "Carl");
    EXPECT_EQ(missing.unexpected(), std::vector<std::string>{});
}

TEST_F(UserDialogs, WithoutASelectedLineChooseOnlyClosesAndDeleteDoesNothing) {
    StartWith({"Ann", "Bob"}, "Bob");
    CUserManagerDialog& dialog = OpenManager();
    // Clears the selection that opening made on the active player's line.
    dialog.GetList()->SetSelect(-1);
    Click(*dialog.GetDeleteButton());
    EXPECT_EQ(DeleteDialog(), nullptr);
    EXPECT_EQ(app.GetWidgetManager()->GetDialogCount(), 1);
    // The press does reach the Delete button and sounds its click, though no dialog follows.
    EXPECT_EQ(Clicks(), 1u);
    Click(*dialog.GetChooseButton());
    EXPECT_TRUE(dialog.IsClosing());
    Updates(kFadeUpdates);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(ActiveName(), "Bob");
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 2);
}

TEST_F(UserDialogs, DeleteAsksAboutTheSelectedPlayerAndNewOpensTheCreateUserDialog) {
    StartWith({"Ann", "Bob"}, "Ann");
    CUserManagerDialog& dialog = OpenManager();
    ClickLine(1);
    Click(*dialog.GetDeleteButton());
    ASSERT_NE(DeleteDialog(), nullptr);
    EXPECT_EQ(DeleteDialog()->GetUserName(), u"Bob");
    EXPECT_EQ(app.GetProfileManager()->GetUserCount(), 2) << "nobody is deleted before the answer";
    // Takes the question away without an answer; the update after it deletes the killed dialog
    // before the next press.
    app.GetWidgetManager()->KillDialogById(CGameApp::DeleteUser);
    Updates(1);

    Click(*dialog.GetNewButton());
    EXPECT_NE(app.GetWidgetManager()->GetDialog(CGameApp::CreateUser), nullptr);
    EXPECT_FALSE(dialog.IsClosing());
    EXPECT_EQ(Clicks(), 2u);
}

TEST_F(UserDialogs, TheManagerFadesAwayBehindAnotherDialogAndComesBackWhenItCloses) {
    StartWith({"Ann", "Bob"}, "Ann");
    CUserManagerDialog& dialog = OpenManager();
    Updates(1);
    ASSERT_EQ(dialog.GetAlpha(), 1.0f);
    Click(*dialog.GetNewButton());
    ASSERT_EQ(app.GetWidgetManager()->GetDialogCount(), 2);
    Updates(25);
    // Behind another dialog the alpha moves by 1/50 an update, slower than the opening: 25 updates
    // take it from 1 to 0.5. The small tolerance allows for rounding in the repeated steps.
    EXPECT_NEAR(dialog.GetAlpha(), 0.5f, 1e-4f);
    Updates(25);
    EXPECT_EQ(dialog.GetAlpha(), 0.0f);
    EXPECT_EQ(dialog.GetChooseButton()->GetAlphaFactor(), 0.0f);
    EXPECT_EQ(dialog.GetScrollbar()->GetAlpha(), 0.0f);
    // Further updates must leave the alpha at 0 and not carry it below.
    Updates(30);
    EXPECT_EQ(dialog.GetAlpha(), 0.0f);

    app.GetWidgetManager()->KillDialogById(CGameApp::CreateUser);
    // The way back takes the same 50 updates, with the half-way point again at 25.
    Updates(25);
    EXPECT_NEAR(dialog.GetAlpha(), 0.5f, 1e-4f);
    Updates(25);
    EXPECT_EQ(dialog.GetAlpha(), 1.0f);
    EXPECT_EQ(dialog.GetDeleteButton()->GetAlphaFactor(), 1.0f);
}

TEST_F(UserDialogs, WhileTheWindowIsInactiveTheFadeWaits) {
    StartWith({"Ann"}, "Ann");
    app.ShowUserManagerDialog();
    CUserManagerDialog& dialog = *Manager();
    // A quarter of the fade, so there is room left for the alpha to move if the inactive window
    // failed to hold it.
    Updates(10);
    const float reached = dialog.GetAlpha();
    ASSERT_GT(reached, 0.0f);
    SetWindowActive(false);
    // More updates than the whole fade needs, so an unheld fade would have ended at 1.
    Updates(50);
    EXPECT_EQ(dialog.GetAlpha(), reached);
    SetWindowActive(true);
    // Thirty updates would finish what is left; the extra ten show that the alpha stays at 1.
    Updates(kFadeUpdates);
    EXPECT_EQ(dialog.GetAlpha(), 1.0f);
}

TEST_F(UserDialogs, TheScrollBarDrawsOnlyItsThumbAndDraggingTheThumbScrollsTheList) {
    const std::vector<std::string> names = Numbered(24);
    StartWith(names, names[0]);
    CUserManagerDialog& dialog = OpenManager();
    Lark::CScrollbarWidget& bar = *dialog.GetScrollbar();
    const Lark::CMyListWidget& list = *dialog.GetList();
    ASSERT_EQ(bar.GetValue(), 0.0);
    EXPECT_EQ(bar.GetThumbSize(), kThumbHeight);
    {
        ThumbRecorder g;
        bar.Draw(&g);
        ASSERT_EQ(g.placed.size(), 1u);
        EXPECT_EQ(g.placed[0].image, bar.GetThumbImage());
        // The place is relative to the bar, not to the screen: the thumb is at 0, 0 while the bar
        // stands inside the dialog.
        EXPECT_EQ(g.placed[0].x, 0);
        EXPECT_EQ(g.placed[0].y, 0);
        EXPECT_FALSE(g.placed[0].tinted);
        EXPECT_EQ(g.fills, 0) << "no track";
        // The framework's own bar, for comparison, draws its track and thumb as rectangles.
        Lark::ScrollbarWidget plain(2, nullptr);
        // Given the size, range and page of the dialog's bar, so that the difference in drawing
        // comes from the class alone.
        plain.Resize(0, 0, 24, 210);
        plain.SetMaxValue(24);
        plain.SetPageSize(list.GetPageSize());
        ThumbRecorder framework;
        plain.Draw(&framework);
        EXPECT_GT(framework.fills, 0);
    }

    // The thumb, grabbed at its middle and dragged half its travel (the bar's height less its own)
    // down.
    const Lark::Rect place = bar.GetRect();
    const int32_t x = place.x + place.width / 2;
    const int32_t y = place.y + kThumbHeight / 2;
    // With a bar of 210 and a thumb of 40 the top of the thumb can move 170, so half the travel is
    // 85.
    const int32_t travel = place.height - kThumbHeight;
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // The press must land on the thumb and the move must come before the release, or there is no
    // drag. Both moves share one x, so the pointer goes straight down.
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    widgets.MouseMove(x, y + travel / 2);
    widgets.MouseUp(x, y + travel / 2, 1);
    const double lastTop = 24 - list.GetPageSize();
    // The value follows the share of the travel: 85 of 170 is half of the last top.
    EXPECT_DOUBLE_EQ(bar.GetValue(), lastTop / 2);
    EXPECT_DOUBLE_EQ(list.GetPosition(), bar.GetValue()) << "the list follows the bar";
    EXPECT_EQ(bar.GetThumbPosition(), travel / 2);
    EXPECT_EQ(dialog.GetList()->GetSelectIdx(), 0) << "scrolling selects nothing";

    // Faded, the thumb is tinted by the alpha.
    bar.SetAlpha(0.5f);
    ThumbRecorder faded;
    bar.Draw(&faded);
    ASSERT_EQ(faded.placed.size(), 1u);
    EXPECT_EQ(faded.placed[0].y, travel / 2);
    EXPECT_TRUE(faded.placed[0].tinted);
    // Half of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(faded.placed[0].alpha, 127);
}

TEST_F(UserDialogs, ALineShownAfterScrollingIsChosenByItsClick) {
    const std::vector<std::string> names = Numbered(24);
    StartWith(names, names[0]);
    CUserManagerDialog& dialog = OpenManager();
    dialog.GetScrollbar()->SetValue(10);
    ASSERT_DOUBLE_EQ(dialog.GetList()->GetPosition(), 10);
    ClickLine(12);
    EXPECT_EQ(SelectedLine(), "P12");
    Click(*dialog.GetChooseButton());
    EXPECT_EQ(ActiveName(), "P12");
}

}  // namespace

}  // namespace cuser_manager_dialog_test
