/*
 * Follows a supply drop from the choice of resource to the lots on the ground. Random answers are
 * scripted before the call that draws them, and the plane and the parcels are then advanced by
 * hand, one update at a time, so positions can be compared at exact steps. The flight and the
 * landing are tested apart: the second test calls DropParcel itself and needs no plane.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbilityBoardFixture.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CSpawnedResource.h"

namespace {

// A later resource wins only by being strictly lower: {5, 4, 9, 9} gives wood, while {7, 2, 2, 2}
// also gives wood because coal and gold merely equal it.
TEST(SupplyPlaneResource, TheScarcestCounterIsDroppedWithTiesInTheOrderFoodWoodCoalGold) {
    const struct {
        int32_t food;
        int32_t wood;
        int32_t coal;
        int32_t gold;
        const char* expected;
    } cases[] = {
            {10, 10, 3, 3, "coal"}, {3, 3, 3, 3, "food"},  {5, 4, 9, 9, "wood"}, {9, 9, 9, 2, "gold"},
            {1, 2, 3, 4, "food"},   {7, 2, 2, 2, "wood"},  {7, 8, 2, 2, "coal"}, {0, 0, 5, 5, "food"},
            {6, 6, 6, 5, "gold"},   {-1, 0, 0, 0, "food"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lark::CGameBoard::ScarcestResource(c.food, c.wood, c.coal, c.gold), c.expected)
                << c.food << " " << c.wood << " " << c.coal << " " << c.gold;
    }
}

class SupplyPlaneTest : public AbilityBoardTest {
protected:
    void SetUp() override { Open(4, {Record("drop_resources", 0, 40, 10, 0)}); }
};

TEST_F(SupplyPlaneTest, ThePlaneDropsOneParcelWhereItFirstCrossesItsDropLine) {
    const struct {
        std::string label;
        // The random answers: the height (y0 + 150) and the side (above 50 flies left).
        float height;
        // The two rows sit on either side of the threshold: 50 still flies right, 51 flies left.
        float side;
        float startX;
        float targetX;
        float targetDy;
        // Where the parcel leaves the plane, from the plane's position then.
        float dropDx;
    } cases[] = {
            {"flying right", 100, 50, -230, 1150, 460, 150},
            {"flying left", 20, 51, 1050, -270, 440, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Opens a new board for each row, so that no plane or parcel is left from the row before.
        SetUp();
        // The order matters: the height is drawn first, then the side.
        ScriptRandoms({c.height, c.side});
        const bool left = c.targetX < c.startX;
        ASSERT_TRUE(board->ActivateAbility(Button("drop_resources")->GetId()));
        ASSERT_NE(board->plane, nullptr);
        // A height of 100 gives y0 = -50 and, flying right, a target y of -50 + 460 = 410.
        const float y0 = c.height - 150;
        EXPECT_EQ(board->planePosition, (CFloatPoint{c.startX, y0}));
        EXPECT_EQ(board->planeTarget, (CFloatPoint{c.targetX, y0 + c.targetDy}));
        EXPECT_EQ(board->plane->GetPath(),
                  left ? "data/buildings/plane/back_mirror.xml" : "data/buildings/plane/back.xml");
        // The launch delay: the plane waits at its start.
        for (int32_t update = 0; update < 150; ++update) {
            board->UpdatePlane();
        }
        EXPECT_EQ(board->planePosition, (CFloatPoint{c.startX, y0}));
        // The plane's position at the start of each update, until the parcel leaves it.
        std::vector<CFloatPoint> seen;
        while (board->parcels.empty() && seen.size() < 2000) {
            // Recorded before the update, so the last entry is the position from which the parcel
            // was dropped, and the one before it is a position that did not yet drop.
            seen.push_back(board->planePosition);
            board->UpdatePlane();
        }
        ASSERT_EQ(board->parcels.size(), 1u);
        ASSERT_GE(seen.size(), 2u);
        const CFloatPoint at = seen.back();
        const CFloatPoint earlier = seen[seen.size() - 2];
        // The line is at x = 400 flying left and 500 flying right, and standing exactly on it does
        // not drop yet.
        if (left) {
            EXPECT_LT(at.x, 400);
            EXPECT_GE(earlier.x, 400);
        } else {
            EXPECT_GT(at.x, 500);
            EXPECT_LE(earlier.x, 500);
        }
        EXPECT_EQ(board->parcels.front().position, (CFloatPoint{at.x + c.dropDx, at.y + 150}));
        int32_t updates = 0;
        // The flight goes on to its end to show that no second parcel follows; the limit keeps a
        // plane that never arrives from hanging the test.
        while (board->planePosition != board->planeTarget && updates++ < 4000) {
            board->UpdatePlane();
        }
        EXPECT_EQ(board->planePosition, board->planeTarget);
        EXPECT_EQ(board->parcels.size(), 1u);
    }
}

TEST_F(SupplyPlaneTest, ALandedParcelDropsTwoLotsOfFiveOfTheScarcestResourceAQuarterSecondApart) {
    board->food = 20;
    board->wood = 4;
    board->coal = 9;
    board->gold = 9;
    // The landing spot: 100 - 40 to the right of the drop, 550 + 30 down.
    ScriptRandoms({40, 30});
    board->DropParcel(300, 100);
    ASSERT_EQ(board->parcels.size(), 1u);
    EXPECT_EQ(board->parcels.front().target, (CFloatPoint{360, 580}));
    // 50 pixels a second, half a pixel an update.
    const float fall = std::hypot(60.0f, 480.0f);
    int32_t updates = 0;
    // Stops when the parcel opens or is gone from the list, whichever the board does first.
    while (!board->parcels.empty() && !board->parcels.front().opened && updates < 2000) {
        board->UpdateParcels();
        ++updates;
    }
    EXPECT_NEAR(updates, std::ceil(fall / 0.5f), 1);
    // Wood, at 4, is the lowest counter, so both lots are wood.
    ASSERT_EQ(board->spawnedResources.size(), 2u);
    const float delays[] = {0, 0.25f};
    for (size_t drop = 0; drop < 2; ++drop) {
        const CSpawnedResource& resource = *board->spawnedResources[drop];
        EXPECT_EQ(resource.GetResourceName(), "wood");
        EXPECT_EQ(resource.GetAmount(), 5);
        EXPECT_FLOAT_EQ(resource.delay, delays[drop]);
        EXPECT_EQ(resource.GetSceneObject()->GetPosition(), (CFloatPoint{360, 580}));
    }
}

}  // namespace
