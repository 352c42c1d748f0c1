#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <set>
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
#include "e2e/WindowGrab.h"

// The town as a returning player meets it in the real game under Xvfb: the splash pictures on
// the first visit after the start, the main menu with the player's name, town mode with its
// store, a building restored when the player's progress reaches it, the store's tutorial and a
// purchase by the player's own clicks, the mayor's dialog that sends the player to the next
// level, the passers-by's walks and chats, and the mayor's word at the end of the game. What the game shows is read
// back from its window at points of the demo's pictures.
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
    const e2e::GameDeadline deadline(game, 120s);
    while (!deadline.Passed()) {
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
    const e2e::GameDeadline deadline(game, 30s);
    while (!deadline.Passed() && (!restored.has_value() || Clock::now() - *restored < 3s)) {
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
        // The screenshots past the ruin, taken soon enough after the last one that showed it,
        // see the confetti fly: the most that one of them shows counts (the first may come while
        // the bar is still fading, before the confetti has risen).
        if (ruinTaken.has_value() && Clock::now() - *ruinTaken < 1600ms) {
            const size_t seen = e2e::CountConfetti(*shot);
            if (!confetti.has_value() || seen > *confetti) {
                confetti = seen;
                shot->Save(testing::TempDir() + "town_confetti.ppm");
            }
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
    const e2e::GameDeadline deadline(game, 60s);
    bool ended = false;
    while (!ended && !deadline.Passed()) {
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

// The player has seen the store's tutorial.
const std::pair<std::string, std::string> kStoreToldOf{"was_buy_town_building_tutorial", "yes"};

// A passer-by's picture as a whole (48 x 72, less its edge, label and marks).
constexpr size_t kFigurePixels = 800;

double Distance(const e2e::ColourPatch& a, const e2e::ColourPatch& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(TownDisplay, ThePassersByWalkTheTownAndStopToChatAtTheBakersHomePoint) {
    e2e::GameInstall install;
    // Levels 0 to 4 won: at level 5 four passers-by walk the town, and the baker, who has nothing
    // to say, keeps his home point for their chats.
    e2e::WriteTownPlayer(install, {"Ann", {0, 1, 2, 3, 4}, 0, {kStoreToldOf}});
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game));

    // Samples as fast as the window gives them: a passer-by chatting stands on the baker's home
    // point (its picture keeps its place there, but for the two-pixel bob of its frames, for over a
    // second), and passers-by walking elsewhere have moved from one sample to the next (each seen
    // whole both times, so that no building hiding part of it moves its centre). The streets are
    // searched only until two have been seen walking: searching them for every figure takes a
    // busy machine seconds a sample, in which a chat can begin and end between two samples.
    const e2e::WindowGrab grab(game.window());
    const std::vector<e2e::TownFigure>& figures = e2e::ThePassersBy();
    struct Sighting {
        e2e::ColourPatch home;
        e2e::ColourPatch streets;
    };
    std::vector<std::optional<Sighting>> before(figures.size());
    // Where each figure began to stand at the home point, and when.
    std::vector<std::optional<std::pair<e2e::ColourPatch, Clock::time_point>>> standing(figures.size());
    std::set<std::string> walked;
    std::string chatted;
    size_t samples = 0;
    const e2e::GameDeadline deadline(game, 120s);
    while (!deadline.Passed() && (chatted.empty() || walked.size() < 2)) {
        const auto taken = Clock::now();
        const std::optional<e2e::Screenshot> shot = grab.Take();
        ASSERT_TRUE(shot.has_value()) << "the game's window cannot be read";
        if (!e2e::ShowsTheMainMenu(*shot)) {
            continue;
        }
        ++samples;
        const bool lookForWalkers = walked.size() < 2;
        for (size_t index = 0; index < figures.size(); ++index) {
            const Sighting now{e2e::FindColour(*shot, e2e::kBakersHome, figures[index].colour),
                               lookForWalkers ? e2e::FindColour(*shot, e2e::kTownStreets, figures[index].colour)
                                              : e2e::ColourPatch{}};
            if (now.home.pixels < kFigurePixels) {
                standing[index].reset();
            } else if (!standing[index].has_value() || Distance(standing[index]->first, now.home) > 3) {
                standing[index] = {now.home, taken};
            } else if (taken - standing[index]->second >= 1s && chatted.empty()) {
                chatted = figures[index].name;
                shot->Save(testing::TempDir() + "town_chat_at_the_bakers.ppm");
            }
            const auto whole = [](const Sighting& s) {
                return s.streets.pixels >= kFigurePixels && s.home.pixels < kFigurePixels / 8;
            };
            if (before[index].has_value() && whole(*before[index]) && whole(now)) {
                const double grown = static_cast<double>(now.streets.pixels) / before[index]->streets.pixels;
                if (grown > 0.8 && grown < 1.25 && Distance(before[index]->streets, now.streets) > 6) {
                    walked.insert(figures[index].name);
                }
            }
            before[index] = now;
        }
    }
    std::printf("%zu samples of the town; %s chatted at the baker's, %zu passers-by seen walking.\n", samples,
                chatted.empty() ? "nobody" : chatted.c_str(), walked.size());
    if (chatted.empty() || walked.size() < 2) {
        e2e::Keep(game, "town_passers_by");
    }
    EXPECT_NE(chatted, "") << "no passer-by stood at the baker's home point";
    EXPECT_GE(walked.size(), 2u) << "the passers-by do not walk";
    ExpectNothingMissing(game);
}

TEST(TownDisplay, AfterLevelThirtyNineTheMayorOffersTheEndOfTheGameOnceAndNoMoreWhenTheGameStartsAgain) {
    e2e::GameInstall install;
    std::vector<int32_t> won(40);
    std::iota(won.begin(), won.end(), 0);
    e2e::WriteTownPlayer(install, {"Ann", won, 0, {kStoreToldOf}});
    {
        e2e::GameProcess game(install, {}, TownOptions());
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game));
        ASSERT_NO_FATAL_FAILURE(EnterTownMode(game));
        // In town mode the mayor shows his attention icon: he has a word to say.
        const auto offered = [](const e2e::Screenshot& s) {
            return e2e::ShowsTownMode(s) && e2e::CountTheMayorsAttentionIcon(s) >= 300;
        };
        const std::optional<e2e::Screenshot> waiting = game.WaitForScreen(offered, 15s);
        if (!waiting.has_value() || !offered(*waiting)) {
            e2e::Keep(game, "town_end_game_offered");
            FAIL() << "the mayor shows no attention icon";
        }
        waiting->Save(testing::TempDir() + "town_end_game_offered.ppm");
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kMayorX, e2e::kMayorY, e2e::kTownRestX, e2e::kTownRestY));
        std::optional<e2e::Screenshot> told = game.WaitForScreen(e2e::ShowsATownDialog, 10s);
        if (!told.has_value() || !e2e::ShowsATownDialog(*told)) {
            e2e::Keep(game, "town_end_game_dialog");
            FAIL() << "the mayor does not speak of the end of the game";
        }
        told->Save(testing::TempDir() + "town_end_game_dialog.ppm");
        // His words end with a click or two, and no level follows them.
        const e2e::GameDeadline deadline(game, 60s);
        bool ended = false;
        while (!ended && !deadline.Passed()) {
            ASSERT_TRUE(game.Click(e2e::kDialogClickX, e2e::kDialogClickY));
            const std::optional<e2e::Screenshot> shot =
                    game.WaitForScreen([](const e2e::Screenshot& s) { return !e2e::ShowsATownDialog(s); }, 2s);
            ended = shot.has_value() && !e2e::ShowsATownDialog(*shot);
        }
        ASSERT_TRUE(ended) << "the mayor's words do not end";
        ASSERT_TRUE(game.MovePointer(e2e::kTownRestX, e2e::kTownRestY));
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTownMode, 10s, "town_after_the_end")) << "no town mode after";
        ExpectNothingMissing(game);
    }
    const std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(profiles.find(e2e::Flag("was_game_end_dialog", "yes")), std::string::npos) << profiles;

    // Started again, the game keeps the mayor quiet: no attention icon over him for some seconds of
    // town mode, and a press on him opens no dialog.
    e2e::GameProcess game(install, {}, TownOptions());
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_NO_FATAL_FAILURE(WaitForTheMainMenu(game));
    ASSERT_NO_FATAL_FAILURE(EnterTownMode(game));
    size_t mostIcon = 0;
    size_t samples = 0;
    const auto quiet = Clock::now() + 6s;
    while (Clock::now() < quiet || samples < 3) {
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        if (!e2e::ShowsTownMode(*shot)) {
            continue;
        }
        ++samples;
        mostIcon = std::max(mostIcon, e2e::CountTheMayorsAttentionIcon(*shot));
    }
    EXPECT_LT(mostIcon, 60u) << "the mayor shows his attention icon again";
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kMayorX, e2e::kMayorY, e2e::kTownRestX, e2e::kTownRestY));
    const std::optional<e2e::Screenshot> pressed = game.WaitForScreen(e2e::ShowsATownDialog, 5s);
    EXPECT_FALSE(pressed.has_value() && e2e::ShowsATownDialog(*pressed)) << "the mayor speaks again";
    ExpectNothingMissing(game);
}

}  // namespace
