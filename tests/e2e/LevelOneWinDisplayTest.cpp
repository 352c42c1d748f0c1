#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

// The demo's first level won with the real mouse by a returning player in normal mode, as the
// real game under Xvfb: a tree chopped, its wood picked up, the farm built and manned, the
// bushes picked and the food picked up until the goals are done; the level-won dialog, continue,
// the town. The play is recorded, and its replay must leave the same players' file. Objects are
// found where the level's files put them and told apart by the colours of tools/demo/images.tsv.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Level 1's backdrop, at a point clear of its objects; the pointer rests at another.
constexpr uint32_t kMeadow = 0x5a8a3a;
constexpr int32_t kGroundX = 320;
constexpr int32_t kGroundY = 150;
constexpr int32_t kRestX = 30;
constexpr int32_t kRestY = 640;
// The middles of the objects pressed: the pine tree nearest the camp's way, the farm's place,
// the two berry bushes, the HUD's add-worker button.
constexpr int32_t kTreeX = 780;
constexpr int32_t kTreeY = 415;
constexpr int32_t kFarmX = 520;
constexpr int32_t kFarmY = 287;
constexpr int32_t kBushes[][2] = {{380, 504}, {560, 524}};
constexpr int32_t kAddWorkerX = 690;
constexpr int32_t kAddWorkerY = 715;
// The farm's picture: a dashed, half clear place until it is built, then a solid box.
constexpr uint32_t kFarmBuilt = 0x8a6a40;
constexpr int32_t kFarmInsideX = 476;
constexpr int32_t kFarmInsideY = 330;
// Drops on the ground: discs of 40 pixels, in the level's part of the screen.
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kFood = 0xc03030;
constexpr e2e::ScreenArea kField{0, 60, 1024, 660};

// Until the check holds, the pointer passes over each drop of the colour that shows.
template <typename Check>
bool PickUpUntil(const e2e::GameProcess& game, uint32_t colour, Check check, std::chrono::seconds limit) {
    return e2e::PickUpUntil(
            game, [colour](const e2e::Screenshot& s) { return e2e::FindDisc(s, colour, kField); }, check,
            {kRestX, kRestY}, limit);
}

// The play of level 1 from the town's placeholder to the town again, on the running game.
void WinLevelOne(const e2e::GameProcess& game) {
    const auto levelShown = [](const e2e::Screenshot& s) {
        return e2e::ShowsAt(s, kGroundX, kGroundY, kMeadow);
    };
    ASSERT_TRUE(e2e::OpenDebugBoard(game, levelShown, kRestX, kRestY, "level_one_win_opening.ppm")) << game.Output();
    // The first press starts the level; a press on a tree sends a worker to chop it.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kGroundX, kGroundY, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kTreeX, kTreeY, kRestX, kRestY));
    // Its wood drops; once the pointer has passed over it, it is gone from the ground.
    bool seen = false;
    const bool woodTaken = PickUpUntil(
            game, kWood,
            [&seen](const e2e::Screenshot& s) {
                const bool lying = e2e::FindDisc(s, kWood, kField).has_value();
                seen = seen || lying;
                return seen && !lying;
            },
            90s);
    if (!woodTaken) {
        e2e::Keep(game, "level_one_win_wood");
    }
    ASSERT_TRUE(woodTaken) << "no wood is chopped and picked up";

    // With 20 wood the farm is built; a second press selects it, and the HUD's button mans it.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    const auto built = [](const e2e::Screenshot& s) {
        return e2e::ShowsAt(s, kFarmInsideX, kFarmInsideY, kFarmBuilt);
    };
    const std::optional<e2e::Screenshot> farm = game.WaitForScreen(built, 90s);
    if (!farm.has_value() || !built(*farm)) {
        e2e::Keep(game, "level_one_win_farm");
        FAIL() << "the farm is not built";
    }
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kAddWorkerX, kAddWorkerY, kRestX, kRestY));
    for (const auto& bush : kBushes) {
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, bush[0], bush[1], kRestX, kRestY));
    }
    // Food from the bushes and the farm is picked up until the level is won: its dialog shows,
    // and its buttons a little after.
    if (!PickUpUntil(game, kFood, e2e::ShowsTheWinDialog, 120s)) {
        e2e::Keep(game, "level_one_win_food");
        std::this_thread::sleep_for(3s);
        e2e::Keep(game, "level_one_win_food_later");
        FAIL() << "the level-won dialog does not show" << game.Output();
    }
    // Continue leads to the town's placeholder.
    ASSERT_NO_FATAL_FAILURE(e2e::ContinueToTheTown(game, {kRestX, kRestY}, "level_one_win"));
}

TEST(LevelOneWinDisplay, TheMouseWinsLevelOneForThreeStarsAndTheReplayOfThatPlayEndsTheSame) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0}));
    // The player the first start makes plays in hard mode; this one plays in normal mode.
    const fs::path players = install.userFolder() / "profiles.xml";
    ASSERT_NO_FATAL_FAILURE(e2e::PlayInNormalMode(players));
    const std::string before = e2e::ReadFile(players);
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
    const std::string won = e2e::ReadFile(players);
    EXPECT_EQ(e2e::LevelResult(won, 1), 3) << won;
    EXPECT_EQ(e2e::Stars(won), e2e::Stars(before) + 3) << won;
    e2e::ReplayToTheTown(install, options, won);
}

}  // namespace
