#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ToolRun.h"
#include "support/ArchiveFixtures.h"

// Ways a recording game's window goes, and what each leaves behind: a window another program
// destroys (a session manager, xdotool windowclose; the X server then answers every request on it
// with an error) must end the game as closing it does.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadIfThere(const fs::path& path) {
    return fs::exists(path) ? fixtures::readBytes(path.string()) : std::string();
}

// What a run left: the per-user settings and profiles, the recording's events and random numbers.
struct Saved {
    int status = -1;
    std::string settings;
    std::string profiles;
    std::string events;
    bool randoms = false;
};

Saved RecordAClickAndEnd(bool destroyFromOutside) {
    e2e::GameInstall install;
    Saved saved;
    {
        e2e::GameProcess game(install, {"record"});
        EXPECT_TRUE(game.WaitForWindow()) << game.Output();
        EXPECT_TRUE(game.WaitForScreen([](const e2e::Screenshot& shot) { return shot.CountColours() > 1; }));
        EXPECT_TRUE(game.Click(300, 200));
        if (destroyFromOutside) {
            EXPECT_EQ(e2e::RunTool({"xdotool", "windowclose", game.window()}).status, 0);
            saved.status = game.WaitForExit(60s);
        } else {
            saved.status = game.Quit();
        }
        EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
    }
    saved.settings = ReadIfThere(install.userFolder() / "settings.xml");
    saved.profiles = ReadIfThere(install.userFolder() / "profiles.xml");
    saved.events = ReadIfThere(install.program() / "record_00.xml");
    saved.randoms = fs::exists(install.program() / "record_00_randoms.rnd");
    return saved;
}

TEST(WindowCloseDisplay, AWindowAnotherProgramDestroysSavesAsClosingItDoes) {
    const Saved closed = RecordAClickAndEnd(false);
    ASSERT_EQ(closed.status, 0);
    ASSERT_FALSE(closed.settings.empty());
    ASSERT_NE(closed.events.find("<mouse_down cnt="), std::string::npos) << closed.events;

    const Saved destroyed = RecordAClickAndEnd(true);
    EXPECT_EQ(destroyed.status, 0);
    EXPECT_EQ(destroyed.settings, closed.settings);
    EXPECT_EQ(destroyed.profiles, closed.profiles);
    EXPECT_NE(destroyed.events.find("<mouse_down cnt="), std::string::npos) << destroyed.events;
    EXPECT_NE(destroyed.events.find("x=\"300\" y=\"200\" click=\"1\""), std::string::npos) << destroyed.events;
    EXPECT_TRUE(destroyed.randoms);
}

}  // namespace
