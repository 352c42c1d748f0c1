#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/TownScreens.h"

namespace end_of_game_display_test {

// The end of the game as a player meets it in the real game under Xvfb: a returning player who
// has won every level before the last wins level 39 with the mouse; the level-won dialog's
// continue leads to the finish cut scene, and its skip button to the credits; the players' file
// keeps the result and that the end was seen, and the next start goes to the town. Objects are
// found where the level's files put them and told apart by the colours of tools/demo/images.tsv.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Sample;
using e2e::ShowsAt;

struct Point {
    int32_t x;
    int32_t y;
};

constexpr int32_t kLastLevel = 39;
// Level 39 is played on the hills of level 3: their backdrop left of the camp.
constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 120;
const Sample kHills{"hills", 60, 100, 0x7a8a4a};
// The goal list: goal i's box at (15, 688 + 20 i), filled once the goal is done.
constexpr int32_t kGoalBoxX = 15;
constexpr int32_t kGoalBoxTop = 688;
constexpr uint32_t kGoalDone = 0x40a040;
// The bear on the only road east, the road once he has left it, the sheriff's site beyond it and
// the robber, who may cross the site's road.
constexpr Point kBear{700, 318};
const Sample kBearGone{"the road where the bear stood", 680, 318, 0x7a8a4a};
constexpr Point kSheriffSite{820, 220};
constexpr uint32_t kRobber = 0x202020;
constexpr e2e::ScreenArea kField{0, 60, 860, 650};
// The finish cut scene: its backdrop, the text back, the skip button (110 x 36, 10 pixels from
// the top right corner).
const std::vector<Sample> kFinishCutScene = {
        {"finish backdrop", 30, 300, 0x5a8a4a}, {"text back", 20, 700, 0x1a2230}, {"skip button", 910, 16, 0xb05a28}};
constexpr Point kSkip{959, 28};
constexpr const char* kFinishCutSceneOpened = "Board: data/cut_scenes/finish_cut_scene/finish_cut_scene.xml opened";

bool ShowsTheFinishCutScene(const e2e::Screenshot& shot) {
    return e2e::Shows(shot, kFinishCutScene);
}
// The credits board: its backdrop, clear of the title, the logo and the lines.
const std::vector<Sample> kCredits = {{"credits backdrop", 8, 8, 0x2a3a5a}, {"credits backdrop", 1010, 200, 0x2a3a5a}};

e2e::GameOptions EndOptions() {
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(420);
    return options;
}

// The player of the end: levels 0 to 38 won and the flags given, the debug rules (F5 loads level
// 39), and level 39's file in the install starting with the food its goal asks for beyond the
// bear's fee, so that the play is the sheriff's house alone.
void PrepareTheLastLevel(const e2e::GameInstall& install,
                         const std::vector<std::pair<std::string, std::string>>& flags = {}) {
    std::vector<int32_t> won(kLastLevel);
    std::iota(won.begin(), won.end(), 0);
    e2e::WriteTownPlayer(install, {"Ann", won, 0, flags});
    fs::copy_file(install.program() / "data/game_settings_debug.xml", install.program() / "data/game_settings.xml",
                  fs::copy_options::overwrite_existing);
    const fs::path level = install.program() / "data/levels/level_39.xml";
    ASSERT_NO_FATAL_FAILURE(e2e::ReplaceInFile(level, "food=\"30\"", "food=\"90\""));
    ASSERT_NE(e2e::ReadFile(level).find("need_name=\"food\" need_count=\"70\""), std::string::npos)
            << e2e::ReadFile(level);
}

std::optional<e2e::ScreenPoint> FindRobber(const e2e::Screenshot& shot) {
    return e2e::FindDisc(shot, {kRobber}, kField);
}

// Starts the game, into game, on level 39 and wins it: feeds the bear and builds the sheriff's
// house beyond him, pressing its site again while it is not built (a builder runs from the robber)
// and sending the hero after the robber when he shows, until the level-won dialog shows its
// buttons. Fails the test (fatally) at the step that does not come.
void WinTheLastLevel(const e2e::GameInstall& install, std::unique_ptr<e2e::GameProcess>& started) {
    e2e::GameOptions options = EndOptions();
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/levels/level_39.xml"};
    started = std::make_unique<e2e::GameProcess>(install, std::vector<std::string>{}, options);
    e2e::GameProcess& game = *started;
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const auto hills = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kHills.x, kHills.y, kHills.colour);
    };
    ASSERT_TRUE(e2e::OpenDebugBoard(game, hills, kRestX, kRestY, "end_level.ppm")) << game.Output();
    // The first press starts the level. The food is there from the start: its goal (the second)
    // is ticked before any play.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kHills.x, kHills.y, kRestX, kRestY));
    std::string description;
    EXPECT_TRUE(e2e::WaitForSamples(game, {{"food goal done", kGoalBoxX, kGoalBoxTop + 20, kGoalDone}}, 20s,
                                    "end_food_goal", &description))
            << description;
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kBear.x, kBear.y, kRestX, kRestY));
    ASSERT_TRUE(e2e::WaitForSamples(game, {kBearGone}, 60s, "end_bear", &description)) << "the bear stays on the road\n"
                                                                                       << description;
    const auto pressSite = [&] {
        e2e::ClickAndLeave(game, kSheriffSite.x, kSheriffSite.y, kRestX, kRestY);
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        if (const std::optional<e2e::ScreenPoint> robber = shot.has_value() ? FindRobber(*shot) : std::nullopt) {
            e2e::ClickAndLeave(game, robber->x, robber->y, kRestX, kRestY);
        }
    };
    const auto nothing = [](const e2e::Screenshot&) {
        return std::optional<e2e::ScreenPoint>();
    };
    if (!e2e::PickUpAndPressUntil(game, nothing, e2e::ShowsTheWinDialog, pressSite, 6s, {kRestX, kRestY}, 150s)) {
        e2e::Keep(game, "end_house");
        FAIL() << "level 39 is not won" << game.Output();
    }
    const std::optional<e2e::Screenshot> buttons = game.WaitForScreen(e2e::ShowsItsButtons, 40s);
    if (!buttons.has_value() || !e2e::ShowsItsButtons(*buttons)) {
        e2e::Keep(game, "end_dialog");
        FAIL() << "the level-won dialog's buttons do not show";
    }
}

