#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CWayPoint.h"
#include "game/level/CGameBoard.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/PumpWorkerLook.h"
#include "platform/particles/ParticleEmitter.h"

// The demo's buildings at work on their levels, on a copy of the demo's program folder. A worker is
// sent the way an order sends it: over the level's way points from where it stands to the
// building's first way point, the building told of the order. From then on the level's own update
// walks the worker there, and on arrival the worker works each update until its job is over.
namespace {

class BuildingsOnDemoLevels : public DemoLevelPlay {
protected:
    // The level as a player who has played it (so no script of it runs) finds it loaded.
    void Play(int32_t number) {
        ASSERT_TRUE(PlayQuietLevel(number));
        board = Level();
    }
    // Sends the worker to the building's first work point; false when no route leads there. An order
    // of work pays its costs as the worker sets out; adding a worker to a building costs nothing.
    bool Send(CPerson& worker, CBuilding& building, CActionKind kind) {
        CWayPoint* const start = board->FindNearestWayPoint(worker.x, worker.y, 100, nullptr);
        if (start == nullptr || building.wayPoints.empty() || building.interactionPoints.empty()) {
            return false;
        }
        std::vector<CWayPoint*> route;
        if (!board->pathFinder->FindPath(start, building.wayPoints.front(), route, false)) {
            return false;
        }
        const CFloatPoint place = building.interactionPoints.front();
        worker.WalkRouteToJob(route, &building, place.x, place.y);
        building.BeginAction(kind);
        if (kind != ActionAddWorker) {
            building.PayForAction(kind);
        }
        return true;
    }
    // Steps until the condition holds after an update; the number of updates, or -1 when it does
    // not hold in time.
    int32_t StepUntil(const std::function<bool()>& done, int32_t limit) {
        for (int32_t update = 1; update <= limit; ++update) {
            Step();
            if (done()) {
                return update;
            }
        }
        return -1;
    }
    // Until the worker has arrived and stands at work.
    int32_t StepUntilAtWork(const CPerson& worker) {
        return StepUntil([&] { return worker.state == CPerson::Work; }, 3000);
    }
    // Until the worker's job is over.
    int32_t StepUntilJobOver(const CPerson& worker, int32_t limit) {
        return StepUntil([&] { return worker.state != CPerson::Work; }, limit);
    }

    Lark::CGameBoard* board = nullptr;
};

TEST_F(BuildingsOnDemoLevels, OnLevelOneAWorkerSentToTheFarmPlaceBuildsItAndSentAgainWorksInside) {
    ASSERT_NO_FATAL_FAILURE(Play(1));
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->state, CBuildingState::NotBuilt);
    ASSERT_FALSE(PoolWorkers().empty());
    CPerson& worker = *PoolWorkers().front();
    ASSERT_TRUE(Send(worker, *farm, ActionNone));
    EXPECT_EQ(worker.state, CPerson::WalkToJob);
    // The walk takes its time; the farm waits for its builder.
    const int32_t walk = StepUntilAtWork(worker);
    ASSERT_GT(walk, 10);
    EXPECT_EQ(farm->state, CBuildingState::NotBuilt);
    EXPECT_EQ(worker.x, farm->interactionPoints.front().x);
    EXPECT_EQ(worker.y, farm->interactionPoints.front().y);
    Step();
    ASSERT_EQ(farm->state, CBuildingState::Building);
    // The dust of the work rises at the action object the builder kept.
    const size_t emitters = board->freeEmitters.size();
    farm->SpawnWorkEffect(board, worker.x, worker.y);
    ASSERT_EQ(board->freeEmitters.size(), emitters + 1);
    const CFloatPoint layout = farm->layoutBoard->GetScrollOffset();
    EXPECT_EQ(board->freeEmitters.back().emitter->getPosition().x, layout.x + 64);
    EXPECT_EQ(board->freeEmitters.back().emitter->getPosition().y, layout.y + 100);
    // Six seconds of building, then the farm stands built and its chimney smokes.
    const int32_t updates = StepUntilJobOver(worker, 1000) + 1;
    EXPECT_GT(updates, 600);
    EXPECT_LT(updates, 610);
    EXPECT_EQ(farm->state, CBuildingState::Idle);
    EXPECT_EQ(farm->layoutBoard->GetPath(), "data/buildings/farm/stay/back.xml");
    EXPECT_EQ(worker.state, CPerson::Idle);
    ASSERT_FALSE(farm->shownWhenBuilt.empty());
    EXPECT_TRUE(farm->shownWhenBuilt.front()->IsVisible());
    for (const Lark::CDrawableObject* const cabbage : farm->layoutBoard->FindObjectsByName("cabbage")) {
        EXPECT_FALSE(cabbage->IsVisible());
    }

