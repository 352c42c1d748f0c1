/*
 * Calls a loaded board's handlers for finished buildings, dams and put-out fires directly and
 * checks how the level number changes what they do. Each test writes a small objects file, loads a
 * board from it and reaches the buildings through buildingOrder, which follows the order of that
 * file. Dialogs the board opens are compared as lists of paths in its opened member. State the
 * handlers should change is set by hand first, so that a later difference comes from the call
 * under test.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelBoardFixture.h"
#include "ScriptedBoard.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "support/PngFixture.h"

using Lark::CGameBoard;

namespace {

// Every building a level reacts to, built, beside the camp, in this order; three research points
// stand on a patch of gold dust (200 x 200 about (600, 600)).
constexpr const char* kScriptObjects =
        "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"100 100\"/>"
        "<Object image=\"images/buildings/research_point/building_place/building_place\" center_pos=\"560 560\"/>"
        "<Object image=\"images/buildings/research_point/building_place/building_place\" center_pos=\"600 600\"/>"
        "<Object image=\"images/buildings/research_point/building_place/building_place\" center_pos=\"640 640\"/>"
        "<Object image=\"images/buildings/gold_mine/stay/gold_mine_stay\" center_pos=\"300 100\"/>"
        "<Object image=\"images/buildings/gold_river/stay/gold_river_stay\" center_pos=\"500 100\"/>"
        "<Object image=\"images/buildings/hidden_goldmine/stay/hidden_goldmine\" center_pos=\"700 100\"/>"
        "<Object image=\"images/buildings/coal_mine/stay/coal_mine_stay\" center_pos=\"900 100\"/>"
        "<Object image=\"images/buildings/sheriff_house/stay/sheriff_house_stay\" center_pos=\"300 300\"/>"
        "<Object image=\"images/levels/gold_dust\" center_pos=\"600 600\"/>";

// Positions in buildingOrder, so these must keep the order of kScriptObjects. The gold dust is the
// tenth object there but has no entry, because it isn't a building when the level loads.
enum Index : size_t { Camp, Research1, Research2, Research3, GoldMine, GoldRiver, HiddenMine, CoalMine, Sheriff };

class LevelScriptTest : public LevelBoardTest {
protected:
    // Level `number` for a player who has finished it before or not.
    void Open(int32_t number, bool finished) {
        // The picture gives the dust its 200 x 200 extent: centred on (600, 600) it covers 500 to
        // 700 both ways, which takes in the research points at 560, 600 and 640.
        const PngFixture dust{200, 200, 6, 8, false, std::vector<uint8_t>(200 * 200 * 4, 200)};
        const std::vector<uint8_t> png = dust.encode();
        program.write("images/levels/gold_dust.png", std::string(png.begin(), png.end()));
        WriteObjects("data/levels/objects.xml", kScriptObjects);
        // The profile has to exist before the board loads. Its list of finished levels holds
        // either this level alone or nothing.
        MakeProfile({{"game_tutor_completed", "yes"}},
                    finished ? std::vector<int32_t>{number} : std::vector<int32_t>{});
        board = std::make_unique<ScriptedBoard>(WriteLevel(number, "background=\"data/levels/objects.xml\""));
        ASSERT_TRUE(LoadThrough(*board));
        // Nine of the ten objects become buildings. A different count would shift what the Index
        // values refer to.
        ASSERT_EQ(board->buildingOrder.size(), 9u);
        // Drops whatever loading itself opened, so the tests compare only dialogs caused by
        // completed buildings.
        board->opened.clear();
    }
    CBuilding* At(Index index) const { return board->buildingOrder.at(index); }
    void Complete(Index index) {
        // The range test needs the three research entries to stay adjacent in the enum. Only
        // research points are put into Idle before the handler runs; other buildings keep the
        // state they were loaded with.
        if (index >= Research1 && index <= Research3) {
            At(index)->state = CBuildingState::Idle;
        }
        board->OnBuildingCompleted(At(index));
    }

    std::unique_ptr<ScriptedBoard> board;
};

// Nine cases, each run on a fresh board for a new and for a finished level. The completed list may
// name a building twice: on level 6 the second GoldMine adds no dialog, while on level 2 each
// GoldRiver opens its dialog again.
TEST_F(LevelScriptTest, CompletedBuildingsOpenTheirLevelsDialogsOnlyUntilTheLevelHasAResult) {
    struct Case {
        std::string label;
        int32_t level;
        // The research points' target, when one of them is completed.
        Index researchTarget;
        std::vector<Index> completed;
        std::vector<std::string> opened;
    };
    const std::string dialogs = "data/game_dialogs/";
    const std::vector<Case> cases = {
            {"level 2 research, once",
             2,
             GoldRiver,
             {Research1, Research2},
             {dialogs + "level_2_dialog_gold_river.xml"}},
            {"level 2 river, every time",
             2,
             GoldRiver,
             {GoldRiver, Research1, GoldRiver},
             {dialogs + "level_2_dialog_gold_river_builded.xml", dialogs + "level_2_dialog_gold_river.xml",
              dialogs + "level_2_dialog_gold_river_builded.xml"}},
            {"level 5 hidden gold mine, once",
             5,
             HiddenMine,
             {Research1, Research2},
             {dialogs + "level_5_dialog_gold_mine.xml"}},
            {"level 5 other research", 5, GoldMine, {Research1}, {}},
            {"level 6 gold mine, once",
             6,
             GoldRiver,
             {GoldMine, GoldMine},
             {dialogs + "tutorial_add_worker_in_mine.xml"}},
            {"level 11 gold mine, once",
             11,
             GoldRiver,
             {CoalMine, GoldMine, GoldMine},
             {dialogs + "level_11_upgrade_dialog.xml"}},
            {"level 16 coal mine", 16, CoalMine, {Research1}, {dialogs + "level_16_dialog_coalmine.xml"}},
            {"level 16 other research", 16, GoldMine, {Research1, GoldMine}, {}},
            {"level 3 reacts to nothing", 3, GoldRiver, {Research1, GoldMine, GoldRiver, CoalMine}, {}},
    };
    for (const Case& c : cases) {
        for (const bool finished : {false, true}) {
            SCOPED_TRACE(c.label + (finished ? ", finished before" : ""));
            Open(c.level, finished);
            // All three points get the same target, so a case can complete whichever it likes; the
            // objects file names no target.
            for (const Index research : {Research1, Research2, Research3}) {
                At(research)->researchTarget = At(c.researchTarget);
            }
            for (const Index index : c.completed) {
                Complete(index);
            }
            EXPECT_EQ(board->opened, finished ? std::vector<std::string>{} : c.opened);
            EXPECT_EQ(board->levelDialogShown, !finished && !c.opened.empty());
            // Frees the old board before the next Open. Assigning the new one alone would build it
            // while the old one still existed.
            board.reset();
        }
    }
}

// The change takes all three points and happens on a finished level too; only the tutorial dialog
// depends on the level having no result yet.
TEST_F(LevelScriptTest, TheThirdResearchPointOfLevelOneTurnsTheGoldDustIntoABuilding) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished before" : "first time");
        Open(1, finished);
        Lark::CDrawableObject* const dust = board->FindObjectByName("gold_dust");
        ASSERT_NE(dust, nullptr);
        ASSERT_FALSE(board->buildings.contains(dust));
        Complete(Research1);
        Complete(Research2);
        EXPECT_FALSE(board->buildings.contains(dust));
        Complete(Research3);
        ASSERT_TRUE(board->buildings.contains(dust));
        CBuilding* const building = board->buildings.at(dust).get();
        EXPECT_EQ(building->baseType, "gold_dust");
        EXPECT_TRUE(building->IsBuilt());
        // The new building goes to the end, at position 9, so the Index values still find the
        // first nine.
        EXPECT_EQ(board->buildingOrder.back(), building);
        EXPECT_TRUE(dust->drawnByOwner);
        EXPECT_TRUE(dust->collidable);
        EXPECT_EQ(board->opened,
                  finished ? std::vector<std::string>{}
                           : std::vector<std::string>{"data/game_dialogs/tutorial_last_research_point.xml"});
        // Once the dust is a building, a further point leaves it as it is.
        const size_t count = board->buildingOrder.size();
        Complete(Research1);
        // The same pointer rules out a replaced building, and the unchanged count below rules out
        // a second entry.
        EXPECT_EQ(board->buildings.at(dust).get(), building);
        EXPECT_EQ(board->buildingOrder.size(), count);
        board.reset();
    }
}

TEST_F(LevelScriptTest, ASheriffHouseBringsItsSheriffAndItsWorkersLeaveIt) {
    Open(3, false);
    CBuilding* const house = At(Sheriff);
    house->interactionPoints = {{310, 380}, {290, 380}};
    board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, "worker", nullptr));
    // The list holds pointers to persons, so this reference survives the growth when the sheriff
    // is added.
    CPerson& worker = *board->persons.back();
    worker.SetPosition(300, 400);
    // An empty route is enough here: the worker only needs the house as his job, so that losing it
    // can be seen.
    worker.WalkRouteToJob({}, house, 310, 380);
    ASSERT_EQ(worker.GetJob(), house);
    const size_t before = board->persons.size();
    board->hasSheriff = false;
    board->OnBuildingCompleted(house);
    EXPECT_EQ(worker.GetJob(), nullptr);
    ASSERT_EQ(board->persons.size(), before + 1);
    EXPECT_TRUE(board->hasSheriff);
    const CPerson& sheriff = *board->persons.back();
    EXPECT_NE(sheriff.isSheriff, 0);
    // Of the two interaction points, the first is the one used.
    EXPECT_EQ(sheriff.GetPosition(), (CFloatPoint{310, 380}));
    // Without interaction points the sheriff stands at the house.
    house->interactionPoints.clear();
    // The first sheriff stood at (310, 380) and the house is centred on (300, 300), so keeping the
    // old position would fail the check.
    board->OnBuildingCompleted(house);
    EXPECT_EQ(board->persons.back()->GetPosition(), (CFloatPoint{house->posX, house->posY}));
}

TEST_F(LevelScriptTest, LevelEightsDamDrainsTheSwampAndBringsBackTheFarmsAndTheObstructionsNearIt) {
    // The farm, an obstruction inside the drained area (450..659, 330..469) and one outside it.
    WriteObjects(
            "data/levels/dam.xml",
            "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"100 100\"/>"
            "<Object image=\"images/buildings/farm/stay/farm_stay\" center_pos=\"100 600\"/>"
            "<Object image=\"images/buildings/obstruction/building_place/obstruction\" center_pos=\"659.9 469.5\"/>"
            "<Object image=\"images/buildings/obstruction/building_place/obstruction\" center_pos=\"660 400\"/>"
            "<Object image=\"images/buildings/dam/stay/dam\" center_pos=\"300 300\"/>"
            "<Object image=\"images/levels/swamp\" center_pos=\"500 500\"/>");
    // Level 9 is the control: with the same objects and calls, nothing may change there.
    for (const int32_t level : {8, 9}) {
        SCOPED_TRACE(level);
        board = std::make_unique<ScriptedBoard>(WriteLevel(level, "background=\"data/levels/dam.xml\""));
        ASSERT_TRUE(LoadThrough(*board));
        ASSERT_EQ(board->buildingOrder.size(), 5u);
        CBuilding* const farm = board->buildingOrder[1];
        // At (659.9, 469.5) it lies past 659 and 469 yet still counts as inside, whereas x = 660
        // is already outside.
        CBuilding* const inside = board->buildingOrder[2];
        CBuilding* const outside = board->buildingOrder[3];
        CBuilding* const dam = board->buildingOrder[4];
        ASSERT_EQ(inside->baseType, "obstruction");
        ASSERT_EQ(dam->baseType, "dam");
        for (CBuilding* const building : {farm, inside, outside}) {
            building->SetEnabled(false);
        }
        Lark::CDrawableObject* const swamp = board->FindObjectByName("swamp");
        ASSERT_NE(swamp, nullptr);
        // A finished building that isn't a dam must not trigger the draining, even on level 8.
        board->OnDamBuilt(farm);
        EXPECT_FALSE(farm->IsEnabled());
        board->OnDamBuilt(dam);
        // The farm stands at (100, 600), far from the drained area, so its return doesn't depend
        // on its place.
        EXPECT_EQ(farm->IsEnabled(), level == 8);
        EXPECT_EQ(inside->IsEnabled(), level == 8);
        EXPECT_FALSE(outside->IsEnabled());
        EXPECT_EQ(swamp->IsFadingOut(), level == 8);
        board.reset();
    }
}

TEST_F(LevelScriptTest, PutOutFiresCountForTheForestGoalFromWhereTheyBurned) {
    Open(39, false);
    board->levelWon = false;
    Lark::CLevelGoal goal;
    goal.type = Lark::CLevelGoal::PutOutForest;
    goal.needCount = 2;
    board->goals.push_back(std::move(goal));
    // One fire of the two needed: progress moves to 1 and the level stays open. The second reaches
    // needCount and wins.
    board->OnFirePutOut(300, 200);
    EXPECT_EQ(board->firesPutOut, 1);
    EXPECT_EQ(board->goals[0].progress, 1);
    EXPECT_FALSE(board->levelWon);
    board->OnFirePutOut(500, 250);
    EXPECT_EQ(board->goals[0].progress, 2);
    EXPECT_TRUE(board->levelWon);
    ASSERT_NE(board->goals[0].effect, nullptr);
    // The goal's effect starts at the second fire, the one that completed it, not at (300, 200).
    EXPECT_EQ(board->goals[0].effect->center, (CFloatPoint{500, 250}));
}

}  // namespace
