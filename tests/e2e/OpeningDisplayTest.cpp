#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/LevelZeroPlay.h"
#include "e2e/NewPlayerRun.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"
#include "e2e/TownScreens.h"

// The demo's opening played by the real game: the splash screens, the start cut scene and the
// switch to the first level for a new player, who plays it to its win, names the player the game
// made, keeps the hard game, sees the statistics and goes on to the town; the town for a
// returning one. What the game shows
// is read back from the window and compared with the layout of the demo's pictures at sampled
// points; the colours are those of tools/demo/images.tsv.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 0xRRGGBB.
struct Sample {
    int32_t x;
    int32_t y;
    uint32_t colour;
};

// The splash pictures: the fill above and below the band, the band (the fill at half strength).
const std::vector<Sample> kSplash1 = {{20, 20, 0x2c4a6e}, {1000, 740, 0x2c4a6e}, {20, 384, 0x162537}};
const std::vector<Sample> kSplash2 = {{20, 20, 0x3c6e4a}, {1000, 740, 0x3c6e4a}, {20, 384, 0x1e3725}};
// The start cut scene: its backdrop left of the flag, the text back along the bottom left of the
// text, the skip button at the top right and its back below it.
const std::vector<Sample> kCutScene = {
        {30, 300, 0x4a7a9a}, {20, 700, 0x1a2230}, {1004, 700, 0x1a2230}, {910, 16, 0xb05a28}, {960, 51, 0x1a2230}};
// The finish cut scene: its backdrop, the text back and the skip button.
const std::vector<Sample> kFinishCutScene = {{30, 300, 0x5a8a4a}, {20, 700, 0x1a2230}, {910, 16, 0xb05a28}};
// The town's main menu: the bar of the town's HUD along the bottom, left of the buttons and under
// the store's column, and the play button at the bottom centre; all at half their brightness
// under the shade of a dialog.
const std::vector<Sample> kShadedMainMenu = {{30, 740, 0x1c1c24}, {1000, 760, 0x1c1c24}, {392, 720, 0x1c441c}};
// Level 0's backdrop, the station platform: left of the luggage and the customers, its darker
// platform edge below the workers, and at the right under the train's steam.
const std::vector<Sample> kLevel0 = {{30, 250, 0x6a7a5a}, {500, 620, 0x353d2d}, {1000, 300, 0x6a7a5a}};
// Level 0's two workers standing at their places (380, 560) and (540, 560): each frame is drawn
// centred 12 pixels above the feet, and inside its dark border the worker's atlas colour shows at
// the top left and the bottom right, clear of the letter and the frame marks.
const std::vector<Sample> kLevel0Workers = {
        {364, 524, 0xe0c020}, {396, 566, 0xe0c020}, {524, 524, 0xe0c020}, {556, 566, 0xe0c020}};
// Where the phrases are written: the text back between its frame and the margins.
constexpr int32_t kTextLeft = 40;
constexpr int32_t kTextRight = 990;
constexpr int32_t kTextTop = 662;
constexpr int32_t kTextBottom = 765;
// Away from everything sampled: clicks there reach the board, not the skip button.
constexpr int32_t kSceneClickX = 330;
constexpr int32_t kSceneClickY = 560;

int32_t Channel(uint32_t colour, int32_t shift) {
    return static_cast<int32_t>((colour >> shift) & 0xffu);
}

bool Near(uint32_t a, uint32_t b) {
    constexpr int32_t kTolerance = 6;
    return std::abs(Channel(a, 16) - Channel(b, 16)) <= kTolerance &&
           std::abs(Channel(a, 8) - Channel(b, 8)) <= kTolerance &&
           std::abs(Channel(a, 0) - Channel(b, 0)) <= kTolerance;
}

bool Shows(const e2e::Screenshot& shot, const std::vector<Sample>& samples) {
    return shot.width() == 1024 && shot.height() == 768 &&
           std::all_of(samples.begin(), samples.end(),
                       [&](const Sample& s) { return Near(shot.Pixel(s.x, s.y), s.colour); });
}

std::string Describe(const e2e::Screenshot& shot, const std::vector<Sample>& samples) {
    std::string text;
    for (const Sample& s : samples) {
        char line[80];
        std::snprintf(line, sizeof line, "(%d, %d): %06x, expected %06x\n", static_cast<int>(s.x),
                      static_cast<int>(s.y), static_cast<unsigned>(shot.Pixel(s.x, s.y)),
                      static_cast<unsigned>(s.colour));
        text += line;
    }
    return text;
}

