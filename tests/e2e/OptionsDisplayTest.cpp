#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demogen/WcagContrast.h"
#include "e2e/DialogColours.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelOnePlay.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/ToolRun.h"
#include "e2e/TownScreens.h"

namespace options_display_test {

// The options dialog as a player meets it in the real game under Xvfb: from the town's main menu,
// its full-screen box as the window stands and its volume sliders worked with the real mouse and
// kept in the settings file; from a level, its
// restart, which loads the level anew, and its way back to the town. What the game shows is read
// back from its window at points of the demo's pictures (tools/demo/images.tsv).
namespace {

using namespace std::chrono_literals;
using e2e::Sample;

// The town's options picture (420 x 620) centred on the screen, and its widgets at their places
// in the town's layout.
constexpr int32_t kTownLeft = 512 - 420 / 2;
constexpr int32_t kTownHeight = 620;
constexpr int32_t kTownTop = 384 - kTownHeight / 2;
constexpr int32_t kSliderLength = 205;
constexpr int32_t kThumbLength = 20;
constexpr int32_t kSliderLeft = kTownLeft + 59;
constexpr int32_t kMusicSliderTop = kTownTop + 109;
constexpr int32_t kSoundSliderTop = kTownTop + 173;
constexpr int32_t kTrackHeight = 16;
constexpr int32_t kOkX = 512;
constexpr int32_t kTownOkY = kTownTop + kTownHeight - 70 + 22;
// The level's options picture (420 x 660), its restart and town buttons (160 x 44, 4 pixels left
// of the centre) and its OK.
constexpr int32_t kLevelTop = 384 - 660 / 2;
constexpr int32_t kLevelButtonX = 512 - 4;
constexpr int32_t kRestartY = kLevelTop + 489 + 22;
constexpr int32_t kTownY = kLevelTop + 538 + 22;
// The level's menu button (88 x 88 at (926, 670)).
constexpr int32_t kMenuX = 970;
constexpr int32_t kMenuY = 714;

constexpr uint32_t kPanel = e2e::kDialogPanel;
constexpr uint32_t kWideButton = e2e::kDialogButton;
constexpr uint32_t kDifficultyButton = 0x6a6a8a;
constexpr uint32_t kTrack = 0x8a7a5a;
constexpr uint32_t kMusicThumb = 0xa04a6a;
constexpr uint32_t kSoundThumb = 0x3a6aa0;
constexpr uint32_t kUncheckedRing = 0x8a7a5a;

// The town's options, from their picture to their buttons: the panel left of the texts, OK and
// credits, the hard button (the player plays in normal mode, whose button shows chosen), a
// track's left end and the full-screen box. The game asks for full screen at its start; the
// display tests' screen (1280 x 1024) has no mode of the game's size, so the game goes on in a
// window, and the box shows it unchecked: its ring, the panel through its middle.
constexpr int32_t kFullScreenBoxLeft = kTownLeft + 245;
constexpr int32_t kFullScreenBoxMiddle = kTownTop + 207 + 14;
const std::vector<Sample> kTownOptions = {
        {"panel", kTownLeft + 20, kTownTop + 150, kPanel},
        {"OK button", kOkX - 50, kTownOkY, kWideButton},
        {"credits button", kOkX - 50, kTownTop + kTownHeight - 125 + 22, kWideButton},
        {"hard button", kOkX - 50, kTownTop + kTownHeight - 245 + 20, kDifficultyButton},
        {"music track", kSliderLeft + kSliderLength - 6, kMusicSliderTop + 8, kTrack},
        {"full-screen box's ring", kFullScreenBoxLeft + 1, kFullScreenBoxMiddle, kUncheckedRing},
        {"full-screen box's middle", kFullScreenBoxLeft + 14, kFullScreenBoxMiddle, kPanel},
};
// The level's options: their panel and the restart and town buttons.
const std::vector<Sample> kLevelOptions = {
        {"panel", kTownLeft + 20, kLevelTop + 150, kPanel},
        {"restart button", kLevelButtonX - 50, kRestartY, kWideButton},
        {"town button", kLevelButtonX - 50, kTownY, kWideButton},
};

// The settings file's number attribute; -1 when it is missing.
int32_t SettingOf(const std::string& settings, const std::string& name) {
    return e2e::NumberAfter(settings, name + "=\"");
}

std::string ReadSettings(const e2e::GameInstall& install) {
    const std::filesystem::path path = install.userFolder() / "settings.xml";
    return std::filesystem::exists(path) ? e2e::ReadFile(path) : std::string();
}

// A thumb's left edge on the slider's row: the first column, from the left, of a few pixels of its
// colour; -1 when none shows.
int32_t ThumbLeft(const e2e::Screenshot& shot, int32_t sliderTop, uint32_t colour) {
    const int32_t y = sliderTop + kTrackHeight / 2;
    for (int32_t x = kSliderLeft; x < kSliderLeft + kSliderLength; ++x) {
        if (e2e::ShowsAt(shot, x, y, colour) && e2e::ShowsAt(shot, x + 4, y, colour)) {
            // The thumb's frame of 2 pixels lies before its colour.
            return x - 2;
        }
    }
    return -1;
}

// The left button held down at the point, the pointer moved by dx in steps as a hand moves it,
// and let go.
void Drag(const e2e::GameProcess& game, int32_t x, int32_t y, int32_t dx) {
    ASSERT_TRUE(game.MovePointer(x, y));
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(e2e::RunTool({"xdotool", "mousedown", "1"}).status, 0);
    std::this_thread::sleep_for(300ms);
    constexpr int32_t kSteps = 5;
    for (int32_t step = 1; step <= kSteps; ++step) {
        ASSERT_TRUE(game.MovePointer(x + dx * step / kSteps, y));
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(e2e::RunTool({"xdotool", "mouseup", "1"}).status, 0);
}

TEST(OptionsDisplay, FromTheTownTheBoxShowsTheWindowAndTheSlidersChangeTheVolumesThatTheSettingsFileKeeps) {
    e2e::GameInstall install;
    e2e::WriteTownPlayer(install, {"Ann", {0}, 0});
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(170);
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheMainMenu, 90s, "options_main_menu"))
            << "the main menu does not show";

