#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/TownScreens.h"

// The game as it ships: the Release executable in the program folder that ./play lays out
// (VELLMARSH_RELEASE_GAME, which ./run-tests builds before the display tests), within its size,
// run on a copy of that folder under Xvfb by a returning player's clicks: the main menu, its
// options, town mode, the level select, a level and the level's options. What it shows is read
// back from its window at points of the demo's pictures (tools/demo/images.tsv).
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Sample;

// The options dialog as the town opens it (420 x 620, centred) and as a level opens it
// (420 x 660): the panel's fill inside its top left and bottom right corners.
const std::vector<Sample> kTownOptions = {{"town options, top left", 322, 94, e2e::kDialogPanel},
                                          {"town options, bottom right", 702, 674, e2e::kDialogPanel}};
const std::vector<Sample> kLevelOptions = {{"level options, top left", 322, 74, e2e::kDialogPanel},
                                           {"level options, bottom right", 702, 694, e2e::kDialogPanel}};
// The options' OK button, 160 x 44, centred on the dialog: 70 pixels above the bottom of the
// town's, and 69 above that of a level's, 4 pixels left of the middle.
constexpr int32_t kTownOkX = 512;
constexpr int32_t kTownOkY = 384 - 620 / 2 + 620 - 70 + 22;
constexpr int32_t kLevelOkX = 512 - 4;
constexpr int32_t kLevelOkY = 384 - 660 / 2 + 660 - 69 + 22;
// The level select: its backdrop beside the level buttons and the darker band of its lower
// third; its back button at the bottom centre.
const std::vector<Sample> kLevelSelect = {{"level select backdrop", 900, 250, 0x3a5a3a},
                                          {"level select lower band", 60, 700, 0x1d2d1d}};
constexpr int32_t kSelectBackX = 512;
constexpr int32_t kSelectBackY = 741;
// A level's menu button (88 x 88 at (926, 670)).
constexpr int32_t kLevelMenuX = 970;
constexpr int32_t kLevelMenuY = 714;
// Where the pointer rests in level 2.
constexpr int32_t kLevelRestX = 20;
constexpr int32_t kLevelRestY = 200;

bool ShowsLevelTwo(const e2e::Screenshot& shot) {
    return e2e::ShowsAt(shot, e2e::kLevelTwoBackdropX, e2e::kLevelTwoBackdropY, e2e::kRiverBackdrop);
}

// Presses the button until the check holds, as a player presses again a button that did not
// answer (the town takes no press while its splash pictures are still fading out); false when it
// does not hold after a few presses. The last screenshot is then kept under the name.
bool PressUntil(const e2e::GameProcess& game, int32_t x, int32_t y,
                const std::function<bool(const e2e::Screenshot&)>& check, int32_t restX, int32_t restY,
                const std::string& name) {
    constexpr int32_t kPresses = 4;
    for (int32_t press = 1; press <= kPresses; ++press) {
        e2e::ClickAndLeave(game, x, y, restX, restY);
        if (e2e::WaitForOrKeep(game, check, 8s, name)) {
            return true;
        }
    }
    return false;
}

std::function<bool(const e2e::Screenshot&)> Showing(const std::vector<Sample>& samples) {
    return [&samples](const e2e::Screenshot& s) {
        return e2e::Shows(s, samples);
    };
}

// Presses the options' OK and waits until the dialog has gone.
void CloseTheOptions(const e2e::GameProcess& game, const std::vector<Sample>& options, int32_t okX, int32_t okY,
                     int32_t restX, int32_t restY, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, okX, okY, restX, restY));
    const auto gone = [&options](const e2e::Screenshot& s) {
        return !e2e::Shows(s, options);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, gone, 15s, name)) << "the options stay open";
}

