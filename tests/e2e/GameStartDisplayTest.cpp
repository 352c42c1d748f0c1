#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DemoCursor.h"
#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/ToolRun.h"

namespace game_start_display_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCaches[] = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                   "town_resources.xml", "all_animations.xml"};

bool NotBlank(const e2e::Screenshot& shot) {
    return shot.CountColours() > 1;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The visible windows of the display but its root: the game's window and any message box it opened.
std::vector<std::string> VisibleWindows() {
    const std::string rootInfo = e2e::RunTool({"xwininfo", "-root"}).output;
    const size_t id = rootInfo.find("Window id: ");
    const std::string root =
            id == std::string::npos ? std::string() : std::to_string(std::stoul(rootInfo.substr(id + 11), nullptr, 16));
    std::istringstream ids(e2e::RunTool({"xdotool", "search", "--onlyvisible", "--name", ""}).output);
    std::vector<std::string> windows;
    for (std::string window; ids >> window;) {
        if (window != root) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::map<std::string, std::pair<fs::file_time_type, std::string>> Caches(const e2e::GameInstall& install) {
    std::map<std::string, std::pair<fs::file_time_type, std::string>> caches;
    for (const char* cache : kCaches) {
        const fs::path path = install.program() / cache;
        if (fs::exists(path)) {
            caches[cache] = {fs::last_write_time(path), e2e::ReadFile(path)};
        }
    }
    return caches;
}

// Runs the game to its first board and closes it; the screenshot of the board.
std::optional<e2e::Screenshot> StartAndQuit(const e2e::GameInstall& install) {
    e2e::GameProcess game(install);
    EXPECT_TRUE(game.WaitForWindow()) << game.Output();
    std::optional<e2e::Screenshot> shot = game.WaitForScreen(NotBlank);
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    return shot;
}

TEST(GameStartDisplay, AFirstStartRebuildsTheCachesAndShowsTheFirstBoardWithoutAMessageBox) {
    e2e::GameInstall install;
    for (const char* cache : kCaches) {
        ASSERT_FALSE(fs::exists(install.program() / cache)) << "the demo ships no " << cache;
    }
    // Letters beyond ASCII.
    const std::string title = "Vellmarsh — Fähre über das Moor";
    install.SetTitle(title);

    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::optional<e2e::Screenshot> shot = game.WaitForScreen(NotBlank);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 768);
    EXPECT_GT(shot->CountColours(), 2u) << "the first board is drawn";
    EXPECT_EQ(game.WindowTitle(), title) << "the window title is text -1";
    EXPECT_EQ(VisibleWindows(), std::vector<std::string>{game.window()}) << "no message box";
    EXPECT_EQ(game.Quit(), 0) << game.Output();

    EXPECT_EQ(Caches(install).size(), std::size(kCaches)) << "the first start writes every cache";
    const std::string profiles = e2e::ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_EQ(Count(profiles, "<user "), 1u) << profiles;
    EXPECT_EQ(Count(profiles, "<flag name=\"tech_user\" val=\"yes\""), 1u)
            << "a fresh per-user folder gets the technical profile: " << profiles;
    EXPECT_TRUE(fs::exists(install.userFolder() / "settings.xml"));
}

TEST(GameStartDisplay, ASecondStartWalksNoFolder) {
    // Containers that forbid ptrace cannot show what the game lists; the other end-to-end
    // tests of the start still run on such machines.
    if (e2e::RunTool({"strace", "-qq", "-o", "/dev/null", "true"}).status != 0) {
        GTEST_SKIP() << "strace cannot trace on this machine";
    }
    e2e::GameInstall install;
    StartAndQuit(install);
    const auto caches = Caches(install);
    ASSERT_EQ(caches.size(), std::size(kCaches));

    e2e::GameOptions traced;
    traced.traceFolders = true;
    e2e::GameProcess game(install, {}, traced);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    EXPECT_TRUE(game.WaitForScreen(NotBlank).has_value());
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(Caches(install), caches) << "the second start writes no cache";

    // What the second start may list: the particle folder, whose effects it loads one by one,
    // and a folder in which it looked for a file that is not there (to find the name in another
    // case). No folder tree is walked.
    const std::string program = install.program().string();
    const std::vector<std::string> missing = game.MissingPaths();
    const std::vector<std::string> listed = game.ListedFolders();
    EXPECT_NE(std::find(listed.begin(), listed.end(), program + "/particles"), listed.end())
            << "the trace records the listings";
    for (const std::string& folder : listed) {
        if (folder.compare(0, program.size() + 1, program + "/") != 0 || folder == program + "/particles") {
            continue;
        }
        const bool lookedUp = std::any_of(missing.begin(), missing.end(), [&folder](const std::string& path) {
            return fs::path(path).parent_path() == folder;
        });
        EXPECT_TRUE(lookedUp) << "the second start walked " << folder;
    }
}

// Where the opening's screens are told apart (the colours of tools/demo/images.tsv): the cut
// scene's skip button, the placeholder board that stands for level 0.
constexpr int32_t kTolerance = 6;

bool ShowsTheCutScene(const e2e::Screenshot& shot) {
    return shot.Shows(910, 16, 0xb05a28, kTolerance);
}

// Level 0's backdrop, left of its luggage and at the right under the train's steam.
bool ShowsLevel0(const e2e::Screenshot& shot) {
    return shot.Shows(30, 250, 0x6a7a5a, kTolerance) && shot.Shows(1000, 300, 0x6a7a5a, kTolerance);
}

// A level never rests (its butterflies fly, the train steams), so a replay is compared with its
// recording where both screens stand still: the pixels equal in every shot of each.
struct StillPart {
    e2e::Screenshot shot;
    std::vector<bool> still;

    explicit StillPart(const std::vector<e2e::Screenshot>& shots) : shot(shots.front()) {
        still.assign(static_cast<size_t>(shot.width()) * static_cast<size_t>(shot.height()), true);
        for (int32_t y = 0; y < shot.height(); ++y) {
            for (int32_t x = 0; x < shot.width(); ++x) {
                for (const e2e::Screenshot& other : shots) {
                    if (other.width() != shot.width() || other.height() != shot.height() ||
                        other.Pixel(x, y) != shot.Pixel(x, y)) {
                        still[Index(x, y)] = false;
                    }
                }
            }
        }
    }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(shot.width()) + static_cast<size_t>(x);
    }
    // The pixels still in both; first, how many; second, how many of them differ.
    std::pair<size_t, size_t> Compare(const StillPart& other) const {
        if (other.shot.width() != shot.width() || other.shot.height() != shot.height()) {
            return {0, 0};
        }
        std::pair<size_t, size_t> counts;
        for (int32_t y = 0; y < shot.height(); ++y) {
            for (int32_t x = 0; x < shot.width(); ++x) {
                if (still[Index(x, y)] && other.still[Index(x, y)]) {
                    ++counts.first;
                    counts.second += other.shot.Pixel(x, y) != shot.Pixel(x, y) ? 1 : 0;
                }
            }
        }
        return counts;
    }
};

// Six shots about 0.8 s apart, for a StillPart. The butterflies drift slowly and the persons bob:
// over a shorter span, a pixel that one of them covers in every shot of one run would count as
// still. The gaps differ, so that no looping animation (a person's steps loop in a fraction of a
// second) can show the same frame in every shot of a run and count as still there.
constexpr size_t kStillShots = 6;
constexpr std::array<int32_t, kStillShots> kShotGapsMs = {800, 870, 740, 910, 780, 850};
std::vector<e2e::Screenshot> Shots(const e2e::GameProcess& game) {
    std::vector<e2e::Screenshot> shots;
    for (size_t shot = 0; shot < kStillShots; ++shot) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kShotGapsMs[shot]));
        if (std::optional<e2e::Screenshot> taken = game.TakeScreenshot()) {
            shots.push_back(std::move(*taken));
        }
    }
    return shots;
}

