#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ToolRun.h"
#include "platform/window/Utf16Text.h"
#include "support/ArchiveFixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCaches[] = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                   "town_resources.xml", "all_animations.xml"};

std::string ReadFile(const fs::path& path) {
    return fixtures::readBytes(path.string());
}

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

// Gives the window title (text -1) of the install a value of its own, with letters beyond ASCII,
// by a line appended to the UTF-16 text file (a later line of the same id wins).
void SetTitleText(const e2e::GameInstall& install, const std::string& title) {
    std::u16string line = u"\r\n-1 " + platform::utf8ToUtf16(title) + u"\r\n";
    std::string bytes;
    for (const char16_t unit : line) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    std::ofstream(install.program() / "data/gametexts.txt", std::ios::binary | std::ios::app) << bytes;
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
            caches[cache] = {fs::last_write_time(path), ReadFile(path)};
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
    const std::string title = "Vellmarsh — Fähre über das Moor";
    SetTitleText(install, title);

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
    const std::string profiles = ReadFile(install.userFolder() / "profiles.xml");
    EXPECT_EQ(Count(profiles, "<user "), 1u) << profiles;
    EXPECT_EQ(Count(profiles, "<flag name=\"tech_user\" val=\"yes\""), 1u)
            << "a fresh per-user folder gets the technical profile: " << profiles;
    EXPECT_TRUE(fs::exists(install.userFolder() / "settings.xml"));
}

TEST(GameStartDisplay, ASecondStartWalksNoFolder) {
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

TEST(GameStartDisplay, ARecordingOfTenClicksReplaysIdentically) {
    e2e::GameInstall install;
    std::optional<e2e::Screenshot> recorded;
    std::vector<std::pair<int32_t, int32_t>> clicks;
    for (int32_t i = 0; i < 10; ++i) {
        clicks.emplace_back(60 + 97 * i, 80 + 61 * i);
    }
    {
        e2e::GameProcess game(install, {"record"});
        ASSERT_TRUE(game.WaitForWindow()) << game.Output();
        ASSERT_TRUE(game.WaitForScreen(NotBlank).has_value());
        for (const auto& [x, y] : clicks) {
            ASSERT_TRUE(game.Click(x, y));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        recorded = game.TakeScreenshot();
        ASSERT_TRUE(recorded.has_value());
        ASSERT_EQ(game.Quit(), 0) << game.Output();
    }
    const std::string events = ReadFile(install.program() / "record_00.xml");
    EXPECT_EQ(Count(events, "<mouse_down "), clicks.size()) << events;
    EXPECT_EQ(Count(events, "<mouse_up "), clicks.size()) << events;
    for (const auto& [x, y] : clicks) {
        EXPECT_EQ(Count(events, "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" click=\"1\""), 2u)
                << "one down and one up at " << x << "," << y;
    }
    const std::string profiles = ReadFile(install.program() / "record_00_profiles.xml");
    const std::string randoms = ReadFile(install.program() / "record_00_randoms.rnd");
    EXPECT_FALSE(profiles.empty());
    const std::string savedProfiles = ReadFile(install.userFolder() / "profiles.xml");

    // The replay must not see the real pointer where the recording left it.
    e2e::RunTool({"xdotool", "mousemove", "0", "0"});
    e2e::GameProcess game(install, {"play", "0"});
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::optional<e2e::Screenshot> replayed = game.WaitForScreen(
            [&recorded](const e2e::Screenshot& shot) { return shot.CountDifferences(*recorded) == 0; });
    ASSERT_TRUE(replayed.has_value());
    const size_t differences = replayed->CountDifferences(*recorded);
    EXPECT_EQ(differences, 0u) << "the replay ends on the screen the recording ended on";
    if (differences != 0) {
        recorded->Save(::testing::TempDir() + "recorded.ppm");
        replayed->Save(::testing::TempDir() + "replayed.ppm");
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();

    // The recording is read, not written, and what the replay saved went to a folder of its own.
    EXPECT_EQ(ReadFile(install.program() / "record_00.xml"), events);
    EXPECT_EQ(ReadFile(install.program() / "record_00_profiles.xml"), profiles);
    EXPECT_EQ(ReadFile(install.program() / "record_00_randoms.rnd"), randoms);
    EXPECT_FALSE(fs::exists(install.program() / "record_01.xml"));
    EXPECT_EQ(ReadFile(install.userFolder() / "profiles.xml"), savedProfiles);
    EXPECT_EQ(ReadFile(install.userFolder() / "record_00_replay/profiles.xml"), savedProfiles)
            << "the replayed player ends as the recorded one";
}

}  // namespace
