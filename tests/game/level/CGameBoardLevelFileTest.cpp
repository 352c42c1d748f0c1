#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelBoardFixture.h"
#include "framework/core/LarkFormat.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/persons/CPerson.h"

using Lark::CGameBoard;
using Lark::CLevelGoal;

namespace {

struct MedalTimesCase {
    std::string attribute;
    float gold;
    float silver;
    float bronze;
};

}  // namespace

TEST_F(LevelBoardTest, TheGoldTimeSetsTheMedalTimesByTheRulesMultipliers) {
    const std::vector<MedalTimesCase> cases = {
            {"gold_time=\"100\"", 100, 130, 160},
            {"", 120, 160, 180},
            {"gold_time=\"90.5s\"", 90.5f, 90.5f * 1.3f, 90.5f * 1.6f},
            // No number: the times of a level without gold_time.
            {"gold_time=\"soon\"", 120, 160, 180},
    };
    for (const MedalTimesCase& row : cases) {
        const std::unique_ptr<CGameBoard> board = Make(WriteLevel(3, row.attribute));
        board->ReadLevelXml();
        EXPECT_FLOAT_EQ(board->goldTime, row.gold) << row.attribute;
        EXPECT_FLOAT_EQ(board->silverTime, row.silver) << row.attribute;
        EXPECT_FLOAT_EQ(board->bronzeTime, row.bronze) << row.attribute;
    }
}

TEST_F(LevelBoardTest, TheLevelNumberComesFromTheTextAfterTheLastUnderscore) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
            {"data/levels/level_12.xml", 12},
            {"data/levels/level_0.xml", 0},
            {"data/levels/my_level_7.xml", 7},
            {"data/levels/37.xml", 0},
            {"data/levels/level_4b.xml", 4},
            {"_9.xml", 9},
            {"a", 0},
    };
    for (const auto& [path, number] : cases) {
        const std::unique_ptr<CGameBoard> board = Make(path);
        EXPECT_EQ(board->levelNumber, number) << path;
        EXPECT_EQ(Lark::gSeasonLevelOverride, number) << path;
    }
}

TEST_F(LevelBoardTest, TheKeysOfTheLevelFileAreReadWithTheirDefaults) {
    const std::unique_ptr<CGameBoard> board =
            Make(WriteLevel(4,
                            "gold=\"40\" wood=\"12x\" coal=\"-3\" food=\"7\" happy_pathes_id=\"5 7  9\" "
                            "mini_game_need_objects=\"fish apple pie\" workers_at_main_building=\"3\" "
                            "workers_at_main_building_max=\"6\" min_butterlys_count=\"1\""));
    board->ReadLevelXml();
    EXPECT_EQ(board->gold, 40);
    EXPECT_EQ(board->wood, 12);
    EXPECT_EQ(board->coal, 0);
    EXPECT_EQ(board->food, 7);
    EXPECT_EQ(board->happyPathIds, (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(board->happyPathCount, 3);
    EXPECT_EQ(board->minigameObjects, (std::vector<std::string>{"fish", "apple", "pie"}));
    EXPECT_EQ(board->workerCount, 3);
    EXPECT_EQ(board->maxWorkers, 6);
    EXPECT_EQ(board->minButterflies, 1);
    EXPECT_EQ(board->maxButterflies, 4);

    // A file cannot have the level make millions of workers at its start.
    for (const auto& [value, workers] :
         std::vector<std::pair<std::string, int32_t>>{{"99999999", 100}, {"-5", 0}, {"100", 100}, {"7", 7}}) {
        const std::unique_ptr<CGameBoard> capped = Make(WriteLevel(4, "workers_at_main_building=\"" + value + "\""));
        capped->ReadLevelXml();
        EXPECT_EQ(capped->workerCount, workers) << value;
    }
}

TEST_F(LevelBoardTest, StartResourcesAreHeldBetweenZeroAndTheCounterBound) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
            {"0", 0},
            {"12", 12},
            {"-1", 0},
            {"-2147483648", 0},
            {"999999", 999999},
            {"1000000", 999999},
            {"2147483647", 999999},
            {"99999999999999", 999999},
    };
    for (const auto& [value, count] : cases) {
        const std::unique_ptr<CGameBoard> board = Make(WriteLevel(
                4, "gold=\"" + value + "\" wood=\"" + value + "\" coal=\"" + value + "\" food=\"" + value + "\""));
        board->ReadLevelXml();
        EXPECT_EQ(board->gold, count) << value;
        EXPECT_EQ(board->wood, count) << value;
        EXPECT_EQ(board->coal, count) << value;
        EXPECT_EQ(board->food, count) << value;
    }
}

