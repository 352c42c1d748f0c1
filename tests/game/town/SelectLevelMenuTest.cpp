#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CSelectLevelMenu.h"
#include "game/town/CTownBoard.h"
#include "game/town/MenuPlayFixture.h"
#include "support/ShownText.h"

// The demo's level select as a player meets it: reached from the town, its level buttons enabled
// by the player's progress, the stars of the played levels, the summary over them, and the
// choice of a level or of the way back, made by presses through the widget tree.
namespace {

using Lark::CSelectLevelMenu;

// The demo's level_icon picture.
constexpr int32_t kIconWidth = 132;
constexpr int32_t kIconHeight = 26;

std::vector<int32_t> EnabledLevels(const CSelectLevelMenu& menu) {
    std::vector<int32_t> enabled;
    for (int32_t level = 0; level < CSelectLevelMenu::kLevelCount; ++level) {
        const Lark::CMyButton* const button = menu.GetLevelButton(level);
        if (button != nullptr && !button->IsDisabled()) {
            enabled.push_back(level);
        }
    }
    return enabled;
}

// The centres of the menu's stars, in the order they were made.
std::vector<std::pair<float, float>> StarCentres(const CSelectLevelMenu& menu) {
    std::vector<std::pair<float, float>> centres;
    for (const Lark::CDrawableObject* const star : menu.GetStars()) {
        centres.emplace_back(star->GetPosition().x, star->GetPosition().y);
    }
    return centres;
}

TEST_F(MenuPlay, ANewPlayerMayChooseLevelsZeroAndOneAndHasNoStarsYet) {
    Player(0);
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetBoardType(), 2);
    EXPECT_EQ(EnabledLevels(*menu), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(menu->GetPossibleStars(), 0);
    EXPECT_EQ(menu->GetEarnedStars(), 0);
    EXPECT_EQ(shownText(menu->GetSummaryText()), "Stars: 0 of 0");
    EXPECT_TRUE(menu->GetStars().empty());

    // Four columns of ten, each button as large as its picture and labelled with its level's
    // number counted from 1; every button is in the widget tree.
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    for (int32_t level = 0; level < CSelectLevelMenu::kLevelCount; ++level) {
        Lark::CMyButton* const button = menu->GetLevelButton(level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(button->GetId(), 10 + level);
        EXPECT_EQ(button->GetX(), 140 + 242 * (level / 10)) << level;
        EXPECT_EQ(button->GetY(), 312 + 37 * (level % 10)) << level;
        EXPECT_EQ(button->GetWidth(), kIconWidth);
        EXPECT_EQ(button->GetHeight(), kIconHeight);
        EXPECT_EQ(shownText(button->GetLabel()), "Level " + std::to_string(level + 1));
        EXPECT_TRUE(widgets.HasWidget(button)) << level;
    }
    EXPECT_EQ(menu->GetLevelButton(40), nullptr);
    // The back button: 200 x 50, centred, its bottom edge at 766.
    Lark::CMyButton* const back = menu->GetBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), 1);
    EXPECT_EQ(back->GetRect(), (Lark::Rect{412, 716, 200, 50}));
    EXPECT_EQ(shownText(back->GetLabel()), "Back");
    EXPECT_TRUE(widgets.HasWidget(back));
    Frames(50);
    ExpectNothingMissing();
}

TEST_F(MenuPlay, EachStoredResultShowsItsStarsCountsThreeAndKeepsItsLevelOpen) {
    // Current level 3; level 1 was won without a star, level 5 was played beyond the progress.
    Lark::CUserProfile& user = Player(1);
    user.SetLevelResult(0, 3);
    user.SetLevelResult(1, 0);
    user.SetLevelResult(2, 2);
    user.SetLevelResult(15, 1);
    ASSERT_EQ(user.GetCurrentLevel(), 3);
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(EnabledLevels(*menu), (std::vector<int32_t>{0, 1, 2, 3, 15}));
    EXPECT_EQ(menu->GetPossibleStars(), 12);
    EXPECT_EQ(menu->GetEarnedStars(), 6);
    EXPECT_EQ(shownText(menu->GetSummaryText()), "Stars: 6 of 12");
    // Left of their buttons, 34 pixels apart: level 0 in row 0, level 2 in row 2, level 15 in
    // column 1, row 5; none for level 1.
    EXPECT_EQ(StarCentres(*menu), (std::vector<std::pair<float, float>>{
                                          {50, 325}, {84, 325}, {118, 325}, {50, 399}, {84, 399}, {292, 510}}));
    for (const Lark::CDrawableObject* const star : menu->GetStars()) {
        EXPECT_EQ(star->GetImagePath(), Lark::NormalizePath(CSelectLevelMenu::kStarImage));
        EXPECT_EQ(star->GetRenderQueue(), 1);
        EXPECT_TRUE(star->IsVisible());
    }
    Frames(50);
    ExpectNothingMissing();
}

