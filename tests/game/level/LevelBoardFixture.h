#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

// A started game application over a program folder of the test's own, with the level files the
// test writes there. Every process-wide value a level board sets (the preload set, the season's
// level, the deferred emitters, the screen fader, the animation cache) is as at the start before
// and after each test.
class LevelBoardTest : public testing::Test, protected AppEnvironment {
protected:
    LevelBoardTest();
    ~LevelBoardTest() override;

    // A level's goals element whose goal is out of reach: a level without goals is won at its
    // start, and a won level sends nobody out.
    static constexpr const char* kGoalOutOfReach =
            "<goals><a type=\"collect_n_resources\" need_count=\"1000000\" need_name=\"gold\"/></goals>";

    // data/levels/level_<number>.xml: a game board with the root's attributes as written and its
    // children; the path.
    std::string WriteLevel(int32_t number, const std::string& attributes, const std::string& children = "");
    // An objects file of the Object elements.
    void WriteObjects(const std::string& path, const std::string& objectElements);
    // The board of the path, made as the board switch makes it.
    std::unique_ptr<Lark::CGameBoard> Make(const std::string& path);
    // One pass of the main loop: the screen fader's and the board's update, then the end of a fade
    // that the frame's drawing would end.
    void Step(Lark::CGameBoard& board, int32_t updates = 1);
    // Updates until the loading screen is gone (at most limit); false when it stays.
    bool LoadThrough(Lark::CGameBoard& board, int32_t limit = 2000);
    // The game's next random requests are answered with these values, in order; 0 after them.
    void ScriptRandoms(const std::vector<float>& values);
    // The active profile: Ann, with the flags and results given.
    void MakeProfile(const std::vector<std::pair<std::string, std::string>>& flags,
                     const std::vector<int32_t>& results);
    void SetWindowActive(bool active);

    // Pictures have their files' sizes, as the places of buildings need.
    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
};
