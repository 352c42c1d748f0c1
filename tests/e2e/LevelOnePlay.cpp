#include "e2e/LevelOnePlay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/ReturningPlayer.h"

namespace e2e::level_one {

namespace fs = std::filesystem;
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
constexpr int32_t kFieldTop = 60;
constexpr int32_t kFieldBottom = 660;
// The level-won dialog (600 x 520, centred) and its continue and replay buttons.
constexpr uint32_t kDialogFill = 0xe8dcb8;
constexpr uint32_t kButton = 0x6a8a4a;
constexpr int32_t kContinueX = 512;
constexpr int32_t kContinueY = 527;
constexpr int32_t kReplayY = 583;

bool ShowsTheDialog(const Screenshot& shot) {
    return ShowsAt(shot, 230, 140, kDialogFill) && ShowsAt(shot, 790, 620, kDialogFill);
}

bool ShowsItsButtons(const Screenshot& shot) {
    return ShowsAt(shot, kContinueX - 60, kContinueY, kButton) && ShowsAt(shot, kContinueX - 60, kReplayY, kButton);
}

}  // namespace

bool ShowsTheMeadow(const Screenshot& shot) {
    return ShowsAt(shot, kGroundX, kGroundY, kMeadow);
}

bool ShowsTheTown(const Screenshot& shot) {
    return ShowsAt(shot, 10, 10, kTownPlaceholder);
}

std::optional<Point> FindDisc(const Screenshot& shot, uint32_t colour) {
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

bool PickUpUntil(const GameProcess& game, uint32_t colour, const std::function<bool(const Screenshot&)>& check,
                 std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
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

void ChopATreeForTheFarm(const GameProcess& game) {
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kTreeX, kTreeY, kRestX, kRestY));
    // Its wood drops; once the pointer has passed over it, it is gone from the ground. A drop
    // left alone flies by itself after 2.5 s, which a slow screenshot may miss: the tree's look
    // after its first use, shown for longer than that with no wood lying, tells the same.
    bool seen = false;
    std::optional<std::chrono::steady_clock::time_point> chopped;
    const bool woodTaken = PickUpUntil(
            game, kWood,
            [&seen, &chopped](const Screenshot& s) {
                const bool lying = FindDisc(s, kWood).has_value();
                seen = seen || lying;
                if (!chopped.has_value() && ShowsAt(s, kChoppedTreeX, kChoppedTreeY, kChoppedTree)) {
                    chopped = std::chrono::steady_clock::now();
                }
                const bool flownByItself =
                        chopped.has_value() && std::chrono::steady_clock::now() - *chopped > kDropGone;
                return (seen || flownByItself) && !lying;
            },
            90s);
    if (!woodTaken) {
        Keep(game, "level_one_win_wood");
    }
    ASSERT_TRUE(woodTaken) << "no wood is chopped and picked up";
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
    // Food from the bushes and the farm is picked up until the level is won: its dialog shows,
    // and its buttons a little after.
    if (!PickUpUntil(game, kFood, ShowsTheDialog, 120s)) {
        Keep(game, "level_one_win_food");
        std::this_thread::sleep_for(3s);
        Keep(game, "level_one_win_food_later");
        FAIL() << "the level-won dialog does not show" << game.Output();
    }
    const std::optional<Screenshot> buttons = game.WaitForScreen(ShowsItsButtons, 30s);
    if (!buttons.has_value() || !ShowsItsButtons(*buttons)) {
        Keep(game, "level_one_win_dialog");
        FAIL() << "the dialog's buttons do not show";
    }
    // Continue leads to the town's placeholder.
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kContinueX, kContinueY, kRestX, kRestY));
    const std::optional<Screenshot> town = game.WaitForScreen(ShowsTheTown, 60s);
    if (!town.has_value() || !ShowsTheTown(*town)) {
        Keep(game, "level_one_win_continue");
        FAIL() << "continue does not lead to the town";
    }
}

void Keep(const GameProcess& game, const std::string& name) {
    if (const std::optional<Screenshot> shot = game.TakeScreenshot()) {
        shot->Save(testing::TempDir() + name + ".ppm");
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

int32_t NumberAfter(const std::string& profiles, const std::string& text) {
    const size_t at = profiles.find(text);
    return at == std::string::npos ? -1 : std::stoi(profiles.substr(at + text.size()));
}

int32_t Stars(const std::string& profiles) {
    return std::max(NumberAfter(profiles, "<flag name=\"stars_count\" val=\""), 0);
}

std::string Flag(const std::string& name, const std::string& value) {
    return "<flag name=\"" + name + "\" val=\"" + value + "\" />";
}

}  // namespace e2e::level_one