// The pixels of the text band that are not the band's own colour: the phrase being shown.
std::vector<uint32_t> PhrasePixels(const e2e::Screenshot& shot) {
    std::vector<uint32_t> pixels;
    for (int32_t y = kTextTop; y < kTextBottom; ++y) {
        for (int32_t x = kTextLeft; x < kTextRight; ++x) {
            const uint32_t pixel = shot.Pixel(x, y);
            pixels.push_back(Near(pixel, 0x1a2230) ? 0 : pixel);
        }
    }
    return pixels;
}

size_t Lit(const std::vector<uint32_t>& pixels) {
    return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }));
}

// Whether the name holds "_" and four digits: a numbered frame or sound variant.
bool Numbered(const std::string& name) {
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
        if (name.size() >= at + 5 && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                                 name.begin() + static_cast<std::ptrdiff_t>(at) + 5,
                                                 [](char c) { return c >= '0' && c <= '9'; })) {
            return true;
        }
    }
    return false;
}

// The paths inside the program folder the game looked up in vain, but for the probes it makes by
// design: the optional archive, alpha masks ("_x.png") and alpha videos ("x_.ogv"), seasonal and
// hover variants, numbered frames, sound variants and splash pictures past the last, a picture's description, a
// sound's other extensions and other picture formats, and the caches a first start writes (the
// index files at the top of the folder and under images/).
std::vector<std::string> MissingInProgram(const std::vector<std::string>& missing, const fs::path& program) {
    const std::string root = program.string() + "/";
    std::vector<std::string> left;
    for (const std::string& path : missing) {
        if (path.rfind(root, 0) != 0) {
            continue;
        }
        const std::string name = path.substr(root.size());
        const fs::path file(name);
        const std::string ext = file.extension().string();
        const std::string stem = file.stem().string();
        const bool probe = name == "main.pak" || name.rfind("splashes/splash_", 0) == 0 || stem.rfind('_', 0) == 0 ||
                           (!stem.empty() && stem.back() == '_') || name.find("_autumn") != std::string::npos ||
                           name.find("_winter") != std::string::npos || name.find("_spring") != std::string::npos ||
                           name.find("_over") != std::string::npos || name.find("weather_") != std::string::npos ||
                           Numbered(name) || ext == ".xml" || ext == ".bnm" || ext == ".wav" || ext.empty() ||
                           ext == ".jpg" || ext == ".jpeg" || ext == ".webp" || ext == ".tga" || ext == ".gif" ||
                           ext == ".bmp";
        if (!probe) {
            left.push_back(name);
        }
    }
    return left;
}

// Waits until the phrase shown stands still between two screenshots: what a click revealed has
// been drawn, however busy the machine.
std::optional<e2e::Screenshot> WaitForStillPhrase(const e2e::GameProcess& game) {
    std::vector<uint32_t> before;
    return game.WaitForScreen(
            [&before](const e2e::Screenshot& shot) {
                std::vector<uint32_t> now = PhrasePixels(shot);
                const bool still = Lit(now) > 0 && now == before;
                before = std::move(now);
                return still;
            },
            5s);
}

// After the pause, the phrase shown is still the one expected; a busy machine may take the
// screenshot too late to tell (past until), which is said instead. A differing screen is kept
// under the name for a person to look at.
void ExpectPhraseStays(const e2e::GameProcess& game, std::chrono::milliseconds pause,
                       const std::vector<uint32_t>& expected, std::chrono::steady_clock::time_point until,
                       const char* what, const char* name) {
    std::this_thread::sleep_for(pause);
    const std::optional<e2e::Screenshot> shot = game.TakeScreenshot();
    ASSERT_TRUE(shot.has_value());
    if (std::chrono::steady_clock::now() >= until) {
        std::printf("The screenshot came too late to tell whether %s.\n", what);
        return;
    }
    const bool stays = PhrasePixels(*shot) == expected;
    EXPECT_TRUE(stays) << what;
    if (!stays) {
        shot->Save(testing::TempDir() + name + ".ppm");
    }
}

// Waits for the screen the samples describe; on a miss the last screenshot is kept for a person
// to look at.
std::optional<e2e::Screenshot> WaitFor(const e2e::GameProcess& game, const std::vector<Sample>& samples,
                                       const std::string& what, std::chrono::milliseconds limit = 30s) {
    std::optional<e2e::Screenshot> shot =
            game.WaitForScreen([&](const e2e::Screenshot& s) { return Shows(s, samples); }, limit);
    if (!shot.has_value() || !Shows(*shot, samples)) {
        if (shot.has_value()) {
            shot->Save(testing::TempDir() + what + ".ppm");
        }
        ADD_FAILURE() << "no " << what << " on the screen"
                      << (shot.has_value() ? ":\n" + Describe(*shot, samples) : std::string());
        return std::nullopt;
    }
    return shot;
}

// The name dialog fades in over the shade; waits until its prompt is written whole and its greyed
// Cancel has faded in with it (the text reads well before the fade ends), and returns the screen
// that shows both, or the last screen and what differed in it.
struct PromptShot {
    std::optional<e2e::Screenshot> shot;
    std::string differences;
    bool cancelDisabled = false;
};

PromptShot WaitForTheNamePrompt(const e2e::GameProcess& game, const fs::path& program) {
    PromptShot result;
    result.shot = game.WaitForScreen(
            [&](const e2e::Screenshot& s) {
                result.differences = e2e::CompareTheNamePrompt(s, program);
                result.cancelDisabled = e2e::ShowsTheCancelDisabled(s);
                return result.differences.empty() && result.cancelDisabled;
            },
            10s);
    return result;
}

// Where the pointer rests between clicks: clear of the dialogs.
constexpr e2e::ScreenPoint kRest{990, 400};

// The name typed with the keyboard, confirmed with Return, then the difficulty confirmed at once;
// the statistics of the won level come about 2 s after the difficulty dialog has gone.
void NameThePlayerAndChooseTheDifficulty(const e2e::GameProcess& game, const fs::path& program) {
    ASSERT_TRUE(game.TypeText("Ann"));
    std::string typed;
    game.WaitForScreen(
            [&](const e2e::Screenshot& s) {
                typed = e2e::CompareTheTypedName(s, program, "Ann");
                return typed.empty();
            },
            10s);
    EXPECT_EQ(typed, "") << "the typed name in the box";
    ASSERT_TRUE(game.PressKey("Return"));
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheDifficultyDialog, 10s, "difficulty_dialog"))
            << "Return does not lead to the difficulty dialog";
    // OK takes the mouse once the dialog has faded in (0.4 s).
    std::this_thread::sleep_for(800ms);
    ASSERT_NO_FATAL_FAILURE(e2e::ClickAndLeave(game, e2e::kDifficultyOkX, e2e::kDifficultyOkY, kRest.x, kRest.y));
    const auto closed = [](const e2e::Screenshot& s) {
        return !e2e::ShowsTheDifficultyDialog(s);
    };
    ASSERT_TRUE(e2e::WaitForOrKeep(game, closed, 10s, "difficulty_dialog_stays")) << "OK does not close it";
    const auto gone = std::chrono::steady_clock::now();
    ASSERT_TRUE(e2e::WaitForOrKeep(game, e2e::ShowsTheWinDialog, 20s, "no_statistics"))
            << "no statistics after the difficulty";
    // A screenshot may come late, never early: the statistics wait 2 s.
    EXPECT_GE(std::chrono::steady_clock::now() - gone, 1s) << "the statistics came at once";
}