TEST_F(MenuPlay, AResultBeyondThreeStarsFromADamagedPlayersFileShowsAsThree) {
    Lark::CUserProfile& user = Player(1);
    user.SetLevelResult(0, 9);
    user.SetLevelResult(1, std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetStars().size(), 6u);
    EXPECT_EQ(menu->GetEarnedStars(), 6);
    EXPECT_EQ(menu->GetPossibleStars(), 6);
}

TEST_F(MenuPlay, TheFirstButtonAsksForLevelZeroOnceAndTheGameStartsIt) {
    Player(0);
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    const size_t clicksBefore = SoundsPlayed("sounds/button_click");

    // A disabled level's button does nothing.
    ClickButton(*menu->GetLevelButton(7));
    Frame();
    EXPECT_EQ(RequestedBoard(), "");
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), clicksBefore);

    // A press alone chooses nothing: the button acts on its release.
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    const Lark::CMyButton& first = *menu->GetLevelButton(0);
    const int32_t x = first.GetX() + first.GetWidth() / 2;
    const int32_t y = first.GetY() + first.GetHeight() / 2;
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    Frame();
    EXPECT_EQ(RequestedBoard(), "");
    widgets.MouseUp(x, y, 1);
    EXPECT_EQ(RequestedBoard(), "data/levels/level_0.xml");
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), clicksBefore + 1);

    // Later presses, on another level or on back, change nothing.
    ClickButton(*menu->GetLevelButton(1));
    ClickButton(*menu->GetBackButton());
    EXPECT_EQ(RequestedBoard(), "data/levels/level_0.xml");
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), clicksBefore + 1);
    EXPECT_FALSE(Lark::gOpenTownInTownMode);
    EXPECT_FALSE(Lark::gSkipTownPreload);

    ASSERT_TRUE(PlayUntilReplaced(menu));
    const auto* const level = dynamic_cast<Lark::CGameBoard*>(app.GetBoard());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetPath(), "data/levels/level_0.xml");
    // The menu's buttons have gone with it: the level's updates and frames meet none of them.
    Frames(20);
    ExpectNothingMissing();
}

TEST_F(MenuPlay, FromTownModeTheLevelSelectOpensAndItsBackButtonReturnsToTownModeWithoutTheLoadingScreen) {
    Player(2);
    OpenTown(true);
    ASSERT_TRUE(PlayUntilShown());
    ASSERT_TRUE(PlayUntil([&] { return Town()->GetHudFade() == 1; }, 200));
    const Lark::CTownBoard* const town = Town();
    ClickHudButton(Lark::CTownBoard::kSelectLevelButton);
    ASSERT_TRUE(PlayUntilReplaced(town));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPath(), kSelectLevelPath);
    EXPECT_EQ(EnabledLevels(*menu), (std::vector<int32_t>{0, 1, 2}));
    ASSERT_TRUE(PlayUntil([&] { return Lark::CScreenFader::Get().IsIdle(); }, 300));

    // Pointing at a button sounds.
    const size_t entersBefore = SoundsPlayed("sounds/button_enter");
    const Lark::CMyButton& back = *menu->GetBackButton();
    app.GetWidgetManager()->MouseMove(back.GetX() + 10, back.GetY() + 10);
    EXPECT_EQ(SoundsPlayed("sounds/button_enter"), entersBefore + 1);

    const size_t clicksBefore = SoundsPlayed("sounds/button_click");
    ClickButton(back);
    ClickButton(back);
    EXPECT_EQ(RequestedBoard(), Lark::CTownBoard::kTownBoardPath);
    EXPECT_EQ(SoundsPlayed("sounds/button_click"), clicksBefore + 1);
    EXPECT_TRUE(Lark::gOpenTownInTownMode);
    EXPECT_TRUE(Lark::gSkipTownPreload);

    ASSERT_TRUE(PlayUntilReplaced(menu));
    ASSERT_NE(Town(), nullptr);
    EXPECT_FALSE(Town()->IsLoading()) << "the town's resources are loaded: no loading screen";
    EXPECT_FALSE(Lark::gSkipTownPreload) << "the town has taken the flag";
    ASSERT_TRUE(PlayUntil([&] { return Town()->IsTownMode() && Town()->GetHudFade() == 1; }, 300));
    EXPECT_FALSE(Town()->IsLoading());
    ExpectNothingMissing();
}

