/*
 * Loads small boards from hand-written object lists and checks where each person starts, whether
 * it is stranded and whether it counts as the player's worker. The camp's way point is the root of
 * every reach check: a place is reached when the way point links lead to it from there, except on
 * level 0, where the question is not asked. The lists are written before the level file that names
 * them is loaded, because the load creates the persons.
 */
#include <memory>
#include <string>

#include "LevelBoardFixture.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

using Lark::CGameBoard;

// The persons a level makes at its start, as the level places them.
namespace {

// A camp with its way point, a second graph out of its reach, and a worker placed on each graph.
constexpr const char* kCampAndIsland =
        "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"200 300\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"200 370\" id=\"1\" linked_to_id=\"2\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"400 370\" id=\"2\" linked_to_id=\"1\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"700 600\" id=\"3\" linked_to_id=\"4\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"800 600\" id=\"4\" linked_to_id=\"3\"/>"
        "<Object image=\"images/persons/worker/stay/stay_0000\" center_pos=\"400 380\"/>"
        "<Object image=\"images/persons/worker/stay/stay_0000\" center_pos=\"700 610\"/>";

// The camp's own persons come first in the list: two workers from workers_at_main_building and one
// main person take indices 0 to 2. The two workers placed by the object list follow at 3 and 4.
TEST_F(LevelBoardTest, TheCampsPersonsStartInsideAndAPlacedWorkerWithoutARouteIsStranded) {
    WriteObjects("data/levels/objects.xml", kCampAndIsland);
    const std::unique_ptr<CGameBoard> board =
            Make(WriteLevel(3, "background=\"data/levels/objects.xml\" workers_at_main_building=\"2\""));
    ASSERT_TRUE(LoadThrough(*board));
    Step(*board, 3);
    CBuilding* const camp = board->GetMainBuilding();
    ASSERT_NE(camp, nullptr);
    ASSERT_EQ(board->persons.size(), 5u);
    for (size_t index = 0; index < 3; ++index) {
        const CPerson& person = *board->persons[index];
        EXPECT_EQ(person.state, CPerson::InResidence) << index;
        EXPECT_EQ(person.residence, camp) << index;
        // Persons inside stand at the camp's way point (200, 370), not at the camp's centre (200,
        // 300).
        EXPECT_EQ(person.x, 200) << index;
        EXPECT_EQ(person.y, 370) << index;
        EXPECT_EQ(person.lastPositionY, 370) << index;
    }
    EXPECT_EQ(camp->personsInside["worker"], 2);
    EXPECT_EQ(camp->personsInside["main_person"], 1);
    const CPerson& reached = *board->persons[3];
    const CPerson& stranded = *board->persons[4];
    EXPECT_EQ(reached.x, 400);
    // Placed at (400, 380), beside way point 2, which is linked to the camp's way point 1. The
    // other stands by way point 3, whose only link leads to 4.
    EXPECT_EQ(reached.stranded, 0);
    EXPECT_EQ(stranded.x, 700);
    EXPECT_EQ(stranded.stranded, 1);
    // A stranded worker reports itself busy although it has no work.
    EXPECT_TRUE(board->persons[4]->IsBusy(true));
    // The level updates its persons: the placed ones stand idle on their frames' clock.
    EXPECT_EQ(reached.state, CPerson::Idle);

    float length = 0;
    EXPECT_TRUE(board->CanReachFromMainBuilding(board->FindWayPointById(2), &length, false));
    // From way point 1 at x 200 to way point 2 at x 400, both at y 370.
    EXPECT_EQ(length, 200);
    EXPECT_FALSE(board->CanReachFromMainBuilding(board->FindWayPointById(4), nullptr, false));
    // A missing way point is answered as out of reach, and the length may be left out by passing
    // null.
    EXPECT_FALSE(board->CanReachFromMainBuilding(nullptr, nullptr, false));
}

TEST_F(LevelBoardTest, OnLevelZeroEveryPlaceCountsAsReached) {
    WriteObjects("data/levels/objects.xml", kCampAndIsland);
    const std::unique_ptr<CGameBoard> board = Make(WriteLevel(0, "background=\"data/levels/objects.xml\""));
    ASSERT_TRUE(LoadThrough(*board));
    for (const std::unique_ptr<CPerson>& person : board->persons) {
        EXPECT_EQ(person->stranded, 0);
    }
    // The same way point 4 that level 3 reports as out of reach.
    EXPECT_TRUE(board->CanReachFromMainBuilding(board->FindWayPointById(4), nullptr, false));
}

TEST_F(LevelBoardTest, ALodgeSetsItsOwnWorkerToWorkAtItsDoor) {
    WriteObjects("data/levels/objects.xml",
                 "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"200 300\"/>"
                 "<Object image=\"images/buildings/lodge/stay/lodge_stay\" center_pos=\"600 300\"/>"
                 "<Object image=\"images/markers/path\" center_pos=\"200 370\" id=\"1\" linked_to_id=\"2\"/>"
                 "<Object image=\"images/markers/path\" center_pos=\"600 370\" id=\"2\" linked_to_id=\"1\"/>");
    const std::unique_ptr<CGameBoard> board = Make(WriteLevel(3, "background=\"data/levels/objects.xml\""));
    ASSERT_TRUE(LoadThrough(*board));
    CPerson* lodgeWorker = nullptr;
    CBuilding* lodge = nullptr;
    for (const std::unique_ptr<CPerson>& person : board->persons) {
        // The worker is told apart by its lodgeWorker mark, since it has no residence that would
        // lead to its lodge.
        if (person->lodgeWorker != 0) {
            lodgeWorker = person.get();
        }
    }
    for (CBuilding* const building : board->buildingOrder) {
        if (building->baseType == "lodge") {
            lodge = building;
        }
    }
    ASSERT_NE(lodgeWorker, nullptr);
    ASSERT_NE(lodge, nullptr);
    EXPECT_EQ(lodgeWorker->residence, nullptr);
    // It starts outside, so the lodge must not count it among the persons inside.
    EXPECT_EQ(lodge->personsInside["worker"], 0);
    ASSERT_FALSE(lodge->interactionPoints.empty());
    EXPECT_EQ(lodgeWorker->x, lodge->interactionPoints.front().x);
    EXPECT_EQ(lodgeWorker->y, lodge->interactionPoints.front().y);
    EXPECT_NE(lodgeWorker->state, CPerson::InResidence);
    // The camp's one worker is the player's; the lodge's is not.
    EXPECT_EQ(board->CountWorkers(), 1);
}

}  // namespace
