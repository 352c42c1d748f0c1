/*
 * Gives orders on the road level and reads the outcome from the queue, the four counters, the
 * persons' jobs, the played sounds and the recorded draws. An order is paid for at the press,
 * whether it is sent or queued, and cancelling it pays the same amount back, so several tests
 * compare Counters before and after. Farm settings are changed between Open, which sets the costs,
 * and the press that uses them. The hiring tests press nothing: they set the hiring flag and step
 * the board.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "WorkerOrdersFixture.h"
#include "game/app/profile/CheatMode.h"
#include "game/world/CWayPathPreview.h"
#include "game/world/PrimitiveRecorder.h"

// The player's orders for buildings as the level takes them: sent at once, queued, cancelled.
namespace {

TEST_F(WorkerOrdersTest, AFreeWorkerIsSentAtOnceAndTheBuildIsPaid) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    const std::array<int32_t, 4> before = Counters();
    EXPECT_TRUE(Order(FarmA()));
    EXPECT_TRUE(board->orderQueue.empty());
    ASSERT_EQ(Targeting(FarmA()), 1);
    // The 20 wood is gone at the press, 100 to 80, while the worker still has the building to do.
    EXPECT_EQ(board->wood, before[2] - 20);
    EXPECT_EQ(Plays("sounds/worker_start_action/worker_start_action_0000"), 1u);
    // Nothing hovered: the press is not the orders'.
    board->hoveredObject = nullptr;
    EXPECT_FALSE(board->OrderBuildingWork());
}

TEST_F(WorkerOrdersTest, ASecondPressOnAQueuedBuildCancelsItAndGivesBackWhatItCost) {
    ASSERT_NO_FATAL_FAILURE(Open(3));
    FarmA()->settings.workersToBuildCount = 3;
    const std::array<int32_t, 4> before = Counters();
    EXPECT_TRUE(Order(FarmA()));
    // Three workers are needed: the order waits even with workers free.
    ASSERT_EQ(board->orderQueue.size(), 1u);
    EXPECT_EQ(board->orderQueue[0].target, FarmA());
    EXPECT_EQ(board->orderQueue[0].kind, ActionNone);
    // Paid although nobody has been sent; the refund checked below is of this amount.
    EXPECT_EQ(board->wood, before[2] - 20);
    EXPECT_EQ(Targeting(FarmA()), 0);
    EXPECT_TRUE(board->IsQueuedTarget(FarmA()));
    // A queued build carries ActionNone as its kind, so whether an order waits is asked separately
    // through IsQueuedTarget.
    EXPECT_EQ(board->GetQueuedActionKind(FarmA()), ActionNone);

    EXPECT_TRUE(Order(FarmA()));
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(FarmA()->actionKind, ActionNone);
}

TEST_F(WorkerOrdersTest, APressOnABuildingLeavesItsQueuedCommandWaiting) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    for (const CActionKind kind : {ActionUpgrade, ActionBuyFood1, ActionBuyWood3}) {
        // The orders are put in the queue by hand, so nothing was paid for them and unchanged
        // counters mean neither a charge nor a refund. Farm A's order stands in front, so the kind
        // has to be found by target and not taken from the head of the queue.
        board->orderQueue = {{FarmA(), ActionNone}, {FarmC(), kind}};
        FarmC()->actionKind = kind;
        const std::array<int32_t, 4> before = Counters();
        EXPECT_TRUE(Order(FarmC())) << kind;
        ASSERT_EQ(board->orderQueue.size(), 2u) << kind;
        EXPECT_EQ(board->GetQueuedActionKind(FarmC()), kind);
        EXPECT_EQ(FarmC()->actionKind, kind);
        EXPECT_EQ(Counters(), before) << kind;
        EXPECT_EQ(Targeting(FarmC()), 0) << kind;
    }
}

TEST_F(WorkerOrdersTest, ABuildingOutOfReachShowsTheBlockedWayAndOrdersNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    // An obstacle of the level stands on way point 4.
    Point(4)->blocked = 1;
    // Way point 4 is the only link from 3 to 5, so blocking it cuts farm B off from the camp. The
    // holder is the building expected to play the warning below.
    Point(4)->holder = FarmC();
    const std::array<int32_t, 4> before = Counters();
    // The press counts as taken although no order comes of it.
    EXPECT_TRUE(Order(FarmB()));
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Targeting(FarmB()), 0);
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(Plays("sounds/way_blocked"), 1u);
    EXPECT_TRUE(FarmB()->shortageShown);
    // The route from the camp, blocked point and all, and the obstacle on it plays its warning.
    ASSERT_EQ(board->wayPathPreviews.size(), 1u);
    EXPECT_FALSE(board->wayPathPreviews[0]->dots.empty());
    EXPECT_NE(FarmC()->overlayAnimation, nullptr);
    // The previews fade and go.
    for (int32_t update = 0; update < 1000 && !board->wayPathPreviews.empty(); ++update) {
        board->UpdatePathPreviews();
    }
    EXPECT_TRUE(board->wayPathPreviews.empty());
}

TEST_F(WorkerOrdersTest, ARightPressRefundsAndDropsEveryQueuedOrder) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    const std::array<int32_t, 4> before = Counters();
    // With two workers needed for each farm, both orders wait in the queue and there are two to
    // cancel.
    FarmA()->settings.workersToBuildCount = 2;
    FarmB()->settings.workersToBuildCount = 2;
    FarmB()->settings.goldBuildCost = 15;
    ASSERT_TRUE(Order(FarmA()));
    ASSERT_TRUE(Order(FarmB()));
    ASSERT_EQ(board->orderQueue.size(), 2u);
    // Two builds at 20 wood take 100 down to 60, and farm B's extra 15 gold takes 100 down to 85.
    EXPECT_EQ(board->wood, before[2] - 40);
    EXPECT_EQ(board->gold, before[0] - 15);
    board->CancelAllQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
    // With both workers free, a dispatch would send them if any dropped order were still waiting.
    board->DispatchQueuedOrders();
    EXPECT_EQ(Targeting(FarmA()) + Targeting(FarmB()), 0);
}

TEST_F(WorkerOrdersTest, HiringAddsAWorkerToTheCampAfterFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    const size_t persons = board->persons.size();
    board->hiring = true;
    int32_t updates = 0;
    while (board->workerCount == 1 && updates < 1000) {
        Step(*board);
        ++updates;
    }
    // 500 steps of 0.01 s; one more where the steps add up to a hair under 5 s.
    EXPECT_NEAR(updates, 500, 1);
    EXPECT_EQ(board->workerCount, 2);
    EXPECT_FALSE(board->hiring);
    // The time starts from zero again for the next hiring.
    EXPECT_EQ(board->hireTime, 0);
    ASSERT_EQ(board->persons.size(), persons + 1);
    const CPerson& hired = *board->persons.back();
    EXPECT_EQ(hired.isWorker, 1);
    EXPECT_EQ(hired.residence, Camp());
    EXPECT_TRUE(hired.IsInResidence());
    // One worker from Open and the hired one; the main person, also in the camp, is not counted
    // under this name.
    EXPECT_EQ(Camp()->residentCounts["worker"], 2);
    EXPECT_EQ(Plays("sounds/worker_hired"), 1u);
}

TEST_F(WorkerOrdersTest, HiringIsDoneAtOnceWithInstantActions) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    // The cheat is a global, so the destructor clears it even when a failed ASSERT leaves the test
    // early.
    struct CheatScope {
        CheatScope() { Lark::gCheatInstantActions = true; }
        ~CheatScope() { Lark::gCheatInstantActions = false; }
    } cheat;
    board->hiring = true;
    Step(*board);
    EXPECT_EQ(board->workerCount, 2);
    EXPECT_EQ(board->CountWorkers(), 2);
    EXPECT_FALSE(board->hiring);
}

TEST_F(WorkerOrdersTest, AQueuedBuildingOrOneAWorkerWalksToDrawsTheQueueMarker) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    // Set away from the farm's centre at (600, 300), so a marker drawn at the building itself
    // would fail the checks.
    FarmA()->queueMarkerX = 610;
    FarmA()->queueMarkerY = 250;
    const Lark::CImageInfo& marker = FarmA()->queueMarkerImage;
    ASSERT_NE(marker.image, nullptr);
    // Records a fresh drawing at each call, so every use sees the queue and the shake as they are
    // then.
    const auto drawn = [&] {
        PrimitiveRecorder recorder;
        board->DrawMarkedHighlight(&recorder, FarmA());
        return recorder.calls;
    };
    EXPECT_TRUE(drawn().empty());

    board->orderQueue.push_back({FarmA(), ActionNone});
    const std::vector<PrimitiveRecorder::Call> queued = drawn();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].image, marker.image);
    // Centred on the marker point: a transformed draw is placed by the picture's middle.
    EXPECT_EQ(queued[0].x1, 610);
    EXPECT_EQ(queued[0].y1, 250);
    EXPECT_FALSE(queued[0].tinted);

    Lark::gScreenShake = {5, -2};
    ASSERT_EQ(drawn().size(), 1u);
    // The shake is added to the marker point: 610 + 5 = 615 and 250 - 2 = 248.
    EXPECT_EQ(drawn()[0].x1, 615);
    EXPECT_EQ(drawn()[0].y1, 248);
    Lark::gScreenShake = {};

    // A worker on the way to it.
    board->orderQueue.clear();
    // The queue was emptied first, as a press on a queued build would cancel it. Now the free
    // worker leaves at once, and with nothing queued the marker can come only from the worker on
    // the way.
    ASSERT_TRUE(Order(FarmA()));
    ASSERT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(drawn().size(), 1u);
}

}  // namespace
