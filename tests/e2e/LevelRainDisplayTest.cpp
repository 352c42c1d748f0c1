#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

namespace level_rain_display_test {

// The rain of the demo's level 4 as a returning player sees it in the real game: once the story is
// skipped, the burnt forest's backdrop shows in its own colour, and while it rains the whole
// screen darkens, the backdrop with it. Colours are those of tools/demo/images.tsv.
namespace {

using namespace std::chrono_literals;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
constexpr uint32_t kBurntForest = 0x5a5048;
// The story's skip button, below the left of its box.
constexpr int32_t kStorySkipX = 230;
constexpr int32_t kStorySkipY = 608;
constexpr uint32_t kStorySkipButton = 0xb05a28;

// Points of the backdrop clear of the level's objects, spread along its top: a falling drop may
// cover one of them, never all.
struct Point {
    int32_t x;
    int32_t y;
};
constexpr Point kBackdrop[] = {{60, 100}, {160, 90}, {260, 110}, {60, 160}};

// The colour at the rain's full darkness: the backdrop under a black shade of 15 percent.
uint32_t Darkened(uint32_t colour) {
    uint32_t darkened = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
        const uint32_t channel = (colour >> shift) & 0xFF;
        darkened |= (channel * 217 + 127) / 255 << shift;
    }
    return darkened;
}

// The number of backdrop points that show the colour.
int32_t CountShowing(const e2e::Screenshot& shot, uint32_t colour) {
    int32_t count = 0;
    for (const Point& point : kBackdrop) {
        count += shot.Shows(point.x, point.y, colour, 3) ? 1 : 0;
    }
    return count;
}

bool WaitFor(const e2e::GameProcess& game, const std::function<bool(const e2e::Screenshot&)>& check,
             std::chrono::seconds limit, const char* failureShot) {
    const std::optional<e2e::Screenshot> shot = game.WaitForScreen(check, limit);
    if (shot.has_value() && check(*shot)) {
        return true;
    }
    if (shot.has_value()) {
        shot->Save(testing::TempDir() + failureShot);
    }
    return false;
}

TEST(LevelRainDisplay, TheRainDarkensTheBackdrop) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    e2e::GameOptions options;
    options.limit = 150s;
    const auto skipShown = [](const e2e::Screenshot& s) {
        return s.Shows(kStorySkipX, kStorySkipY, kStorySkipButton, 3);
    };
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevel(install, started, 4, {0, 1, 2, 3}, skipShown, kRestX, kRestY,
                                              "level_4_story.ppm", options));
    e2e::GameProcess& game = *started;
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kStorySkipX, kStorySkipY, kRestX, kRestY));

    const uint32_t dark = Darkened(kBurntForest);
    const int32_t points = static_cast<int32_t>(std::size(kBackdrop));
    // Dry, after the dialog's shade has gone: the backdrop in its own colour.
    ASSERT_TRUE(WaitFor(
            game, [&](const e2e::Screenshot& s) { return CountShowing(s, kBurntForest) == points; }, 20s,
            "level_4_dry.ppm"));
    // The rain comes within half a minute and darkens the backdrop within three seconds more.
    EXPECT_TRUE(WaitFor(
            game, [&](const e2e::Screenshot& s) { return CountShowing(s, dark) >= points - 1; }, 50s,
            "level_4_rain.ppm"));
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace

}  // namespace level_rain_display_test