    // Sent again, the worker goes inside and the farm works cycle after cycle of ten seconds; its
    // crops come up 2.6 seconds before each cycle ends.
    ASSERT_TRUE(Send(worker, *farm, ActionAddWorker));
    ASSERT_GT(StepUntilAtWork(worker), 0);
    Step();
    EXPECT_EQ(farm->state, CBuildingState::Working);
    EXPECT_EQ(board->CountBusyPersonsAt(farm), 1);
    EXPECT_FALSE(farm->IsWorkerShownAtWork());
    int32_t early = 0;
    while (!farm->earlySpawned) {
        Step();
        ASSERT_EQ(worker.state, CPerson::Work);
        ASSERT_LT(++early, 1000);
    }
    EXPECT_NEAR(farm->workTimer, 7.4f, 0.011f);
    for (const Lark::CDrawableObject* const cabbage : farm->layoutBoard->FindObjectsByName("cabbage")) {
        EXPECT_TRUE(cabbage->IsVisible());
    }
    // The cycle ends: the crops are delivered and wait on the ground with the worker paused,
    // until they fly to the counter by themselves 2.5 s after they showed; then the next cycle
    // starts with the worker inside.
    for (int32_t update = 0; update < 300; ++update) {
        Step();
        ASSERT_EQ(worker.state, CPerson::Work);
    }
    EXPECT_EQ(farm->state, CBuildingState::Working);
    EXPECT_FALSE(farm->waitingProducts.empty());
    EXPECT_EQ(worker.paused, 1);
    int32_t waited = 0;
    while (!farm->waitingProducts.empty()) {
        Step();
        ASSERT_EQ(worker.state, CPerson::Work);
        ASSERT_LT(++waited, 300);
    }
    EXPECT_NEAR(waited, 180, 2);
    EXPECT_EQ(farm->state, CBuildingState::Working);
    EXPECT_EQ(worker.job, farm);
    for (int32_t update = 0; update < 40; ++update) {
        Step();
        ASSERT_EQ(worker.state, CPerson::Work);
    }
    EXPECT_NEAR(farm->workTimer, 0.4f, 0.03f);
    EXPECT_EQ(worker.paused, 0);
}

