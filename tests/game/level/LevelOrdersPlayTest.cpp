/*
 * Gives orders by simulated presses and checks what follows: a bridge repair, a worker hired at
 * the camp, and a farm order turned down for lack of wood. Each test starts a quiet level, looks
 * up its building and notes the counters before the press, so that the checks compare changes
 * rather than the level's start values. Time moves on with the press itself and then through Frame
 * or PlayUntil, and the outcome is read from the board, its workers and the recorded sounds.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CFloatingText.h"
#include "game/level/CGameBoard.h"
#include "game/level/LevelInputFixture.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

// Orders given as a player gives them on the demo's levels: presses the widget manager delivers
// to the level and its HUD buttons, and what the level then shows and does.
namespace {

class DemoLevelOrders : public LevelInputPlay {
protected:
    // The x must equal the building's effectX exactly, so a text that drifted sideways would not
    // be found. The height is left out because the text rises.
    bool RisesFrom(const std::u16string& text, const CBuilding& building) {
        for (const std::unique_ptr<CFloatingText>& floating : Level()->floatingTexts) {
            if (floating->GetText() == text && floating->x == building.effectX) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(DemoLevelOrders, APressOnTheBrokenBridgeSendsAWorkerWhoRepairsItAndOpensTheWay) {
    ASSERT_TRUE(PlayQuietLevel(2));
    Lark::CGameBoard& board = *Level();
    CBuilding* const bridge = BuildingOfType("bridge");
    ASSERT_NE(bridge, nullptr);
    CWayPoint* const crossing = board.FindWayPointById(4);
    ASSERT_NE(crossing, nullptr);
    ASSERT_EQ(bridge->blockedWayPoint, crossing);
    ASSERT_EQ(crossing->blocked, 1);
    const int32_t wood = board.wood;

    Press(Centre(*bridge));
    EXPECT_EQ(board.wood, wood - 10);
    EXPECT_TRUE(PlayUntil([&] { return RisesFrom(u"-10 ", *bridge); }, 100));
    // Which worker is sent is not fixed here, so the one whose job is the bridge is searched for.
    CPerson* worker = nullptr;
    for (CPerson* const candidate : PoolWorkers()) {
        if (candidate->GetJob() == bridge) {
            worker = candidate;
        }
    }
    ASSERT_NE(worker, nullptr) << "no worker heads for the bridge";

    // The worker has to walk there and do the repair, hence the much larger limit than for the
    // text.
    EXPECT_TRUE(PlayUntil([&] { return crossing->blocked == 0; }, 6000));
    EXPECT_TRUE(bridge->IsBuilt());
}

TEST_F(DemoLevelOrders, TheCampsHireButtonHiresAWorkerFiveSecondsLaterForFoodAndGold) {
    ASSERT_TRUE(PlayQuietLevel(2));
    Lark::CGameBoard& board = *Level();
    CBuilding* const camp = BuildingOfType("camp");
    ASSERT_NE(camp, nullptr);
    ASSERT_NE(board.buyWorkerButton, nullptr);
    EXPECT_FALSE(board.buyWorkerButton->IsVisible());

    Press(Centre(*camp));
    ASSERT_EQ(board.selectedObject, camp);
    ASSERT_TRUE(board.buyWorkerButton->IsVisible());
    // Read after the camp is selected, so that the differences below come from the hire alone.
    const int32_t food = board.food;
    const int32_t gold = board.gold;
    const int32_t workers = board.workerCount;
    const size_t pool = PoolWorkers().size();
    Press(*board.buyWorkerButton);
    EXPECT_EQ(board.food, food - 10);
    EXPECT_EQ(board.gold, gold - 10);
    EXPECT_TRUE(board.hiring);

    // Two passes went by with the press; the hire takes 500 updates.
    for (int32_t pass = 0; pass < 490; ++pass) {
        Frame();
    }
    // 2 + 490 = 492 updates have passed, still short of the 500.
    EXPECT_EQ(board.workerCount, workers);
    for (int32_t pass = 0; pass < 20; ++pass) {
        Frame();
    }
    // 492 + 20 = 512 updates, past the 500.
    EXPECT_FALSE(board.hiring);
    EXPECT_EQ(board.workerCount, workers + 1);
    EXPECT_EQ(PoolWorkers().size(), pool + 1);
    EXPECT_EQ(Plays("sounds/worker_hired.ogg"), 1u);
}

TEST_F(DemoLevelOrders, AFarmWithoutTheWoodShowsTheShortageAtTheFirstPressWhichStartsTheLevel) {
    ASSERT_TRUE(PlayQuietLevel(1));
    Lark::CGameBoard& board = *Level();
    CBuilding* const farm = BuildingOfType("farm");
    ASSERT_NE(farm, nullptr);
    ASSERT_LT(board.wood, farm->settings.woodBuildCost);
    ASSERT_FALSE(board.levelStarted);
    const int32_t wood = board.wood;

    Press(Centre(*farm));
    EXPECT_TRUE(board.levelStarted);
    EXPECT_TRUE(farm->shortageShown);
    EXPECT_EQ(Plays("sounds/not_enough_res.ogg"), 1u);
    EXPECT_EQ(board.wood, wood);
    // A refused order must cost nothing and leave nothing behind: no queued target, no worker on
    // the way.
    EXPECT_TRUE(board.orderQueue.empty());
    for (CPerson* const worker : PoolWorkers()) {
        EXPECT_NE(worker->GetJob(), farm);
    }
}

}  // namespace