TEST(OpeningDisplay, ANewPlayerSeesTheOpeningWinsTheFirstLevelNamesThePlayerTheGameMadeAndReachesTheTown) {
    e2e::GameInstall install;
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(360);
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();

    // Each splash holds until a click; the next one follows through black. (Every click goes to a
    // point other than the pointer's: moving the pointer where it is waits for a motion that
    // never comes.)
    ASSERT_TRUE(WaitFor(game, kSplash1, "splash_1").has_value()) << game.Output();
    game.Click(1010, 600);
    ASSERT_TRUE(WaitFor(game, kSplash2, "splash_2").has_value()) << game.Output();
    game.Click(1000, 620);
    // The cut scene and its first phrase start after this click: the phrase's voice lasts at
    // least until 9 s after it.
    const auto voiceLastsUntil = std::chrono::steady_clock::now() + 9s;
    ASSERT_TRUE(WaitFor(game, kCutScene, "start_cut_scene").has_value()) << game.Output();

    // The first phrase is spoken. A click shows it whole; it then stays past its show time
    // (1.75 s after the reveal) for as long as its voice (9 s from its start) lasts.
    game.Click(kSceneClickX, kSceneClickY);
    const std::optional<e2e::Screenshot> revealed = WaitForStillPhrase(game);
    ASSERT_TRUE(revealed.has_value());
    const std::vector<uint32_t> first = PhrasePixels(*revealed);
    EXPECT_GT(Lit(first), 500u) << "the whole first phrase";
    ExpectPhraseStays(game, 1800ms, first, voiceLastsUntil, "the voice holds the first phrase", "first_phrase_held");

    // The next phrase comes once the voice has ended, revealed letter by letter.
    const std::optional<e2e::Screenshot> next = game.WaitForScreen(
            [&](const e2e::Screenshot& s) {
                const std::vector<uint32_t> pixels = PhrasePixels(s);
                return Lit(pixels) > 0 && Lit(pixels) < Lit(first) / 2;
            },
            15s);
    ASSERT_TRUE(next.has_value());
    const size_t partlyLit = Lit(PhrasePixels(*next));
    game.Click(kSceneClickX + 20, kSceneClickY);
    // The click reveals the phrase, which then stays for at least 5 s.
    const auto phraseStaysUntil = std::chrono::steady_clock::now() + 5s;
    const std::optional<e2e::Screenshot> whole = WaitForStillPhrase(game);
    ASSERT_TRUE(whole.has_value());
    const std::vector<uint32_t> second = PhrasePixels(*whole);
    EXPECT_GT(Lit(second), partlyLit * 3 / 2) << "a click shows the rest of the phrase at once";
    EXPECT_NE(second, first);
    // Its show time (12 s) keeps it for 5 s after the reveal.
    ExpectPhraseStays(game, 500ms, second, phraseStaysUntil, "nothing is left to reveal", "second_phrase_later");
    whole->Save(testing::TempDir() + "start_cut_scene.ppm");
    EXPECT_TRUE(Shows(*whole, kCutScene)) << Describe(*whole, kCutScene);

    // Skip: the screen fades out and the first level loads behind its loading screen (a tip on it
    // would wait for a click); then the level fades in and plays (its opening dialog comes with
    // the level's dialogs).
    game.Click(959, 28);
    const auto level0Shown = [](const e2e::Screenshot& shot) {
        return Shows(shot, kLevel0);
    };
    if (!game.WaitForScreen(level0Shown, 15s).has_value()) {
        game.Click(700, 150);
    }
    const std::optional<e2e::Screenshot> level0 = WaitFor(game, kLevel0, "level_0");
    ASSERT_TRUE(level0.has_value()) << game.Output();
    std::this_thread::sleep_for(1s);
    const std::optional<e2e::Screenshot> playing = game.TakeScreenshot();
    ASSERT_TRUE(playing.has_value());
    EXPECT_TRUE(Shows(*playing, kLevel0)) << Describe(*playing, kLevel0);
    // A butterfly may pass in front of a worker for a moment.
    EXPECT_TRUE(WaitFor(game, kLevel0Workers, "level_0_workers", 10s).has_value());

    // The player the first start made still has the technical name.
    const std::string made = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_NE(made.find("<flag name=\"tech_user\" val=\"yes\""), std::string::npos) << made;
    // A new player's level opens with its introduction, which waits for a press on a suitcase.
    const std::optional<e2e::Screenshot> introduction = game.WaitForScreen(e2e::ShowsTheIntroduction, 20s);
    EXPECT_TRUE(introduction.has_value() && e2e::ShowsTheIntroduction(*introduction)) << "no introduction";
    // The level is played to its win; the mayor speaks, and then the game asks for the player's
    // name in place of the technical one, without a way to cancel.
    ASSERT_TRUE(e2e::PlayLevelZeroUntilTheMayor(game, 90s, "level_0_play")) << game.Output();
    ASSERT_TRUE(e2e::ListenToTheMayorUntilTheNameDialog(game, 40s)) << game.Output();
    const PromptShot prompt = WaitForTheNamePrompt(game, install.program());
    ASSERT_TRUE(prompt.shot.has_value());
    const e2e::Screenshot& asked = *prompt.shot;
    asked.Save(testing::TempDir() + "name_dialog.ppm");
    EXPECT_TRUE(e2e::ShowsTheNameDialog(asked));
    EXPECT_EQ(prompt.differences, "");
    EXPECT_TRUE(prompt.cancelDisabled) << "the technical player's name cannot be put off";
    // The reading tells the texts apart.
    EXPECT_NE(e2e::CompareCentredLine(asked, install.program(), "mainmenufont", 512, 234, 284, "This name is taken",
                                      true),
              "");

    // The player names themselves and keeps the hard game; the statistics follow, then the town.
    ASSERT_NO_FATAL_FAILURE(NameThePlayerAndChooseTheDifficulty(game, install.program()));
    ASSERT_NO_FATAL_FAILURE(e2e::ContinueToTheTown(game, kRest, "opening"));
    const auto townMode = [](const e2e::Screenshot& s) {
        // The store's tutorial may already speak over it.
        return e2e::ShowsTownMode(s) || (e2e::ShowsATownDialog(s) && e2e::ShowsTheStorePanel(s));
    };
    EXPECT_TRUE(e2e::WaitForOrKeep(game, townMode, 30s, "opening_town_mode")) << "the town is not in town mode";
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    const std::vector<std::string> missing = game.MissingPaths();
    const std::string named = e2e::ReadFile(install.userFolder() / "profiles.xml");
    // Names are kept as their character codes.
    EXPECT_NE(named.find("<user name=\"65 110 110 \""), std::string::npos) << named;
    EXPECT_EQ(named.find(e2e::Flag("tech_user", "yes")), std::string::npos) << named;
    EXPECT_EQ(named.find("<user name=\"80 108 97 121 101 114 \""), std::string::npos) << named;
    const std::string level = (install.program() / "data/levels/level_0.xml").string();
    EXPECT_EQ(std::find(missing.begin(), missing.end(), level), missing.end()) << "the game finds " << level;
    const std::vector<std::string> unexpected = MissingInProgram(missing, install.program());
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);

    // The animations the scene played were converted in the copy, never in the shared tree.
    const fs::path animation = "data/animations/cut_scenes/banner_wave";
    EXPECT_EQ(e2e::ReadFile(install.program() / animation.string().append(".anm")).substr(0, 1), "b");
    EXPECT_TRUE(fs::exists(install.program() / animation.string().append(".bnm")));
    const fs::path shared = VELLMARSH_DEMO_GAME;
    EXPECT_NE(e2e::ReadFile(shared / animation.string().append(".anm")).substr(0, 1), "b");
    for (const auto& entry : fs::recursive_directory_iterator(shared / "data/animations")) {
        EXPECT_NE(entry.path().extension(), ".bnm") << entry.path();
    }
}

