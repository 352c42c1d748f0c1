#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/CFloatingText.h"
#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CSpawnedResource.h"

// The farm of the demo's first level drops its crops, which wait on the ground until the player
// passes the mouse over them: the level credits them once, and the farm grows the next crops only
// when the last ones are picked up.
namespace {

class FarmProducts : public DemoLevelPlay {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayQuietLevel(1));
        board = Level();
        farm = BuildingOfType("farm");
        ASSERT_NE(farm, nullptr);
        ASSERT_FALSE(PoolWorkers().empty());
        worker = PoolWorkers().front();
    }
    // The worker's step of work at the farm, then a pass of the main loop; true when its job there
    // is over, and the worker then stands idle.
    bool WorkAndFrame() {
        const bool over = worker->job == farm && farm->DoWork(worker);
        Frame();
        if (over && worker->state == CPerson::Work) {
            worker->StopAction(false);
        }
        return over;
    }
    CSpawnedResource* FindResource(uint32_t serial) const {
        for (const std::unique_ptr<CSpawnedResource>& resource : board->spawnedResources) {
            if (resource->serial == serial) {
                return resource.get();
            }
        }
        return nullptr;
    }

    Lark::CGameBoard* board = nullptr;
    CBuilding* farm = nullptr;
    CPerson* worker = nullptr;
};

TEST_F(FarmProducts, TheCropsWaitUntilTheMousePicksThemUpAndOnlyThenTheNextCropsGrow) {
    worker->BeginWorkAt(farm);
    int32_t updates = 0;
    while (!WorkAndFrame()) {
        ASSERT_LT(++updates, 1000);
    }
    ASSERT_EQ(farm->state, CBuildingState::Idle);
    farm->BeginAction(ActionAddWorker);
    worker->BeginWorkAt(farm);
    ASSERT_FALSE(WorkAndFrame());
    ASSERT_EQ(farm->state, CBuildingState::Working);
    // The cycle of ten seconds ends with its crops lying in front of the farm.
    updates = 0;
    while (farm->waitingProducts.empty()) {
        ASSERT_FALSE(WorkAndFrame());
        ASSERT_LT(++updates, 1200);
    }
    const std::vector<uint32_t> products = farm->waitingProducts;
    ASSERT_EQ(products.size(), 1u);
    CSpawnedResource* const crop = FindResource(products[0]);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->GetResourceName(), "food");
    EXPECT_EQ(crop->GetAmount(), 10);
    EXPECT_TRUE(crop->IsWaiting());
    EXPECT_LE(crop->delay, 0);

    // While they wait, the farm does not go on.
    const float waitingAt = farm->workTimer;
    for (int32_t update = 0; update < 100; ++update) {
        ASSERT_FALSE(WorkAndFrame());
    }
    EXPECT_EQ(farm->workTimer, waitingAt);
    EXPECT_TRUE(board->IsSpawnedResourceWaiting(products[0]));

    // The mouse passes over them.
    const int32_t food = board->food;
    const CFloatPoint at = crop->GetSceneObject()->GetPosition();
    Lark::gMouseX = static_cast<int32_t>(at.x);
    Lark::gMouseY = static_cast<int32_t>(at.y);
    board->CollectSpawnedResourcesUnderCursor();
    EXPECT_EQ(board->food, food + 10);
    EXPECT_EQ(crop->state, CSpawnedResource::Flying);
    EXPECT_EQ(crop->targetX, 433);
    EXPECT_EQ(crop->targetY, 28);
    ASSERT_FALSE(board->floatingTexts.empty());
    EXPECT_EQ(board->floatingTexts.back()->GetText(), u"+10 ");
    board->CollectSpawnedResourcesUnderCursor();
    EXPECT_EQ(board->food, food + 10);

    // The next crops grow at once; the picked-up ones reach the counter and are gone, credited
    // only the once.
    ASSERT_FALSE(WorkAndFrame());
    ASSERT_FALSE(WorkAndFrame());
    EXPECT_TRUE(farm->waitingProducts.empty());
    EXPECT_GT(farm->workTimer, waitingAt);
    updates = 0;
    while (FindResource(products[0]) != nullptr) {
        ASSERT_FALSE(WorkAndFrame());
        ASSERT_LT(++updates, 200);
    }
    EXPECT_EQ(board->food, food + 10);
    EXPECT_EQ(farm->state, CBuildingState::Working);
}

}  // namespace
