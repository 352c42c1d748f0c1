#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"
#include "e2e/ToolRun.h"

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
constexpr int32_t kFieldTop = 60;
constexpr int32_t kFieldBottom = 660;
// The level-won dialog (600 x 520, centred) and its continue and replay buttons.
constexpr uint32_t kDialogFill = 0xe8dcb8;
constexpr uint32_t kButton = 0x6a8a4a;
constexpr int32_t kContinueX = 512;
constexpr int32_t kContinueY = 527;
constexpr int32_t kReplayY = 583;

struct Point {
    int32_t x;
    int32_t y;
};

// A disc of the colour lying in the level's field: a point well inside it.
std::optional<Point> FindDisc(const e2e::Screenshot& shot, uint32_t colour) {
    constexpr int32_t kTolerance = 6;
    for (int32_t y = kFieldTop; y < kFieldBottom; y += 2) {
        for (int32_t x = 0; x + 4 < shot.width(); x += 2) {
            if (shot.Shows(x, y, colour, kTolerance) && shot.Shows(x + 4, y, colour, kTolerance) &&
                shot.Shows(x, y + 4, colour, kTolerance)) {
                return Point{x + 2, y + 12};
            }
        }
    }
    return std::nullopt;
}

bool ShowsTheDialog(const e2e::Screenshot& shot) {
    return e2e::ShowsAt(shot, 230, 140, kDialogFill) && e2e::ShowsAt(shot, 790, 620, kDialogFill);
}

bool ShowsItsButtons(const e2e::Screenshot& shot) {
    return e2e::ShowsAt(shot, kContinueX - 60, kContinueY, kButton) &&
           e2e::ShowsAt(shot, kContinueX - 60, kReplayY, kButton);
}

bool ShowsTheTown(const e2e::Screenshot& shot) {
    return e2e::ShowsAt(shot, 10, 10, e2e::kTownPlaceholder);
}

// Until the check holds, the pointer comes from its resting place over a drop of the colour on
// each screenshot that shows one, as a player picks them up; false when limit passes first.
template <typename Check>
bool PickUpUntil(const e2e::GameProcess& game, uint32_t colour, Check check, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        if (shot.has_value() && check(*shot)) {
            return true;
        }
        if (const std::optional<Point> drop = shot.has_value() ? FindDisc(*shot, colour) : std::nullopt) {
            game.MovePointer(kRestX, kRestY);
            game.MovePointer(drop->x, drop->y);
            std::this_thread::sleep_for(100ms);
        } else {
            std::this_thread::sleep_for(200ms);
        }
    }
    return false;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A number attribute of the players' file: the value after the text up to the next quote; -1
// when the text is missing.
int32_t NumberAfter(const std::string& profiles, const std::string& text) {
    const size_t at = profiles.find(text);
    return at == std::string::npos ? -1 : std::stoi(profiles.substr(at + text.size()));
}

int32_t Stars(const std::string& profiles) {
    return std::max(NumberAfter(profiles, "<flag name=\"stars_count\" val=\""), 0);
}

// What the screen shows at a failed step, kept for a person to look at.
void Keep(const e2e::GameProcess& game, const std::string& name) {
    if (const std::optional<e2e::Screenshot> shot = game.TakeScreenshot()) {
        shot->Save(testing::TempDir() + name + ".ppm");
    }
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
                const bool lying = FindDisc(s, kWood).has_value();
                seen = seen || lying;
                return seen && !lying;
            },
            90s);
    if (!woodTaken) {
        Keep(game, "level_one_win_wood");
    }
    ASSERT_TRUE(woodTaken) << "no wood is chopped and picked up";

    // With 20 wood the farm is built; a second press selects it, and the HUD's button mans it.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    const auto built = [](const e2e::Screenshot& s) {
        return e2e::ShowsAt(s, kFarmInsideX, kFarmInsideY, kFarmBuilt);
    };
    const std::optional<e2e::Screenshot> farm = game.WaitForScreen(built, 90s);
    if (!farm.has_value() || !built(*farm)) {
        Keep(game, "level_one_win_farm");
        FAIL() << "the farm is not built";
    }
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kAddWorkerX, kAddWorkerY, kRestX, kRestY));
    for (const auto& bush : kBushes) {
        ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, bush[0], bush[1], kRestX, kRestY));
    }
    // Food from the bushes and the farm is picked up until the level is won: its dialog shows,
    // and its buttons a little after.
    if (!PickUpUntil(game, kFood, ShowsTheDialog, 120s)) {
        Keep(game, "level_one_win_food");
        std::this_thread::sleep_for(3s);
        Keep(game, "level_one_win_food_later");
        FAIL() << "the level-won dialog does not show" << game.Output();
    }
    const std::optional<e2e::Screenshot> buttons = game.WaitForScreen(ShowsItsButtons, 30s);
    if (!buttons.has_value() || !ShowsItsButtons(*buttons)) {
        Keep(game, "level_one_win_dialog");
        FAIL() << "the dialog's buttons do not show";
    }
    // Continue leads to the town's placeholder.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kContinueX, kContinueY, kRestX, kRestY));
    const std::optional<e2e::Screenshot> town = game.WaitForScreen(ShowsTheTown, 60s);
    if (!town.has_value() || !ShowsTheTown(*town)) {
        Keep(game, "level_one_win_continue");
        FAIL() << "continue does not lead to the town";
    }
}

// Waits until the game has written the text to its output, for as long as it runs.
bool WaitForOutput(e2e::GameProcess& game, const std::string& text) {
    while (game.IsRunning()) {
        if (game.Output().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(200ms);
    }
    return game.Output().find(text) != std::string::npos;
}

TEST(LevelOneWinDisplay, TheMouseWinsLevelOneForThreeStarsAndTheReplayOfThatPlayEndsTheSame) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0}));
    // The player the first start makes plays in hard mode; this one plays in normal mode.
    const fs::path players = install.userFolder() / "profiles.xml";
    std::string before = ReadFile(players);
    const std::string hardMode = "<flag name=\"hard_mode\" val=\"yes\" />";
    const size_t flag = before.find(hardMode);
    ASSERT_NE(flag, std::string::npos) << before;
    before.replace(flag, hardMode.size(), "<flag name=\"hard_mode\" val=\"no\" />");
    std::ofstream(players, std::ios::binary | std::ios::trunc) << before;
    ASSERT_EQ(NumberAfter(before, "<level_result level_id=\"1\" result=\""), -1);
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
    EXPECT_EQ(NumberAfter(won, "<level_result level_id=\"1\" result=\""), 3) << won;
    EXPECT_EQ(Stars(won), Stars(before) + 3) << won;

    // The replay plays the recorded events through to the same end, into a folder of its own.
    e2e::RunTool({"xdotool", "mousemove", "0", "0"});
    e2e::GameProcess game(install, {"play", "0"}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(WaitForOutput(game, "The replay of record_00 is over")) << game.Output();
    const std::optional<e2e::Screenshot> town = game.WaitForScreen(ShowsTheTown, 60s);
    EXPECT_TRUE(town.has_value() && ShowsTheTown(*town)) << "the replay does not end in the town";
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    EXPECT_EQ(ReadFile(install.userFolder() / "record_00_replay/profiles.xml"), won)
            << "the replayed player ends as the recorded one";
    EXPECT_EQ(ReadFile(players), won) << "the replay leaves the player's own file alone";
}

}  // namespace