TEST_F(LevelBoardTest, AnUnreadableLevelFileLeavesEveryValueAtItsStart) {
    for (const std::string& content : {std::string(), std::string("<level gold=\"5\""), std::string("\xff\xfe<")}) {
        program.write("data/levels/level_6.xml", content);
        const std::unique_ptr<CGameBoard> board = Make("data/levels/level_6.xml");
        board->ReadLevelXml();
        EXPECT_EQ(board->gold, 0);
        EXPECT_TRUE(board->goals.empty());
        EXPECT_TRUE(board->noPersonZones.empty());
        EXPECT_FLOAT_EQ(board->goldTime, 120);
        EXPECT_EQ(board->workerCount, 1);
        EXPECT_TRUE(board->objects.empty());
    }
    const std::unique_ptr<CGameBoard> missing = Make("data/levels/level_99.xml");
    missing->ReadLevelXml();
    EXPECT_TRUE(missing->goals.empty());
}

TEST_F(LevelBoardTest, ALevelWithoutItsMapOrItsFileSaysSoInOneLine) {
    struct Case {
        std::string what;
        // The objects file's content; none is written without it.
        const char* objects;
        std::string level;
        std::string said;
    };
    const std::string level = "data/levels/level_5.xml";
    const std::string objects = "data/levels/level_5_objects.xml";
    const std::string named = "level_type=\"game_board\" background=\"" + objects + "\"";
    const std::string mapless = "Level " + level + ": its objects file ";
    const std::vector<Case> cases = {
            {"an objects file without objects", "<objects bounds=\"0 0 1024 768\"><Thing/></objects>",
             "<level " + named + "/>", mapless + objects + " holds no Object element; the level has no map"},
            {"the level file named as its own objects file", nullptr,
             "<level level_type=\"game_board\" background=\"" + level + "\" gold=\"5\"><weather/></level>",
             mapless + level + " holds no Object element; the level has no map"},
            {"a missing objects file", nullptr, "<level " + named + "/>",
             "Scene objects " + objects + " cannot be read (there is no such file); the scene goes without them"},
            {"a damaged objects file", "<objects><Object image=\"images/camp\"", "<level " + named + "/>",
             "Scene objects " + objects + " cannot be read (not well-formed XML"},
            {"an empty objects file", "", "<level " + named + "/>",
             "Scene objects " + objects + " cannot be read (it is empty); the scene goes without them"},
            {"no objects file named", "<objects/>", "<level level_type=\"game_board\"/>",
             "Level " + level + " names no objects file; the level has no map"},
            {"a damaged level file", "<objects/>", "<level " + named,
             "Level " + level + " cannot be read (not well-formed XML"},
            {"an empty level file", "<objects/>", "",
             "Level " + level + " cannot be read (it is empty); the level has no map and no goals"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(program.path() / objects);
        if (row.objects != nullptr) {
            program.write(objects, row.objects);
        }
        program.write(level, row.level);
        const std::unique_ptr<CGameBoard> board = Make(level);
        engineLog.clear();
        board->ReadLevelXml();
        EXPECT_TRUE(board->objects.empty());
        const std::vector<std::string> lines = engineLog.lines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].substr(0, row.said.size()), row.said);
    }
    // A level with its map says nothing.
    WriteObjects(objects, "<Object image=\"images/trees/tree\" center_pos=\"100 100\"/>");
    program.write(level, "<level " + named + "/>");
    const std::unique_ptr<CGameBoard> board = Make(level);
    engineLog.clear();
    board->ReadLevelXml();
    EXPECT_TRUE(engineLog.lines().empty()) << testing::PrintToString(engineLog.lines());
}

TEST_F(LevelBoardTest, GoalsAreReadInFileOrderAndOnesWithoutAKnownTypeAreSkipped) {
    const std::unique_ptr<CGameBoard> board = Make(
            WriteLevel(2, "mini_game_need_objects=\"fish apple pie\"",
                       "<goals>"
                       "<a type=\"build_n_buildings\" need_count=\"2\" need_name=\"farm\" need_upgrade_level=\"2\"/>"
                       "<b need_count=\"9\"/>"
                       "<c type=\"complete_minigame\"/>"
                       "<d type=\"buy_n_workers\" need_count=\"4\" need_name=\"worker\"/>"
                       "<e type=\"Build_n_buildings\" need_count=\"1\"/>"
                       "<f type=\"collect_n_resources\" need_count=\"50\" need_name=\"gold\"/>"
                       "<g type=\"complete_minigame\" need_count=\"1\"/>"
                       "<h type=\"put_out_the_burning_forest\"/>"
                       "</goals>"));
    board->ReadLevelXml();
    struct Expected {
        CLevelGoal::Type type;
        int32_t count;
        std::string name;
        int32_t upgrade;
    };
    const std::vector<Expected> expected = {
            {CLevelGoal::BuildBuildings, 2, "farm", 2}, {CLevelGoal::CompleteMinigame, 3, "", 1},
            {CLevelGoal::BuyWorkers, 4, "", 1},         {CLevelGoal::CollectResources, 50, "gold", 1},
            {CLevelGoal::CompleteMinigame, 1, "", 1},   {CLevelGoal::PutOutForest, 1, "", 1},
    };
    ASSERT_EQ(board->goals.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(board->goals[index].type, expected[index].type) << index;
        EXPECT_EQ(board->goals[index].needCount, expected[index].count) << index;
        EXPECT_EQ(board->goals[index].needName, expected[index].name) << index;
        EXPECT_EQ(board->goals[index].needUpgradeLevel, expected[index].upgrade) << index;
    }
    EXPECT_TRUE(engineLog.contains("Level data/levels/level_2.xml, goal 1 without a known type skipped"));
    EXPECT_TRUE(engineLog.contains("Level data/levels/level_2.xml, goal 4 without a known type skipped"));
}