TEST(EndOfGameDisplay, WinningTheLastLevelLeadsThroughTheFinishCutSceneToTheCreditsOnceAndTheNextStartToTheTown) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(PrepareTheLastLevel(install));
    const fs::path players = install.userFolder() / "profiles.xml";
    const std::string before = e2e::ReadFile(players);
    ASSERT_EQ(before.find("was_end_cutscene"), std::string::npos) << before;
    ASSERT_EQ(e2e::LevelResult(before, kLastLevel), -1) << before;
    {
        std::unique_ptr<e2e::GameProcess> started;
        ASSERT_NO_FATAL_FAILURE(WinTheLastLevel(install, started));
        e2e::GameProcess& game = *started;
        // The cut scene opens without a loading screen, and a click would end its phrase: after
        // continue, the player waits for it.
        const size_t beforeContinue = game.Log().size();
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kContinueX, e2e::kContinueY, kRestX, kRestY));
        ASSERT_TRUE(game.WaitForLog({kFinishCutSceneOpened}, beforeContinue).has_value())
                << "continue after the last level does not open the finish cut scene\n"
                << game.LogEnd();
        ASSERT_TRUE(e2e::WaitForOrKeep(game, ShowsTheFinishCutScene, 30s, "end_finish_cut_scene"))
                << "the finish cut scene does not show";
        if (const std::optional<e2e::Screenshot> scene = game.TakeScreenshot()) {
            scene->Save(testing::TempDir() + "end_finish_cut_scene.ppm");
            EXPECT_FALSE(e2e::ShowsTheTown(*scene));
        }

        // Its skip button leads to the credits.
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kSkip.x, kSkip.y, kRestX, kRestY));
        const auto creditsShown = [](const e2e::Screenshot& s) {
            return e2e::Shows(s, kCredits);
        };
        if (!e2e::ClickUntilShown(game, creditsShown, kRestX, kRestY, "end_credits.ppm")) {
            ADD_FAILURE() << "the finish cut scene's skip does not lead to the credits\n"
                          << e2e::Describe(game.TakeScreenshot(), kCredits);
        }
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }
    const std::string after = e2e::ReadFile(players);
    EXPECT_GT(e2e::LevelResult(after, kLastLevel), 0) << after;
    EXPECT_NE(after.find(e2e::Flag("was_end_cutscene", "yes")), std::string::npos) << after;

    // The next start of the same player goes to the town; the end is not told again.
    {
        e2e::GameProcess game(install, {}, EndOptions());
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        const auto townOrScene = [](const e2e::Screenshot& s) {
            return e2e::ShowsTheTown(s) || ShowsTheFinishCutScene(s);
        };
        const std::optional<e2e::Screenshot> shot = game.WaitForScreen(townOrScene, 120s);
        ASSERT_TRUE(shot.has_value());
        shot->Save(testing::TempDir() + "end_next_start.ppm");
        EXPECT_TRUE(e2e::ShowsTheTown(*shot)) << "the next start does not reach the town";
        EXPECT_FALSE(e2e::Shows(*shot, kFinishCutScene)) << "the next start tells the end again";
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }
    const std::string next = e2e::ReadFile(players);
    EXPECT_NE(next.find(e2e::Flag("was_end_cutscene", "yes")), std::string::npos) << next;
    EXPECT_EQ(e2e::LevelResult(next, kLastLevel), e2e::LevelResult(after, kLastLevel)) << next;
}

// A player who has seen the end and wins the last level again goes on to the town.
TEST(EndOfGameDisplay, APlayerWhoHasSeenTheEndGoesFromTheLastLevelToTheTown) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(PrepareTheLastLevel(install, {{"was_end_cutscene", "yes"}}));
    {
        std::unique_ptr<e2e::GameProcess> started;
        ASSERT_NO_FATAL_FAILURE(WinTheLastLevel(install, started));
        e2e::GameProcess& game = *started;
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kContinueX, e2e::kContinueY, kRestX, kRestY));
        const auto townOrScene = [](const e2e::Screenshot& s) {
            return e2e::ShowsTheTown(s) || ShowsTheFinishCutScene(s);
        };
        ASSERT_TRUE(e2e::ClickUntilShown(game, townOrScene, kRestX, kRestY, "end_seen_continue.ppm"));
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        ASSERT_TRUE(shot.has_value());
        shot->Save(testing::TempDir() + "end_seen_continue.ppm");
        EXPECT_TRUE(e2e::ShowsTheTown(*shot)) << "continue does not lead to the town";
        EXPECT_FALSE(e2e::Shows(*shot, kFinishCutScene)) << "the end is told again";
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }
    const std::string after = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_GT(e2e::LevelResult(after, kLastLevel), 0) << after;
}

}  // namespace

}  // namespace end_of_game_display_test
