#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppUpdate.h"
#include "engine/render/KEngineEvent.h"
#include "game/app/CGameApp.h"
#include "support/CapturingLogSink.h"

namespace {

// The log's lines that start so.
std::vector<std::string> LinesStarting(const CapturingLogSink& log, const std::string& start) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        if (line.rfind(start, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

using CGameAppTrace = GameAppUpdate;

}  // namespace

// What a program driving the game follows in its log: the game's clock once a second of it; each
// board opened; a press and its release as the window hands them over, and the first frame
// presented after an update that followed them; each with the count of updates so far.
TEST_F(CGameAppTrace, TheLogGivesTheClockTheBoardsAndTheInputWithTheCountOfUpdates) {
    const CapturingLogSink log;
    program.write("data/town.xml", "<b level_type=\"town_board\"/>");
    const uint32_t start = app.GetUpdateCount();
    while (app.GetUpdateCount() < start + 2 * Lark::CGameApp::kClockLineUpdates) {
        app.Update();
    }
    const uint32_t first = (start / 100 + 1) * 100;
    EXPECT_EQ(LinesStarting(log, "Clock: "),
              (std::vector<std::string>{"Clock: at update " + std::to_string(first),
                                        "Clock: at update " + std::to_string(first + 100)}));

    app.LoadBoard("data/town.xml");
    const std::string update = std::to_string(app.GetUpdateCount());
    EXPECT_EQ(LinesStarting(log, "Board: "),
              std::vector<std::string>{"Board: data/town.xml opened at update " + update});

    KEngineEvent press;
    press.type = KEngineEventType::buttonDown;
    press.button = 1;
    press.x = 300;
    press.y = 200;
    app.QueueEngineEvent(&press);
    KEngineEvent release = press;
    release.type = KEngineEventType::buttonUp;
    app.QueueEngineEvent(&release);
    int32_t lastTime = 0;
    double owed = 0;
    app.PresentFrame(&lastTime, &owed);
    EXPECT_EQ(LinesStarting(log, "Frame: "), std::vector<std::string>{}) << "no update since the press";
    app.ProcessEvents(0);
    app.Update();
    app.PresentFrame(&lastTime, &owed);
    app.Update();
    app.PresentFrame(&lastTime, &owed);
    EXPECT_EQ(LinesStarting(log, "Input: "),
              (std::vector<std::string>{"Input: button 1 down at (300, 200) at update " + update,
                                        "Input: button 1 up at (300, 200) at update " + update}));
    EXPECT_EQ(LinesStarting(log, "Frame: "), std::vector<std::string>{"Frame: presented after input"});
}
