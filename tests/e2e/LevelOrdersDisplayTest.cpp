#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

namespace level_orders_display_test {

// Orders given with the real mouse on the demo's level 2, the river with the broken bridge, by a
// returning player who has played the first levels: the to-menu button, hiring a worker at the
// camp and repairing the bridge, each read back from the window. The level is reached as the game
// reaches a board today from the town's placeholder: with the debug rules, F5 and the board named
// by VELLMARSH_DEBUG_BOARD. Colours are those of tools/demo/images.tsv.
namespace {

using namespace std::chrono_literals;

// The point of level 2's backdrop where the pointer rests, clear of its objects.
constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
// The bridge's picture (128 x 128 about (600, 400)): inside its frame at the right, clear of its
// label and of the workers at its stand point on the left.
constexpr int32_t kBridgeX = 654;
constexpr int32_t kBridgeTop = 346;
constexpr int32_t kBridgeBottom = 454;
constexpr uint32_t kBridgeRepaired = 0x8a6a40;
// The camp's picture (about (200, 330)), and a point of the hire button in the HUD bar clear of
// its label.
constexpr int32_t kCampX = 200;
constexpr int32_t kCampY = 330;
constexpr int32_t kHireButtonX = 580;
constexpr int32_t kHireButtonY = 695;
constexpr uint32_t kHireButton = 0xc09020;
// A point of the hire's icon, which the HUD shows at (515, 690) while a worker is hired.
constexpr int32_t kHireIconX = 522;
constexpr int32_t kHireIconY = 698;
constexpr uint32_t kHireIcon = 0xe0c020;
// Inside the to-menu button, whose top left is (926, 670).
constexpr int32_t kToMenuX = 940;
constexpr int32_t kToMenuY = 684;
// The options from a level, 420 x 660 centred on the screen: its fill inside the
// frame at the left and at the bottom right.
constexpr uint32_t kOptionsFill = e2e::kDialogPanel;
// Their OK button, 160 x 44: 4 pixels left of the middle, 69 pixels above the bottom.
constexpr int32_t kOptionsOkX = 512 - 4;
constexpr int32_t kOptionsOkY = 384 - 660 / 2 + 660 - 69 + 22;
constexpr int32_t kOptionsLeftX = 312;
constexpr int32_t kOptionsBottomX = 700;
constexpr int32_t kOptionsBottomY = 700;

using e2e::ShowsAt;

void ClickAndLeave(const e2e::GameProcess& game, int32_t x, int32_t y) {
    e2e::ClickAndLeave(game, x, y, kRestX, kRestY);
}

TEST(LevelOrdersDisplay, TheMenuTheHireAndTheBridgeRepairAnswerTheMouseOnLevelTwo) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevelTwo(install, started, kRestX, kRestY, "level_2_opening.ppm"));
    e2e::GameProcess& game = *started;

    // The to-menu button shows the options, which their OK closes.
    ClickAndLeave(game, kToMenuX, kToMenuY);
    const auto optionsShown = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kOptionsLeftX, 200, kOptionsFill) &&
               ShowsAt(s, kOptionsBottomX, kOptionsBottomY, kOptionsFill);
    };
    const std::optional<e2e::Screenshot> options = game.WaitForScreen(optionsShown, 10s);
    if (options.has_value() && !optionsShown(*options)) {
        options->Save(testing::TempDir() + "level_2_options.ppm");
    }
    ASSERT_TRUE(options.has_value() && optionsShown(*options)) << "no options";
    ASSERT_TRUE(game.Click(kOptionsOkX, kOptionsOkY));
    const std::optional<e2e::Screenshot> closed =
            game.WaitForScreen([&](const e2e::Screenshot& s) { return !optionsShown(s); }, 10s);
    ASSERT_TRUE(closed.has_value() && !optionsShown(*closed)) << "the options stay";

    // Selecting the camp shows the hire button; hiring hides it for the five seconds of the hire,
    // while the HUD shows the hire's icon and progress.
    const auto hireButtonShown = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kHireButtonX, kHireButtonY, kHireButton);
    };
    // A press that comes while the options are still fading out goes to them: the player presses
    // the camp again.
    std::optional<e2e::Screenshot> selected;
    for (int32_t press = 0; press < 4 && !(selected.has_value() && hireButtonShown(*selected)); ++press) {
        ClickAndLeave(game, kCampX, kCampY);
        selected = game.WaitForScreen(hireButtonShown, 3s);
    }
    ASSERT_TRUE(selected.has_value() && hireButtonShown(*selected)) << "no hire button";
    // The hire's five seconds are the game's: a game slowed by the machine catches up afterwards,
    // so the wall clock cannot time them (the level's own tests count its updates).
    ClickAndLeave(game, kHireButtonX, kHireButtonY);
    const auto hiring = [&](const e2e::Screenshot& s) {
        return !hireButtonShown(s) && ShowsAt(s, kHireIconX, kHireIconY, kHireIcon);
    };
    const std::optional<e2e::Screenshot> underWay = game.WaitForScreen(hiring, 3s);
    if (underWay.has_value() && !hiring(*underWay)) {
        underWay->Save(testing::TempDir() + "level_2_hiring.ppm");
    }
    ASSERT_TRUE(underWay.has_value() && hiring(*underWay)) << "the hire button stays, or no hire shows, while hiring";
    const std::optional<e2e::Screenshot> hired = game.WaitForScreen(hireButtonShown, 20s);
    ASSERT_TRUE(hired.has_value() && hireButtonShown(*hired)) << "no hire ends";

    // A press on the broken bridge sends the worker, who repairs it.
    const std::optional<e2e::Screenshot> broken = game.TakeScreenshot();
    ASSERT_TRUE(broken.has_value());
    EXPECT_FALSE(ShowsAt(*broken, kBridgeX, kBridgeTop, kBridgeRepaired));
    ClickAndLeave(game, 600, 380);
    const auto repaired = [](const e2e::Screenshot& s) {
        return ShowsAt(s, kBridgeX, kBridgeTop, kBridgeRepaired) &&
               ShowsAt(s, kBridgeX, kBridgeBottom, kBridgeRepaired);
    };
    const std::optional<e2e::Screenshot> bridge = game.WaitForScreen(repaired, 90s);
    if (!bridge.has_value() || !repaired(*bridge)) {
        if (bridge.has_value()) {
            bridge->Save(testing::TempDir() + "level_2_bridge.ppm");
        }
        ADD_FAILURE() << "the bridge is not repaired on the screen";
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace

}  // namespace level_orders_display_test
