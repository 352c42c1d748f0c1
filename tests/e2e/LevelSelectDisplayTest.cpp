#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelOnePlay.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/NewPlayerRun.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/TownScreens.h"

namespace level_select_display_test {

// The level select and the trophy room as a returning player meets them in the real game under
// Xvfb: the level select reached from town mode, the stars of the player's results beside the
// level buttons, a disabled level that ignores its click, a level started by its button and the
// way back to the town; the trophy room opened by the debug rules' F5 and left by its back
// button. What the game shows is read back from its window at points of the demo's pictures
// (tools/demo/images.tsv) placed where the screens put them.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The level select: its backdrop (clear of the buttons, the summary and the backdrop's own
// label), the back button's body, and where the pointer rests, clear of all of them.
constexpr uint32_t kSelectBackdrop = 0x3a5a3a;
// The backdrop's darker lower third, from y 512 down.
constexpr uint32_t kSelectLowerBand = 0x1d2d1d;
constexpr uint32_t kBackButton = 0x4a5a6a;
constexpr int32_t kBackX = 512;
constexpr int32_t kBackY = 741;
constexpr int32_t kRestX = 960;
constexpr int32_t kRestY = 120;
// Levels are numbered as their files (data/levels/level_<i>.xml); the button of level i is
// labelled i + 1. Level i's button (132 x 26) has its top-left corner at (140 + 242 * (i / 10),
// 312 + 37 * (i % 10)) and its stars centred at (50 + 242 * (i / 10) + 34 * k, 325 + 37 * (i % 10)).
constexpr int32_t kIconWidth = 132;
constexpr int32_t kIconHeight = 26;
constexpr uint32_t kLevelIcon = e2e::kDialogButton;
constexpr uint32_t kUnavailableIcon = 0x606060;
constexpr uint32_t kStar = 0xf0c020;

int32_t ButtonCornerX(int32_t level) {
    return 140 + 242 * (level / 10);
}
int32_t ButtonCornerY(int32_t level) {
    return 312 + 37 * (level % 10);
}
// A point of the button's body, clear of its frame and its label, at its left or its right end.
e2e::Sample ButtonBody(const char* what, int32_t level, uint32_t colour) {
    return {what, ButtonCornerX(level) + 8, ButtonCornerY(level) + 8, colour};
}
e2e::Sample ButtonRightEnd(const char* what, int32_t level, uint32_t colour) {
    return {what, ButtonCornerX(level) + kIconWidth - 8, ButtonCornerY(level) + 8, colour};
}
e2e::Sample StarPlace(const char* what, int32_t level, int32_t k, uint32_t colour) {
    return {what, 50 + 242 * (level / 10) + 34 * k, 325 + 37 * (level % 10), colour};
}

const std::vector<e2e::Sample> kLevelSelectShown = {
        {"level select backdrop", 900, 250, kSelectBackdrop},
        {"back button", 430, 725, kBackButton},
};

// The loading screen, with or without a tip, at the same point of its backdrop.
bool ShowsALoadingScreen(const e2e::Screenshot& shot) {
    return e2e::ShowsAt(shot, 900, 250, 0x304050) || e2e::ShowsAt(shot, 900, 250, 0x304860);
}

// Waits for the check, taking screenshots as fast as the machine allows; false when it does not
// hold within the limit or a loading screen shows first.
bool WaitWithoutLoadingScreen(const e2e::GameProcess& game, const std::function<bool(const e2e::Screenshot&)>& check,
                              std::chrono::seconds limit, const char* failureShot, bool* sawLoading) {
    *sawLoading = false;
    const e2e::GameDeadline deadline(game, limit);
    std::optional<e2e::Screenshot> shot;
    while (!deadline.Passed()) {
        shot = game.TakeScreenshot();
        if (!shot.has_value()) {
            continue;
        }
        if (ShowsALoadingScreen(*shot)) {
            *sawLoading = true;
            shot->Save(testing::TempDir() + failureShot);
            return false;
        }
        if (check(*shot)) {
            return true;
        }
    }
    if (shot.has_value()) {
        shot->Save(testing::TempDir() + failureShot);
    }
    return false;
}

void ExpectNothingMissing(e2e::GameProcess& game) {
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

// From the main menu to town mode, then the select-level button; fails the test (fatally) when the
// level select does not show.
void OpenTheLevelSelect(const e2e::GameProcess& game) {
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kPlayX, e2e::kPlayY, e2e::kTownRestX, e2e::kTownRestY));
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTownMode, 15s, "select_level_town_mode"))
            << "play opens no town mode";
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kLeftButtonX,
                                               (e2e::kMenuButtonTop + e2e::kMenuButtonBottom) / 2, kRestX, kRestY));
    std::string description;
    ASSERT_TRUE(e2e::WaitForSamples(game, kLevelSelectShown, 30s, "select_level_shown", &description)) << description;
}

