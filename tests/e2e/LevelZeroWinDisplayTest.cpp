#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/GoalStrike.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/LevelZeroPlay.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

// The demo's mini-game level won with the real mouse, as the real game under Xvfb, by a player
// with a name who has never played it: entered from the first splash through the debug board
// loader, its introduction, every wish served, its goal struck through without a gap, the mayor's
// words, the level-won dialog, continue, the town. The play is recorded, and its replay must leave
// the same players' file.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first start's player, named by the game, becomes Ann: names are kept as their code points.
constexpr const char* kAnn = "65 110 110 ";

// Starts and closes the game once, so that it makes its player, and gives that player a name of
// their own (no longer the game's technical player) and normal mode, and the game the debug rules.
void PrepareNamedNewPlayer(const e2e::GameInstall& install) {
    {
        e2e::GameProcess game(install);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_EQ(game.Quit(), 0) << game.Output();
    }
    const fs::path players = install.userFolder() / "profiles.xml";
    ASSERT_NO_FATAL_FAILURE(e2e::PlayInNormalMode(players));
    std::string profiles = e2e::ReadFile(players);
    const std::string active = "active_user=\"";
    const size_t from = profiles.find(active);
    ASSERT_NE(from, std::string::npos) << profiles;
    const size_t value = from + active.size();
    const std::string name = "\"" + profiles.substr(value, profiles.find('"', value) - value) + "\"";
    const std::string named = "\"" + std::string(kAnn) + "\"";
    for (size_t at = profiles.find(name); at != std::string::npos; at = profiles.find(name, at + named.size())) {
        profiles.replace(at, name.size(), named);
    }
    const std::string technical = "<flag name=\"tech_user\" val=\"yes\" />";
    const size_t flag = profiles.find(technical);
    ASSERT_NE(flag, std::string::npos) << profiles;
    profiles.replace(flag, technical.size(), "<flag name=\"tech_user\" val=\"no\" />");
    std::ofstream(players, std::ios::binary | std::ios::trunc) << profiles;
    fs::copy_file(install.program() / "data/game_settings_debug.xml", install.program() / "data/game_settings.xml",
                  fs::copy_options::overwrite_existing);
}

TEST(LevelZeroWinDisplay, ANamedNewPlayerWinsLevelZeroByTheMouseAndTheReplayOfThatPlayEndsTheSame) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(PrepareNamedNewPlayer(install));
    const fs::path players = install.userFolder() / "profiles.xml";
    const std::string before = e2e::ReadFile(players);
    ASSERT_NE(before.find(kAnn), std::string::npos) << before;
    ASSERT_EQ(e2e::LevelResult(before, 0), -1);
    e2e::GameOptions options;
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/levels/level_0.xml"};
    options.limit = std::chrono::seconds(240);
    {
        e2e::GameProcess game(install, {"record"}, options);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        // A new player's start shows the splashes; F5 leaves them for the level. The pointer rests in
        // the window, and the first splash has done fading in, before the key, which is held until the
        // game has taken it.
        ASSERT_TRUE(game.WaitForLog({"Splash: picture 1 at full colour"}).has_value()) << game.Output();
        ASSERT_TRUE(game.MovePointer(e2e::kLevelZeroRestX, e2e::kLevelZeroRestY));
        const size_t beforeKey = game.Log().size();
        ASSERT_TRUE(game.PressKey("F5"));
        ASSERT_TRUE(game.WaitForLog({"Board: data/levels/level_0.xml opened"}, beforeKey).has_value()) << game.Output();
        ASSERT_TRUE(e2e::ClickUntilShown(game, e2e::ShowsLevelZero, e2e::kLevelZeroRestX, e2e::kLevelZeroRestY,
                                         "level_zero_opening.ppm", beforeKey))
                << game.Output();
        ASSERT_NO_FATAL_FAILURE(e2e::WinLevelZero(game));
        // The served wishes met the level's one goal.
        ASSERT_NO_FATAL_FAILURE(e2e::ExpectTheGoalStruckWithoutAGap(game, 0));
        ASSERT_NO_FATAL_FAILURE(e2e::PressThroughTheMayorsWords(game));
        // The statistics follow the mayor's words.
        const std::optional<e2e::Screenshot> statistics = game.WaitForScreen(e2e::ShowsTheWinDialog, 30s);
        if (!statistics.has_value() || !e2e::ShowsTheWinDialog(*statistics)) {
            e2e::Keep(game, "level_zero_statistics");
            FAIL() << "the level-won dialog does not show after the mayor's words";
        }
        ASSERT_NO_FATAL_FAILURE(
                e2e::ContinueToTheTown(game, {e2e::kLevelZeroRestX, e2e::kLevelZeroRestY}, "level_zero_win"));
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }
    const std::string won = e2e::ReadFile(players);
    EXPECT_EQ(e2e::LevelResult(won, 0), 3) << won;
    EXPECT_EQ(e2e::Stars(won), e2e::Stars(before) + 3) << won;
    e2e::ReplayToTheTown(install, options, won);
}

}  // namespace
