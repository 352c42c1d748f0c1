/*
 * Checks a target tied to a person, where the person's kind decides the cursor and whether work
 * costs food, while the target keeps its own position and overlay animation. The tests own the
 * persons through unique_ptr and hand the target a raw pointer, so a person is declared before its
 * target and outlives it. Calls made on the level end up in its log, which the payment test reads
 * back by name and argument index. A target may also have no person, and the cursor and overlay
 * tests cover that.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persons/PersonFixture.h"
#include "game/scenes/CAnimation.h"
#include "game/world/CPersonsInteractionObj.h"

// The targets that stand for wolves, bears and robbers, on the persons' level stand-in.
namespace {

using PersonTargetTest = PersonTest;

// The type name stays "scare_wolf" in each row, so differences in the cursor can come only from
// the person's kind.
TEST_F(PersonTargetTest, TheCursorShowsWhatTheHeroWouldDoThere) {
    struct Case {
        const char* kind;
        int32_t cursor;
    };
    for (const Case& c : std::vector<Case>{{"wolf", 7}, {"bear", 0}, {"robber", 7}, {"worker", 4}, {"sheriff", 4}}) {
        const std::unique_ptr<CPerson> person = Make(c.kind);
        CPersonsInteractionObj target(&level, person.get(), 100, 200, "scare_wolf");
        EXPECT_EQ(target.GetCursorType(), c.cursor) << c.kind;
    }
    // Without a person the cursor is the same 4 that a worker or sheriff gives. Interaction is
    // still allowed, but DoWork reports false, here with a null argument as well.
    CPersonsInteractionObj nobody(&level, nullptr, 100, 200, "scare_wolf");
    EXPECT_EQ(nobody.GetCursorType(), 4);
    EXPECT_TRUE(nobody.CanInteract(true, false, false));
    EXPECT_FALSE(nobody.DoWork(nullptr));
}

TEST_F(PersonTargetTest, ABearIsPaidAndRefundedInFoodWhileWolvesAndRobbersCostNothing) {
    struct Case {
        const char* kind;
        bool costs;
    };
    for (const Case& c : std::vector<Case>{{"bear", true}, {"wolf", false}, {"robber", false}}) {
        SCOPED_TRACE(c.kind);
        // The rows share one level, so without clearing, the bear's calls from the first row would
        // be counted against the wolf.
        level.log.clear();
        const std::unique_ptr<CPerson> person = Make(c.kind);
        // The price is set for all three kinds, so a wolf or robber costing nothing follows from
        // its kind and not from a missing price.
        person->feedCost = 15;
        // Person and target share one point, so the 320 and 410 expected later do not show which
        // of the two supplied them.
        person->SetPosition(320, 410);
        CPersonsInteractionObj target(&level, person.get(), 320, 410, "feeding");
        target.PayForAction(ActionAddWorker);
        // The action kind is set and reset even for targets that cost nothing, so this is checked
        // before the free kinds leave the loop.
        EXPECT_EQ(target.actionKind, ActionAddWorker);
        target.RefundAction(ActionAddWorker);
        EXPECT_EQ(target.actionKind, ActionNone);
        if (!c.costs) {
            EXPECT_EQ(level.log.count("SpendResources"), 0);
            EXPECT_EQ(level.log.count("AddResources"), 0);
            continue;
        }
        // Comparing the names as a list checks that each call happened once and that spending came
        // first. It has to be an ASSERT, because the code below dereferences the last record of
        // each call.
        ASSERT_EQ(level.log.names({"SpendResources", "AddResources"}),
                  (std::vector<std::string>{"SpendResources", "AddResources"}));
        const RecordedCall& spent = *level.log.last("SpendResources");
        const std::vector<double> spentArguments{spent.number(0), spent.number(1), spent.number(2),
                                                 spent.number(3), spent.number(4), spent.number(5)};
        // The feedCost of 15 lands in slot 1, the other three amounts stay 0, and slots 4 and 5
        // carry the point 320, 410.
        EXPECT_EQ(spentArguments, (std::vector<double>{0, 15, 0, 0, 320, 410}));
        EXPECT_FALSE(spent.flag(6));
        const RecordedCall& refunded = *level.log.last("AddResources");
        const std::vector<double> refundedArguments{refunded.number(0), refunded.number(1), refunded.number(2),
                                                    refunded.number(3), refunded.number(4), refunded.number(5)};
        // The refund returns the same 15 in slot 1, but passes 0, 0 where the payment passed the
        // point.
        EXPECT_EQ(refundedArguments, (std::vector<double>{0, 15, 0, 0, 0, 0}));
    }
}

TEST_F(PersonTargetTest, ItIsAPersonTargetStandingOnItsOwnPointWithTheActionOfItsType) {
    const std::unique_ptr<CPerson> wolf = Make("wolf");
    CPersonsInteractionObj target(&level, wolf.get(), 140, 260, "scare_wolf");
    EXPECT_EQ(target.person, wolf.get());
    EXPECT_EQ(target.GetActionName(), "scare_wolf");
    EXPECT_EQ(target.GetObjectKind(), 2);
    EXPECT_EQ(target.GetLayoutBoard(), nullptr);
    EXPECT_FALSE(target.IsRobberTarget(false));
    // The size is asserted first because indexing an empty vector is undefined behaviour.
    ASSERT_EQ(target.interactionPoints.size(), 1u);
    EXPECT_EQ(target.interactionPoints[0], (CFloatPoint{140, 260}));
    EXPECT_TRUE(target.wayPoints.empty());
    target.posX = 150;
    // Rebuilding replaces the old point instead of adding to it: after posX goes from 140 to 150
    // there is still one point, now 150, 260.
    target.RebuildInteractionPoints();
    ASSERT_EQ(target.interactionPoints.size(), 1u);
    EXPECT_EQ(target.interactionPoints[0], (CFloatPoint{150, 260}));
    EXPECT_TRUE(target.wayPoints.empty());
}

TEST_F(PersonTargetTest, AnOverlayAnimationReplacesTheOneBeforeAndPlaysOnce) {
    // The overlay needs no person, so a null one is enough here.
    CPersonsInteractionObj target(&level, nullptr, 0, 0, "feeding");
    EXPECT_EQ(target.GetOverlayAnimation(), nullptr);
    target.PlayOverlayAnimation("data/animations/first.anm");
    ASSERT_NE(target.GetOverlayAnimation(), nullptr);
    EXPECT_EQ(target.GetOverlayAnimation()->GetPath(), "data/animations/first.anm");
    target.PlayOverlayAnimation("data/animations/second.anm");
    ASSERT_NE(target.GetOverlayAnimation(), nullptr);
    EXPECT_EQ(target.GetOverlayAnimation()->GetPath(), "data/animations/second.anm");
    EXPECT_FALSE(target.GetOverlayAnimation()->IsLooped());
}

}  // namespace
