#include "e2e/ReturningPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/LevelWinSteps.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the log says once a board's loading screen has gone: a press from then on reaches the board.
constexpr const char* kLoadingScreenGone = "Loading: the loading screen is gone";

// Until the board shows (the check holds), once a second: while the town shows and pressF5 asks for
// it, F5 every few seconds (held until the game has taken it); otherwise a click at the resting
// point, past a loading screen's tip, until the log says (past its first lines, from) that the
// loading screen has gone, after which a click would reach the board itself. Each press waits until
// the game has taken it; they go on for the limit by the game's own clock, so a busy machine that
// makes them come late gets as far. The last screenshot is saved under the name on failure.
bool PressUntilShown(const GameProcess& game, const std::function<bool(const Screenshot&)>& shown, int32_t restX,
                     int32_t restY, const char* failureShot, bool pressF5, std::chrono::seconds limit, size_t from) {
    std::optional<Screenshot> shot;
    const GameDeadline deadline(game, limit);
    auto nextKey = std::chrono::steady_clock::now();
    while (!deadline.Passed()) {
        shot = game.TakeScreenshot();
        if (shot.has_value() && shown(*shot)) {
            return true;
        }
        if (game.HasTimedLog() && game.WaitForLog({kLoadingScreenGone}, from, 0ms).has_value()) {
            // Nothing more to press: the board fades in.
            shot = game.WaitForScreen(shown, kHangCeiling);
            if (shot.has_value() && shown(*shot)) {
                return true;
            }
            break;
        }
        bool taken = true;
        if (pressF5 && shot.has_value() && ShowsTheTown(*shot)) {
            if (std::chrono::steady_clock::now() >= nextKey) {
                taken = game.PressKey("F5");
                nextKey = std::chrono::steady_clock::now() + 5s;
            }
        } else {
            taken = game.Click(restX, restY);
        }
        if (!taken) {
            break;
        }
        std::this_thread::sleep_for(1s);
    }
    if (shot.has_value()) {
        shot->Save(testing::TempDir() + failureShot);
    }
    std::fprintf(stderr, "Not shown: %s; the game's log ends:\n%s", failureShot, game.LogEnd().c_str());
    return false;
}

// Over the town's backdrop, clear of its buttons, persons and buildings.
constexpr int32_t kSplashClickX = 600;
constexpr int32_t kSplashClickY = 190;

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
}

}  // namespace

bool ShowsAt(const Screenshot& shot, int32_t x, int32_t y, uint32_t colour) {
    constexpr int32_t kTolerance = 6;
    return shot.width() == 1024 && shot.height() == 768 && shot.Shows(x, y, colour, kTolerance);
}

bool ShowsTheTown(const Screenshot& shot) {
    // The town's HUD bar (tools/demo/images.tsv), left of the main menu's buttons and under the
    // store panel's column.
    constexpr uint32_t kHudBar = 0x3a3a4a;
    return ShowsAt(shot, 30, 740, kHudBar) && ShowsAt(shot, 1000, 760, kHudBar);
}

void PrepareReturningPlayer(const GameInstall& install, const std::vector<int32_t>& levelsWon) {
    {
        GameProcess game(install);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_EQ(game.Quit(), 0) << game.Output();
    }
    const fs::path profilesPath = install.userFolder() / "profiles.xml";
    std::string profiles = ReadFile(profilesPath);
    std::string results;
    for (const int32_t level : levelsWon) {
        results += "<level_result level_id=\"" + std::to_string(level) + "\" result=\"3\" />";
    }
    ASSERT_NO_FATAL_FAILURE(Replace(profiles, "<level_results />", "<level_results>" + results + "</level_results>"));
    ASSERT_NO_FATAL_FAILURE(
            Replace(profiles, "<flag name=\"tech_user\" val=\"yes\" />", "<flag name=\"tech_user\" val=\"no\" />"));
    const std::string flag = "<flag name=\"game_tutor_completed\" val=\"yes\" />";
    if (profiles.find("<flags />") != std::string::npos) {
        ASSERT_NO_FATAL_FAILURE(Replace(profiles, "<flags />", "<flags>" + flag + "</flags>"));
    } else {
        ASSERT_NO_FATAL_FAILURE(Replace(profiles, "<flags>", "<flags>" + flag));
    }
    std::ofstream(profilesPath, std::ios::binary | std::ios::trunc) << profiles;
    fs::copy_file(install.program() / "data/game_settings_debug.xml", install.program() / "data/game_settings.xml",
                  fs::copy_options::overwrite_existing);
}

bool OpenDebugBoard(const GameProcess& game, const std::function<bool(const Screenshot&)>& shown, int32_t restX,
                    int32_t restY, const char* failureShot) {
    // A returning player's first town shows the splash pictures first; a click on one that is
    // fully shown ends it early. The clicks go where the town has nothing to press, once the game
    // shows what its updates make: a click before its first frame after one may go unseen.
    if (game.HasTimedLog() && !game.WaitForLog({kFirstUpdatedFrame}).has_value()) {
        return false;
    }
    const GameDeadline deadline(game, 90s);
    for (;;) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
        if (shot.has_value() && ShowsTheTown(*shot)) {
            break;
        }
        if (deadline.Passed()) {
            return false;
        }
        game.Click(kSplashClickX, kSplashClickY);
    }
    return PressUntilShown(game, shown, restX, restY, failureShot, true, 120s, game.Log().size());
}

void StartOnLevel(const GameInstall& install, std::unique_ptr<GameProcess>& game, int32_t level,
                  const std::vector<int32_t>& levelsWon, const std::function<bool(const Screenshot&)>& shown,
                  int32_t restX, int32_t restY, const char* failureShot, GameOptions options) {
    ASSERT_NO_FATAL_FAILURE(PrepareReturningPlayer(install, levelsWon));
    options.environment.push_back("VELLMARSH_DEBUG_BOARD=data/levels/level_" + std::to_string(level) + ".xml");
    // The town's splash pictures and loading come before the level.
    options.limit = std::max(options.limit, std::chrono::seconds(180));
    game = std::make_unique<GameProcess>(install, std::vector<std::string>{}, options);
    ASSERT_TRUE(game->WaitForWindow()) << game->Output();
    ASSERT_TRUE(OpenDebugBoard(*game, shown, restX, restY, failureShot)) << game->Output();
}

void StartOnLevelTwo(const GameInstall& install, std::unique_ptr<GameProcess>& game, int32_t restX, int32_t restY,
                     const char* failureShot) {
    const auto levelShown = [](const Screenshot& s) {
        return ShowsAt(s, kLevelTwoBackdropX, kLevelTwoBackdropY, kRiverBackdrop);
    };
    StartOnLevel(install, game, 2, {0, 1, 2}, levelShown, restX, restY, failureShot);
}

void ClickAndLeave(const GameProcess& game, int32_t x, int32_t y, int32_t restX, int32_t restY,
                   std::chrono::milliseconds dwell, const std::function<bool()>& wanted) {
    ASSERT_TRUE(game.MovePointerAndWait(x, y));
    std::this_thread::sleep_for(dwell);
    if (!wanted || wanted()) {
        ASSERT_TRUE(game.Click(x, y));
        std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(game.MovePointer(restX, restY));
}

bool ClickUntilShown(const GameProcess& game, const std::function<bool(const Screenshot&)>& shown, int32_t restX,
                     int32_t restY, const char* failureShot, std::optional<size_t> from) {
    return PressUntilShown(game, shown, restX, restY, failureShot, false, 90s, from.value_or(game.Log().size()));
}

}  // namespace e2e
