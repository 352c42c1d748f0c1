#include <cstdint>

#include <gtest/gtest.h>

#include "DemoLevelPlayFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CheatMode.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CSpawnedResource.h"

// The sheriff of the demo's level 3 and a robber out by the bushes, in the running game.
namespace {

// The dispatch looks for robbers on every fifth update of the board.
constexpr uint32_t kDispatchPeriod = 5;
// The robber's place by the first bush.
constexpr int32_t kBushWayPoint = 10;

class SheriffArrest : public DemoLevelPlay {
protected:
    ~SheriffArrest() override { Lark::gCheatInstantActions = false; }

    template <class Condition>
    bool Until(Condition condition, int32_t limit) {
        for (int32_t pass = 0; pass < limit; ++pass) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }
};

// The arrest ends in the update whose dispatch looks for robbers: the robber is back at his post
// and has been out no time, so the sheriff is not sent to arrest him again while he fades.
TEST_F(SheriffArrest, TheArrestedRobberFadesOnceAndTheSheriffIsNotSentAfterHimAgain) {
    ASSERT_TRUE(PlayQuietLevel(3));
    Lark::CGameBoard& board = *Level();
    CPerson* const bear = FirstOfKind(&CPerson::isBear);
    CPerson* const robber = FirstOfKind(&CPerson::isRobber);
    CBuilding* const house = BuildingOfType("sheriff_house");
    const CWayPoint* const bush = board.FindWayPointById(kBushWayPoint);
    ASSERT_TRUE(bear != nullptr && robber != nullptr && house != nullptr && bush != nullptr);
    // The road stands open, the house has its sheriff, and the robber stands by the bush.
    bear->heldWayPoint->blocked = 0;
    board.AddSheriff(house);
    CPerson* const sheriff = FirstOfKind(&CPerson::isSheriff);
    ASSERT_NE(sheriff, nullptr);
    robber->x = robber->lastPositionX = bush->x;
    robber->y = robber->lastPositionY = bush->y;
    robber->atPost = 0;
    robber->idleTimer = -100;
    CInteractionObj* const arrest = robber->ownTarget.get();

    ASSERT_TRUE(Until([&] { return sheriff->GetJob() == arrest; }, 1000)) << "the sheriff is not sent";
    ASSERT_TRUE(Until([&] { return robber->state == CPerson::BeingHandled; }, 2000)) << "no arrest";
    // The arrest finishes in the next update, which is one of the dispatch.
    ASSERT_TRUE(Until([&] { return (board.GetUpdateCount() + 1) % kDispatchPeriod == 0; }, 10));
    ASSERT_EQ(robber->state, CPerson::BeingHandled);
    Lark::gCheatInstantActions = true;
    Frame();
    Lark::gCheatInstantActions = false;
    ASSERT_EQ(board.GetUpdateCount() % kDispatchPeriod, 0u);
    ASSERT_EQ(robber->state, CPerson::FadeOut);
    EXPECT_EQ(robber->activeTime, 0);
    EXPECT_NE(sheriff->GetJob(), arrest) << "sent after the robber he has just arrested";

    // He fades for 1 / 1.5 s without a break and leaves one drop where he faded.
    const CFloatPoint faded = robber->GetPosition();
    int32_t updates = 0;
    while (robber->state == CPerson::FadeOut && updates < 1000) {
        EXPECT_NE(sheriff->GetJob(), arrest) << updates;
        Frame();
        ++updates;
    }
    EXPECT_NEAR(updates, 67, 1);
    ASSERT_EQ(board.spawnedResources.size(), 1u);
    EXPECT_EQ((CFloatPoint{board.spawnedResources[0]->startX, board.spawnedResources[0]->startY}), faded);
    EXPECT_EQ(robber->GetPosition(), (CFloatPoint{robber->wayPoints.front()->x, robber->wayPoints.front()->y}));
    EXPECT_EQ(robber->alpha, 1);
}

}  // namespace
