#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace level_three_win_display_test {

// The demo's third level played with the real mouse by a returning player, as the real game under
// Xvfb: its layout sampled on the screen (HUD bar, counters, goal list, the bear's panel while the
// pointer rests on it), the farm upgraded through its floating button, the bear fed, the sheriff's
// house built beyond it, the robber arrested and his loot picked up, then the food gathered until
// the level is won; the players' file on the disk holds the result. Objects are found where the
// level's files put them and told apart by the colours of tools/demo/images.tsv and atlases.tsv.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Sample;
using e2e::Shows;
using e2e::ShowsAt;

struct Point {
    int32_t x;
    int32_t y;
};

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 120;
// The hills' backdrop left of the camp.
const Sample kHills{"hills", 60, 100, 0x7a8a4a};
// The resources panel under its counters, the HUD bar right of the goal list, the cutting picture.
const Sample kResourcesPanel{"resources panel", 150, 45, 0x3a2a20};
const Sample kHudBar{"HUD bar", 350, 668, 0x5a4030};
const Sample kCutting{"cutting picture", 500, 750, 0x4a3020};
// The goal list: goal i's box at (5, 678 + 20 i), a ring until the goal is done (sampled on its
// left edge), then a filled box (sampled in its middle).
constexpr int32_t kGoalRingX = 6;
constexpr int32_t kGoalBoxX = 15;
constexpr int32_t kGoalBoxTop = 688;
constexpr uint32_t kGoalDone = 0x40a040;
constexpr uint32_t kGoalRing = 0xa0a0a0;
// The counters in the hud font: white figures at y 27 on the panel (food at x 446).
constexpr int32_t kFoodCounterX = 446;
// The bear (72 x 64, centred 12 pixels above its place (700, 330)) and its panel 100 pixels above.
constexpr int32_t kBearX = 700;
constexpr int32_t kBearY = 318;
const Sample kBear{"bear, lit under the pointer", 680, 318, 0x84552f};
const Sample kBearPanel{"bear's panel", 640, 250, 0x405060};
const Sample kBearGone{"the road where the bear stood", 680, 318, 0x7a8a4a};
// The robber at his hideout, right of the field; out of it, he walks through the field.
constexpr uint32_t kRobber = 0x202020;
const Sample kRobberHome{"robber at his hideout", 960, 530, kRobber};
// The farm's floating upgrade button, the farm, the sheriff's site, the bushes, the hire button.
constexpr Point kUpgrade{482, 222};
constexpr Point kFarm{420, 270};
constexpr Point kSheriffSite{820, 220};
constexpr Point kBushes[] = {{480, 520}, {600, 560}};
constexpr Point kAddWorker{690, 715};
// Drops on the ground: discs of 40 pixels in the level's field, left of the clock panel, or below
// that panel round the robber's hideout, where the sheriff catches a robber who has just set out.
constexpr uint32_t kDropColours[] = {0xe0b020, 0xc03030, 0x8a5a2a, 0x404040};
constexpr uint32_t kFood = 0xc03030;
constexpr e2e::ScreenArea kField{0, 60, 860, 650};
constexpr e2e::ScreenArea kHideout{860, 490, 1024, 650};
// The story's skip button, below the left of its box.
constexpr Point kStorySkip{230, 608};
const Sample kStorySkipButton{"the story's skip button", kStorySkip.x, kStorySkip.y, 0xb05a28};
// The level-won dialog.
const Sample kDialog{"level-won dialog", 230, 140, e2e::kDialogPanel};

Sample GoalOpen(int32_t goal) {
    return {"open goal", kGoalRingX, kGoalBoxTop + 20 * goal, kGoalRing};
}

Sample GoalDone(int32_t goal) {
    return {"goal done", kGoalBoxX, kGoalBoxTop + 20 * goal, kGoalDone};
}

// The food counter's figures: which pixels of its place are lit white on the panel.
std::vector<bool> FoodFigures(const e2e::Screenshot& shot) {
    std::vector<bool> lit;
    for (int32_t y = 15; y < 35; ++y) {
        for (int32_t x = kFoodCounterX - 4; x < kFoodCounterX + 30; ++x) {
            lit.push_back(shot.Shows(x, y, 0xffffff, 40));
        }
    }
    return lit;
}

// A patch of one of the colours in the field (a person's body): a point well inside it.
std::optional<e2e::ScreenPoint> FindPatch(const e2e::Screenshot& shot, const std::vector<uint32_t>& colours) {
    return e2e::FindDisc(shot, colours, kField);
}

// A drop of one of the colours, in the field or round the hideout: a point well inside it.
std::optional<e2e::ScreenPoint> FindDrop(const e2e::Screenshot& shot, const std::vector<uint32_t>& colours) {
    if (std::optional<e2e::ScreenPoint> drop = FindPatch(shot, colours)) {
        return drop;
    }
    return e2e::FindDisc(shot, colours, kHideout);
}

// Until the check holds, the pointer passes over a drop of the colours on each screenshot that
// shows one, and every few seconds the action runs (a press a player repeats); false when limit
// passes first.
bool PlayUntil(const e2e::GameProcess& game, const std::vector<uint32_t>& colours,
               const std::function<bool(const e2e::Screenshot&)>& check, const std::function<void()>& action,
               std::chrono::seconds limit) {
    const auto find = [&colours](const e2e::Screenshot& s) {
        return FindDrop(s, colours);
    };
    return e2e::PickUpAndPressUntil(game, find, check, action, 6s, {kRestX, kRestY}, limit);
}

