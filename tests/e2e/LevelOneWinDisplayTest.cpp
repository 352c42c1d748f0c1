#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelOnePlay.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

namespace level_one_win_display_test {

// The demo's first level won with the real mouse by a returning player in normal mode, as the
// real game under Xvfb: a tree chopped, its wood picked up, the farm built and manned, the
// bushes picked and the food picked up until the goals are done; the level-won dialog, continue,
// the town. The play is recorded, and its replay must leave the same players' file. Objects are
// found where the level's files put them and told apart by the colours of tools/demo/images.tsv.
namespace {

namespace fs = std::filesystem;
using namespace e2e::level_one;

// The play of level 1 from the town's placeholder to the town again, on the running game.
void WinLevelOne(const e2e::GameProcess& game) {
    ASSERT_TRUE(e2e::OpenDebugBoard(game, ShowsTheMeadow, kRestX, kRestY, "level_one_win_opening.ppm"))
            << game.Output();
    // The first press starts the level; a press on a tree sends a worker to chop it.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kGroundX, kGroundY, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(ChopATreeForTheFarm(game));
    ASSERT_NO_FATAL_FAILURE(WinWithTheFarmAndGoToTheTown(game));
}

TEST(LevelOneWinDisplay, TheMouseWinsLevelOneForThreeStarsAndTheReplayOfThatPlayEndsTheSame) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0}));
    const fs::path players = install.userFolder() / "profiles.xml";
    ASSERT_NO_FATAL_FAILURE(e2e::PlayInNormalMode(players));
    const std::string before = ReadFile(players);
    ASSERT_EQ(e2e::LevelResult(before, 1), -1);
    e2e::GameOptions options;
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/levels/level_1.xml"};
    options.limit = std::chrono::seconds(240);
    {
        e2e::GameProcess game(install, {"record"}, options);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_NO_FATAL_FAILURE(WinLevelOne(game));
        EXPECT_EQ(game.Quit(), 0) << game.Output();
        EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    }
    const std::string won = ReadFile(players);
    EXPECT_EQ(e2e::LevelResult(won, 1), 3) << won;
    EXPECT_EQ(Stars(won), Stars(before) + 3) << won;

    e2e::ReplayToTheTown(install, options, won);
}

}  // namespace

}  // namespace level_one_win_display_test