TEST_F(BuildingsOnDemoLevels, OnLevelTwoTheRepairedBridgeOpensTheWayAcrossTheRiver) {
    ASSERT_NO_FATAL_FAILURE(Play(2));
    CBuilding* const bridge = BuildingOfType("bridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->state, CBuildingState::Broken);
    ASSERT_NE(bridge->blockedWayPoint, nullptr);
    CWayPoint* const campSide = board->FindWayPointById(2);
    CWayPoint* const farSide = board->FindWayPointById(6);
    ASSERT_NE(campSide, nullptr);
    ASSERT_NE(farSide, nullptr);
    std::vector<CWayPoint*> route;
    EXPECT_FALSE(board->pathFinder->FindPath(campSide, farSide, route, false));

    CPerson& worker = *PoolWorkers().front();
    ASSERT_TRUE(Send(worker, *bridge, ActionNone));
    ASSERT_GT(StepUntilAtWork(worker), 0);
    // Still no way across while the repair goes on.
    EXPECT_FALSE(board->pathFinder->FindPath(campSide, farSide, route, false));
    // The repair lasts its scaffold's animation of four seconds.
    const int32_t updates = StepUntilJobOver(worker, 1000);
    EXPECT_GT(updates, 380);
    EXPECT_LT(updates, 420);
    EXPECT_EQ(bridge->state, CBuildingState::Idle);
    EXPECT_EQ(bridge->layoutBoard->GetPath(), "data/buildings/bridge/stay/back.xml");
    EXPECT_EQ(bridge->blockedWayPoint->blocked, 0);
    // The level sent the repairer off.
    EXPECT_EQ(worker.state, CPerson::Idle);
    EXPECT_EQ(worker.job, nullptr);
    ASSERT_TRUE(board->pathFinder->FindPath(campSide, farSide, route, false));
    EXPECT_NE(std::find(route.begin(), route.end(), bridge->blockedWayPoint), route.end());
}

// The pump's scene is the longest: a suite, and so a test program under ctest, of its own.
class ThePumpOnDemoLevelFour : public BuildingsOnDemoLevels {};

TEST_F(ThePumpOnDemoLevelFour, PutsItsFiresOutInOrderWorkedByOneWorkerThenTwoAndRunsDry) {
    ASSERT_NO_FATAL_FAILURE(Play(4));
    CBuilding* const pump = BuildingOfType("water_pump");
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(pump->isPump);
    const std::vector<Lark::CDrawableObject*> fires = pump->fires;
    ASSERT_EQ(fires.size(), 4u);
    ASSERT_GE(PoolWorkers().size(), 2u);
    CPerson& first = *PoolWorkers()[0];
    CPerson& second = *PoolWorkers()[1];
    ASSERT_TRUE(Send(first, *pump, ActionNone));
    ASSERT_GT(StepUntilAtWork(first), 0);
    ASSERT_GT(StepUntilJobOver(first, 1000), 0);
    ASSERT_EQ(pump->state, CBuildingState::Idle);

    // One worker pumps for five seconds: the first fire goes out.
    ASSERT_TRUE(Send(first, *pump, ActionAddWorker));
    ASSERT_GT(StepUntilAtWork(first), 0);
    std::vector<const Lark::CDrawableObject*> out;
    const auto watch = [&] {
        for (const Lark::CDrawableObject* const fire : fires) {
            if (fire->IsFadingOut() && std::find(out.begin(), out.end(), fire) == out.end()) {
                out.push_back(fire);
            }
        }
    };
    for (int32_t update = 0; update < 501; ++update) {
        Step();
        ASSERT_EQ(first.state, CPerson::Work);
        watch();
    }
    EXPECT_NEAR(pump->workTimer, 5.0f, 0.02f);
    EXPECT_EQ(out.size(), 1u);
    // A second worker is sent: the pump time runs twice as fast once it is there.
    ASSERT_TRUE(Send(second, *pump, ActionAddWorker));
    ASSERT_GT(StepUntilAtWork(second), 0);
    watch();
    EXPECT_EQ(board->CountBusyPersonsAt(pump), 2);
    // Its arrival shows the pump worked by two.
    EXPECT_TRUE(IsPumpWorkerShown(*pump, "two_workers"));
    EXPECT_FALSE(IsPumpWorkerShown(*pump, "one_worker"));
    const float before = pump->workTimer;
    Step();
    EXPECT_NEAR(pump->workTimer - before, 0.02f, 0.0001f);
    const float left = pump->settings.produceTime - pump->workTimer;
    int32_t updates = 0;
    while (!pump->depleted) {
        Step();
        watch();
        ASSERT_LT(++updates, 2000);
    }
    EXPECT_NEAR(updates, left / 0.02f, 2);
    EXPECT_EQ(out, std::vector<const Lark::CDrawableObject*>(fires.begin(), fires.end()));
    EXPECT_EQ(board->firesPutOut, 1);
    EXPECT_EQ(pump->state, CBuildingState::Idle);
    EXPECT_EQ(first.state, CPerson::Idle);
    // Sent off ready to go home, the second worker has already set out for the camp.
    EXPECT_EQ(second.state, CPerson::WalkToJob);
    EXPECT_EQ(second.GetJob(), board->GetMainBuilding());
    EXPECT_FALSE(pump->CanInteract(true, false, false));
}

}  // namespace