    // The main menu's options button opens the options over the town.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kLeftButtonX,
                                               (e2e::kMenuButtonTop + e2e::kMenuButtonBottom) / 2, e2e::kTownRestX,
                                               e2e::kTownRestY));
    std::string description;
    ASSERT_TRUE(e2e::WaitForSamples(game, kTownOptions, 15s, "options_town", &description)) << description;
    const std::optional<e2e::Screenshot> opened = game.TakeScreenshot();
    ASSERT_TRUE(opened.has_value());
    opened->Save(testing::TempDir() + "options_town.ppm");

    // The labels as the player reads them: the lightest pixel of each check box's label, and of
    // the OK button's, stands out from the panel or the button it is written on.
    const auto lightest = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        uint32_t found = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                const uint32_t pixel = opened->Pixel(x, y);
                if (wcag::ContrastRatioOfRgb(pixel, 0) > wcag::ContrastRatioOfRgb(found, 0)) {
                    found = pixel;
                }
            }
        }
        return found;
    };
    for (const int32_t baseline : {kTownTop + 238, kTownTop + 279, kTownTop + 320}) {
        EXPECT_GE(wcag::ContrastRatioOfRgb(lightest(kTownLeft + 50, baseline - 12, kTownLeft + 240, baseline),
                                           opened->Pixel(kTownLeft + 20, baseline - 6)),
                  wcag::kTextContrast)
                << "the label on the line of " << baseline;
    }
    EXPECT_GE(wcag::ContrastRatioOfRgb(lightest(kOkX - 70, kTownOkY - 16, kOkX + 70, kTownOkY + 16),
                                       opened->Pixel(kOkX - 74, kTownOkY)),
              wcag::kTextContrast)
            << "the OK button's label";

    // The first start's volumes: music 20 (its thumb 37 pixels along the track's 185), sound 70.
    const int32_t musicThumb = ThumbLeft(*opened, kMusicSliderTop, kMusicThumb);
    EXPECT_NEAR(musicThumb, kSliderLeft + 37, 1);
    ASSERT_GE(musicThumb, 0);
    const int32_t soundThumb = ThumbLeft(*opened, kSoundSliderTop, kSoundThumb);
    EXPECT_NEAR(soundThumb, kSliderLeft + 129, 1);

    // The music thumb dragged 100 pixels to the right: 137 of 185 pixels, a volume of 74.
    ASSERT_NO_FATAL_FAILURE(Drag(game, musicThumb + kThumbLength / 2, kMusicSliderTop + kTrackHeight / 2, 100));
    // The sound track pressed 30 pixels from its left end: 30 of 205 pixels, a volume of 14.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kSliderLeft + 30, kSoundSliderTop + kTrackHeight / 2,
                                               e2e::kTownRestX, e2e::kTownRestY));
    const auto moved = [](const e2e::Screenshot& s) {
        return std::abs(ThumbLeft(s, kMusicSliderTop, kMusicThumb) - (kSliderLeft + 137)) <= 1 &&
               std::abs(ThumbLeft(s, kSoundSliderTop, kSoundThumb) - (kSliderLeft + 27)) <= 1;
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, moved, 10s, "options_town_moved")) << "the thumbs do not follow";

    // OK: the options fade out over the town, and their going writes the settings file.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kOkX, kTownOkY, e2e::kTownRestX, e2e::kTownRestY));
    EXPECT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheMainMenu, 15s, "options_town_closed"))
            << "the main menu does not come back";
    std::string settings;
    for (int32_t tries = 0; tries < 50 && SettingOf(settings, "MusicVolume") != 74; ++tries) {
        std::this_thread::sleep_for(200ms);
        settings = ReadSettings(install);
    }
    EXPECT_EQ(SettingOf(settings, "MusicVolume"), 74) << settings;
    EXPECT_EQ(SettingOf(settings, "SfxVolume"), 14) << settings;

    // The first press after the options have gone answers: play opens town mode.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kPlayX, e2e::kPlayY, e2e::kTownRestX, e2e::kTownRestY));
    EXPECT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTownMode, 15s, "options_town_play"))
            << "the first press on play after the options is lost";

    EXPECT_EQ(game.Quit(), 0) << game.Output();
    settings = ReadSettings(install);
    EXPECT_EQ(SettingOf(settings, "MusicVolume"), 74) << settings;
    EXPECT_EQ(SettingOf(settings, "SfxVolume"), 14) << settings;
    EXPECT_EQ(SettingOf(settings, "IsWindowed"), 0) << "the full screen asked for stays the setting\n" << settings;
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

