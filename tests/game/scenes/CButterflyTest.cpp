/*
 * Checks the flight of a single butterfly: its birth, its choice of direction, its movement and
 * its wing frames. The constructor and each new pick draw from the application's random numbers in
 * a fixed order, so the tests script that sequence and a change in the order of draws breaks them.
 * A pick sets a wanted direction, which the updates then turn toward little by little until the
 * countdown brings the next pick.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/scenes/BoardGameFixture.h"
#include "game/scenes/CButterfly.h"

using Lark::CButterfly;

namespace {

class CButterflyTest : public BoardGameFixture {};

TEST_F(CButterflyTest, ABornButterflyTakesItsPlaceKindAndFirstFlightFromTheRandoms) {
    // x, y, kind; speed, fast-flight roll, fast speed, wing rate, countdown; inside the margin
    // the wish takes two more.
    ScriptRandoms({500, 400, 1, 5, 90, 20, 0.25f, 1.5f, 0.5f, 1.5f});
    const CButterfly butterfly;
    EXPECT_FLOAT_EQ(butterfly.x, 500);
    EXPECT_FLOAT_EQ(butterfly.y, 400);
    // The kind is drawn from 0, so 1 gives the second butterfly.
    EXPECT_EQ(butterfly.kind, "butterfly_2");
    // A fast-flight roll of 90 uses one more random, the fast speed. The other tests roll 10, stay
    // at the ordinary speed and script one value fewer.
    EXPECT_FLOAT_EQ(butterfly.speed, 70);
    EXPECT_FLOAT_EQ(butterfly.wingRate, 0.75f);
    // Half a second is added to the random 1.5.
    EXPECT_FLOAT_EQ(butterfly.changeCountdown, 2.0f);
    // The last two randoms choose the signs: 0.5 gives right and 1.5 gives up. The diagonal is
    // scaled to length 1, hence the root of 0.5.
    EXPECT_NEAR(butterfly.wantedDirection.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(butterfly.wantedDirection.y, -std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(butterfly.direction, butterfly.wantedDirection) << "the first pick turns at once";
}

TEST_F(CButterflyTest, OutsideTheMarginTheNextPickHeadsForTheCentre) {
    struct Case {
        float x;
        float y;
    };
    // Each place is just past one side of a margin of 100 on a 1024 by 768 screen. The far limits
    // themselves, 924 and 668, count as outside.
    for (const Case place : {Case{99.5f, 300}, Case{924, 300}, Case{500, 99}, Case{500, 668}}) {
        // Inside at birth, wishing down and right; then moved out of the margin.
        ScriptRandoms({500, 400, 0, 5, 10, 0.5f, 0.1f, 0.0f, 0.0f});
        CButterfly butterfly;
        butterfly.x = place.x;
        butterfly.y = place.y;
        // Four values suffice: outside the margin the wish is computed toward (512, 384) and draws
        // no randoms.
        ScriptRandoms({5, 10, 0.5f, 0.1f});
        butterfly.PickDirection(false);
        const float dx = 512 - place.x;
        const float dy = 384 - place.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        EXPECT_NEAR(butterfly.wantedDirection.x, dx / length, 1e-5f) << place.x << "," << place.y;
        EXPECT_NEAR(butterfly.wantedDirection.y, dy / length, 1e-5f) << place.x << "," << place.y;
        EXPECT_NEAR(butterfly.direction.x, std::sqrt(0.5f), 1e-6f) << "turning takes its time";
    }
}

TEST_F(CButterflyTest, FlightMovesByItsSpeedTurnsSlowlyAndPicksAgainWhenTheCountdownEnds) {
    ScriptRandoms({500, 400, 0, 10, 10, 0.5f, 0.05f, 0.0f, 0.0f});
    CButterfly butterfly;
    ASSERT_FLOAT_EQ(butterfly.speed, 20);
    ASSERT_FLOAT_EQ(butterfly.changeCountdown, 0.55f);
    butterfly.wantedDirection = {0, -1};
    const CFloatPoint before{butterfly.x, butterfly.y};
    butterfly.Update();
    // A speed of 20 over 0.01 s is 0.2, shared between both axes along the diagonal it was born
    // with.
    EXPECT_NEAR(butterfly.x - before.x, 0.2f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(butterfly.y - before.y, 0.2f * std::sqrt(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(butterfly.frame, 0.25f);
    EXPECT_GT(butterfly.direction.x, 0.6f) << "a small step toward the wish";
    const int64_t used = app.GetRecordedRandoms().GetPosition();
    // Counting from 1 includes the update above, so 56 updates run in all: 0.56 s, just past the
    // countdown of 0.55.
    for (int32_t update = 1; update < 56; ++update) {
        butterfly.Update();
    }
    EXPECT_GT(app.GetRecordedRandoms().GetPosition(), used) << "a new pick after 0.55 s";
}

TEST_F(CButterflyTest, TheWingFramesWrapToTheLoopFrame) {
    ScriptRandoms({500, 400, 0, 5, 10, 0.5f, 1.5f, 0.5f, 0.5f});
    CButterfly butterfly;
    butterfly.frames.resize(8);
    butterfly.loopFrame = 3;
    butterfly.frame = 8.2f;
    EXPECT_TRUE(butterfly.WrapFrame());
    // With 8 frames, 8.2 lands exactly on loop frame 3, whereas with loop frame 0 below, 9.5 keeps
    // what is left over and gives 1.5.
    EXPECT_FLOAT_EQ(butterfly.frame, 3);
    EXPECT_FALSE(butterfly.WrapFrame());
    butterfly.loopFrame = 12;
    butterfly.frame = 8;
    EXPECT_TRUE(butterfly.WrapFrame());
    EXPECT_FLOAT_EQ(butterfly.frame, 0) << "a loop frame past the end starts again at 0";
    butterfly.loopFrame = 0;
    butterfly.frame = 9.5f;
    EXPECT_TRUE(butterfly.WrapFrame());
    EXPECT_FLOAT_EQ(butterfly.frame, 1.5f);
}

TEST_F(CButterflyTest, WithoutFramesNothingIsDrawn) {
    ScriptRandoms({500, 400, 2, 5, 10, 0.5f, 1.5f, 0.5f, 0.5f});
    CButterfly butterfly;
    EXPECT_EQ(butterfly.kind, "butterfly_3");
    EXPECT_TRUE(butterfly.frames.empty());
    // Updating and drawing must both cope with an empty frame list.
    butterfly.Update();
    butterfly.Draw(&g);
    EXPECT_TRUE(g.calls.empty());
}

}  // namespace
