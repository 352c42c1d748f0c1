/*
 * Writes small level files through the fixture, has a CGameBoard read them, and checks both the
 * goals the board keeps and the lines it logs about them. ReadLevelXml alone is enough for a goal
 * with an odd count, name or text; LevelLoaded is run where a goal is weighed against the building
 * places on the board. The log is shared through engineLog, so it is cleared after the board is
 * constructed and just before the step under test. UpdateGoals then shows that a goal whose count
 * was raised to one still has to be reached.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"

// Goals of a level file that can never be met, or would be met at once, read with the demo's
// rules and text table: each such goal is said in one log line, and the level keeps it.
namespace {

constexpr const char* kLevel = "data/levels/level_7.xml";
constexpr const char* kObjects = "data/levels/level_7_objects.xml";

class LevelGoalChecks : public DemoLevelPlay {
protected:
    // The board of a level file with these goal elements, its file read.
    std::unique_ptr<Lark::CGameBoard> ReadGoals(const std::string& goalElements) {
        program.write(kLevel, "<level level_type=\"game_board\"><goals>" + goalElements + "</goals></level>");
        auto board = std::make_unique<Lark::CGameBoard>(kLevel);
        // Cleared between construction and reading, so that GoalLines sees what the reading logged
        // and nothing from before it.
        engineLog.clear();
        board->ReadLevelXml();
        return board;
    }
    // The log lines about the goals of the level file.
    std::vector<std::string> GoalLines() const {
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            // Matches the start of the message up to "goal", so lines on other subjects, or about
            // another level file, do not disturb the exact comparisons.
            if (line.find(std::string("Level ") + kLevel + ", goal") != std::string::npos) {
                said.push_back(line);
            }
        }
        return said;
    }
};

// One goal element with the needCount the board must hold after reading it. A wrong name or text
// leaves the count as written: "stone" with 5 stays 5, while -5 becomes 1.
struct GoalCase {
    const char* element;
    int32_t count;
    // What the log line says after the goal's name; null for a sound goal, which is not said.
    const char* said;
};

TEST_F(LevelGoalChecks, AGoalThatCannotBeMetOrIsMetAtOnceIsSaidAndCountsFromOne) {
    // A missing need_count is reported as 0 and so becomes 1. The farm goal with -1 and text 7 has
    // two things to report, and they are joined by "; " in a single line.
    const std::vector<GoalCase> cases = {
            {R"(<g type="collect_n_resources" need_name="food" need_count="-5" text="301"/>)", 1,
             "(collect_n_resources): it needs -5, read as 1"},
            {R"(<g type="buy_n_workers" need_count="0" text="302"/>)", 1, "(buy_n_workers): it needs 0, read as 1"},
            {R"(<g type="put_out_the_burning_forest" text="304"/>)", 1,
             "(put_out_the_burning_forest): it needs 0, read as 1"},
            {R"(<g type="complete_minigame" text="309"/>)", 1, "(complete_minigame): it needs 0, read as 1"},
            {R"(<g type="build_n_buildings" need_name="castle" need_count="1" text="300"/>)", 1,
             "(build_n_buildings): the rules know no building \"castle\""},
            {R"(<g type="collect_n_resources" need_name="stone" need_count="5" text="301"/>)", 5,
             "(collect_n_resources): \"stone\" is no resource"},
            {R"(<g type="collect_n_resources" need_name="food" need_count="5" text="99999"/>)", 5,
             "(collect_n_resources): its text 99999 is not in the text table, so its line is blank"},
            {R"(<g type="collect_n_resources" need_name="food" need_count="5"/>)", 5,
             "(collect_n_resources): it has no text, so its line is blank"},
            {R"(<g type="build_n_buildings" need_name="farm" need_count="-1" text="7"/>)", 1,
             "(build_n_buildings): it needs -1, read as 1; its text 7 is not in the text table, so its line is blank"},
            {R"(<g type="build_n_buildings" need_name="farm" need_count="2" text="300"/>)", 2, nullptr},
            {R"(<g type="collect_n_resources" need_name="wood" need_count="1" text="307"/>)", 1, nullptr},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.element);
        const std::unique_ptr<Lark::CGameBoard> board = ReadGoals(c.element);
        // The goal is kept whatever was said about it; this must hold before goals[0] is read
        // below.
        ASSERT_EQ(board->goals.size(), 1u);
        EXPECT_EQ(board->goals[0].needCount, c.count);
        if (c.said == nullptr) {
            EXPECT_TRUE(GoalLines().empty());
        } else {
            // The whole list is compared, so a second line about the same goal would fail as well
            // as a wrong wording. The index is 0 because each case has one goal.
            EXPECT_EQ(GoalLines(), (std::vector<std::string>{std::string("Level ") + kLevel + ", goal 0 " + c.said}));
        }
    }
}

TEST_F(LevelGoalChecks, AGoalBelowOneKeepsTheLevelOpenUntilItIsReached) {
    // Goal 0 asks for -5 food and is read as 1; goal 1 asks for a building the rules do not know,
    // so it stays open and holds back the win.
    const std::unique_ptr<Lark::CGameBoard> board =
            ReadGoals(R"(<g type="collect_n_resources" need_name="food" need_count="-5" text="301"/>)"
                      R"(<g type="build_n_buildings" need_name="castle" need_count="1" text="300"/>)");
    ASSERT_EQ(board->goals.size(), 2u);
    ASSERT_EQ(GoalLines().size(), 2u);
    EXPECT_NE(GoalLines().back().find("goal 1 (build_n_buildings)"), std::string::npos);
    // The level start's count: no food yet, and no castle.
    board->UpdateGoals(0, 0, false);
    // With no food the progress is 0, which is short of 1. Had the count stayed at -5, 0 would
    // already have been enough.
    EXPECT_FALSE(board->goals[0].done);
    EXPECT_FALSE(board->levelWon);
    // One food is exactly the raised count, so goal 0 is done here, while the castle goal keeps
    // levelWon false.
    board->food = 1;
    board->UpdateGoals(0, 0, false);
    EXPECT_TRUE(board->goals[0].done);
    EXPECT_FALSE(board->levelWon);
}

TEST_F(LevelGoalChecks, ABuildingGoalWithFewerPlacesThanItNeedsIsSaidOnceTheBuildingsAreMade) {
    // Ends inside the opened center_pos attribute; the loop below appends the position and then
    // the closing quote and bracket.
    const std::string place = R"(<Object image="images/buildings/farm/building_place/building_place" center_pos=")";
    struct Case {
        // The farm places of the level's objects file, and the farms the goal needs.
        std::vector<std::string> places;
        int32_t needed;
        // The lines about the objects file and the goal.
        std::vector<std::string> said;
    };
    // The camp is object 0 and the first place object 1, so the place at "1e7 1e7" is object 2.
    // The coordinates are expected in the stream's short form, 1e+07.
    const std::string farAway = std::string("Scene objects ") + kObjects +
                                ", object 2 (images/buildings/farm/building_place/building_place) at (1e+07, 1e+07) "
                                "lies beyond 1000000 pixels; it is left out";
    // The farm goal is goal 1, since the level file lists a buy_n_workers goal before it.
    const std::string goal = std::string("Level ") + kLevel + ", goal 1 (build_n_buildings): it needs ";
    // A place that is left out does not count: two places with one far away satisfy a need of 1,
    // but for a need of 2 the board has places for 1. Two near places for 2 farms give no line.
    const std::vector<Case> cases = {
            {{"520 300", "1e7 1e7"}, 1, {farAway}},
            {{"520 300", "1e7 1e7"},
             2,
             {farAway, goal + "2 \"farm\" and the board has places for 1, so it can never be met"}},
            {{"520 300", "600 300"}, 2, {}},
            {{}, 1, {goal + "1 \"farm\" and the board has places for 0, so it can never be met"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.places) + " " + std::to_string(c.needed));
        std::string objects = R"(<Objects><Object image="images/buildings/camp/stay/camp" center_pos="300 300"/>)";
        for (const std::string& at : c.places) {
            objects += place + at + R"("/>)";
        }
        program.write(kObjects, objects + "</Objects>");
        program.write(kLevel, std::string(R"(<level level_type="game_board" background=")") + kObjects +
                                      R"("><goals><g type="buy_n_workers" need_count="3" text="302"/>)" +
                                      R"(<g type="build_n_buildings" need_name="farm" need_count=")" +
                                      std::to_string(c.needed) + R"(" text="300"/></goals></level>)");
        Lark::CGameBoard board(kLevel);
        engineLog.clear();
        // The count of places depends on the objects file, so the whole load is run here, not just
        // the reading of the level file.
        board.LevelLoaded();
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            if (line.find(kObjects) != std::string::npos ||
                line.find(std::string(kLevel) + ", goal") != std::string::npos) {
                said.push_back(line);
            }
        }
        // Order matters too: the line about the dropped object must come before the goal's, which
        // already counts without that object.
        EXPECT_EQ(said, c.said);
    }
}

}  // namespace
