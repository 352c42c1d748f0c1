#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelOnePlay.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/NewPlayerRun.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"
#include "e2e/TownScreens.h"

// The town as a returning player meets it in the real game under Xvfb: the splash pictures on
// the first visit after the start, the main menu with the player's name, town mode with its
// store, a building restored when the player's progress reaches it, the store's tutorial and a
// purchase by the player's own clicks, and the mayor's dialog that sends the player to the next
// level. What the game shows is read back from its window at points of the demo's pictures.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts the game on the player's file, which the test writes first.
e2e::GameOptions TownOptions() {
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(170);
    return options;
}

// Waits for the main menu behind the splashes; fails the test (fatally) when it does not come.
void WaitForTheMainMenu(const e2e::GameProcess& game, std::optional<e2e::Screenshot>* shown = nullptr) {
    const std::optional<e2e::Screenshot> menu = game.WaitForScreen(e2e::ShowsTheMainMenu, 90s);
    if (!menu.has_value() || !e2e::ShowsTheMainMenu(*menu)) {
        e2e::Keep(game, "town_main_menu");
        FAIL() << "the main menu does not show";
    }
    if (shown != nullptr) {
        *shown = menu;
    }
}

// A press on play; fails the test (fatally) when town mode does not follow.
void EnterTownMode(const e2e::GameProcess& game) {
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kPlayX, e2e::kPlayY, e2e::kTownRestX, e2e::kTownRestY));
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTownMode, 15s, "town_mode")) << "play opens no town mode";
}

void ExpectNothingMissing(e2e::GameProcess& game) {
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

TEST(TownDisplay, TheFirstTownAfterTheStartShowsTheSplashesThenTheMainMenuWithTheNameAndPlayOpensTownMode) {
    e2e::GameInstall install;
    e2e::WriteTownPlayer(install, {"Ann", {0}, 0});
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();

    // The splash pictures come first, over the town's loading, one after the other, and then
    // the main menu. (Each picture holds for seconds; a busy machine takes a screenshot in one or
    // two.)
    std::vector<int32_t> seen;
    const auto deadline = Clock::now() + 120s;
    while (Clock::now() < deadline) {
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        const int32_t now = e2e::ShowsTheMainMenu(*shot) ? 3 : e2e::ShowsASplash(*shot);
        if (now != 0 && (seen.empty() || seen.back() != now)) {
            seen.push_back(now);
        }
        if (now == 3) {
            break;
        }
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3})) << "the first splash, the second, the main menu";
    // Then the main menu, with the caption and the player's name under the players' button and
    // the menu buttons' labels.
    std::optional<e2e::Screenshot> menu;
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game, &menu));
    menu->Save(testing::TempDir() + "town_main_menu.ppm");
    const auto written = [&](const e2e::Screenshot& shot, int32_t centre, int32_t top, int32_t bottom,
                             const std::string& line) {
        return e2e::CompareCentredLine(shot, install.program(), "mainmenufont", centre, top, bottom, line);
    };
    EXPECT_EQ(written(*menu, 512, e2e::kNameTop, e2e::kNameBottom, "Ann"), "");
    EXPECT_EQ(written(*menu, 512, e2e::kCaptionTop, e2e::kNameTop, "Welcome"), "");
    // The reading tells names apart.
    EXPECT_NE(written(*menu, 512, e2e::kNameTop, e2e::kNameBottom, "Bob"), "");
    EXPECT_EQ(written(*menu, e2e::kLeftButtonX, e2e::kMenuButtonTop, e2e::kMenuButtonBottom, "Options"), "");
    EXPECT_EQ(written(*menu, e2e::kRightButtonX, e2e::kMenuButtonTop, e2e::kMenuButtonBottom, "Quit"), "");
    // At level 1 the bar is still a ruin, and nothing flies about it.
    EXPECT_TRUE(e2e::ShowsTheRuinedBar(*menu));
    EXPECT_LT(e2e::CountConfetti(*menu), 300u);

    // Play: the main menu fades into town mode, whose buttons in the corners select a level and
    // lead back.
    ASSERT_NO_FATAL_FAILURE(EnterTownMode(game));
    std::this_thread::sleep_for(300ms);
    const std::optional<e2e::Screenshot> town = game.TakeScreenshot();
    ASSERT_TRUE(town.has_value());
    EXPECT_TRUE(e2e::ShowsTownMode(*town));
    EXPECT_EQ(written(*town, e2e::kLeftButtonX, e2e::kMenuButtonTop, e2e::kMenuButtonBottom, "Select level"), "");
    EXPECT_EQ(written(*town, e2e::kRightButtonX, e2e::kMenuButtonTop, e2e::kMenuButtonBottom, "Back"), "");
    EXPECT_NE(written(*town, 512, e2e::kNameTop, e2e::kNameBottom, "Ann"), "") << "the name goes with the main menu";
    // The store waits beyond the right edge until the pointer goes there.
    EXPECT_FALSE(e2e::ShowsTheStorePanel(*town));
    ASSERT_TRUE(game.MovePointer(e2e::kStoreX, e2e::kStoreY));
    EXPECT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheStorePanel, 10s, "town_store_panel"))
            << "the store panel does not slide in";
    // It slides out again a while after the pointer has left.
    ASSERT_TRUE(game.MovePointer(e2e::kTownRestX, e2e::kTownRestY));
    const auto hidden = [](const e2e::Screenshot& s) {
        return e2e::ShowsTownMode(s) && !e2e::ShowsTheStorePanel(s);
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, hidden, 10s, "town_store_panel_stays")) << "the store panel stays out";
    ExpectNothingMissing(game);
}