TEST(OptionsDisplay, FromALevelRestartLoadsItAnewAndTownReturnsToTheTownInTownMode) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    namespace level_one = e2e::level_one;
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevel(install, started, 1, {0}, level_one::ShowsTheMeadow, level_one::kRestX,
                                              level_one::kRestY, "options_level_1.ppm"));
    e2e::GameProcess& game = *started;

    // The level's menu button opens the options of a level.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kMenuX, kMenuY, level_one::kRestX, level_one::kRestY));
    std::string description;
    ASSERT_TRUE(e2e::WaitForSamples(game, kLevelOptions, 15s, "options_level", &description)) << description;

    // Restart: the level goes and comes back.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kLevelButtonX, kRestartY, level_one::kRestX, level_one::kRestY));
    const auto gone = [](const e2e::Screenshot& s) {
        return !level_one::ShowsTheMeadow(s) && !e2e::Shows(s, kLevelOptions);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, gone, 30s, "options_restart_gone")) << "restart does not leave the level";
    ASSERT_TRUE(e2e::ClickUntilShown(game, level_one::ShowsTheMeadow, level_one::kRestX, level_one::kRestY,
                                     "options_restart_back.ppm"))
            << "the level does not come back";
    const std::optional<e2e::Screenshot> again = game.TakeScreenshot();
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(e2e::ShowsTheTown(*again));

    // Opened again, town: the town in town mode.
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kMenuX, kMenuY, level_one::kRestX, level_one::kRestY));
    ASSERT_TRUE(e2e::WaitForSamples(game, kLevelOptions, 15s, "options_level_again", &description)) << description;
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, kLevelButtonX, kTownY, level_one::kRestX, level_one::kRestY));
    EXPECT_TRUE(
            e2e::ClickUntilShown(game, e2e::ShowsTownMode, e2e::kTownRestX, e2e::kTownRestY, "options_town_mode.ppm"))
            << "town does not lead to town mode";

    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

}  // namespace

}  // namespace options_display_test
