/*
 * Builds the small road level the order tests run on and holds the helpers they share. Open has to
 * run first: it writes the sounds, the marker picture and the layout, then loads the level into
 * board, which the building and way point lookups read. Order, GiveWorkPoints and PlaceWorker
 * change that loaded level in place, while Plays reads the sound backend's record of calls.
 */
#include "WorkerOrdersFixture.h"

#include <vector>

#include "framework/core/LarkFormat.h"
#include "support/PngFixture.h"

namespace {

// The order of the buildings matters: farms A, B and C are looked up as entries 1, 2 and 3 of
// buildingOrder, behind the camp. Each link is written at both ends, so 4 lists 3, 5 and 6 and
// each of those lists 4.
constexpr const char* kRoad =
        "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"200 300\"/>"
        "<Object image=\"images/buildings/farm/building_place/building_place\" center_pos=\"600 300\"/>"
        "<Object image=\"images/buildings/farm/building_place/building_place\" center_pos=\"800 640\"/>"
        "<Object image=\"images/buildings/farm/stay/farm_stay\" center_pos=\"1000 300\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"200 370\" id=\"1\" linked_to_id=\"2\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"400 370\" id=\"2\" linked_to_id=\"1 3\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"600 370\" id=\"3\" linked_to_id=\"2 4\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"800 370\" id=\"4\" linked_to_id=\"3 5 6\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"800 570\" id=\"5\" linked_to_id=\"4\"/>"
        "<Object image=\"images/markers/path\" center_pos=\"1000 370\" id=\"6\" linked_to_id=\"4\"/>";

// The sounds the orders play, as files the sound backend loads.
constexpr const char* kSounds[] = {"sounds/worker_start_action/worker_start_action_0000",
                                   "sounds/mh_start_action/mh_start_action_0000", "sounds/way_blocked",
                                   "sounds/worker_hired", "sounds/not_enough_res"};

}  // namespace

// A failed ASSERT returns from this function alone, so tests wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void WorkerOrdersTest::Open(int32_t workers) {
    for (const char* const name : kSounds) {
        const std::string file = std::string(name) + ".ogg";
        program.write(file, "");
        sound.files.insert(file);
    }
    // The queue marker, 8 x 6.
    const std::vector<uint8_t> marker = PngFixture{8, 6, 6, 8, false, std::vector<uint8_t>(192, 220)}.encode();
    // The 192 bytes of pixels are 8 x 6 at four bytes each.
    program.write("images/hud/queue_marker.png", std::string(marker.begin(), marker.end()));
    WriteObjects("data/levels/objects.xml", kRoad);
    board = Make(WriteLevel(3,
                            Lark::Format("background=\"data/levels/objects.xml\" gold=\"100\" food=\"100\" "
                                         "wood=\"100\" coal=\"100\" workers_at_main_building=\"%d\" "
                                         "workers_at_main_building_max=\"9\"",
                                         workers),
                            kGoalOutOfReach));
    ASSERT_TRUE(LoadThrough(*board));
    ASSERT_EQ(board->buildingOrder.size(), 4u);
    ASSERT_NE(Camp(), nullptr);
    ASSERT_EQ(Camp(), board->buildingOrder.front());
    // Set after loading, so the tests' sums rest on these costs and not on the loaded rules.
    for (CBuilding* const farm : {FarmA(), FarmB(), FarmC()}) {
        farm->settings.woodBuildCost = 20;
        farm->settings.goldUpgradeCost = 20;
        farm->settings.woodUpgradeCost = 10;
        ASSERT_EQ(farm->wayPoints.size(), 1u);
    }
    ASSERT_FALSE(FarmA()->IsBuilt());
    ASSERT_FALSE(FarmB()->IsBuilt());
    ASSERT_TRUE(FarmC()->IsBuilt());
    ASSERT_EQ(FarmA()->wayPoints.front(), Point(3));
    ASSERT_EQ(FarmB()->wayPoints.front(), Point(5));
    ASSERT_EQ(FarmC()->wayPoints.front(), Point(6));
}

// Sets the hovered object directly, so the mouse position plays no part. True means the press was
// taken, even when it ordered nothing.
bool WorkerOrdersTest::Order(CBuilding* building) {
    board->hoveredObject = building;
    return board->OrderBuildingWork();
}

// Both lists are refilled in step, so an index means the same way point in each; id 3 gives the
// place (600, 360). The ids must exist, as the point is dereferenced unchecked.
void WorkerOrdersTest::GiveWorkPoints(CBuilding* building, const std::vector<int32_t>& ids) {
    building->wayPoints.clear();
    building->interactionPoints.clear();
    for (const int32_t id : ids) {
        CWayPoint* const point = Point(id);
        building->wayPoints.push_back(point);
        building->interactionPoints.push_back({point->x, point->y - 10});
    }
}

// The reference survives growth of persons, which holds pointers, but not the person's removal
// from it.
CPerson& WorkerOrdersTest::PlaceWorker(float x, float y) {
    board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, "worker", nullptr));
    CPerson& person = *board->persons.back();
    person.SetPosition(x, y);
    return person;
}

size_t WorkerOrdersTest::Plays(const std::string& sound) const {
    return this->sound.callsOn("playSample", sound + ".ogg").size();
}