TEST(TownDisplay, TheBarIsRestoredWithConfettiSoonAfterTheTownShowsWhenThePlayerReachesItsLevel) {
    e2e::GameInstall install;
    // Levels 0 and 1 won: level 2, at which the bar is rebuilt, is the player's next.
    e2e::WriteTownPlayer(install, {"Ann", {0, 1}, 0});
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::optional<e2e::Screenshot> first = game.WaitForScreen(e2e::GlimpsesTheTown, 90s);
    ASSERT_TRUE(first.has_value() && e2e::GlimpsesTheTown(*first)) << game.Output();
    const auto shown = Clock::now();
    first->Save(testing::TempDir() + "town_first.ppm");
    // The bar waits 1.5 s after the town has begun to show, then fades away and comes back
    // restored, and confetti flies up from it for about two seconds. A busy machine may take a
    // screenshot in seconds: what came too late to be seen is said instead.
    const bool waited = e2e::BarLooksUnrestored(*first);
    // When the last screenshot that showed the ruin began to be taken.
    std::optional<Clock::time_point> ruinTaken;
    bool pastTheRuin = false;
    std::optional<size_t> confetti;
    std::optional<Clock::time_point> restored;
    while (Clock::now() - shown < 30s && (!restored.has_value() || Clock::now() - *restored < 3s)) {
        const auto taking = Clock::now();
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        if (!pastTheRuin && e2e::BarLooksUnrestored(*shot)) {
            ruinTaken = taking;
            continue;
        }
        if (!e2e::ShowsTheTown(*shot)) {
            continue;
        }
        // The first screenshot past the ruin, taken soon enough after the last one that showed
        // it, shows the confetti still flying.
        if (!pastTheRuin && ruinTaken.has_value() && Clock::now() - *ruinTaken < 1600ms) {
            confetti = e2e::CountConfetti(*shot);
            shot->Save(testing::TempDir() + "town_confetti.ppm");
        }
        pastTheRuin = true;
        if (!restored.has_value() && e2e::ShowsTheRestoredBar(*shot)) {
            restored = Clock::now();
        }
    }
    ASSERT_TRUE(restored.has_value()) << "the bar is not restored";
    if (waited) {
        std::printf("The bar showed restored %.1f s after the town first showed.\n",
                    std::chrono::duration<double>(*restored - shown).count());
    } else {
        std::printf("The screenshot came too late to tell whether the bar waited before its restoration.\n");
    }
    if (confetti.has_value()) {
        EXPECT_GT(*confetti, 150u) << "no confetti about the bar";
    } else {
        std::printf("The screenshots came too far apart to see the confetti.\n");
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    const std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(profiles.find(e2e::Flag("building_restored_bar", "yes")), std::string::npos) << profiles;
}

TEST(TownDisplay, TheStoreTutorialRunsInTownModeAndTheFountainIsBoughtByClicks) {
    e2e::GameInstall install;
    // Three stars, the fountain's price, and nothing bought yet.
    e2e::WriteTownPlayer(install, {"Ann", {0}, 3});
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game));
    ASSERT_NO_FATAL_FAILURE(EnterTownMode(game));
    // The tutorial speaks and keeps the store out while the pointer rests elsewhere; the fountain
    // is not in the town yet.
    const auto tutorial = [](const e2e::Screenshot& s) {
        return e2e::ShowsATownDialog(s) && e2e::ShowsTheStorePanel(s);
    };
    const std::optional<e2e::Screenshot> told = game.WaitForScreen(tutorial, 20s);
    if (!told.has_value() || !tutorial(*told)) {
        e2e::Keep(game, "town_store_tutorial");
        FAIL() << "no store tutorial with the store out";
    }
    EXPECT_FALSE(e2e::ShowsTheFountain(*told));
    // The fountain's button asks for a confirmation and ends the tutorial.
    ASSERT_NO_FATAL_FAILURE(
            e2e::ClickAndLeave(game, e2e::kFountainButtonX, e2e::kFountainButtonY, e2e::kTownRestX, e2e::kTownRestY));
    const auto asked = [](const e2e::Screenshot& s) {
        return e2e::ShowsThePurchaseConfirmation(s) && !e2e::ShowsATownDialog(s);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, asked, 10s, "town_purchase_confirmation"))
            << "the fountain's button asks for no confirmation";
    // Yes: the confirmation fades, and the fountain stands in the town for good.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kYesX, e2e::kYesY, e2e::kTownRestX, e2e::kTownRestY));
    const auto closed = [](const e2e::Screenshot& s) {
        return !e2e::ShowsThePurchaseConfirmation(s) && e2e::ShowsTownMode(s);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, closed, 10s, "town_purchase_closed")) << "the confirmation stays";
    // A preview alone would fade out within half a second of the pointer leaving.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheFountain, 10s, "town_fountain")) << "no fountain in the town";
    ExpectNothingMissing(game);
    const std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_EQ(e2e::Stars(profiles), 0) << profiles;
    EXPECT_NE(profiles.find(e2e::Flag("fontane_purchased", "yes")), std::string::npos) << profiles;
    EXPECT_NE(profiles.find(e2e::Flag("was_buy_town_building_tutorial", "yes")), std::string::npos) << profiles;
}

TEST(TownDisplay, TheMayorsDialogPlayedThroughByClicksEndsByLoadingTheNextLevel) {
    e2e::GameInstall install;
    // Level 0 won: level 1 is next, and the mayor has his words for it.
    e2e::WriteTownPlayer(install, {"Ann", {0}, 0});
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game));
    ASSERT_NO_FATAL_FAILURE(EnterTownMode(game));
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kMayorX, e2e::kMayorY, e2e::kTownRestX, e2e::kTownRestY));
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsATownDialog, 10s, "town_mayor")) << "the mayor does not speak";
    // Each click goes on with the phrases, until the dialog ends.
    const auto deadline = Clock::now() + 60s;
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
        ASSERT_TRUE(game.Click(e2e::kDialogClickX, e2e::kDialogClickY));
        const std::optional<e2e::Screenshot> shot =
                game.WaitForScreen([](const e2e::Screenshot& s) { return !e2e::ShowsATownDialog(s); }, 2s);
        ended = shot.has_value() && !e2e::ShowsATownDialog(*shot);
    }
    ASSERT_TRUE(ended) << "the mayor's dialog does not end";
    // Level 1 loads behind its loading screen (whose tip waits for a click).
    ASSERT_TRUE(e2e::ClickUntilShown(game, e2e::level_one::ShowsTheMeadow, e2e::kTownRestX, e2e::kTownRestY,
                                     "town_level_1.ppm"))
            << game.Output();
    ExpectNothingMissing(game);
}

}  // namespace
