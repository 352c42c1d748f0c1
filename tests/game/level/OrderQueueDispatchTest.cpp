#include <array>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "WorkerOrdersFixture.h"
#include "game/app/widgets/CMyButton.h"

// The queue of orders as the level works it off, update by update.
namespace {

std::vector<CPerson*> PersonsAt(Lark::CGameBoard& board, CInteractionObj* job) {
    std::vector<CPerson*> found;
    for (const std::unique_ptr<CPerson>& person : board.persons) {
        if (person->GetJob() == job) {
            found.push_back(person.get());
        }
    }
    return found;
}

TEST_F(WorkerOrdersTest, ABuildingForThreeGetsThreeWorkersLeavingTheCampFourTenthsApart) {
    ASSERT_NO_FATAL_FAILURE(Open(3));
    FarmA()->settings.workersToBuildCount = 3;
    GiveWorkPoints(FarmA(), {2, 3, 4});
    ASSERT_TRUE(Order(FarmA()));
    ASSERT_EQ(board->orderQueue.size(), 1u);
    Step(*board);
    EXPECT_TRUE(board->orderQueue.empty());
    const std::vector<CPerson*> sent = PersonsAt(*board, FarmA());
    ASSERT_EQ(sent.size(), 3u);
    std::vector<float> delays;
    for (const CPerson* const worker : sent) {
        EXPECT_EQ(worker->isWorker, 1);
        EXPECT_TRUE(worker->IsWalkingToJob());
        delays.push_back(worker->hiddenDelay);
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_FLOAT_EQ(delays[0], 0);
    EXPECT_FLOAT_EQ(delays[1], 0.4f);
    EXPECT_FLOAT_EQ(delays[2], 0.8f);
    // The upgrade state of the farm heard of the order once per worker sent.
    EXPECT_EQ(FarmA()->actionKind, ActionNone);
}

TEST_F(WorkerOrdersTest, AnOrderWithoutAReachableWorkPointHoldsUpEveryOrderBehindIt) {
    ASSERT_NO_FATAL_FAILURE(Open(4));
    FarmA()->settings.workersToBuildCount = 2;
    FarmB()->settings.workersToBuildCount = 2;
    GiveWorkPoints(FarmA(), {2, 3});
    GiveWorkPoints(FarmB(), {5, 5});
    ASSERT_TRUE(Order(FarmB()));
    ASSERT_TRUE(Order(FarmA()));
    ASSERT_EQ(board->orderQueue.size(), 2u);
    // The road to farm B closes.
    Point(4)->blocked = 1;
    for (int32_t update = 0; update < 5; ++update) {
        board->DispatchQueuedOrders();
    }
    EXPECT_EQ(board->orderQueue.size(), 2u);
    EXPECT_EQ(Targeting(FarmA()), 0);
    EXPECT_EQ(Targeting(FarmB()), 0);
    EXPECT_EQ(board->CountNotBusyWorkers(), 4);

    Point(4)->blocked = 0;
    board->DispatchQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Targeting(FarmB()), 2);
    EXPECT_EQ(Targeting(FarmA()), 2);
}

TEST_F(WorkerOrdersTest, TheOrderAtTheFrontIsServedFirst) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    // An upgrade ordered while a build waits goes to the front of the queue.
    board->orderQueue = {{FarmC(), ActionUpgrade}, {FarmA(), ActionNone}};
    FarmC()->actionKind = ActionUpgrade;
    board->DispatchQueuedOrders();
    ASSERT_EQ(Targeting(FarmC()), 1);
    EXPECT_EQ(Targeting(FarmA()), 0);
    EXPECT_EQ(FarmC()->actionKind, ActionUpgrade);
    ASSERT_EQ(board->orderQueue.size(), 1u);
    EXPECT_EQ(board->orderQueue[0].target, FarmA());
}

TEST_F(WorkerOrdersTest, NothingIsDispatchedOnceTheLevelIsWon) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    FarmA()->settings.workersToBuildCount = 2;
    GiveWorkPoints(FarmA(), {2, 3});
    ASSERT_TRUE(Order(FarmA()));
    board->levelWon = true;
    board->DispatchQueuedOrders();
    EXPECT_EQ(board->orderQueue.size(), 1u);
    EXPECT_EQ(Targeting(FarmA()), 0);
    board->levelWon = false;
    board->DispatchQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Targeting(FarmA()), 2);
}

TEST_F(WorkerOrdersTest, AWorkerWhoCannotBeRoutedDoesNotHoldTheUpdate) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    FarmA()->settings.workersToBuildCount = 2;
    GiveWorkPoints(FarmA(), {2, 3});
    board->orderQueue.push_back({FarmA(), ActionNone});
    // The only worker stands where no way point lies within 100.
    PlaceWorker(100, 100);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                alarm(10);
                Step(*board);
                std::exit(board->orderQueue.size() == 1 && Targeting(FarmA()) == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
}

// The order has been paid for; the worker free when its turn comes stands where no route leads.
class RouteFailsAfterAcceptance : public WorkerOrdersTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(0)); }
    void Accept(CBuilding* building, CActionKind kind) {
        before = Counters();
        building->PayForAction(kind);
        building->SetActionKind(kind);
        board->orderQueue.push_back({building, kind});
        ASSERT_NE(Counters(), before);
        PlaceWorker(100, 100);
    }

    std::array<int32_t, 4> before{};
};

TEST_F(RouteFailsAfterAcceptance, AnOrderNobodyCarriesOutIsRefunded) {
    ASSERT_NO_FATAL_FAILURE(Accept(FarmA(), ActionNone));
    board->DispatchQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Targeting(FarmA()), 0);
    EXPECT_EQ(Counters(), before);
}

TEST_F(RouteFailsAfterAcceptance, AnOrderSomebodyStillTargetsLeavesUnrefunded) {
    ASSERT_NO_FATAL_FAILURE(Accept(FarmA(), ActionNone));
    board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, "robber", nullptr));
    CPerson& robber = *board->persons.back();
    robber.SetPosition(700, 100);
    robber.job = FarmA();
    const std::array<int32_t, 4> paid = Counters();
    board->DispatchQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), paid);
}

TEST_F(RouteFailsAfterAcceptance, AnUpgradeSoRefundedCanBeOrderedAgain) {
    ASSERT_NO_FATAL_FAILURE(Accept(FarmC(), ActionUpgrade));
    EXPECT_EQ(board->gold, before[0] - 20);
    EXPECT_EQ(board->wood, before[2] - 10);
    // The building's floating button waits while the upgrade is ordered, and takes presses again
    // once the refund has taken the order back. The small level's farms have no upgrade button of
    // their own: this one stands in for the button a level with farm upgrades gives.
    if (board->upgradeButtons.find(FarmC()) == board->upgradeButtons.end()) {
        board->upgradeButtons[FarmC()] = std::make_unique<Lark::CMyButton>(900, board.get());
        FarmC()->upgradeButton = board->upgradeButtons[FarmC()].get();
    }
    const auto button = [this] {
        board->PlaceUpgradeButtons();
        board->RefreshUpgradeButtons();
        const auto found = board->upgradeButtons.find(FarmC());
        return found != board->upgradeButtons.end() ? found->second.get() : nullptr;
    };
    ASSERT_NE(button(), nullptr);
    ASSERT_TRUE(button()->IsVisible());
    EXPECT_TRUE(button()->IsDisabled());
    board->DispatchQueuedOrders();
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(FarmC()->actionKind, ActionNone);
    EXPECT_FALSE(button()->IsDisabled());
}

}  // namespace
