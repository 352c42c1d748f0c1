#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "support/WayPointLinks.h"

// The town's walking graphs and the searches the town persons make over graph 1:
//
//   1 (100,300) -- 2 (300,300) -- 3 (500,300) -- 5 (600,400)        10 (100,500) -- 11 (300,500)
//   |
//   6 (109,300)
//
// Path 4 has no links, path 5 names it; path 1 names 10 of the other graph; graph 2 names 1.
namespace {

using WayPointLinks::Describe;

class TownLifeGraphTest : public TownLifeFixture {
protected:
    TownLifeGraphTest() {
        WriteTown({Path(1, 1, "2 10", 100, 300, "talk_direction left"), Path(1, 2, "1 3", 300, 300),
                   Path(2, 10, "11", 100, 500), Path(1, 3, "2", 500, 300), Path(1, 4, "", 700, 300),
                   Path(1, 5, "4 3", 600, 400), Path(2, 11, "10 1", 300, 500), Path(1, 6, "1", 109, 300)});
        OpenTown();
    }
};

TEST_F(TownLifeGraphTest, BothGraphsComeFromTheTownsPathObjectsWhichThenLeaveTheScene) {
    EXPECT_EQ(Describe(Board().GetWayPoints(1)), (std::vector<std::string>{"1:2,6", "2:1,3", "3:2,5", "5:3", "6:1"}));
    EXPECT_EQ(Describe(Board().GetWayPoints(2)), (std::vector<std::string>{"10:11", "11:10"}));
    EXPECT_FALSE(Board().HasPathObjects());
    // The town's way points read their options.
    EXPECT_EQ(Board().GetWayPoints(1)[0]->talk_direction, 2);
    EXPECT_EQ(Board().GetWayPoints(1)[1]->talk_direction, 8);
    // Building again finds nothing to build and keeps the graphs.
    Board().BuildWayPointGraph(1);
    Board().BuildWayPointGraph(2);
    EXPECT_EQ(Board().GetWayPoints(1).size(), 5u);
    EXPECT_EQ(Board().GetWayPoints(2).size(), 2u);
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeGraphTest, WayPointsAreFoundByIdInGraphOneOnly) {
    const struct {
        int32_t id;
        bool found;
    } cases[] = {{1, true}, {5, true}, {4, false}, {10, false}, {99, false}};
    for (const auto& c : cases) {
        const CWayPoint* const point = Board().FindWayPointById(c.id);
        EXPECT_EQ(point != nullptr, c.found) << c.id;
        if (point != nullptr) {
            EXPECT_EQ(point->id, c.id);
        }
    }
}

TEST_F(TownLifeGraphTest, TheNearestWayPointIsTheFirstOfEqualsAndAPointCloserThanTenPixelsEndsTheSearch) {
    const struct {
        float x;
        float y;
        float radius;
        int32_t id;
        float squaredDistance;
    } cases[] = {
            // 1 lies 8 pixels away and ends the search before 6, 1 pixel away, is looked at.
            {108, 300, 150, 1, 64},
            // Nearer than 10 pixels to none: 6 is nearest.
            {120, 300, 150, 6, 121},
            {200, 310, 150, 6, 8381},
            // 2 and 3 lie 100 pixels away; the first in the graph wins.
            {400, 300, 150, 2, 10000},
            {400, 300, 99, 0, 10000000},
            // Graph 2 is not searched.
            {100, 500, 150, 0, 10000000},
    };
    for (const auto& c : cases) {
        float squaredDistance = -1;
        const CWayPoint* const nearest = Board().FindNearestWayPoint(c.x, c.y, c.radius, &squaredDistance);
        EXPECT_EQ(nearest != nullptr ? nearest->id : 0, c.id) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(squaredDistance, c.squaredDistance) << c.x << "," << c.y;
    }
    EXPECT_EQ(Board().FindNearestWayPoint(108, 300, 150, nullptr)->id, 1);
}

}  // namespace
