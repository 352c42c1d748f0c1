#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr const char* kCaches[] = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                   "town_resources.xml", "all_animations.xml"};

// The game started as the entry function starts it, on a copy of the demo's program folder.
class GameStartOnDemo : public testing::Test, protected AppEnvironment {
protected:
    GameStartOnDemo() {
        const std::filesystem::path demo = VELLMARSH_DEMO_GAME;
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            if (entry.path().filename() != "vellmarsh") {
                std::filesystem::copy(entry.path(), program.path() / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
            }
        }
    }

    // Starts the game up to its first board, keeps what the test looks at, and shuts it down.
    struct Start {
        int32_t boardKind = 0;
        std::string boardPath;
        std::u16string title;
        std::u16string titleText;
        bool technicalUser = false;
    };
    Start StartGame() {
        static int32_t started = 0;
        Start result;
        Lark::CGameApp app;
        Lark::gGameApp = &app;
        // Another test process may run the same game; the single-instance check goes by title.
        app.SetTitle(Lark::WidenString(Lark::Format("GameStartOnDemo-%d-%d", getpid(), ++started)));
        EXPECT_TRUE(app.Init());
        result.title = app.GetTitle();
        result.titleText = app.GetText(Lark::CGameApp::kTitleText);
        Lark::CParticleDevice device{Lark::gScreenSize[0], Lark::gScreenSize[1], &app};
        app.SetUpParticles(device);
        if (app.GetActiveUser() == nullptr) {
            app.EnsureTechnicalUser();
        }
        result.technicalUser = app.GetActiveUser() != nullptr;
        app.LoadBoard(Lark::CGameApp::ChooseFirstBoard(app.IsNewPlayer(), Lark::gShowSplashes));
        if (Lark::CBaseBoard* const board = app.GetBoard()) {
            result.boardKind = board->GetBoardType();
            result.boardPath = board->GetPath();
            // A few passes of the board with the game's own update.
            for (int32_t pass = 0; pass < 10; ++pass) {
                app.Update();
            }
        }
        app.Shutdown();
        Lark::gGameApp = nullptr;
        return result;
    }

    // The font pictures are measured against their glyph rectangles, so loaded pictures keep their
    // real sizes.
    RecordingGraphic::RealSizes realSizes;

    std::map<std::string, std::filesystem::file_time_type> CacheTimes() const {
        std::map<std::string, std::filesystem::file_time_type> times;
        for (const char* cache : kCaches) {
            const std::filesystem::path path = program.path() / cache;
            EXPECT_TRUE(std::filesystem::exists(path)) << cache;
            if (std::filesystem::exists(path)) {
                times[cache] = std::filesystem::last_write_time(path);
            }
        }
        return times;
    }
};

TEST_F(GameStartOnDemo, AFirstStartRebuildsTheCachesAndBuildsTheFirstBoardWithoutAMessageBox) {
    for (const char* cache : kCaches) {
        ASSERT_FALSE(std::filesystem::exists(program.path() / cache)) << "the demo ships no " << cache;
    }
    const Start first = StartGame();
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].second);
    EXPECT_FALSE(first.titleText.empty());
    EXPECT_EQ(first.title, first.titleText) << "the window title is text -1";
    EXPECT_TRUE(first.technicalUser) << "a fresh per-user folder gets the technical profile";
    // A new player starts with the splash screens.
    EXPECT_EQ(first.boardKind, 7);
    EXPECT_EQ(first.boardPath, "data/splashes/splashes.xml");
    const auto times = CacheTimes();

    // The second start reads the caches and writes none of them again.
    const Start second = StartGame();
    EXPECT_EQ(second.boardKind, 7);
    EXPECT_EQ(CacheTimes(), times);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
