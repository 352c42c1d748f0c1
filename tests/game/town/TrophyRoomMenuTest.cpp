/*
 * Drives the trophy room through the application's widget tree: the tests open it by path, press
 * at screen positions or on its back button, let frames run and then look at which board has been
 * asked for. A click only places a request; the town replaces the room during later frames, so
 * request and replacement are checked separately.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTrophyRoomMenu.h"
#include "game/town/MenuPlayFixture.h"
#include "support/ShownText.h"

// The demo's trophy room as a player meets it: its scene of cups, and the back button that
// returns to the town, pressed through the widget tree.
namespace {

using Lark::CTrophyRoomMenu;

// Keeps the order of the room's object list, so comparing the result checks order as well as
// content.
std::vector<std::string> SceneNames(const CTrophyRoomMenu& room) {
    std::vector<std::string> names;
    for (const Lark::CDrawableObject* const object : room.objects) {
        names.push_back(object->GetName());
    }
    return names;
}

TEST_F(MenuPlay, TheTrophyRoomShowsItsCupsAndABackButtonAtTheBottomCentre) {
    Player(3);
    ASSERT_TRUE(OpenMenu(kTrophyRoomPath));
    CTrophyRoomMenu* const room = TrophyRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetBoardType(), 4);
    EXPECT_EQ(SceneNames(*room), (std::vector<std::string>{"back", "cup_2", "cup_1", "cup_3"}));
    Lark::CMyButton* const back = room->GetBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), 1);
    // The centre is 412 + 200 / 2 = 512, half of a 1024 wide screen, and the lower edge is 716 +
    // 50 = 766.
    EXPECT_EQ(back->GetRect(), (Lark::Rect{412, 716, 200, 50}));
    EXPECT_EQ(shownText(back->GetLabel()), "Back");
    EXPECT_TRUE(app.GetWidgetManager()->HasWidget(back));

    // A press beside the button, on a cup, does nothing.
    Click(512, 380);
    Frames(30);
    EXPECT_EQ(RequestedBoard(), "");
    EXPECT_EQ(TrophyRoom(), room);
    ExpectNothingMissing();
}

TEST_F(MenuPlay, BackFromTheTrophyRoomAsksForTheTownOnceAndTheTownSkipsItsLoadingScreen) {
    Player(3);
    ASSERT_TRUE(OpenMenu(kTrophyRoomPath));
    CTrophyRoomMenu* const room = TrophyRoom();
    ASSERT_NE(room, nullptr);
    // Compared as a difference, so clicks heard while the menu was opening do not count.
    const size_t clicksBefore = SoundsPlayed("sounds/button_click");
    ClickButton(*room->GetBackButton());
    // The room is still there for this second press, which must neither sound again nor change the
    // request.
    ClickButton(*room->GetBackButton());
    EXPECT_EQ(RequestedBoard(), Lark::CTownBoard::kTownBoardPath);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), clicksBefore + 1);
    EXPECT_TRUE(Lark::gSkipTownPreload);
    EXPECT_FALSE(Lark::gOpenTownInTownMode) << "the trophy room returns to the main menu";

    ASSERT_TRUE(PlayUntilReplaced(room));
    ASSERT_NE(Town(), nullptr);
    EXPECT_FALSE(Town()->IsLoading());
    // The click raised this flag for the next town only; left raised, it would affect later
    // openings too.
    EXPECT_FALSE(Lark::gSkipTownPreload);
    ASSERT_TRUE(PlayUntilShown(300));
    EXPECT_FALSE(Town()->IsTownMode());
    ExpectNothingMissing();
}

TEST_F(MenuPlay, TheTrophyRoomsButtonLeavesTheTreeWithItAndComesBackOnce) {
    ASSERT_TRUE(OpenMenu(kTrophyRoomPath));
    CTrophyRoomMenu* const room = TrophyRoom();
    ASSERT_NE(room, nullptr);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    Lark::CMyButton* const first = room->GetBackButton();
    widgets.RemoveWidget(room);
    EXPECT_FALSE(widgets.HasWidget(first));
    widgets.AddWidget(room);
    // The button is asked for again rather than taken from first, so the test does not depend on
    // the same button object surviving the removal.
    EXPECT_TRUE(widgets.HasWidget(room->GetBackButton()));
    Frames(10);
    ClickButton(*room->GetBackButton());
    EXPECT_EQ(RequestedBoard(), Lark::CTownBoard::kTownBoardPath);
}

}  // namespace