// Starts the game on a returning player who has won levels 0, 2 and 4 with three stars and level
// 1 with one (level 3 is the player's next, and level 4 was played beyond it), into game, and
// opens the level select from the main menu. Fails the test (fatally) when a step does not come.
void StartOnTheLevelSelect(e2e::GameInstall& install, std::unique_ptr<e2e::GameProcess>& game) {
    e2e::WriteTownPlayer(install, {"Ann", {0, 1, 2, 4}, 0});
    ASSERT_NO_FATAL_FAILURE(e2e::ReplaceInFile(install.userFolder() / "profiles.xml",
                                               "<level_result level_id=\"1\" result=\"3\" />",
                                               "<level_result level_id=\"1\" result=\"1\" />"));
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(280);
    game = std::make_unique<e2e::GameProcess>(install, std::vector<std::string>{}, options);
    ASSERT_TRUE(game->WaitForWindow()) << game->Output();
    ASSERT_TRUE(e2e::WaitForOrKeep(*game, e2e::ShowsTheMainMenu, 90s, "select_level_main_menu"))
            << "the main menu does not show";
    ASSERT_NO_FATAL_FAILURE(OpenTheLevelSelect(*game));
}

TEST(LevelSelectDisplay, TheLevelSelectShowsTheStarsOfTheResultsIgnoresADisabledLevelAndLeadsBackToTownMode) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> running;
    ASSERT_NO_FATAL_FAILURE(StartOnTheLevelSelect(install, running));
    e2e::GameProcess& game = *running;

    // The stars of each result left of its button, none where there is no result, the levels up
    // to the player's next and the one played beyond it open, the others not.
    const std::vector<e2e::Sample> results = {
            StarPlace("level 0, first star", 0, 0, kStar),
            StarPlace("level 0, third star", 0, 2, kStar),
            StarPlace("level 1, its one star", 1, 0, kStar),
            StarPlace("level 1, no second star", 1, 1, kSelectBackdrop),
            StarPlace("level 2, third star", 2, 2, kStar),
            StarPlace("level 3, no star", 3, 0, kSelectBackdrop),
            StarPlace("level 4, third star", 4, 2, kStar),
            StarPlace("level 5, no star", 5, 0, kSelectBackdrop),
            ButtonBody("level 3 open", 3, kLevelIcon),
            ButtonBody("level 4 open", 4, kLevelIcon),
            ButtonBody("level 5 closed", 5, kUnavailableIcon),
            ButtonBody("level 10 closed", 10, kUnavailableIcon),
            ButtonBody("level 39 closed", 39, kUnavailableIcon),
            // The buttons end before the next column's stars, and the last column on the screen.
            ButtonRightEnd("level 0's right end", 0, kLevelIcon),
            StarPlace("level 10's star place, clear of level 0's button", 10, 0, kSelectBackdrop),
            ButtonRightEnd("level 39's right end", 39, kUnavailableIcon),
            {"right of level 39", ButtonCornerX(39) + kIconWidth + 4, ButtonCornerY(39) + 8, kSelectLowerBand},
    };
    std::string description;
    ASSERT_TRUE(e2e::WaitForSamples(game, results, 20s, "select_level_results", &description)) << description;
    const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
    ASSERT_TRUE(shot.has_value());
    shot->Save(testing::TempDir() + "select_level_results.ppm");
    // The summary over the buttons: 10 stars of the 12 the four played levels can give.
    EXPECT_EQ(e2e::CompareCentredLine(*shot, install.program(), "mainmenufont", 512, 100, 200, "Stars: 10 of 12"), "");
    EXPECT_NE(e2e::CompareCentredLine(*shot, install.program(), "mainmenufont", 512, 100, 200, "Stars: 12 of 12"), "")
            << "the reading tells the counts apart";

    // A click on a closed level does nothing: the screen stays as it is.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, ButtonCornerX(10) + kIconWidth / 2,
                                               ButtonCornerY(10) + kIconHeight / 2, kRestX, kRestY));
    std::this_thread::sleep_for(2s);
    std::vector<e2e::Sample> stays = kLevelSelectShown;
    stays.insert(stays.end(), results.begin(), results.end());
    ASSERT_TRUE(e2e::WaitForSamples(game, stays, 5s, "select_level_closed_level", &description)) << description;

    // Back: the town comes in town mode, with no loading screen on the way.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kBackX, kBackY, e2e::kTownRestX, e2e::kTownRestY));
    bool sawLoading = false;
    EXPECT_TRUE(WaitWithoutLoadingScreen(game, e2e::ShowsTownMode, 30s, "select_level_back.ppm", &sawLoading))
            << (sawLoading ? "a loading screen shows on the way to the town" : "the town does not show");
    ExpectNothingMissing(game);
}