TEST(OpeningDisplay, AReturningPlayerGoesStraightToTheTown) {
    e2e::GameInstall install;
    {
        e2e::GameProcess game(install);
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_TRUE(WaitFor(game, kSplash1, "splash_1").has_value());
        ASSERT_EQ(game.Quit(), 0) << game.Output();
    }
    // The player the first start made has finished level 0.
    const fs::path profilesPath = install.userFolder() / "profiles.xml";
    std::string profiles = e2e::ReadFile(profilesPath);
    const std::string result = "<level_result level_id=\"0\" result=\"3\" />";
    const size_t at = profiles.find("<level_results />");
    ASSERT_NE(at, std::string::npos) << profiles;
    profiles.replace(at, std::string("<level_results />").size(), "<level_results>" + result + "</level_results>");
    std::ofstream(profilesPath, std::ios::binary | std::ios::trunc) << profiles;

    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    // The first town after the start shows the splash pictures, then the main menu; the player
    // the game made still has the technical name, and the town asks for a name of their own over
    // the main menu, without a way to cancel.
    ASSERT_TRUE(WaitFor(game, kSplash1, "town_splash_1", 60s).has_value()) << game.Output();
    const std::optional<e2e::Screenshot> town = WaitFor(game, kShadedMainMenu, "town", 90s);
    ASSERT_TRUE(town.has_value()) << game.Output();
    const PromptShot prompt = WaitForTheNamePrompt(game, install.program());
    EXPECT_EQ(prompt.differences, "");
    if (prompt.shot.has_value()) {
        EXPECT_TRUE(prompt.cancelDisabled);
        if (!prompt.differences.empty()) {
            prompt.shot->Save(testing::TempDir() + "town_create_user.ppm");
        }
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
}

// With the debug rules F5 loads the board that VELLMARSH_DEBUG_BOARD names, in place of the
// file chooser a desktop would show.
TEST(DebugBoardDisplay, F5WithTheDebugRulesSwitchesToTheBoardTheVariableNames) {
    e2e::GameInstall install;
    fs::copy_file(install.program() / "data/game_settings_debug.xml", install.program() / "data/game_settings.xml",
                  fs::copy_options::overwrite_existing);
    e2e::GameOptions options;
    options.environment = {"VELLMARSH_DEBUG_BOARD=data/cut_scenes/finish_cut_scene/finish_cut_scene.xml"};
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(WaitFor(game, kSplash1, "splash_1").has_value()) << game.Output();
    ASSERT_TRUE(game.PressKey("F5"));
    ASSERT_TRUE(WaitFor(game, kFinishCutScene, "finish_cut_scene").has_value()) << game.Output();
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace
