#include "e2e/LevelOnePlay.h"

#include <cstddef>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/GoalStrike.h"
#include "e2e/ReturningPlayer.h"

namespace e2e::level_one {

using namespace std::chrono_literals;

namespace {

// The farm's picture: a dashed, half clear place until it is built, then a solid box.
constexpr uint32_t kFarmBuilt = 0x8a6a40;
constexpr int32_t kFarmInsideX = 476;
constexpr int32_t kFarmInsideY = 330;
// The tree pressed, after its first use, and how long a drop lasts on the ground at most: its
// fall, its wait and its flight.
constexpr uint32_t kChoppedTree = 0x3a7a4a;
constexpr int32_t kChoppedTreeX = 745;
constexpr int32_t kChoppedTreeY = 380;
constexpr std::chrono::seconds kDropGone{6};
constexpr ScreenArea kField{0, 60, 1024, 660};
// How long a press on a producer is given to answer before the player presses again.
constexpr std::chrono::seconds kPressAgain{8};

// The camp's flag waves in the food's colour: a drop is looked for around it.
constexpr ScreenArea kCampFlag{128, 216, 174, 272};
// The start of the line the game's log writes as a dialog opens: "Dialog: data/game_dialogs/x.xml
// opened at update 812".
constexpr const char* kDialogOpened = "Dialog: ";

std::optional<ScreenPoint> FindDrop(const Screenshot& shot, uint32_t colour) {
    const ScreenArea around[] = {
            {kField.left, kField.top, kField.right, kCampFlag.top},
            {kField.left, kCampFlag.bottom, kField.right, kField.bottom},
            {kField.left, kCampFlag.top, kCampFlag.left, kCampFlag.bottom},
            {kCampFlag.right, kCampFlag.top, kField.right, kCampFlag.bottom},
    };
    for (const ScreenArea& area : around) {
        if (const std::optional<ScreenPoint> drop = FindDisc(shot, {colour}, area)) {
            return drop;
        }
    }
    return std::nullopt;
}

bool SameArea(const Screenshot& a, const Screenshot& b, const ScreenArea& area) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool ShowsTheMeadow(const Screenshot& shot) {
    return ShowsAt(shot, kGroundX, kGroundY, kMeadow);
}

bool PickUpUntil(const GameProcess& game, uint32_t colour, const std::function<bool(const Screenshot&)>& check,
                 std::chrono::seconds limit) {
    const auto find = [colour](const Screenshot& s) {
        return FindDrop(s, colour);
    };
    return e2e::PickUpUntil(game, find, check, {kRestX, kRestY}, limit);
}

bool PressAndPickUpUntil(const GameProcess& game, int32_t x, int32_t y, uint32_t colour, const ScreenArea& counter,
                         const std::function<bool(const Screenshot&)>& check, std::chrono::seconds limit) {
    const std::optional<Screenshot> before = game.TakeScreenshot();
    if (!before.has_value()) {
        return false;
    }
    const size_t logFrom = game.Log().size();
    bool answered = false;
    const auto find = [colour, &answered](const Screenshot& s) {
        std::optional<ScreenPoint> drop = FindDrop(s, colour);
        answered = answered || drop.has_value();
        return drop;
    };
    const auto counting = [&before, &answered, &counter, &check](const Screenshot& s) {
        answered = answered || !SameArea(s, *before, counter);
        return check(s);
    };
    const auto press = [&game, &answered, logFrom, x, y] {
        answered = answered || game.WaitForLog({kDialogOpened}, logFrom, 0ms).has_value();
        if (!answered) {
            ClickAndLeave(game, x, y, kRestX, kRestY);
        }
    };
    return e2e::PickUpAndPressUntil(game, find, counting, press, kPressAgain, {kRestX, kRestY}, limit);
}

void ChopATreeForTheFarm(const GameProcess& game) {
    const std::optional<Screenshot> before = game.TakeScreenshot();
    ASSERT_TRUE(before.has_value());
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kTreeX, kTreeY, kRestX, kRestY));
    // Its wood drops; once the pointer has passed over it, it is gone from the ground. A drop
    // left alone flies by itself after 2.5 s, which a slow screenshot may miss: the tree's look
    // after its first use, shown for longer than that with no wood lying, tells the same.
    bool seen = false;
    // Counted by the game's clock from the first screenshot that shows the tree used: a game held
    // back by a busy machine drops the wood later by the test's.
    std::optional<GameDeadline> chopped;
    const bool woodTaken = PickUpUntil(
            game, kWood,
            [&game, &seen, &chopped](const Screenshot& s) {
                const bool lying = FindDisc(s, {kWood}, kField).has_value();
                seen = seen || lying;
                if (!chopped.has_value() && ShowsAt(s, kChoppedTreeX, kChoppedTreeY, kChoppedTree)) {
                    chopped.emplace(game, kDropGone);
                }
                const bool flownByItself = chopped.has_value() && chopped->Passed();
                return (seen || flownByItself) && !lying;
            },
            90s);
    if (!woodTaken) {
        Keep(game, "level_one_win_wood");
    }
    ASSERT_TRUE(woodTaken) << "no wood is chopped and picked up";
    // The wood counts once its flight ends, which a game held back by a busy machine reaches
    // later: the farm is pressed once the counter has changed.
    const auto counted = [&before](const Screenshot& s) {
        return !SameArea(s, *before, kWoodCounter);
    };
    const std::optional<Screenshot> shot = game.WaitForScreen(counted, 60s);
    if (!shot.has_value() || !counted(*shot)) {
        Keep(game, "level_one_win_wood_count");
        FAIL() << "the wood picked up is not counted";
    }
}

void WinWithTheFarmAndGoToTheTown(const GameProcess& game) {
    // With 20 wood the farm is built; a second press selects it, and the HUD's button mans it.
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    const auto built = [](const Screenshot& s) {
        return ShowsAt(s, kFarmInsideX, kFarmInsideY, kFarmBuilt);
    };
    const std::optional<Screenshot> farm = game.WaitForScreen(built, 90s);
    if (!farm.has_value() || !built(*farm)) {
        Keep(game, "level_one_win_farm");
        FAIL() << "the farm is not built";
    }
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kFarmX, kFarmY, kRestX, kRestY));
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kAddWorkerX, kAddWorkerY, kRestX, kRestY));
    for (const auto& bush : kBushes) {
        ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, bush[0], bush[1], kRestX, kRestY));
    }
    // The built farm met the first goal.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGoalStruckWithoutAGap(game, 0));
    // Food from the bushes and the farm is picked up until the level is won: its dialog shows,
    // and its buttons a little after.
    if (!PickUpUntil(game, kFood, ShowsTheWinDialog, 120s)) {
        Keep(game, "level_one_win_food");
        std::this_thread::sleep_for(3s);
        Keep(game, "level_one_win_food_later");
        FAIL() << "the level-won dialog does not show" << game.Output();
    }
    ASSERT_NO_FATAL_FAILURE(ContinueToTheTown(game, {kRestX, kRestY}, "level_one_win"));
}

}  // namespace e2e::level_one