TEST(LevelThreeWinDisplay, TheMouseFeedsTheBearBuildsTheSheriffsHouseUpgradesTheFarmAndWinsLevelThree) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(300);
    const auto shown = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kHills.x, kHills.y, kHills.colour);
    };
    ASSERT_NO_FATAL_FAILURE(
            e2e::StartOnLevel(install, started, 3, {0, 1, 2}, shown, kRestX, kRestY, "level_3_opening.ppm", options));
    e2e::GameProcess& game = *started;
    const auto noAction = [] {
    };
    std::string description;

    // The level opens with its story, which the player skips.
    ASSERT_TRUE(e2e::WaitForSamples(game, {kStorySkipButton}, 20s, "level_3_story", &description)) << description;
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kStorySkip.x, kStorySkip.y, kRestX, kRestY));

    // The level as it shows itself, the pointer resting on the bear: the HUD with its counters and
    // open goals, the bear on the road with its panel above it, the robber at his hideout.
    ASSERT_TRUE(game.MovePointer(kBearX, kBearY));
    const std::vector<Sample> layout = {kResourcesPanel, kHudBar, kCutting,   GoalOpen(0), GoalOpen(1),
                                        GoalOpen(2),     kBear,   kBearPanel, kRobberHome};
    ASSERT_TRUE(e2e::WaitForSamples(game, layout, 20s, "level_3_layout", &description)) << description;
    const std::optional<e2e::Screenshot> before = game.TakeScreenshot();
    ASSERT_TRUE(before.has_value());
    const std::vector<bool> foodBefore = FoodFigures(*before);
    EXPECT_GT(std::count(foodBefore.begin(), foodBefore.end(), true), 20) << "the food counter's figures";
    ASSERT_TRUE(game.MovePointer(kRestX, kRestY));

    // The farm's floating button: a worker upgrades the farm, and its goal is ticked.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kUpgrade.x, kUpgrade.y, kRestX, kRestY));
    EXPECT_TRUE(e2e::WaitForSamples(game, {GoalDone(1), kRobberHome}, 60s, "level_3_upgrade", &description))
            << description;

    // The main person feeds the bear (the food counter changes at once) and the bear leaves the road.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kBearX, kBearY, kRestX, kRestY));
    const std::optional<e2e::Screenshot> paid =
            game.WaitForScreen([&](const e2e::Screenshot& s) { return FoodFigures(s) != foodBefore; }, 10s);
    EXPECT_TRUE(paid.has_value() && FoodFigures(*paid) != foodBefore) << "the food counter stays as it was";
    if (!e2e::WaitForSamples(game, {kBearGone}, 60s, "level_3_bear", &description)) {
        FAIL() << "the bear stays on the road\n" << description;
    }

    // The sheriff's house, pressed again while it is not built: a builder runs from the robber,
    // whose road west passes the site, and the player sends the hero after the robber when he
    // shows in the field.
    const auto pressSite = [&] {
        e2e::ClickAndLeave(game, kSheriffSite.x, kSheriffSite.y, kRestX, kRestY);
        const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
        if (const std::optional<e2e::ScreenPoint> robber =
                    shot.has_value() ? FindPatch(*shot, {kRobber}) : std::nullopt) {
            e2e::ClickAndLeave(game, robber->x, robber->y, kRestX, kRestY);
        }
    };
    const auto houseBuilt = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kGoalBoxX, kGoalBoxTop, kGoalDone);
    };
    if (!PlayUntil(game, {}, houseBuilt, pressSite, 90s)) {
        e2e::Keep(game, "level_3_house");
        FAIL() << "the sheriff's house is not built";
    }

    // Nothing else drops anything yet: the first drop on the ground is the robber's, where the
    // sheriff arrested him; the pointer picks it up.
    bool looted = false;
    const auto lootTaken = [&looted](const e2e::Screenshot& s) {
        const bool lying = FindDrop(s, {std::begin(kDropColours), std::end(kDropColours)}).has_value();
        looted = looted || lying;
        return looted && !lying;
    };
    if (!PlayUntil(game, {std::begin(kDropColours), std::end(kDropColours)}, lootTaken, noAction, 90s)) {
        e2e::Keep(game, "level_3_arrest");
        FAIL() << "no loot from an arrest";
    }

    // The farm is manned and the bushes picked until the food wins: the level-won dialog shows.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kFarm.x, kFarm.y, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kAddWorker.x, kAddWorker.y, kRestX, kRestY));
    const auto pressBushes = [&] {
        for (const Point& bush : kBushes) {
            e2e::ClickAndLeave(game, bush.x, bush.y, kRestX, kRestY);
        }
    };
    // The win writes the result to the players' file at once; the level-won dialog follows.
    const fs::path players = install.userFolder() / "profiles.xml";
    const std::string result = "<level_result level_id=\"3\" result=\"3\" />";
    const auto won = [&](const e2e::Screenshot&) {
        return e2e::ReadFile(players).find(result) != std::string::npos;
    };
    if (!PlayUntil(game, {kFood}, won, pressBushes, 120s)) {
        e2e::Keep(game, "level_3_food");
        FAIL() << "level 3 is not won" << game.Output();
    }
    EXPECT_TRUE(e2e::WaitForSamples(game, {kDialog}, 30s, "level_3_dialog", &description)) << description;
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_NE(e2e::ReadFile(players).find(result), std::string::npos) << e2e::ReadFile(players);
}

}  // namespace

}  // namespace level_three_win_display_test