TEST_F(LevelBoardTest, NoPersonZonesTakeExactlyFourWordsAndHoldTheirLeftAndTopEdgesOnly) {
    const std::unique_ptr<CGameBoard> board =
            Make(WriteLevel(5, "",
                            "<not_draw_persons_zones a=\"10 20 110 70\" b=\"1 2 3\" c=\"1 2 3 4 5\" "
                            "zone=\"300 300 310 301\" d=\"-2147483648 0 2147483647 1\"/>"));
    board->ReadLevelXml();
    ASSERT_EQ(board->noPersonZones.size(), 2u);
    struct Probe {
        float x;
        float y;
        bool inside;
    };
    const std::vector<Probe> probes = {
            {10, 20, true},    {109.9f, 69.9f, true}, {110, 50, false},   {50, 70, false},
            {9.9f, 30, false}, {9, 30, false},        {300, 300, true},   {309, 300, true},
            {310, 300, false}, {300, 301, false},     {1e20f, 30, false}, {-1e20f, 30, false},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(board->IsInNoPersonDrawZone(probe.x, probe.y), probe.inside) << probe.x << " " << probe.y;
    }
    const std::unique_ptr<CGameBoard> without = Make(WriteLevel(6, ""));
    without->ReadLevelXml();
    EXPECT_FALSE(without->IsInNoPersonDrawZone(0, 0));
}

TEST_F(LevelBoardTest, HappyPathPointsAreHandedOutFrontFirstWithGrowingDelays) {
    WriteObjects("data/levels/objects_7.xml",
                 "<Object image=\"images/markers/path\" center_pos=\"10 10\" id=\"5\" linked_to_id=\"7\"/>"
                 "<Object image=\"images/markers/path\" center_pos=\"20 10\" id=\"7\" linked_to_id=\"5 9\"/>"
                 "<Object image=\"images/markers/path\" center_pos=\"30 10\" id=\"9\" linked_to_id=\"7\"/>");
    const std::unique_ptr<CGameBoard> board =
            Make(WriteLevel(7, "background=\"data/levels/objects_7.xml\" happy_pathes_id=\"9 5 4 7\""));
    board->ReadLevelXml();
    board->CheckPathLinks();
    board->BuildWalkingGraph(1);
    const std::vector<std::pair<float, float>> expected = {{30, 0}, {10, 0.4f}, {-1, 0.8f}, {20, 1.2f}};
    for (const auto& [x, delay] : expected) {
        const CWayPoint* const point = board->TakeNextHappyPathPoint();
        if (x < 0) {
            EXPECT_EQ(point, nullptr);
        } else {
            ASSERT_NE(point, nullptr);
            EXPECT_FLOAT_EQ(point->x, x);
        }
        EXPECT_FLOAT_EQ(board->GetHappyWalkDelay(), delay);
    }
    EXPECT_EQ(board->TakeNextHappyPathPoint(), nullptr);
}

TEST_F(LevelBoardTest, TheOpeningDialogIsReadOnlyForAProfileWithoutAResultForTheLevel) {
    const std::string path = WriteLevel(2, "dialog=\"data/game_dialogs/level_2.xml\"");
    struct Case {
        bool profile;
        std::vector<int32_t> results;
        bool read;
    };
    const std::vector<Case> cases = {{false, {}, false}, {true, {}, true}, {true, {1}, true}, {true, {2}, false}};
    for (const Case& row : cases) {
        if (row.profile) {
            MakeProfile({}, row.results);
        }
        const std::unique_ptr<CGameBoard> board = Make(path);
        board->ReadLevelXml();
        EXPECT_EQ(board->openingDialog.empty(), !row.read) << row.profile << " " << row.results.size();
    }
}

TEST_F(LevelBoardTest, ButterfliesComeFromMinimumToBelowMaximumByTheRandoms) {
    struct Case {
        int32_t min;
        int32_t max;
        float random;
        size_t count;
    };
    const std::vector<Case> cases = {
            {2, 4, 0, 2}, {2, 4, 1, 3}, {2, 4, 7, 3}, {3, 3, 1, 3}, {5, 2, 1, 5}, {-4, -1, 0, 0}, {1000, 1000, 0, 100},
    };
    for (const Case& row : cases) {
        const std::unique_ptr<CGameBoard> board = Make(
                WriteLevel(3, Lark::Format("min_butterlys_count=\"%d\" max_butterlys_count=\"%d\"", row.min, row.max)));
        board->ReadLevelXml();
        // The count's draw when there is one; each butterfly's place and flight then draw zeros.
        if (row.min < row.max) {
            ScriptRandoms({row.random});
        }
        board->CreateButterflies();
        EXPECT_EQ(board->butterflies.size(), row.count) << row.min << " " << row.max;
    }
}
