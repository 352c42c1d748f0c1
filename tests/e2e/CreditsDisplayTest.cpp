#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/WindowGrab.h"

namespace credits_display_test {

// The demo's credits screen in the real game under Xvfb, reached by a returning player through
// the debug rules' board loader (F5): its backdrop, logo and back button, the title at the top
// right, the credit lines rising in the left column, and the back button leading to the town,
// which has its resources already and so shows no loading screen. The colours are those of
// tools/demo/images.tsv; the texts are drawn in white.
namespace {

using namespace std::chrono_literals;
using e2e::Sample;
using e2e::Screenshot;

constexpr const char* kCreditsBoard = "data/credits/credits.xml";
// Over the backdrop's lower band, clear of the lines, the logo and the back button.
constexpr int32_t kRestX = 980;
constexpr int32_t kRestY = 620;
// The back button (200 x 50 at (663, 714)).
constexpr int32_t kBackX = 763;
constexpr int32_t kBackY = 739;

// The backdrop between the lines' column and the logo, and right of the logo; the logo's and
// the back button's bodies inside their frames.
const std::vector<Sample> kCredits = {{"backdrop", 500, 450, 0x2a3a5a},
                                      {"backdrop right", 1000, 300, 0x2a3a5a},
                                      {"logo", 585, 235, 0x6a5a8a},
                                      {"back button", 670, 720, 0x4a5a6a}};
// The loading screen's backdrop left and right.
const std::vector<Sample> kLoadingScreen = {{"loading", 30, 300, 0x304050}, {"loading right", 1000, 300, 0x304050}};

// Where the title is written (its row centred on x 725, baseline 81), and the lines' column
// (centred on x 225), below the backdrop's own label.
constexpr e2e::ScreenArea kTitleArea{600, 50, 850, 95};
constexpr e2e::ScreenArea kLinesColumn{0, 50, 450, 768};

bool IsWhite(uint32_t pixel) {
    return ((pixel >> 16) & 0xffu) >= 220 && ((pixel >> 8) & 0xffu) >= 220 && (pixel & 0xffu) >= 220;
}

size_t CountWhite(const Screenshot& shot, const e2e::ScreenArea& area) {
    size_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            count += IsWhite(shot.Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The highest row of the area with white in it; none when there is none.
std::optional<int32_t> TopWhiteRow(const Screenshot& shot, const e2e::ScreenArea& area) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (IsWhite(shot.Pixel(x, y))) {
                return y;
            }
        }
    }
    return std::nullopt;
}

TEST(CreditsDisplay, TheTitleAndTheRisingLinesShowAndBackLeadsToTheTownWithoutLoading) {
    e2e::GameInstall install;
    ASSERT_NO_FATAL_FAILURE(e2e::PrepareReturningPlayer(install, {0, 1, 2}));
    e2e::GameOptions options;
    options.environment = {std::string("VELLMARSH_DEBUG_BOARD=") + kCreditsBoard};
    options.limit = 300s;
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(e2e::OpenDebugBoard(
            game, [](const Screenshot& s) { return e2e::Shows(s, kCredits); }, kRestX, kRestY, "credits_not_shown.ppm"))
            << game.Output();
    ASSERT_TRUE(game.MovePointer(kRestX, kRestY));

    // The title at once; the first line once it has risen into the screen.
    std::optional<Screenshot> first;
    const e2e::GameDeadline deadline(game, 60s);
    while (!deadline.Passed()) {
        first = game.TakeScreenshot();
        if (first.has_value() && CountWhite(*first, kTitleArea) > 20 && CountWhite(*first, kLinesColumn) > 20) {
            break;
        }
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(first.has_value());
    ASSERT_GT(CountWhite(*first, kTitleArea), 20u) << e2e::Describe(first, kCredits);
    const std::optional<int32_t> firstTop = TopWhiteRow(*first, kLinesColumn);
    ASSERT_TRUE(firstTop.has_value()) << "no line shows";
    // The lines rise at 40 pixels a second of the game's time.
    game.WaitForGameTime(1500ms);
    const std::optional<Screenshot> second = game.TakeScreenshot();
    ASSERT_TRUE(second.has_value());
    const std::optional<int32_t> secondTop = TopWhiteRow(*second, kLinesColumn);
    ASSERT_TRUE(secondTop.has_value());
    EXPECT_LT(*secondTop, *firstTop - 4) << "the lines have not moved up";
    EXPECT_GT(CountWhite(*second, kTitleArea), 20u) << "the title stays";

    // Back: the fade to black, then the town, and no loading screen on the way. The town's
    // resources are loaded, so a loading screen would show only briefly: the window is read many
    // times a second.
    const e2e::WindowGrab grab(game.window());
    ASSERT_TRUE(game.Click(kBackX, kBackY));
    bool town = false;
    bool loadingSeen = false;
    const e2e::GameDeadline townDeadline(game, 60s);
    while (!town && !townDeadline.Passed()) {
        const std::optional<Screenshot> shot = grab.Take();
        if (shot.has_value()) {
            loadingSeen = loadingSeen || e2e::Shows(*shot, kLoadingScreen);
            town = e2e::ShowsTheTown(*shot);
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(town) << "the town did not show";
    EXPECT_FALSE(loadingSeen) << "the town showed its loading screen";
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

}  // namespace

}  // namespace credits_display_test
