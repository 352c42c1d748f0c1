/*
 * Presses F5 in a running app and checks when a board is loaded through the file chooser and when
 * it is not. The fixture puts two board files in the program folder and loads the town. It then
 * sets the flag F5 depends on and installs a chooser handler that returns `answer`. Requests
 * collect in `asked` and built paths in `built`, so a test sets `answer`, presses the key and
 * compares both lists with the app's current board. The last two tests carry the same board switch
 * through a recording and a playback.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppUpdate.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CBaseBoard.h"
#include "platform/ui/OpenFileDialog.h"
#include "platform/window/WindowConstants.h"
#include "support/EnvironmentScope.h"
#include "support/WorkingFolderScope.h"

namespace {

namespace fs = std::filesystem;

// F5 with the rule that allows the debug board loader, the chooser answered by the test.
class CGameAppDebugBoard : public GameAppUpdate {
protected:
    void SetUp() override {
        program.write("data/town.xml", "<b level_type=\"town_board\"/>");
        program.write("data/level.xml", "<b level_type=\"game_board\"/>");
        GameAppUpdate::SetUp();
        startFolder = Lark::NarrowString(Lark::gStartFolder);
        // The town board goes through the factory too, so `built` already has one entry when a
        // test body starts; a size of 1 later means that F5 loaded nothing.
        app.LoadBoard("data/town.xml");
        Lark::gCanEnableF5 = true;
        // The handler captures the fixture and is installed outside it, so TearDown has to take it
        // out while the fixture still exists.
        platform::setOpenFileHandler([this](const platform::OpenFileRequest& request) {
            asked.push_back(request);
            if (answer) {
                // Leaves the process in another folder, as a confirmed choice may; the check of
                // the working folder after a load would otherwise pass without the app doing
                // anything.
                fs::current_path("/");  // where the player looked last
            }
            return answer;
        });
    }
    void TearDown() override {
        platform::setOpenFileHandler(nullptr);
        Lark::gCanEnableF5 = false;
        GameAppUpdate::TearDown();
    }
    // A button held on the board, as when F5 is pressed during a click.
    void HoldButtonOnBoard() {
        // The button stays down on return, so a caller that uses this twice has to send the
        // MouseUp itself. The assertion ends this helper, not the test that called it.
        Lark::WidgetManager& manager = *app.GetWidgetManager();
        manager.MouseDown(300, 300, 1);
        ASSERT_EQ(manager.GetLastDownWidget(), app.GetBoard());
    }

    // The boards built, by path.
    std::vector<std::string> built;
    // Replaces the building of boards while the fixture lives: each path gives a plain CBaseBoard
    // and the first argument is ignored. The lambda writes to `built`, which is declared above it
    // and therefore outlives this scope.
    const Lark::CBoardFactory::Scope boards{[this](int32_t, const std::string& path) {
        built.push_back(path);
        return std::make_unique<Lark::CBaseBoard>(path, true);
    }};
    std::vector<platform::OpenFileRequest> asked;
    // What the handler returns; no value stands for a cancelled chooser.
    std::optional<std::string> answer;
    std::string startFolder;
};

TEST_F(CGameAppDebugBoard, AConfirmedBoardUnderTheProgramFolderIsLoadedByItsRelativePath) {
    answer = startFolder + "/data/level.xml";
    // Makes the board the last pressed widget, so that the null expected at the end shows it was
    // forgotten when its board was replaced.
    HoldButtonOnBoard();
    Press(platform::VK_F5);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initialFolder, startFolder + "/data");
    EXPECT_EQ(asked[0].filterName, "xml");
    EXPECT_EQ(asked[0].filterPattern, "*.xml");
    EXPECT_EQ(asked[0].answerVariable, "VELLMARSH_DEBUG_BOARD");
    // The chooser gave an absolute path; the factory receives it with the start folder and the
    // slash after it cut off.
    EXPECT_EQ(built, (std::vector<std::string>{"data/town.xml", "data/level.xml"}));
    ASSERT_NE(app.GetBoard(), nullptr);
    EXPECT_EQ(app.GetBoard()->GetPath(), "data/level.xml");
    EXPECT_EQ(fs::current_path(), fs::path(startFolder)) << "the working folder is the program folder again";
    EXPECT_EQ(app.GetWidgetManager()->GetLastDownWidget(), nullptr);
}

TEST_F(CGameAppDebugBoard, ACancelledOrRefusedChoiceOnlyForgetsThePressedWidget) {
    // In order: cancelled, the program folder itself, a path that climbs out through "..", a
    // foreign absolute path, and a sibling folder. The last begins with the same characters as the
    // start folder, so a plain comparison of prefixes would accept it.
    const std::optional<std::string> answers[] = {
            std::nullopt,
            startFolder,
            startFolder + "/../level.xml",
            "/elsewhere/data/level.xml",
            startFolder + "-other/data/level.xml",
    };
    for (const std::optional<std::string>& row : answers) {
        answer = row;
        Lark::CBaseBoard* const board = app.GetBoard();
        HoldButtonOnBoard();
        Press(platform::VK_F5);
        const std::string label = row.value_or("cancelled");
        EXPECT_EQ(app.GetBoard(), board) << label;
        EXPECT_EQ(built.size(), 1u) << label;
        EXPECT_EQ(app.GetWidgetManager()->GetLastDownWidget(), nullptr) << label;
        // Releases the button held above, so that the next row starts with it up.
        app.GetWidgetManager()->MouseUp(300, 300, 1);
    }
    // One request per row: the bad paths were refused after the chooser had answered, not by
    // leaving it closed.
    EXPECT_EQ(asked.size(), std::size(answers));
}

TEST_F(CGameAppDebugBoard, NothingOpensWithoutTheRuleOrWhileAnotherWindowIsActive) {
    answer = startFolder + "/data/level.xml";
    Lark::gCanEnableF5 = false;
    Press(platform::VK_F5);
    EXPECT_TRUE(asked.empty()) << "without the rule";
    // The rule is back on before the window loses focus, so the next silence can come from the
    // focus alone.
    Lark::gCanEnableF5 = true;
    platformWindows.unfocusWindow(window);
    ASSERT_FALSE(app.IsWindowActive());
    Press(platform::VK_F5);
    EXPECT_TRUE(asked.empty()) << "while another window is active";
    Press(platform::VK_F1);
    EXPECT_TRUE(asked.empty()) << "another key";
    EXPECT_EQ(built.size(), 1u);
    platformWindows.focusWindow(window);
    // With the rule set and the window focused the same key does open the chooser, which shows
    // that the earlier silence came from the conditions.
    Press(platform::VK_F5);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(CGameAppDebugBoard, AHeldKeyOpensTheChooserOncePerPress) {
    platformWindows.pressKey(platform::VK_F5, window);
    // The key stays down over five updates; a check of the key's state alone would ask five times.
    for (int32_t update = 0; update < 5; ++update) {
        app.Update();
    }
    EXPECT_EQ(asked.size(), 1u);
    platformWindows.releaseKey(platform::VK_F5, window);
    // An update with the key up comes between the two presses, so the second is a new press.
    app.Update();
    Press(platform::VK_F5);
    EXPECT_EQ(asked.size(), 2u);
}

// The real chooser, answered by the environment as tests and scripted runs of the game do.
TEST_F(CGameAppDebugBoard, TheEnvironmentAnswersTheChooserOnlyWhileTheRuleIsSet) {
    // Without a handler the answer comes from the variable named in the request. It is relative
    // here, where the handler's answers were absolute, and gives the same board path.
    platform::setOpenFileHandler(nullptr);
    const EnvironmentScope chosen("VELLMARSH_DEBUG_BOARD", "data/level.xml");
    Lark::gCanEnableF5 = false;
    Press(platform::VK_F5);
    EXPECT_EQ(app.GetBoard()->GetPath(), "data/town.xml");
    Lark::gCanEnableF5 = true;
    Press(platform::VK_F5);
    EXPECT_EQ(app.GetBoard()->GetPath(), "data/level.xml");
    EXPECT_EQ(built, (std::vector<std::string>{"data/town.xml", "data/level.xml"}));
}

// The loader answers a key that a recording does not carry: the switch itself is recorded, at
// the update the loader made it.
TEST_F(CGameAppDebugBoard, ARecordingKeepsTheSwitchAtTheUpdateTheLoaderMadeIt) {
    answer = startFolder + "/data/level.xml";
    app.SetRecording(true);
    app.StartRecording();
    platformWindows.pressKey(platform::VK_F5, window);
    // Stops right after the update that built the second board, so the count read below is that of
    // the switch; ten updates bound the wait.
    for (int32_t update = 0; update < 10 && built.size() < 2; ++update) {
        app.Update();
    }
    ASSERT_EQ(built.size(), 2u);
    const uint32_t switchedAt = app.GetWidgetManager()->GetUpdateCount();
    platformWindows.releaseKey(platform::VK_F5, window);
    app.Update();
    app.SaveRecording();
    app.SetRecording(false);
    const std::unique_ptr<Lark::CXmlNode> events = Lark::LoadXmlFile((program.path() / "record_00.xml").string());
    ASSERT_NE(events, nullptr);
    const Lark::CXmlNode* const board = events->FindChild("board");
    ASSERT_NE(board, nullptr) << "the switch is not recorded";
    EXPECT_EQ(Lark::GetStringAttribute(*board, "path"), "data/level.xml");
    EXPECT_EQ(Lark::GetIntAttribute(*board, "cnt"), static_cast<int32_t>(switchedAt));
}

// The replay makes the recorded switch at its update, without the key and without the chooser,
// and holds back the mouse events after it until then; a switch outside the program folder is
// refused as a chosen one is.
TEST_F(CGameAppDebugBoard, AReplayMakesTheRecordedSwitchAtItsUpdateWithoutTheKey) {
    answer = startFolder + "/data/town.xml";
    // Five updates ahead, so the playback has to wait: started at count 20, the events are due at
    // 25.
    const uint32_t due = app.GetWidgetManager()->GetUpdateCount() + 5;
    const std::string count = std::to_string(due);
    // All three events carry the same count, so their order in the file decides: the switch, the
    // mouse move, then the switch that must be refused.
    program.write("record_00.xml", "<root><board cnt=\"" + count +
                                           "\" path=\"data/level.xml\" />"
                                           "<mouse_move cnt=\"" +
                                           count +
                                           "\" x=\"40\" y=\"50\" />"
                                           "<board cnt=\"" +
                                           count + "\" path=\"../elsewhere.xml\" /></root>");
    app.SetReplaying(true);
    app.StartPlayback(0);
    ASSERT_TRUE(app.IsPlayingBack());
    // F5 is held through the whole playback. Had the chooser opened, its answer would have been
    // the town, so a wrong source of the switch would show in `built` as well.
    platformWindows.pressKey(platform::VK_F5, window);
    while (built.size() < 2 && app.GetWidgetManager()->GetUpdateCount() < due + 10) {
        app.Update();
        // The move is checked just while the switch is outstanding; in the update that makes the
        // switch, the move may follow at once.
        if (built.size() < 2) {
            EXPECT_NE(app.GetWidgetManager()->GetLastMouseX(), 40) << "a move after the switch came first";
        }
    }
    ASSERT_EQ(built.size(), 2u) << "no switch";
    EXPECT_EQ(built.back(), "data/level.xml");
    EXPECT_EQ(app.GetWidgetManager()->GetUpdateCount(), due) << "the switch comes at its update";
    EXPECT_TRUE(asked.empty()) << "the chooser opened during the replay";
    // Gives the move and the refused switch time to be handled before both are checked.
    for (int32_t update = 0; update < 5; ++update) {
        app.Update();
    }
    EXPECT_EQ(app.GetWidgetManager()->GetLastMouseX(), 40);
    EXPECT_EQ(built.size(), 2u) << "a path outside the program folder is not loaded";
    EXPECT_EQ(app.GetBoard()->GetPath(), "data/level.xml");
    platformWindows.releaseKey(platform::VK_F5, window);
}

}  // namespace
