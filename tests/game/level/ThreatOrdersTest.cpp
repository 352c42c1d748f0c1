#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorkerOrdersFixture.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/CPersonSettings.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CDrawableObject.h"

// Presses on a bear on the order level: fed by the main person, queued while the hero is busy,
// refused while the level lacks the food, not taken once it has left.
namespace {

class ThreatOrdersTest : public WorkerOrdersTest {
protected:
    // A bear below way point 4 holding way point 5, fed at 4 and leaving over 6; the level owns it.
    CPerson& PlaceBear(int32_t feedCost) {
        Lark::CDrawableObject object("images/persons/bear/stay/stay_down/stay_down_0000", nullptr);
        object.secondCommand = "feed_bear_cost " + std::to_string(feedCost);
        const std::vector<int32_t> ids = {4, 6};
        board->persons.push_back(std::make_unique<CPerson>(board.get(), &object, "bear", &ids));
        CPerson& bear = *board->persons.back();
        bear.SetPosition(800, 540);
        return bear;
    }
    bool PressOn(const CPerson& person) {
        Lark::gMouseX = static_cast<int32_t>(person.x);
        Lark::gMouseY = static_cast<int32_t>(person.y);
        return board->OrderThreatResponse();
    }
    CPerson* Hero() const {
        for (const std::unique_ptr<CPerson>& person : board->persons) {
            if (person->isMainPerson != 0) {
                return person.get();
            }
        }
        return nullptr;
    }
};

TEST_F(ThreatOrdersTest, ASecondPressOnAQueuedBearCancelsItAndRestoresTheCountersExactly) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CPerson& bear = PlaceBear(20);
    ASSERT_EQ(bear.heldWayPoint, Point(5));
    EXPECT_EQ(Point(5)->blocked, 1);
    ASSERT_NE(Hero(), nullptr);
    Hero()->busyTimer = 100;
    const std::array<int32_t, 4> before = Counters();
    EXPECT_TRUE(PressOn(bear));
    ASSERT_EQ(board->orderQueue.size(), 1u);
    EXPECT_EQ(board->orderQueue[0].target, bear.ownTarget.get());
    EXPECT_EQ(board->food, before[1] - 20);

    EXPECT_TRUE(PressOn(bear));
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
}

TEST_F(ThreatOrdersTest, ABearTheLevelCannotFeedShowsTheMissingFoodAndTakesNoOrder) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CPerson& bear = PlaceBear(125);
    board->food = 100;
    const std::array<int32_t, 4> before = Counters();
    EXPECT_TRUE(PressOn(bear));
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_TRUE(bear.shortageShown);
    EXPECT_EQ(bear.missingAmount, u"25");
    EXPECT_EQ(Plays("sounds/not_enough_res"), 1u);
    EXPECT_EQ(Counters(), before);
    EXPECT_EQ(Hero()->GetJob(), nullptr);
}

// A bear that has been fed and has left is gone from view: where it stood, the pointer finds no
// threat, and a press there neither sends the hero after it nor takes the food again.
TEST_F(ThreatOrdersTest, ABearGoneFromViewIsNeitherHoveredNorFedAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CPerson& bear = PlaceBear(20);
    Point(5)->blocked = 0;
    bear.x = Point(6)->x;
    bear.y = Point(6)->y;
    bear.hidden = 1;
    const std::array<int32_t, 4> before = Counters();
    Lark::gMouseX = static_cast<int32_t>(bear.x);
    Lark::gMouseY = static_cast<int32_t>(bear.y);
    board->UpdateHoveredObject();
    EXPECT_NE(board->hoveredObject, bear.ownTarget.get());
    EXPECT_FALSE(PressOn(bear));
    EXPECT_EQ(Hero()->GetJob(), nullptr);
    EXPECT_TRUE(board->orderQueue.empty());
    EXPECT_EQ(Counters(), before);
}

TEST_F(ThreatOrdersTest, TheMainPersonFeedsTheBearWhichFreesItsWayPointAndLeaves) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CPerson& bear = PlaceBear(20);
    Lark::gPersonSettings["bear"].heroInteractionTime = 0.5f;
    const int32_t food = board->food;
    EXPECT_TRUE(PressOn(bear));
    EXPECT_EQ(board->food, food - 20);
    ASSERT_EQ(Hero()->GetJob(), bear.ownTarget.get());
    int32_t updates = 0;
    while (Point(5)->blocked != 0 && updates < 5000) {
        Step(*board);
        ++updates;
    }
    EXPECT_EQ(Point(5)->blocked, 0);
    EXPECT_EQ(Hero()->GetPosition(), (CFloatPoint{Point(4)->x, Point(4)->y})) << "fed from the feeding point";
    EXPECT_EQ(bear.state, CPerson::WalkToPoint);
    while (bear.hidden == 0 && updates < 10000) {
        Step(*board);
        ++updates;
    }
    EXPECT_EQ(bear.GetPosition(), (CFloatPoint{Point(6)->x, Point(6)->y}));
}

}  // namespace