// Whether the game's screen comes to pass the check.
bool Reaches(const e2e::GameProcess& game, bool (*check)(const e2e::Screenshot&)) {
    const std::optional<e2e::Screenshot> shot = game.WaitForScreen(check);
    return shot.has_value() && check(*shot);
}

// The opening played with ten clicks (the splashes, a phrase of the cut scene, its skip button,
// the first level after it) is recorded and replayed. The replay is driven by the recorded events
// and the updates alone, whatever the load of the machine: once it has handed over its last event
// it shows what the recording ended on wherever that screen stands still.
TEST(GameStartDisplay, ARecordingOfTenClicksReplaysIdentically) {
    e2e::GameInstall install;
    std::optional<StillPart> recorded;
    std::vector<std::pair<int32_t, int32_t>> clicks;
    {
        e2e::GameProcess game(install, {"record"});
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        const auto click = [&game, &clicks](int32_t x, int32_t y) {
            clicks.emplace_back(x, y);
            return game.Click(x, y);
        };
        ASSERT_TRUE(game.WaitForScreen(NotBlank).has_value());
        const size_t beforeSkip = game.Log().size();
        ASSERT_TRUE(click(60, 80));
        // The second splash holds for seconds of the game's clock, which a screenshot of a busy
        // machine may come too late for: its log line says the game has reached it.
        ASSERT_TRUE(game.WaitForLog({"Splash: picture 2"}, beforeSkip).has_value()) << game.Output();
        ASSERT_TRUE(click(157, 141));
        ASSERT_TRUE(Reaches(game, ShowsTheCutScene)) << game.Output();
        ASSERT_TRUE(click(330, 560));  // the phrase whole
        ASSERT_TRUE(click(959, 28));   // skip
        ASSERT_TRUE(Reaches(game, ShowsLevel0)) << game.Output();
        for (int32_t i = 4; i < 10; ++i) {
            ASSERT_TRUE(click(60 + 97 * i, 80 + 61 * i));
        }
        // The pointer comes to rest; the pressed cursor of the last click is gone by then.
        ASSERT_TRUE(game.MovePointer(512, 700));
        game.WaitForScreen([](const e2e::Screenshot& shot) { return e2e::ShowsTheCursorAt(shot, 512, 700); });
        const std::vector<e2e::Screenshot> shots = Shots(game);
        ASSERT_EQ(shots.size(), kStillShots);
        recorded.emplace(shots);
        ASSERT_EQ(game.Quit(), 0) << game.Output();
    }
    ASSERT_EQ(clicks.size(), 10u);
    const std::string events = e2e::ReadFile(install.program() / "record_00.xml");
    EXPECT_EQ(Count(events, "<mouse_down "), clicks.size()) << events;
    EXPECT_EQ(Count(events, "<mouse_up "), clicks.size()) << events;
    for (const auto& [x, y] : clicks) {
        EXPECT_EQ(Count(events, "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" click=\"1\""), 2u)
                << "one down and one up at " << x << "," << y;
    }
    const std::string profiles = e2e::ReadFile(install.program() / "record_00_profiles.xml");
    const std::string randoms = e2e::ReadFile(install.program() / "record_00_randoms.rnd");
    EXPECT_FALSE(profiles.empty());
    const std::string savedProfiles = e2e::ReadFile(install.userFolder() / "profiles.xml");

    // The replay must not see the real pointer where the recording left it.
    e2e::RunTool({"xdotool", "mousemove", "0", "0"});
    e2e::GameProcess game(install, {"play", "0"});
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(e2e::WaitForOutput(game, "The replay of record_00 is over")) << game.Output();
    ASSERT_TRUE(Reaches(game, ShowsLevel0)) << game.Output();
    const std::vector<e2e::Screenshot> replayShots = Shots(game);
    ASSERT_EQ(replayShots.size(), kStillShots);
    const StillPart replayed(replayShots);
    const auto [still, differences] = recorded->Compare(replayed);
    // Most of the level stands still: its backdrop, luggage, workers, customers and the pointer.
    EXPECT_GT(still, recorded->still.size() / 2);
    EXPECT_EQ(differences, 0u) << "the replay ends on the screen the recording ended on";
    if (differences != 0) {
        recorded->shot.Save(::testing::TempDir() + "recorded.ppm");
        replayed.shot.Save(::testing::TempDir() + "replayed.ppm");
        std::ofstream(::testing::TempDir() + "record_00.xml", std::ios::binary) << events;
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();

    // The recording is read, not written, and what the replay saved went to a folder of its own.
    EXPECT_EQ(e2e::ReadFile(install.program() / "record_00.xml"), events);
    EXPECT_EQ(e2e::ReadFile(install.program() / "record_00_profiles.xml"), profiles);
    EXPECT_EQ(e2e::ReadFile(install.program() / "record_00_randoms.rnd"), randoms);
    EXPECT_FALSE(fs::exists(install.program() / "record_01.xml"));
    EXPECT_EQ(e2e::ReadFile(install.userFolder() / "profiles.xml"), savedProfiles);
    EXPECT_EQ(e2e::ReadFile(install.userFolder() / "record_00_replay/profiles.xml"), savedProfiles)
            << "the replayed player ends as the recorded one";
}

}  // namespace

}  // namespace game_start_display_test
