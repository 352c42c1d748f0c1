/*
 * Checks that the holder of a KEngineLock section may enter it again, and that another thread
 * stays out until each enter has been matched by a leave. A section is initialised before its
 * first enter and destroyed after its last leave. In the contention test, both threads share a
 * Contest whose atomics record who got in and when.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/KEngineLock.h"
#include "engine/core/KEngineThread.h"

namespace {

TEST(KEngineLock, InitGivesBackTheSameSection) {
    KEngineLock::Section section;
    EXPECT_EQ(&KEngineLock::init(section), &section);
    KEngineLock::enter(section);
    KEngineLock::leave(section);
    KEngineLock::destroy(section);
}

TEST(KEngineLock, TheHoldingThreadMayEnterAgain) {
    KEngineLock::Section section;
    KEngineLock::init(section);
    for (int depth = 0; depth < 3; ++depth) {
        KEngineLock::enter(section);
    }
    for (int depth = 0; depth < 3; ++depth) {
        KEngineLock::leave(section);
    }
    KEngineLock::destroy(section);
}

struct Contest {
    KEngineLock::Section section;
    // Tells the owner that the other thread has started and is about to block.
    std::atomic<bool> aboutToEnter{false};
    std::atomic<bool> ownerLeftFully{false};
    std::atomic<bool> sawOwnerLeftFully{false};
    std::atomic<bool> entered{false};
};

void enterAfterOwner(void* userData, int32_t) {
    Contest& contest = *static_cast<Contest*>(userData);
    contest.aboutToEnter = true;
    KEngineLock::enter(contest.section);
    // Read while inside the section, so it shows whether the owner's last leave had begun by then.
    contest.sawOwnerLeftFully = contest.ownerLeftFully.load();
    contest.entered = true;
    KEngineLock::leave(contest.section);
}

TEST(KEngineLock, AnotherThreadWaitsUntilTheHolderHasLeftAsOftenAsItEntered) {
    Contest contest;
    KEngineLock::init(contest.section);
    KEngineLock::enter(contest.section);
    // The second enter makes the first leave below insufficient to let the other thread in.
    KEngineLock::enter(contest.section);

    KEngineThread other;
    other.start(enterAfterOwner, &contest, 0);
    while (!contest.aboutToEnter) {
        std::this_thread::yield();
    }
    KEngineLock::leave(contest.section);
    // Still held once: give the other thread every chance to get in wrongly.
    for (int round = 0; round < 1000; ++round) {
        std::this_thread::yield();
        ASSERT_FALSE(contest.entered);
    }
    // Set before the last leave, because the other thread can be inside as soon as that leave
    // happens.
    contest.ownerLeftFully = true;
    KEngineLock::leave(contest.section);

    other.wait();
    EXPECT_TRUE(contest.entered);
    EXPECT_TRUE(contest.sawOwnerLeftFully);
    KEngineLock::destroy(contest.section);
}

}  // namespace
