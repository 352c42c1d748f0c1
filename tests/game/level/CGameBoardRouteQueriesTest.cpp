/*
 * Checks how the board finds way points near a place, measures routes between them and picks the
 * work point of an object. The later queries build on the earlier ones: a place is matched to a
 * way point, a route is sought over the links, and work points are compared by their routes. Two
 * measures are in use: reachability and path queries add up link lengths, while the walk distance
 * adds up squares. Results are compared by way point id, with 0 standing for null.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "QueryGraphFixture.h"
#include "game/world/CBuilding.h"

using Lark::CGameBoard;

// Way points, routes and work points asked of the level on its hand-built graph.
namespace {

// The radius is inclusive and the best distance is reported squared: way point 1 lies 100 pixels
// from (200, 470), giving 10000. If nothing is found, best holds 10000000, the value the search
// starts from.
TEST_F(QueryGraphTest, TheNearestWayPointIsTheFirstOfTheClosestWithinTheRadius) {
    struct Row {
        const char* name;
        float x;
        float y;
        float radius;
        int32_t found;
        float best;
    };
    const std::vector<Row> rows = {
            {"the radius itself is inside", 200, 470, 100, 1, 10000},
            {"just beyond the radius", 200, 470, 99.9f, 0, 10000000},
            {"of two as near the earlier", 400, 470, 150, 2, 10000},
            {"the first under a pixel ends the search", 400.375f, 370, 10, 2, 0.140625f},
            {"nearest beyond a pixel", 400.375f, 372, 10, 8, 4.015625f},
            {"nothing near", 50, 50, 20, 0, 10000000},
            {"nothing nearer than the start of the search", -4000, 0, 10000, 0, 10000000},
    };
    for (const Row& row : rows) {
        // Starts at a value no squared distance can have, so a query that failed to write it would
        // show.
        float best = -1;
        EXPECT_EQ(IdOf(board->FindNearestWayPoint(row.x, row.y, row.radius, &best)), row.found) << row.name;
        EXPECT_EQ(best, row.best) << row.name;
    }
}

// At x 108 the first point is 8 pixels away and is taken although the second is only 3 away. At x
// 115 the first is 15 away and does not end the search, so the second wins at 10.
TEST_F(QueryGraphTest, TheNearestAnimalWayPointEndsItsSearchWithinTenPixels) {
    board->animalWayPoints.push_back(std::make_unique<CWayPoint>(100, 100, 11, nullptr));
    board->animalWayPoints.push_back(std::make_unique<CWayPoint>(105, 100, 12, nullptr));
    board->animalWayPoints.push_back(std::make_unique<CWayPoint>(300, 100, 13, nullptr));
    struct Row {
        const char* name;
        float x;
        float radius;
        int32_t found;
    };
    const std::vector<Row> rows = {
            {"the first within ten pixels", 108, 50, 11},
            {"beyond ten pixels the nearest", 115, 50, 12},
            {"of two as near the earlier", 202.5f, 150, 12},
            {"nothing near", 600, 100, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IdOf(board->FindNearestAnimalWayPoint(row.x, 100, row.radius)), row.found) << row.name;
    }
    // The persons' search over the same places does not stop early.
    board->personWayPoints.push_back(std::make_unique<CWayPoint>(100, 100, 11, nullptr));
    board->personWayPoints.push_back(std::make_unique<CWayPoint>(105, 100, 12, nullptr));
    // Gives 12, 3 pixels away, because neither point is close enough to end this search. The
    // output for the distance may be null.
    EXPECT_EQ(IdOf(board->FindNearestWayPoint(108, 100, 50, nullptr)), 12);
}

// On level 0 any way point that is not null counts as reachable, without a camp or a route. The
// length is then left untouched, as it is on failure, so a caller may rely on it only after a
// measured success.
TEST_F(QueryGraphTest, AWayPointIsReachedFromTheBuiltCampAlongItsRoute) {
    struct Row {
        const char* name;
        int32_t level;
        bool campBuilt;
        int32_t id;
        bool reached;
        float length;
    };
    constexpr float kUntouched = -1;
    const std::vector<Row> rows = {
            {"over three links", 3, true, 5, true, 600},
            {"the camp's own way point", 3, true, 1, true, 0},
            {"an island", 3, true, 6, false, kUntouched},
            {"no way point", 3, true, 0, false, kUntouched},
            {"no camp built", 3, false, 2, false, kUntouched},
            {"level 0 reaches an island without measuring", 0, true, 6, true, kUntouched},
            {"level 0 without a camp", 0, false, 2, true, kUntouched},
            {"level 0 and no way point", 0, true, 0, false, kUntouched},
    };
    CBuilding* const camp = Camp();
    for (const Row& row : rows) {
        board->levelNumber = row.level;
        camp->state = row.campBuilt ? CBuildingState::Idle : CBuildingState::NotBuilt;
        float length = kUntouched;
        // Id 0 in a row means that a null way point is passed.
        CWayPoint* const point = row.id != 0 ? Point(row.id) : nullptr;
        EXPECT_EQ(board->CanReachFromMainBuilding(point, &length, false), row.reached) << row.name;
        EXPECT_EQ(length, row.length) << row.name;
    }
}

// With way point 2 blocked there is no way round to 3 or 5, so both queries fail unless told to
// ignore blocked points. The lengths are plain sums: two links of 200 give 400, three give 600.
TEST_F(QueryGraphTest, ABlockedWayPointStopsTheRouteUnlessBlockedPointsAreIgnored) {
    Point(2)->blocked = 1;
    float length = 0;
    EXPECT_FALSE(board->CanReachFromMainBuilding(Point(3), &length, false));
    EXPECT_TRUE(board->CanReachFromMainBuilding(Point(3), &length, true));
    EXPECT_EQ(length, 400);
    EXPECT_FALSE(board->GetPathLength(Point(1), Point(5), &length, false));
    EXPECT_TRUE(board->GetPathLength(Point(1), Point(5), &length, true));
    EXPECT_EQ(length, 600);
    EXPECT_FALSE(board->GetPathLength(Point(1), nullptr, &length, true));
    EXPECT_FALSE(board->GetPathLength(nullptr, Point(1), &length, true));
}

// The sum takes the squared gap from the start to its way point, the square of each link and the
// squared gap at the end. Over two links of 200 with gaps of 10 that is 2 * 40000 + 100 + 100 =
// 80200.
TEST_F(QueryGraphTest, AWalkMeasuresTheSquaresOfItsLinksAndOfItsEndsAndAWalkWithoutARouteMeasuresAboveAll) {
    struct Row {
        const char* name;
        float x1;
        float y1;
        float x2;
        float y2;
        float distance;
        std::vector<int32_t> route;
    };
    constexpr float kNone = CGameBoard::kNoRoute;
    const std::vector<Row> rows = {
            {"over two links", 200, 380, 600, 360, 2 * 40000 + 100 + 100, {1, 2, 3}},
            {"on one way point", 195, 370, 200, 375, 25 + 25, {1}},
            {"over the long link", 10, 745, 1010, 740, 1000000 + 25, {9, 10}},
            {"no way point near the start", 50, 50, 200, 370, kNone, {}},
            {"no way point near the end", 200, 370, 200, 600, kNone, {}},
            {"no route", 200, 370, 900, 650, kNone, {}},
    };
    for (const Row& row : rows) {
        std::vector<CWayPoint*> route;
        EXPECT_EQ(board->GetWalkDistance(row.x1, row.y1, row.x2, row.y2, &route), row.distance) << row.name;
        std::vector<int32_t> ids;
        for (const CWayPoint* const point : route) {
            ids.push_back(IdOf(point));
        }
        EXPECT_EQ(ids, row.route) << row.name;
    }
    // The 1000 pixel link alone costs 1000000, and kNoRoute must stay above such a walk, or a
    // person without a route would be preferred to one with a long route. The route output may be
    // null.
    EXPECT_GT(CGameBoard::kNoRoute, board->GetWalkDistance(10, 740, 1010, 740, nullptr));
}

// The rule depends on the object. For a single worker with n 0 the shortest route from the camp
// decides, or the first point at a pump. Pumps and long-time objects with several workers look for
// a free point, and the others take the reachable point number n, counting from zero and ignoring
// who stands where.
TEST_F(QueryGraphTest, AWorkerTakesTheWorkPointItsObjectAndTheWorkersBeforeItLeave) {
    struct Row {
        const char* name;
        std::vector<int32_t> wayPoints;
        int32_t workersNeeded;
        bool pump;
        bool longTime;
        // Work points (by index) where a person whose job is the object stands.
        std::vector<size_t> occupied;
        int32_t n;
        int32_t chosen;
    };
    const std::vector<Row> rows = {
            {"a single worker takes the shortest route", {5, 2, 6}, 1, false, false, {}, 0, 2},
            {"of two as short the earlier", {3, 4}, 1, false, false, {}, 0, 3},
            {"a single worker and nothing reachable", {6, 7, 0}, 1, false, false, {}, 0, 0},
            {"a single worker at a pump takes its first", {6, 2}, 1, true, false, {}, 0, 6},
            {"a second worker at a pump takes the first free reachable", {6, 3, 2}, 2, true, false, {1}, 0, 2},
            {"long-time: the first free reachable", {3, 6, 2, 5}, 2, false, true, {0}, 1, 2},
            {"long-time: all taken, the last reachable", {3, 2, 6}, 2, false, true, {0, 1}, 1, 2},
            {"long-time: a person of another job takes no place", {3, 2}, 2, false, true, {}, 1, 3},
            {"others: the first reachable", {6, 3, 2}, 2, false, false, {}, 0, 3},
            {"others: the second reachable", {6, 3, 7, 2}, 2, false, false, {0, 1}, 1, 2},
            {"a single worker's second work point", {3, 2}, 1, false, false, {}, 1, 2},
            {"others: not that many reachable", {3, 6, 2}, 2, false, false, {}, 2, 0},
    };
    for (const Row& row : rows) {
        // The persons of the row before may still have its target as their job, and that target
        // was destroyed when the row ended.
        board->persons.clear();
        const std::unique_ptr<QueryTarget> target = Target(row.wayPoints);
        target->workersNeeded = row.workersNeeded;
        target->pump = row.pump;
        target->longTime = row.longTime;
        for (const size_t index : row.occupied) {
            const CFloatPoint place = target->interactionPoints[index];
            Place("worker", place.x, place.y).job = target.get();
        }
        // A worker without this job standing on the first work point takes nothing away.
        const CFloatPoint first = target->interactionPoints.front();
        Place("worker", first.x, first.y);
        CFloatPoint interaction{-1, -1};
        CWayPoint* const chosen = board->ChooseWorkPoint(target.get(), &interaction, row.n);
        EXPECT_EQ(IdOf(chosen), row.chosen) << row.name;
        if (chosen != nullptr) {
            EXPECT_EQ(interaction.x, chosen->x) << row.name;
            // The expected place is 10 below the chosen way point, which shows that both outputs
            // come from the same index of the two lists.
            EXPECT_EQ(interaction.y, chosen->y + 10) << row.name;
        } else {
            // Without a work point the output keeps its old value, so the caller has to test the
            // returned pointer first.
            EXPECT_EQ(interaction.x, -1) << row.name;
        }
    }
}

// Way points and interaction points are paired by index, so lists of two and one give null, even
// at a pump, which otherwise takes its first point unchecked.
TEST_F(QueryGraphTest, AnObjectWhoseListsDifferInLengthHasNoWorkPoint) {
    const std::unique_ptr<QueryTarget> target = Target({2, 3});
    target->interactionPoints.pop_back();
    for (const bool pump : {false, true}) {
        target->pump = pump;
        EXPECT_EQ(board->ChooseWorkPoint(target.get(), nullptr, 0), nullptr);
    }
}

TEST_F(QueryGraphTest, TheWorkPointNearAPersonOrTheCampIsTheOneWithTheShortestRoute) {
    const std::unique_ptr<QueryTarget> target = Target({1, 6, 3, 4});
    CPerson& near = PlaceAt("worker", 5);
    CFloatPoint interaction{-1, -1};
    // From way point 5, 3 and 4 lie 200 away: the earlier wins.
    EXPECT_EQ(IdOf(board->ChooseWorkPointNearPerson(target.get(), &near, &interaction, false)), 3);
    EXPECT_EQ(interaction.y, 380);
    // No way point is near (50, 50), so there is no start for a route; the result is null and the
    // output stays as it was.
    CPerson& lost = Place("worker", 50, 50);
    interaction = {-1, -1};
    EXPECT_EQ(board->ChooseWorkPointNearPerson(target.get(), &lost, &interaction, false), nullptr);
    EXPECT_EQ(interaction.x, -1);
    EXPECT_EQ(IdOf(board->ChooseWorkPointNearMain(target.get(), false)), 1);
    // Way point 6 cannot be reached, 5 is 600 from the camp and 4 is 400, so the last in the list
    // wins.
    const std::unique_ptr<QueryTarget> beyond = Target({6, 5, 4});
    EXPECT_EQ(IdOf(board->ChooseWorkPointNearMain(beyond.get(), false)), 4);
    Point(2)->blocked = 1;
    EXPECT_EQ(board->ChooseWorkPointNearMain(beyond.get(), false), nullptr);
    EXPECT_EQ(IdOf(board->ChooseWorkPointNearMain(beyond.get(), true)), 4);
}

}  // namespace
