/*
 * Work orders on a resource producer, given as a player gives them: Order() sets the tree as
 * hoveredObject and calls OrderProducerWork(). A test opens the level with OpenWithTree, which
 * also sets tree, and may then tie up the one worker with WorkerBusyAtFarm, because the order's
 * outcome depends on whether a worker is free or may be reassigned. Outcomes are read from the
 * tree's targeting count, the order queue, the resource counters, noWorkerShown and the number of
 * sounds played. The last test gives no order and moves the global mouse position instead.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WorkerOrdersFixture.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CResourceProducer.h"
#include "support/PngFixture.h"

namespace {

// The road of the worker orders with a pine tree beside way point 2, made by the level start's
// producer step once the tree stands in the scene.
class ProducerOrdersTest : public WorkerOrdersTest {
protected:
    // The settings are a global map that outlives the fixture, so without this the pine_tree entry
    // would carry over into later tests of the same process.
    ~ProducerOrdersTest() override { Lark::gProducerSettings.clear(); }

    // A failed ASSERT leaves only this function, with tree possibly still null, so callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    void OpenWithTree(int32_t workers) {
        ASSERT_NO_FATAL_FAILURE(Open(workers));
        Lark::CProducerSettings& settings = Lark::gProducerSettings["pine_tree"];
        settings.resourceName = "wood";
        const std::vector<uint8_t> picture =
                PngFixture{32, 32, 6, 8, false, std::vector<uint8_t>(32 * 32 * 4, 90)}.encode();
        program.write("images/resource_producers/pine_tree/pine_tree.png", std::string(picture.begin(), picture.end()));
        program.write("data/resource_producers/pine_tree/back.xml",
                      "<layout><Object image=\"images/resource_producers/pine_tree/pine_tree\" center_pos=\"16 "
                      "16\"/></layout>");
        auto object =
                std::make_unique<Lark::CDrawableObject>("images/resource_producers/pine_tree/pine_tree", board.get());
        object->SetPosition(400, 300);
        // release() empties the unique_ptr, so the raw pointer is taken first; it is the key under
        // which the producer is looked up below.
        Lark::CDrawableObject* const placed = object.get();
        board->AddObject(object.release());
        board->CreateProducers();
        ASSERT_EQ(board->producerOrder.size(), 1u);
        tree = board->producerOrder.front().get();
        ASSERT_EQ(board->producers.at(placed), tree);
        ASSERT_EQ(tree->wayPoints.size(), 1u);
        ASSERT_EQ(tree->wayPoints.front(), Point(2));
    }
    // True does not mean that a worker was sent: the call also returns true when the order is
    // queued, cancelled or turned down for want of a worker.
    bool Order() {
        board->hoveredObject = tree;
        return board->OrderProducerWork();
    }
    // The camp's worker, walking to the built farm; the farm lets it go for a new order or not.
    CPerson& WorkerBusyAtFarm(bool farmKeepsIt) {
        FarmC()->settings.workerPlacedInside = farmKeepsIt;
        for (const std::unique_ptr<CPerson>& person : board->persons) {
            if (person->isWorker != 0) {
                // State and job are set directly, with no route, which is enough to make the
                // worker count as busy.
                person->state = CPerson::WalkToJob;
                person->job = FarmC();
                return *person;
            }
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the first person is returned just to satisfy the reference.
        ADD_FAILURE() << "no worker";
        return *board->persons.front();
    }

    // Owned by the board's producerOrder, so it dangles once the board is reset, until the next
    // OpenWithTree.
    CResourceProducer* tree = nullptr;
};

TEST_F(ProducerOrdersTest, AFreeWorkerWalksToTheTreeAndNothingIsPaid) {
    ASSERT_NO_FATAL_FAILURE(OpenWithTree(1));
    const std::array<int32_t, 4> before = Counters();
    board->hoveredObject = nullptr;
    EXPECT_FALSE(board->OrderProducerWork());
    EXPECT_TRUE(Order());
    EXPECT_EQ(board->selectedObject, tree);
    EXPECT_TRUE(tree->reachable);
    EXPECT_EQ(Targeting(tree), 1);
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(Plays("sounds/worker_start_action/worker_start_action_0000"), 1u);
}

TEST_F(ProducerOrdersTest, ASecondPressOnAQueuedTreeCancelsTheOrderAndRestoresTheCounters) {
    ASSERT_NO_FATAL_FAILURE(OpenWithTree(1));
    WorkerBusyAtFarm(false);
    const std::array<int32_t, 4> before = Counters();
    EXPECT_TRUE(Order());
    ASSERT_EQ(board->orderQueue.size(), 1u);
    EXPECT_EQ(board->orderQueue[0].target, tree);
    EXPECT_EQ(board->orderQueue[0].kind, ActionNone);
    EXPECT_EQ(Counters(), before);

    EXPECT_TRUE(Order());
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(tree->actionKind, ActionNone);
    EXPECT_FALSE(tree->noWorkerShown);
}

TEST_F(ProducerOrdersTest, WithNoWorkerFreeTheOrderWaitsOnlyWhileAWorkerMayBeReassigned) {
    struct Row {
        bool farmKeepsWorker;
        bool queued;
    };
    for (const Row row : {Row{false, true}, Row{true, false}}) {
        ASSERT_NO_FATAL_FAILURE(OpenWithTree(1));
        WorkerBusyAtFarm(row.farmKeepsWorker);
        // Sounds are compared with counts taken just before the order, so plays from opening the
        // level or from an earlier row don't matter.
        const size_t starts = Plays("sounds/worker_start_action/worker_start_action_0000");
        const size_t warnings = Plays("sounds/not_enough_res");
        EXPECT_TRUE(Order());
        EXPECT_EQ(board->IsQueuedTarget(tree), row.queued) << row.farmKeepsWorker;
        EXPECT_EQ(tree->noWorkerShown, !row.queued) << row.farmKeepsWorker;
        EXPECT_EQ(Plays("sounds/worker_start_action/worker_start_action_0000"), starts + (row.queued ? 1 : 0));
        EXPECT_EQ(Plays("sounds/not_enough_res"), warnings + (row.queued ? 0 : 1));
        board.reset();
    }
}

TEST_F(ProducerOrdersTest, TheMouseHoversATreeOnlyWhileItIsNotEmpty) {
    ASSERT_NO_FATAL_FAILURE(OpenWithTree(1));
    const Lark::Rect bounds = tree->GetLayoutBounds();
    ASSERT_GT(bounds.width, 0);
    Lark::gMouseX = bounds.x + bounds.width / 2;
    Lark::gMouseY = bounds.y + bounds.height / 2;
    board->UpdateHoveredObject();
    EXPECT_EQ(board->hoveredObject, tree);
    EXPECT_EQ(board->GetHoveredProducer(), tree);
    // The mouse stays where it is, so the state alone makes the hover go away.
    tree->state = CResourceProducer::Empty;
    board->UpdateHoveredObject();
    EXPECT_EQ(board->hoveredObject, nullptr);
}

}  // namespace
