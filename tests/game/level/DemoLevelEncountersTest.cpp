/*
 * Plays levels 2 and 3 through the main loop and checks how workers, threats and the main person
 * act on each other. Each test loads its level through the fixture, picks out persons by their
 * kind flags, gives an order or a press, and then polls board state with Until, which runs passes
 * until the state appears. The persons and way points are raw pointers into the loaded board, so
 * they serve only while that board stands. Tutorial flags belong in the profile before the board
 * is loaded.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "DemoLevelPlayFixture.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CInteractionObj.h"

// The demo's wolf, bear and robber in the running game: the wolf of level 2 drives a worker off
// and is scared to its den by the main person; the bear of level 3 shuts the robber in until the
// main person has fed it.
namespace {

// Passes of the main loop until the condition holds; false when it never does within limit.
template <class Condition>
bool FramesUntil(DemoLevelPlay& play, void (DemoLevelPlay::*frame)(), Condition condition, int32_t limit) {
    // The condition is tested before each pass and once more after the last, so a limit of 50
    // means up to 50 passes and 51 tests. No pass runs after the condition turns true, so a caller
    // can compare positions from that very moment.
    for (int32_t pass = 0; pass < limit; ++pass) {
        if (condition()) {
            return true;
        }
        (play.*frame)();
    }
    return condition();
}

class DemoLevelEncounters : public DemoLevelPlay {
protected:
    template <class Condition>
    bool Until(Condition condition, int32_t limit = 3000) {
        // Step is protected in the base, so its address has to be taken through the derived class;
        // &DemoLevelPlay::Step would not compile here.
        return FramesUntil(*this, &DemoLevelEncounters::Step, condition, limit);
    }
    // A press on the person as the level takes it.
    bool PressOn(const CPerson& person) {
        // The order call takes no position, so the mouse globals have to be set first. The casts
        // drop the fraction: a person at 312.7 is pressed at 312.
        Lark::gMouseX = static_cast<int32_t>(person.x);
        Lark::gMouseY = static_cast<int32_t>(person.y);
        return Level()->OrderThreatResponse();
    }
};

TEST_F(DemoLevelEncounters, OnLevelTwoAWorkerFleesTheWolfWhichTheMainPersonScaresToItsDen) {
    ASSERT_TRUE(PlayQuietLevel(2));
    Lark::CGameBoard& board = *Level();
    CPerson* const wolf = FirstOfKind(&CPerson::isWolf);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    ASSERT_TRUE(wolf != nullptr && hero != nullptr && !PoolWorkers().empty());
    CPerson* const worker = PoolWorkers().front();
    CWayPoint* const post = board.FindWayPointById(10);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{post->x, post->y}));
    // The bridge stands repaired.
    for (CBuilding* const building : board.buildingOrder) {
        if (building->blockedWayPoint != nullptr) {
            building->blockedWayPoint->blocked = 0;
        }
    }
    worker->WalkToWayPoint(board.FindWayPointById(5), 0, 0);
    ASSERT_TRUE(Until([&] { return worker->running != 0; }));
    // Checked in the pass that first shows the worker running, before the flight can carry it
    // further off. Offsets of 60 and 80 give a distance of 100 and still pass.
    EXPECT_LE(std::hypot(worker->x - wolf->x, worker->y - wolf->y), 100.0f);
    EXPECT_EQ(worker->animationName, "fright");

    ASSERT_TRUE(Until([&] { return wolf->IsIdle(); }));
    EXPECT_TRUE(PressOn(*wolf));
    EXPECT_EQ(hero->GetJob(), wolf->ownTarget.get());
    ASSERT_TRUE(Until([&] { return wolf->state == CPerson::BeingHandled; }));
    // Being idle is not enough, as the wolf also idles at its post; only idle and off the post
    // means that it has arrived somewhere else.
    ASSERT_TRUE(Until([&] { return !wolf->IsAtPost() && wolf->IsIdle(); }));
    const CWayPoint* const den = board.FindWayPointById(9);
    EXPECT_EQ(wolf->GetPosition(), (CFloatPoint{den->x, den->y}));
    EXPECT_TRUE(board.IsInNoPersonDrawZone(wolf->x, wolf->y)) << "hidden in its den";
}

TEST_F(DemoLevelEncounters, OnLevelThreeTheRobberFindsNoWayOutUntilTheBearIsFed) {
    ASSERT_TRUE(PlayQuietLevel(3));
    Lark::CGameBoard& board = *Level();
    CPerson* const bear = FirstOfKind(&CPerson::isBear);
    CPerson* const robber = FirstOfKind(&CPerson::isRobber);
    CPerson* const hero = FirstOfKind(&CPerson::isMainPerson);
    ASSERT_TRUE(bear != nullptr && robber != nullptr && hero != nullptr);
    ASSERT_EQ(bear->heldWayPoint, board.FindWayPointById(5));
    // The held way point's blocked flag is what this test follows: 1 while the bear bars the way,
    // 0 once it is fed.
    EXPECT_EQ(bear->heldWayPoint->blocked, 1);
    ASSERT_EQ(robber->wayPoints.size(), 1u);
    EXPECT_EQ(robber->wayPoints.front(), board.FindWayPointById(9));
    // The player's first click starts the level; robbers wait for it.
    Click();
    ASSERT_TRUE(board.levelStarted);

    // Woken again and again, the robber stays home: no route leads out.
    for (int32_t pass = 0; pass < 30; ++pass) {
        robber->WakeRobber();
        Frame();
        ASSERT_TRUE(robber->IsIdle() && robber->IsAtPost()) << pass;
    }

    // Read before the press, because the cost is expected within the press itself, with no pass in
    // between: 10 food and a cost of 4 must leave 6 at once.
    const int32_t food = board.food;
    EXPECT_TRUE(PressOn(*bear));
    EXPECT_EQ(board.food, food - bear->feedCost);
    ASSERT_TRUE(Until([&] { return bear->heldWayPoint->blocked == 0; }));
    // Holds for the pass in which the way opens, so no further pass may be put between the wait
    // and this check.
    EXPECT_EQ(hero->GetPosition(), (CFloatPoint{board.FindWayPointById(4)->x, board.FindWayPointById(4)->y}));

    robber->WakeRobber();
    ASSERT_TRUE(Until([&] { return robber->IsWalkingToJob(); }, 50));
    ASSERT_NE(robber->GetJob(), nullptr);
    EXPECT_TRUE(robber->GetJob()->IsRobberTarget(false));
}

TEST_F(DemoLevelEncounters, TheRobberTutorialOpensWithItsArrowOverTheRobberOnHisWayOut) {
    QuietProfile(3);
    // PlayQuietLevel would write the profile and load the board in one go, leaving no room for
    // this flag between the two, so the test takes the steps one by one.
    app.GetActiveUser()->SetFlag("was_robber_tutorial", "no");
    app.LoadBoard("data/levels/level_3.xml");
    ASSERT_TRUE(PlayUntilLoaded());
    Lark::CGameBoard& board = *Level();
    CPerson* const bear = FirstOfKind(&CPerson::isBear);
    CPerson* const robber = FirstOfKind(&CPerson::isRobber);
    ASSERT_TRUE(bear != nullptr && robber != nullptr);
    Click();
    ASSERT_TRUE(board.robberTutorialPending);
    EXPECT_TRUE(PressOn(*bear));
    ASSERT_TRUE(Until([&] { return bear->heldWayPoint->blocked == 0; }));
    robber->WakeRobber();
    ASSERT_TRUE(Until([&] { return board.HasGameDialog(); }));
    EXPECT_EQ(board.gameDialog->GetFilePath(), "data/game_dialogs/tutorial_robber.xml");
    EXPECT_FALSE(board.robberTutorialPending);
    const CDialogPhrase* const first = board.gameDialog->GetPhrase(0);
    ASSERT_TRUE(first != nullptr && first->arrow != nullptr);
    // The y axis points down, so the arrow's centre lies 120 above the robber: at (300, 400) it is
    // (300, 280). The robber moves with the passes, so this too must follow the wait directly.
    EXPECT_EQ(first->arrow->center, (CFloatPoint{robber->x, robber->y - 120}));
}

}  // namespace
