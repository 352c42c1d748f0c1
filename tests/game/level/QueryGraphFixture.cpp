/*
 * Builds the small level on which routes and work points are queried, and gives tests short ways
 * to fill it. SetUp writes the scene, loads the level through the normal path and empties its
 * persons; Place, PlaceAt and Target then add what a test needs. Everything but Target's result
 * belongs to the board, so references and pointers into it end with it.
 */
#include "QueryGraphFixture.h"

#include "game/world/CBuilding.h"

namespace {

// Each link is written at both of its ends. The camp comes before the lodges, which Lodge() relies
// on.
constexpr const char* kGraph =
        "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"200 300\"/>"
        "<Object image=\"images/buildings/lodge/stay/lodge_stay\" center_pos=\"600 300\"/>"
        "<Object image=\"images/buildings/lodge/stay/lodge_stay\" center_pos=\"400 640\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"200 370\" id=\"1\" linked_to_id=\"2\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"400 370\" id=\"2\" linked_to_id=\"1 3 4 8\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"600 370\" id=\"3\" linked_to_id=\"2 5\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"400 570\" id=\"4\" linked_to_id=\"2 5\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"600 570\" id=\"5\" linked_to_id=\"3 4\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"900 650\" id=\"6\" linked_to_id=\"7\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"1000 650\" id=\"7\" linked_to_id=\"6\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"400.5 370\" id=\"8\" linked_to_id=\"2\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"10 740\" id=\"9\" linked_to_id=\"10\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"1010 740\" id=\"10\" linked_to_id=\"9\"/>";

}  // namespace

void QueryGraphTest::SetUp() {
    WriteObjects("data/levels/objects.xml", kGraph);
    board = Make(WriteLevel(3, "background=\"data/levels/objects.xml\"", kGoalOutOfReach));
    ASSERT_TRUE(LoadThrough(*board));
    board->persons.clear();
    // Ten markers and three buildings must have loaded, or the ids and indexes used by the tests
    // would mean something else.
    ASSERT_EQ(board->personWayPoints.size(), 10u);
    ASSERT_NE(Camp(), nullptr);
    ASSERT_EQ(board->buildingOrder.size(), 3u);
}

CWayPoint* QueryGraphTest::Point(int32_t id) {
    return board->FindWayPointById(id);
}

// The graph's ids start at 1, which leaves 0 free for null.
int32_t QueryGraphTest::IdOf(const CWayPoint* point) {
    return point != nullptr ? point->id : 0;
}

// The reference survives later placements, since the vector moves only the owning pointers, but
// not a clear of the persons.
CPerson& QueryGraphTest::Place(const std::string& kind, float x, float y) {
    board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, kind, nullptr));
    CPerson& person = *board->persons.back();
    person.SetPosition(x, y);
    return person;
}

// The id must exist in the graph, as the point is used without a check.
CPerson& QueryGraphTest::PlaceAt(const std::string& kind, int32_t wayPointId) {
    const CWayPoint* const point = Point(wayPointId);
    return Place(kind, point->x, point->y);
}

std::unique_ptr<QueryTarget> QueryGraphTest::Target(const std::vector<int32_t>& ids) {
    auto target = std::make_unique<QueryTarget>();
    for (const int32_t id : ids) {
        CWayPoint* const point = id != 0 ? Point(id) : nullptr;
        target->wayPoints.push_back(point);
        // Both lists grow together so that an index means the same work point in each; a null
        // point therefore still gets a placeholder. Id 3 at (600, 370) gives (600, 380).
        target->interactionPoints.push_back(point != nullptr ? CFloatPoint{point->x, point->y + 10}
                                                             : CFloatPoint{0, 0});
    }
    return target;
}

CBuilding* QueryGraphTest::Camp() {
    return board->GetMainBuilding();
}

// Entry 0 is the camp, so Lodge(0) is entry 1; an index above 1 makes at() throw.
CBuilding* QueryGraphTest::Lodge(size_t index) {
    return board->buildingOrder.at(index + 1);
}