TEST(ShippedGameDisplay, TheReleaseProgramFolderReachesTheTownItsOptionsTheLevelSelectALevelAndItsOptions) {
    ASSERT_TRUE(fs::is_regular_file(fs::path(VELLMARSH_RELEASE_GAME) / "vellmarsh"))
            << "no shipped game at " << VELLMARSH_RELEASE_GAME << ": ./run-tests builds it, as ./play does";
    e2e::GameInstall install(VELLMARSH_RELEASE_GAME);
    // The shipped program carries no sanitizer, as the test build's does.
    EXPECT_EQ(e2e::ReadFile(install.executable()).find("__asan_init"), std::string::npos)
            << install.executable() << " is a sanitized build";
    // The executable and the demo content stay a small download.
    constexpr std::uintmax_t kShippedBytes = 16u << 20;
    std::uintmax_t shipped = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(install.program())) {
        shipped += entry.is_regular_file() ? entry.file_size() : 0;
    }
    EXPECT_LT(shipped, kShippedBytes) << "bytes in the program folder";
    e2e::WriteTownPlayer(install, {"Ann", {0, 1}, 0});
    fs::copy_file(install.program() / "data/game_settings_debug.xml", install.program() / "data/game_settings.xml",
                  fs::copy_options::overwrite_existing);
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(240);
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/levels/level_2.xml"};
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();

    // The main menu behind the town's splashes, and its options.
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheMainMenu, 90s, "shipped_main_menu")) << game.Output();
    ASSERT_TRUE(PressUntil(game, e2e::kLeftButtonX, e2e::kPlayY - 6, Showing(kTownOptions), e2e::kTownRestX,
                           e2e::kTownRestY, "shipped_town_options"))
            << "the main menu's options do not open\n"
            << e2e::Describe(game.TakeScreenshot(), kTownOptions);
    ASSERT_NO_FATAL_FAILURE(CloseTheOptions(game, kTownOptions, kTownOkX, kTownOkY, e2e::kTownRestX, e2e::kTownRestY,
                                            "shipped_town_options_open"));

    // Play: town mode, its level select and back to town mode; from there a level, by the debug
    // rules' board loader, past its loading screen's tip.
    ASSERT_TRUE(PressUntil(game, e2e::kPlayX, e2e::kPlayY, e2e::ShowsTownMode, e2e::kTownRestX, e2e::kTownRestY,
                           "shipped_town_mode"))
            << "play opens no town mode";
    ASSERT_TRUE(PressUntil(game, e2e::kLeftButtonX, (e2e::kMenuButtonTop + e2e::kMenuButtonBottom) / 2,
                           Showing(kLevelSelect), e2e::kTownRestX, e2e::kTownRestY, "shipped_level_select"))
            << "town mode's select-level button opens no level select\n"
            << e2e::Describe(game.TakeScreenshot(), kLevelSelect);
    ASSERT_TRUE(PressUntil(game, kSelectBackX, kSelectBackY, e2e::ShowsTownMode, e2e::kTownRestX, e2e::kTownRestY,
                           "shipped_level_select_back"))
            << "the level select's back button does not return to town mode";
    ASSERT_TRUE(e2e::OpenDebugBoard(game, ShowsLevelTwo, kLevelRestX, kLevelRestY, "shipped_level.ppm"))
            << game.Output();

    // The level's menu button opens the options as a level has them.
    ASSERT_TRUE(PressUntil(game, kLevelMenuX, kLevelMenuY, Showing(kLevelOptions), kLevelRestX, kLevelRestY,
                           "shipped_level_options"))
            << "the level's menu button opens no options\n"
            << e2e::Describe(game.TakeScreenshot(), kLevelOptions);
    ASSERT_NO_FATAL_FAILURE(CloseTheOptions(game, kLevelOptions, kLevelOkX, kLevelOkY, kLevelRestX, kLevelRestY,
                                            "shipped_level_options_open"));
    EXPECT_TRUE(e2e::WaitForOrKeep(game, ShowsLevelTwo, 15s, "shipped_level_again")) << "the level does not come back";

    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

}  // namespace
