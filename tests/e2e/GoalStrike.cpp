#include "e2e/GoalStrike.h"

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// The goal list's lines, their ticked boxes (20 x 20, from x 5) and their strike lines (4 rows
// from x 30: an edge row, two face rows, an edge row, and an edge column at each end), as the
// level's HUD lays them out and tools/demo/images.tsv colours them.
constexpr int32_t kFirstBaseline = 697;
constexpr int32_t kGoalStep = 20;
constexpr int32_t kTickedX = 15;
constexpr int32_t kTickedAbove = 9;
constexpr uint32_t kTicked = 0x40a040;
constexpr int32_t kLineLeft = 30;
constexpr int32_t kFaceRowAbove = 4;
constexpr uint32_t kFace = 0xe0d0a0;
constexpr uint32_t kEdge = 0x706850;
// Past the longest goal text of the demo's levels.
constexpr int32_t kGoalListRight = 700;

}  // namespace

void ExpectTheGoalStruckWithoutAGap(const GameProcess& game, int32_t goal) {
    const int32_t baseline = kFirstBaseline + kGoalStep * goal;
    const int32_t row = baseline - kFaceRowAbove;
    const auto ticked = [baseline](const Screenshot& s) {
        return ShowsAt(s, kTickedX, baseline - kTickedAbove, kTicked);
    };
    const std::optional<Screenshot> shot = game.WaitForScreen(ticked, 60s);
    const std::string name = "goal_" + std::to_string(goal) + "_struck";
    if (!shot.has_value() || !ticked(*shot)) {
        Keep(game, name);
        FAIL() << "goal " << goal << " is not ticked";
    }
    int32_t right = kLineLeft;
    for (int32_t x = kLineLeft + 1; x < kGoalListRight; ++x) {
        if (ShowsAt(*shot, x, row, kEdge)) {
            right = x;
        }
    }
    std::string gaps;
    for (int32_t x = kLineLeft + 1; x < right; ++x) {
        if (!ShowsAt(*shot, x, row, kFace)) {
            gaps += " " + std::to_string(x);
        }
    }
    if (!ShowsAt(*shot, kLineLeft, row, kEdge) || right == kLineLeft || !gaps.empty()) {
        shot->Save(testing::TempDir() + name + ".ppm");
        ADD_FAILURE() << "goal " << goal << "'s strike line on row " << row << " from " << kLineLeft << " to " << right
                      << ", columns without it:" << gaps;
    }
}

}  // namespace e2e
