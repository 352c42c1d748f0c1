/*
 * Runs entry functions on KEngineThread records and checks starting, waiting, finishing, priority
 * levels and deletion during a run. Each run reports into a Visit owned by the test, and
 * recordVisit holds the new thread at the Visit's gate until the test opens it. A closed gate lets
 * a test act on a thread that is certainly still running. The Visit has to outlive the run, so the
 * tests wait for the thread before it goes out of scope.
 */
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/KEngineThread.h"
#include "platform/thread/ThreadPriority.h"

namespace {

// What an entry function saw, and a gate that holds it until the test opens it.
struct Visit {
    // Must stay declared before opened, whose initializer uses it. set_value may be called once
    // per promise, and that one opening lets later runs of the same Visit through as well.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int32_t> calls{0};
    void* userData = nullptr;
    int32_t argument = 0;
    int nice = 0;
};

void recordVisit(void* userData, int32_t argument) {
    Visit& visit = *static_cast<Visit*>(userData);
    visit.opened.wait();
    visit.userData = userData;
    visit.argument = argument;
    visit.nice = platform::threadNice(platform::currentThreadId());
    // Comes last because it publishes the plain fields above: a thread that sees the new count may
    // read them, and the Visit is not touched afterwards.
    ++visit.calls;
}

TEST(KEngineThread, RunsTheEntryWithItsUserDataAndArgument) {
    for (const int32_t argument : {0, -1, 7, INT32_MIN, INT32_MAX}) {
        Visit visit;
        visit.gate.set_value();
        KEngineThread thread;
        thread.start(recordVisit, &visit, argument);
        thread.wait();
        EXPECT_TRUE(thread.isFinished());
        EXPECT_EQ(visit.calls, 1);
        EXPECT_EQ(visit.userData, &visit);
        EXPECT_EQ(visit.argument, argument);
    }
}

TEST(KEngineThread, IsFinishedOnlyOnceTheEntryHasReturned) {
    Visit visit;
    KEngineThread thread;
    EXPECT_FALSE(thread.isFinished());
    thread.start(recordVisit, &visit, 0);
    EXPECT_FALSE(thread.isFinished());  // the entry waits for the gate
    visit.gate.set_value();
    thread.wait();
    EXPECT_TRUE(thread.isFinished());
}

TEST(KEngineThread, WaitingWithoutAThreadReturnsAtOnce) {
    KEngineThread never;
    never.wait();
    never.wait();
    EXPECT_FALSE(never.isFinished());

    Visit visit;
    visit.gate.set_value();
    KEngineThread once;
    once.start(recordVisit, &visit, 0);
    once.wait();
    once.wait();  // already waited for
    EXPECT_TRUE(once.isFinished());
}

TEST(KEngineThread, StartingAgainRunsTheEntryAgain) {
    Visit visit;
    // The gate has to be open before the second start, which waits for the first run and would
    // otherwise block forever.
    visit.gate.set_value();
    KEngineThread thread;
    thread.start(recordVisit, &visit, 1);
    thread.start(recordVisit, &visit, 2);  // waits for the first run
    thread.wait();
    EXPECT_EQ(visit.calls, 2);
    EXPECT_EQ(visit.argument, 2);
    EXPECT_TRUE(thread.isFinished());
}

TEST(KEngineThread, PriorityLevelsOutsideTheThreeChangeNothing) {
    KEngineThread never;
    never.setPriority(-1);
    EXPECT_EQ(never.getPriority(), 0) << "a record never started has no thread to change";

    Visit visit;
    KEngineThread thread;
    thread.start(recordVisit, &visit, 0);
    // The gate stays closed through all steps, so each level meets a live thread. Levels other
    // than -1, 0 and 1 keep the previous one: -2 and 100 after -1 both leave -1.
    const struct {
        int32_t level;
        int32_t expected;
    } steps[] = {{0, 0}, {2, 0}, {-1, -1}, {-2, -1}, {100, -1}, {INT32_MIN, -1}, {1, 1}, {2, 1}, {0, 0}, {-1, -1}};
    for (const auto& step : steps) {
        thread.setPriority(step.level);
        EXPECT_EQ(thread.getPriority(), step.expected) << "after level " << step.level;
    }
    visit.gate.set_value();
    thread.wait();
}

TEST(KEngineThread, LowestPriorityLowersTheThread) {
    // Read on the test's thread because a new Linux thread inherits its creator's nice value.
    // Starting from 0, the expected result is 5, unless kNiceLowest is smaller.
    const int startNice = platform::threadNice(platform::currentThreadId());
    Visit visit;
    KEngineThread thread;
    thread.start(recordVisit, &visit, 0);
    thread.setPriority(-1);
    thread.setPriority(2);  // changes nothing
    visit.gate.set_value();
    thread.wait();
    EXPECT_EQ(visit.nice, std::min(startNice + 5, platform::kNiceLowest));
}

TEST(KEngineThread, NormalPriorityKeepsTheThreadWhereItStarted) {
    const int startNice = platform::threadNice(platform::currentThreadId());
    Visit visit;
    KEngineThread thread;
    thread.start(recordVisit, &visit, 0);
    thread.setPriority(0);
    visit.gate.set_value();
    thread.wait();
    EXPECT_EQ(visit.nice, startNice);
}

TEST(KEngineThread, ALevelSetAfterTheThreadEndedIsOnlyRemembered) {
    Visit visit;
    visit.gate.set_value();
    KEngineThread thread;
    thread.start(recordVisit, &visit, 0);
    thread.wait();
    // The ended thread can't take the level, and it must not fall on the calling thread instead.
    const int ownNice = platform::threadNice(platform::currentThreadId());
    thread.setPriority(-1);
    EXPECT_EQ(thread.getPriority(), -1);
    EXPECT_EQ(platform::threadNice(platform::currentThreadId()), ownNice);
}

TEST(KEngineThread, ARecordDeletedWhileItsThreadRunsLetsTheThreadFinish) {
    Visit visit;
    auto thread = std::make_unique<KEngineThread>();
    thread->start(recordVisit, &visit, 5);
    thread.reset();  // no wait: the thread is let go
    visit.gate.set_value();
    // With the record gone there is nothing to wait on, so the test spins on the atomic count. A
    // reset that waited for the thread would never return, as the gate opens after it.
    while (visit.calls.load() == 0) {
    }
    EXPECT_EQ(visit.argument, 5);
}

}  // namespace
