#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TownLifeFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CTownPerson.h"

// Where the town sends its passers-by, over a line of way points:
//
//   1 (100,300) -- 2 (300,300) -- 3 (500,300) -- 4 (700,300) -- 5 (900,300)
//
// The baker stands at (300,340) and owns the points its placeholder links.
namespace {

class TownLifeWalkTargetsTest : public TownLifeFixture {
protected:
    // The line with the baker owning the homes, and as many passers-by.
    void OpenLine(const std::string& homes, int32_t passers = 0) {
        WriteTown({Path(1, 1, "2", 100, 300), Path(1, 2, "3", 300, 300), Path(1, 3, "4", 500, 300),
                   Path(1, 4, "5", 700, 300), Path(1, 5, "4", 900, 300), Resident("baker", 300, 340, homes)});
        Passers(passers);
        OpenTown();
    }
    static int32_t Id(const CWayPoint* point) { return point != nullptr ? point->id : 0; }
    // The id picked for a passer-by at (x, y) with the draws scripted, and the draws it took.
    std::pair<int32_t, int64_t> Pick(float x, float y, bool fromHomePoints, float minimumDistance,
                                     const std::vector<float>& draws) {
        ScriptRandoms(draws);
        const int64_t before = Draws();
        const int32_t id = Id(Board().PickWalkTarget(x, y, fromHomePoints, minimumDistance));
        return {id, Draws() - before};
    }
};

TEST_F(TownLifeWalkTargetsTest, AWanderTargetIsDrawnFromAllButTheLastPointAndSkipsOwnedAndNearPoints) {
    OpenLine("2");
    const struct {
        const char* what;
        float x;
        float minimumDistance;
        std::vector<float> draws;
        int32_t id;
        int64_t drawsTaken;
    } cases[] = {
            {"a draw of the count's size is kept to the last but one point", 100, 100, {4}, 4, 1},
            {"a free point far enough", 100, 100, {2}, 3, 1},
            {"an owned point is drawn again", 100, 100, {1, 2}, 3, 2},
            // 400 pixels away: taken once 1024 has shrunk nine times by a tenth (396.7).
            {"a near point waits for the distance to shrink", 500, 1024, {0}, 1, 10},
            {"the distance must be exceeded", 500, 400, {0, 0}, 1, 2},
    };
    for (const auto& c : cases) {
        // Past the script every request is answered with 0, the first point.
        const auto [id, taken] = Pick(c.x, 300, false, c.minimumDistance, c.draws);
        EXPECT_EQ(id, c.id) << c.what;
        EXPECT_EQ(taken, c.drawsTaken) << c.what;
    }
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeWalkTargetsTest, HomePointsComeFirstWhenFiftyPixelsAway) {
    OpenLine("2 4");
    const struct {
        const char* what;
        float x;
        float y;
        std::vector<float> draws;
        int32_t id;
        int64_t drawsTaken;
    } cases[] = {
            {"two homes, one drawn", 100, 300, {1}, 4, 1},
            {"two homes, the other drawn", 100, 300, {0}, 2, 1},
            {"a home 10 pixels away is no candidate", 300, 310, {}, 4, 0},
            {"nor one 49 pixels away", 300, 349, {}, 4, 0},
            {"one 50 pixels away is", 300, 350, {0}, 2, 1},
    };
    for (const auto& c : cases) {
        const auto [id, taken] = Pick(c.x, c.y, true, 10, c.draws);
        EXPECT_EQ(id, c.id) << c.what;
        EXPECT_EQ(taken, c.drawsTaken) << c.what;
    }
}

TEST_F(TownLifeWalkTargetsTest, TargetedPointsAreNeverOffered) {
    // The passer-by is placed at the first free home point (the draw 0), the baker's point 2.
    ScriptRandomsAll(0, 40);
    OpenLine("2 4", 1);
    const CTownPerson& passer = *Board().GetTownPersons().at(1);
    ASSERT_EQ(Id(passer.GetTargetWayPoint()), 2);
    EXPECT_TRUE(Board().IsWayPointTargeted(Board().FindWayPointById(2)));
    EXPECT_FALSE(Board().IsWayPointTargeted(Board().FindWayPointById(4)));
    EXPECT_EQ(Pick(100, 300, true, 1024, {}), std::make_pair(4, int64_t{0}));
    EXPECT_EQ(Id(Board().PickFreeHomeWayPoint()), 4);
    // Without a candidate (2 is targeted, 4 too near) the walk wanders with 1024 pixels, whatever
    // was asked: 1, 600 pixels away, is taken once the distance has shrunk six times (544.2).
    EXPECT_EQ(Pick(700, 300, true, 1, {}), std::make_pair(1, int64_t{7}));
    EXPECT_EQ(Missing(), std::vector<std::string>{});
}

TEST_F(TownLifeWalkTargetsTest, AGraphWithoutAFreePointGivesNoTargetAfterABoundedNumberOfDraws) {
    // Only 1 may be drawn, and the baker owns it.
    WriteTown({Path(1, 1, "2", 100, 300), Path(1, 2, "1", 300, 300), Resident("baker", 100, 340, "1")});
    OpenTown();
    EXPECT_EQ(Pick(900, 300, false, 10, {}), std::make_pair(0, int64_t{65}));
    // Its home point is no candidate from 10 pixels away.
    EXPECT_EQ(Pick(100, 310, true, 10, {}), std::make_pair(0, int64_t{65}));
}

TEST_F(TownLifeWalkTargetsTest, GraphsTooSmallToDrawFromGiveNoTargetWithoutADraw) {
    for (const std::vector<std::string>& objects :
         {std::vector<std::string>{}, std::vector<std::string>{Path(1, 1, "1", 100, 300)}}) {
        WriteTown(objects);
        OpenTown();
        EXPECT_EQ(Pick(900, 300, false, 10, {}), std::make_pair(0, int64_t{0})) << objects.size();
        EXPECT_EQ(Pick(900, 300, true, 10, {}), std::make_pair(0, int64_t{0})) << objects.size();
    }
}

TEST_F(TownLifeWalkTargetsTest, HomePointsBelongToTheFirstPersonThatListsThem) {
    OpenLine("4 2");
    const CTownPerson* const baker = Board().GetTownPersons().at(0).get();
    EXPECT_EQ(Board().CountHomeWayPoints(), 2);
    for (const int32_t id : {1, 2, 3, 4, 5}) {
        CWayPoint* const point = Board().FindWayPointById(id);
        const bool owned = id == 2 || id == 4;
        EXPECT_EQ(Board().IsOwnedWayPoint(point), owned) << id;
        EXPECT_EQ(Board().FindTownPersonOwningWayPoint(point), owned ? baker : nullptr) << id;
    }
    EXPECT_EQ(Id(baker->GetHomeWayPoints().at(0)), 4);
}

}  // namespace
