/*
 * Steps a pulse one update at a time and checks its start, bounces and end through its public
 * fields. The helper drives a started pulse until it is idle and reports what it saw, so Start has
 * to come first: an idle pulse gives zero updates. A restart in the middle of a fall is checked as
 * well as whole runs.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "game/world/CPulse.h"

namespace {

// Runs the pulse until it is idle, counting the bounces as arrivals at the top.
struct PulseRun {
    int32_t updates = 0;
    int32_t topsReached = 0;
    bool leftRange = false;
};

PulseRun RunToIdle(CPulse& pulse) {
    PulseRun run;
    // Taken from the current value, so a pulse already at the top is not counted as arriving
    // there.
    bool atTop = pulse.value == pulse.top;
    // The cap makes a pulse that never goes idle fail the count checks instead of hanging the
    // test.
    while (pulse.IsActive() && run.updates < 10000) {
        pulse.Update();
        ++run.updates;
        if (pulse.value < pulse.bottom || pulse.value > pulse.top) {
            run.leftRange = true;
        }
        const bool nowAtTop = pulse.value == pulse.top;
        if (nowAtTop && !atTop) {
            ++run.topsReached;
        }
        atTop = nowAtTop;
    }
    return run;
}

TEST(CPulse, IdleFromConstructionUntilStarted) {
    CPulse pulse(0.3f, 0);
    EXPECT_FALSE(pulse.IsActive());
    for (int32_t step = 0; step < 50; ++step) {
        pulse.Update();
    }
    EXPECT_EQ(pulse.value, 0);
    EXPECT_FALSE(pulse.IsActive());
}

TEST(CPulse, StartOnAnIdlePulseGivesThatManyFullBouncesAndEndsIdleAtTheBottom) {
    for (const int32_t count : {1, 3}) {
        CPulse pulse(0.3f, 0);
        pulse.Start(count);
        ASSERT_TRUE(pulse.IsActive());
        const PulseRun run = RunToIdle(pulse);
        EXPECT_EQ(run.topsReached, count);
        EXPECT_FALSE(run.leftRange);
        // Rising 0.3 at 3.5 a second takes 9 updates, each end is held 0.15 s: about 48 a bounce.
        EXPECT_NEAR(run.updates, 47 * count, 2 * count) << count;
        EXPECT_EQ(pulse.value, 0);
        EXPECT_EQ(pulse.repeats, 0);
        EXPECT_EQ(pulse.direction, 0);
    }
}

TEST(CPulse, AStartWhileRunningKeepsThePhaseAndTheFallUnderWayCountsAsABounce) {
    CPulse pulse(0.3f, 0);
    pulse.Start(1);
    while (pulse.direction != -1) {
        pulse.Update();
    }
    // One more update takes the value off the top, so the restart happens strictly between the
    // ends.
    pulse.Update();
    const float falling = pulse.value;
    ASSERT_GT(falling, 0);
    ASSERT_LT(falling, 0.3f);
    pulse.Start(3);
    EXPECT_EQ(pulse.direction, -1) << "still falling";
    EXPECT_EQ(pulse.value, falling);
    const PulseRun run = RunToIdle(pulse);
    EXPECT_EQ(run.topsReached, 2) << "the fall ends the first of the three";
    EXPECT_FALSE(pulse.IsActive());
}

}  // namespace