TEST_F(MenuPlay, WithoutAProfileEveryLevelButtonStandsAsForANewPlayerAndNoStarShows) {
    DeleteEveryProfile();
    ASSERT_EQ(app.GetActiveUser(), nullptr);
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(EnabledLevels(*menu), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(shownText(menu->GetSummaryText()), "Stars: 0 of 0");
    EXPECT_TRUE(menu->GetStars().empty());
    Frames(20);
    ClickButton(*menu->GetLevelButton(1));
    EXPECT_EQ(RequestedBoard(), "data/levels/level_1.xml");
}

TEST_F(MenuPlay, TheLevelSelectsButtonsLeaveTheTreeWithItAndComeBackOnceWhenItIsAddedAgain) {
    // Level 0 won with three stars, level 1 with two.
    Lark::CUserProfile& user = Player(1);
    user.SetLevelResult(1, 2);
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    std::vector<Lark::CMyButton*> buttons = {menu->GetBackButton()};
    for (int32_t level = 0; level < CSelectLevelMenu::kLevelCount; ++level) {
        buttons.push_back(menu->GetLevelButton(level));
    }
    widgets.RemoveWidget(menu);
    for (Lark::CMyButton* const button : buttons) {
        EXPECT_FALSE(widgets.HasWidget(button)) << button->GetId();
    }
    widgets.AddWidget(menu);
    EXPECT_EQ(menu->GetStars().size(), 5u);
    EXPECT_EQ(menu->GetEarnedStars(), 5);
    EXPECT_EQ(menu->GetPossibleStars(), 6);
    EXPECT_EQ(menu->objects.size(), 6u) << "the backdrop and five stars";
    EXPECT_TRUE(widgets.HasWidget(menu->GetBackButton()));
    Frames(10);
    ClickButton(*menu->GetLevelButton(2));
    EXPECT_EQ(RequestedBoard(), "data/levels/level_2.xml");
}

// A damaged program folder without two of the buttons' pictures: the placeholder shows in their
// place, and the log names each missing picture in one line, however many buttons and frames draw
// it; the pictures that are there (the disabled levels' among them) are not named.
TEST_F(MenuPlay, EachMissingButtonPictureIsNamedOnceWhereItsPlaceholderIsDrawn) {
    for (const char* gone : {"images/select_level/level_icon.png", "images/select_level/button_back.png"}) {
        ASSERT_TRUE(std::filesystem::remove(program.file(gone))) << gone;
    }
    Player(3);
    engineLog.clear();
    ASSERT_TRUE(OpenMenu(kSelectLevelPath));
    Frames(2);
    const CSelectLevelMenu* const menu = SelectLevel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->GetLevelButton(0)->GetButtonImage()->GetContents(), app.GetPlaceholderImage());
    EXPECT_TRUE(menu->GetLevelButton(39)->IsDisabled());
    std::vector<std::string> named;
    for (const std::string& line : engineLog.lines()) {
        if (line.starts_with("Picture ")) {
            named.push_back(line);
        }
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{
                             "Picture images/select_level/button_back cannot be loaded; the placeholder "
                             "images/no_image is drawn in its place",
                             "Picture images/select_level/level_icon cannot be loaded; the placeholder "
                             "images/no_image is drawn in its place",
                     }));
}

}  // namespace