TEST(LevelSelectDisplay, ALevelsButtonLoadsThatLevel) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> running;
    ASSERT_NO_FATAL_FAILURE(StartOnTheLevelSelect(install, running));
    e2e::GameProcess& game = *running;
    // Level 1's button: level 1 loads (behind its loading screen, whose tip waits for a click).
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, ButtonCornerX(1) + kIconWidth / 2,
                                               ButtonCornerY(1) + kIconHeight / 2, e2e::level_one::kRestX,
                                               e2e::level_one::kRestY));
    ASSERT_TRUE(e2e::ClickUntilShown(game, e2e::level_one::ShowsTheMeadow, e2e::level_one::kRestX,
                                     e2e::level_one::kRestY, "select_level_level_1.ppm"))
            << game.Output();
    ExpectNothingMissing(game);
}

// The trophy room's backdrop and its three cups at their places (data/trophy_room).
const std::vector<e2e::Sample> kTrophyRoomShown = {
        {"trophy room backdrop", 900, 250, 0x5a3a2a}, {"gold cup", 470, 330, 0xf0c020},
        {"silver cup", 280, 370, 0xc0c0c0},           {"bronze cup", 660, 370, 0xc08040},
        {"back button", 430, 725, kBackButton},
};

TEST(LevelSelectDisplay, F5OfTheDebugRulesOpensTheTrophyRoomWhoseBackButtonReturnsToTheTown) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0}));
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(280);
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/trophy_room/trophy_room.xml"};
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const auto shown = [](const e2e::Screenshot& s) {
        return e2e::Shows(s, kTrophyRoomShown);
    };
    ASSERT_TRUE(e2e::OpenDebugBoard(game, shown, kRestX, kRestY, "trophy_room_opening.ppm")) << game.Output();

    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kBackX, kBackY, e2e::kTownRestX, e2e::kTownRestY));
    bool sawLoading = false;
    EXPECT_TRUE(WaitWithoutLoadingScreen(game, e2e::ShowsTheMainMenu, 30s, "trophy_room_back.ppm", &sawLoading))
            << (sawLoading ? "a loading screen shows on the way to the town" : "the town does not show");
    ExpectNothingMissing(game);
}

}  // namespace

}  // namespace level_select_display_test
