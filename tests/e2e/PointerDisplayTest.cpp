#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DemoCursor.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"

// The pointer as a player moves it, on the real game: the game draws its own cursor where the
// widget manager last saw the mouse, so a move that reaches the widgets late, or with the place
// the pointer had before, leaves the cursor behind.
namespace {

using namespace std::chrono_literals;

// No button is pressed and no key: each move alone must bring the cursor along (the splash screens
// wait for a click, so the board stays put).
TEST(PointerDisplay, TheGamesCursorFollowsAPointerMovedWithoutAClick) {
    e2e::GameInstall install;
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(game.WaitForScreen([](const e2e::Screenshot& shot) { return shot.CountColours() > 1; }).has_value());

    struct Point {
        int32_t x;
        int32_t y;
    };
    const std::vector<Point> points = {{200, 150}, {700, 500}, {300, 620}, {900, 120}};
    for (size_t index = 0; index < points.size(); ++index) {
        const Point& point = points[index];
        ASSERT_TRUE(game.MovePointer(point.x, point.y));
        const std::optional<e2e::Screenshot> shot = game.WaitForScreen(
                [&point](const e2e::Screenshot& s) { return e2e::ShowsTheCursorAt(s, point.x, point.y); }, 20s);
        ASSERT_TRUE(shot.has_value());
        EXPECT_TRUE(e2e::ShowsTheCursorAt(*shot, point.x, point.y)) << "no cursor at " << point.x << "," << point.y;
        if (index > 0) {
            EXPECT_FALSE(e2e::ShowsTheCursorAt(*shot, points[index - 1].x, points[index - 1].y))
                    << "the cursor stayed behind";
        }
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace
