#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/core/KEngineSystem.h"
#include "platform/system/Clock.h"
#include "platform/window/VerticalBlank.h"
#include "support/FakeWindow.h"
#include "support/ManualClock.h"
#include "support/SimulatedDisplay.h"

// The main loop on a manual clock: every clock reading moves it on by 20 microseconds, so busy
// waits end, and the fake window's flip stands for the display's vertical sync where a test says so.

namespace {

class LarkAppBaseLoop : public AppTestBase {
protected:
    LarkAppBaseLoop() { clock.setStepMicroseconds(20); }

    ManualClock clock;

    // Each flip returns at the next refresh of a display of that frequency.
    void flipOnRefresh(TestApp& started, int32_t frequency) {
        started.fakeWindow().displayFrequency = frequency;
        started.fakeWindow().onFlip = [this, frequency] {
            const double period = 1000.0 / frequency;
            const int32_t now = KEngineSystem::getMilliseconds();
            const auto next = static_cast<int32_t>(std::ceil((std::floor(now / period) + 1) * period));
            clock.advance(next - now);
        };
    }
    // Runs until the application has made that many updates.
    static void runUpdates(TestApp& started, int32_t count) {
        started.onUpdate = [&started, count, previous = started.onUpdate] {
            if (previous) {
                previous();
            }
            if (started.updates >= count) {
                started.RequestShutdown();
            }
        };
        started.RunMainLoop();
    }
    static size_t longestRunOfUpdates(const std::string& trace) {
        size_t longest = 0;
        size_t run = 0;
        for (const char step : trace) {
            run = step == 'U' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
};

}  // namespace

TEST_F(LarkAppBaseLoop, TheApplicationClockMovesAtMost250MsPerReading) {
    TestApp& started = makeApp();
    clock.setStep(0);
    clock.script({1000, 1010, 1010, 2000, 1990, 2000});
    std::vector<int32_t> readings;
    for (int32_t i = 0; i < 6; ++i) {
        readings.push_back(started.GetAppTime());
    }
    // First reading: only the engine time is kept; backwards: the average step (10) is added.
    EXPECT_EQ(readings, (std::vector<int32_t>{0, 10, 10, 260, 270, 280}));
}

TEST_F(LarkAppBaseLoop, WithoutVSyncOneUpdatePerTenMilliseconds) {
    TestApp& started = startApp();
    started.SetVSync(false);
    const int32_t start = started.GetAppTime();
    runUpdates(started, 300);
    const int32_t elapsed = started.GetAppTime() - start;

    EXPECT_NEAR(elapsed / 10.0, 300.0, 3.0);
    EXPECT_FALSE(started.frameUpdates.empty());
    EXPECT_TRUE(std::all_of(started.frameUpdates.begin(), started.frameUpdates.end(),
                            [](float value) { return value == 1.0f; }));
    // Frames are drawn only after an update.
    EXPECT_EQ(started.trace.find("DD"), std::string::npos);
    EXPECT_GT(started.draws, 250);
}

TEST_F(LarkAppBaseLoop, VSyncAtSixtyHertzGivesFiveUpdatesPerThreeFrames) {
    TestApp& started = startApp();
    flipOnRefresh(started, 60);
    runUpdates(started, 1000);

    EXPECT_FALSE(started.vsyncBroken);
    EXPECT_TRUE(started.IsVSyncEnabled());
    EXPECT_TRUE(std::all_of(started.frameUpdates.begin(), started.frameUpdates.end(),
                            [](float value) { return value == 1000.0f / 600.0f; }));
    // Steady state: one or two updates before each frame, five for every three.
    const std::string steady = started.trace.substr(started.trace.find('D', started.trace.size() / 2));
    const auto frames = static_cast<double>(std::count(steady.begin(), steady.end(), 'D'));
    EXPECT_NEAR(static_cast<double>(std::count(steady.begin(), steady.end(), 'U')) / frames, 5.0 / 3.0, 0.01);
    EXPECT_EQ(steady.find("UUU"), std::string::npos);
    EXPECT_EQ(steady.find("DD"), std::string::npos);
}

TEST_F(LarkAppBaseLoop, VSyncThatDoesNotPaceIsFoundBroken) {
    TestApp& started = startApp();
    // The flip returns at once: 100 updates take far less than 800 ms.
    int32_t brokenAt = 0;
    int32_t brokenTime = 0;
    started.onUpdate = [&] {
        if (started.vsyncBroken && brokenAt == 0) {
            brokenAt = started.updates;
            brokenTime = KEngineSystem::getMilliseconds();
        }
    };
    runUpdates(started, 800);
    ASSERT_NE(brokenAt, 0);
    // Three checks, each after 100 updates decided in a pass (the extra updates of a frame are
    // not counted): 300 of them at 5 updates per 3 frames.
    EXPECT_LE(brokenAt, 500);
    const int32_t elapsed = KEngineSystem::getMilliseconds() - brokenTime;

    EXPECT_TRUE(started.waitForVSync);
    EXPECT_FALSE(started.IsVSyncEnabled());
    // From then on the game is paced by measured time: 100 updates a second.
    EXPECT_NEAR((started.updates - brokenAt) * 10.0 / elapsed, 1.0, 0.05);
}

TEST_F(LarkAppBaseLoop, AFastDisplayRunsTheGameAtItsOwnSpeed) {
    TestApp& started = startApp();
    flipOnRefresh(started, 144);
    const int32_t start = started.GetAppTime();
    runUpdates(started, 500);
    const int32_t elapsed = started.GetAppTime() - start;

    // 100 updates a second, not 144; vertical sync is still taken as working.
    EXPECT_NEAR(elapsed / 10.0, 500.0, 10.0);
    EXPECT_FALSE(started.vsyncBroken);
    EXPECT_TRUE(std::all_of(started.frameUpdates.begin(), started.frameUpdates.end(),
                            [](float value) { return value == 1.0f; }));
}

// The window's presents go to a display through the window's own hold, as the window system's
// back ends send them, whatever rate the display says; display 0 (where the window does not stand,
// in the last case) says a rate of its own. The loop paces the game by the rate the presents come
// at: the game makes 100 updates a second, and the frames keep to the display's refreshes, one to
// each refresh up to 100 Hz, and above it one to each update, never more than two refreshes apart.
// Paced by the rate display 0 said, and held to the rate the window's display said, the game ran
// fast on a display faster than either said, or frames came three refreshes apart, or one was
// dropped now and then.
TEST_F(LarkAppBaseLoop, TheGameKeepsItsSpeedAndTheFramesTheDisplaysRefreshesWhateverTheDisplaysSay) {
    const struct {
        const char* what;
        SimulatedDisplay display;
        int32_t says;
        int32_t displayZeroSays;
        int32_t drawing;  // ms of each frame
        // The most refreshes from one frame to the next, and the mean time between frames (ms).
        int32_t mostRefreshesApart;
        double frameTime;
    } cases[] = {
            {"144 Hz saying 60", SimulatedDisplay::waiting(144), 60, 60, 0, 2, 10},
            {"144 Hz saying nothing", SimulatedDisplay::waiting(144), 0, 0, 0, 2, 10},
            {"72 Hz saying 60", SimulatedDisplay::waiting(72), 60, 60, 0, 1, 1000.0 / 72},
            {"60.5 Hz saying 60, heavy frames", SimulatedDisplay::waiting(60.5), 60, 60, 13, 1, 1000.0 / 60.5},
            {"a window on a display of 75 Hz that does not wait, display 0 at 60", SimulatedDisplay::showingAtOnce(),
             75, 60, 0, 1, 1000.0 / 75},
    };
    constexpr int32_t kUpdates = 1500;
    // The first second: the window finds how its presents come.
    constexpr int64_t kSettling = 1'000'000'000;
    for (auto c : cases) {
        TestApp& started = startApp();
        // The loading thread has done its work: the loop gives it no time.
        started.autoStartLoadingThread = false;
        started.StartLoadingThread();
        started.WaitForLoadingThread();
        platform::VerticalBlank blank;
        started.fakeWindow().displayFrequency = c.displayZeroSays;
        started.fakeWindow().presentRate = [&blank] {
            return blank.getPresentRate();
        };
        std::vector<int64_t> shown;
        started.fakeWindow().onFlip = [&] {
            clock.advance(c.drawing);
            blank.presenting();
            shown.push_back(c.display.present());
            blank.hold(c.says);
        };
        std::vector<int64_t> updated;
        started.onUpdate = [&] {
            updated.push_back(platform::monotonicNanoseconds());
        };
        runUpdates(started, kUpdates);
        ASSERT_FALSE(shown.empty()) << c.what;

        const int64_t from = shown.front() + kSettling;
        const auto settled = std::find_if(updated.begin(), updated.end(), [from](int64_t at) { return at >= from; });
        ASSERT_GE(std::distance(settled, updated.end()), 2) << c.what;
        const double seconds = static_cast<double>(updated.back() - *settled) / 1e9;
        const auto steps = static_cast<double>(std::distance(settled, updated.end()) - 1);
        EXPECT_NEAR(steps / seconds, 100.0, 0.5) << c.what << ": updates a second";

        const double period = c.display.waits() ? c.display.getPeriod() : 1e9 / c.says;
        std::string uneven;
        size_t frames = 0;
        int64_t first = 0;
        for (size_t i = 1; i < shown.size(); ++i) {
            if (shown[i - 1] < from) {
                continue;
            }
            first = first == 0 ? shown[i - 1] : first;
            ++frames;
            const double refreshes = static_cast<double>(shown[i] - shown[i - 1]) / period;
            if (refreshes < 0.99 || refreshes > c.mostRefreshesApart + 0.01) {
                uneven += " " + std::to_string(refreshes) + " refreshes apart at frame " + std::to_string(i) + ";";
            }
        }
        EXPECT_EQ(uneven, "") << c.what;
        ASSERT_GT(frames, 0u) << c.what;
        EXPECT_NEAR(static_cast<double>(shown.back() - first) / 1e6 / static_cast<double>(frames), c.frameTime,
                    c.frameTime / 100)
                << c.what << ": ms from one frame to the next";
    }
}

TEST_F(LarkAppBaseLoop, AStallIsCaughtUpInAtMostTwentyStepsWithForcedFrames) {
    TestApp& started = startApp();
    started.SetVSync(false);
    bool stalled = false;
    started.onUpdate = [&] {
        if (started.loadingCompleted && !stalled && started.updates >= 50) {
            stalled = true;
            started.trace += '|';
            clock.advance(5000);
        }
    };
    runUpdates(started, 150);
    ASSERT_TRUE(stalled);
    const std::string after = started.trace.substr(started.trace.find('|') + 1);

    // 250 ms reach the application clock, of which 200 are owed: 20 updates, with a frame forced
    // at the tenth decision in a row (the run the stall fell into had started before it).
    EXPECT_EQ(longestRunOfUpdates(after), 9u);
    size_t caughtUp = 0;
    size_t runs = 0;
    for (size_t at = 0; runs < 3 && at < after.size(); ++at) {
        after[at] == 'U' ? ++caughtUp : ++runs;
    }
    EXPECT_NEAR(static_cast<double>(caughtUp), 20.0, 1.0);
}

// Updates that catch up after a slow frame run together, yet each stands for its own step of the
// application clock: the times they stand for are 10 ms apart whatever the frames cost, and never
// ahead of the clock; a stall longer than the clock takes in one reading moves them on by what it
// does take beyond what the updates are owed.
TEST_F(LarkAppBaseLoop, EachUpdateStandsForItsOwnStepOfTheClockHoweverLateItRuns) {
    TestApp& started = startApp();
    started.SetVSync(false);
    // Each frame takes 35 ms: three or four updates run together after it.
    started.fakeWindow().onFlip = [this] {
        clock.advance(35);
    };
    std::vector<double> times;
    bool stalled = false;
    // The loading thread ends in real time, which the manual clock does not wait for: the run goes
    // on until 100 updates after the stall.
    int32_t stalledAt = 0;
    started.onUpdate = [&] {
        times.push_back(started.GetUpdateTime());
        EXPECT_LE(times.back(), started.GetAppTime()) << "ahead of the clock";
        if (started.loadingCompleted && !stalled && started.updates >= 100) {
            stalled = true;
            stalledAt = started.updates;
            clock.advance(5000);
        }
        if (stalled && started.updates >= stalledAt + 100) {
            started.RequestShutdown();
        }
    };
    started.RunMainLoop();
    ASSERT_TRUE(stalled);
    ASSERT_GT(started.trace.find("UUU"), 0u) << "updates ran together";
    std::vector<double> steps;
    for (size_t i = 1; i < times.size(); ++i) {
        steps.push_back(times[i] - times[i - 1]);
    }
    // The stall: the clock takes 250 ms of it (and the odd millisecond its readings make), of which
    // the updates are owed 200.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 10.0), static_cast<std::ptrdiff_t>(steps.size()) - 1);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](double step) { return step >= 60 && step <= 62; }), 1);
}

TEST_F(LarkAppBaseLoop, BeforeLoadingCompletesNoFrameIsForced) {
    TestApp& started = makeApp();
    started.autoStartLoadingThread = false;
    ASSERT_TRUE(started.Init());
    started.SetVSync(false);
    bool stalled = false;
    started.onUpdate = [&] {
        if (!stalled && started.updates >= 50) {
            stalled = true;
            started.trace += '|';
            clock.advance(5000);
        }
    };
    runUpdates(started, 150);
    EXPECT_GE(longestRunOfUpdates(started.trace.substr(started.trace.find('|') + 1)), 20u);
}

TEST_F(LarkAppBaseLoop, TheLoadingThreadCompletesInTheNextUpdate) {
    TestApp& started = startApp();
    std::atomic<bool> release{false};
    started.loaderWork = [&release] {
        while (!release.load()) {
            std::this_thread::yield();
        }
    };
    std::vector<float> progress;
    started.onUpdate = [&] {
        if (started.updates == 5) {
            progress.push_back(started.GetLoadingProgress());
            started.loadingTotal = 4;
            started.loadingDone = 1;
            progress.push_back(started.GetLoadingProgress());
            started.loadingDone = 9;
            progress.push_back(started.GetLoadingProgress());
            release = true;
            started.WaitForLoadingThread();
        }
        if (started.updates == 6) {
            progress.push_back(started.GetLoadingProgress());
        }
    };
    runUpdates(started, 20);

    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(std::count(started.log.begin(), started.log.end(), "LoadingThreadCompleted"), 1);
}

// The loop gives the loading thread time only while its work runs: a thread whose work has ended
// gets none, though the update that notices it has not come yet (the first pass draws before any
// update, and the wait after a long first frame would hold back the first picture).
TEST_F(LarkAppBaseLoop, AFinishedLoadingThreadIsGivenNoTime) {
    TestApp& started = startApp();
    started.autoStartLoadingThread = false;
    started.StartLoadingThread();
    started.WaitForLoadingThread();
    started.SetVSync(false);
    // The first frame takes 100 ms.
    int64_t sleptAtTheFirstFlip = -1;
    started.fakeWindow().onFlip = [&] {
        if (sleptAtTheFirstFlip < 0) {
            clock.advance(100);
            sleptAtTheFirstFlip = clock.sleptMilliseconds();
        }
    };
    int64_t sleptBeforeTheFirstUpdate = -1;
    started.onUpdate = [&] {
        if (started.updates == 1) {
            sleptBeforeTheFirstUpdate = clock.sleptMilliseconds() - sleptAtTheFirstFlip;
        }
    };
    runUpdates(started, 3);
    ASSERT_EQ(started.trace.substr(0, 2), "DU") << "the first pass draws";
    EXPECT_LT(sleptBeforeTheFirstUpdate, 20) << "ms waited between the first frame and the first update";
    EXPECT_EQ(std::count(started.log.begin(), started.log.end(), "LoadingThreadCompleted"), 1);
}

TEST_F(LarkAppBaseLoop, ShutsDownInOrderAndWritesTheSettings) {
    TestApp& started = startApp();
    started.SetMusicVolume(35);
    runUpdates(started, 3);

    EXPECT_EQ(started.log.back(), "Shutdown");
    EXPECT_EQ(started.GetResourceManager(), nullptr);
    EXPECT_EQ(started.GetSoundManager(), nullptr);
    EXPECT_EQ(started.GetMusicManager(), nullptr);
    EXPECT_EQ(started.GetImageCache(), nullptr);
    EXPECT_EQ(started.GetFontCache(), nullptr);
    EXPECT_EQ(started.GetSettingsProperties(), nullptr);
    EXPECT_EQ(sound.liveSounds(), 0u);
    EXPECT_EQ(started.fakeWindow().calls.names().back(), "terminate");
    EXPECT_EQ(storedSetting("MusicVolume", "Integer"), "35");
    const std::vector<std::string> lines = engineLog.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("Seconds       = ", 0) == 0; }));
}

TEST_F(LarkAppBaseLoop, AClosedWindowEndsTheLoop) {
    TestApp& started = startApp();
    started.fakeWindow().onPump = [&started] {
        if (started.updates >= 10) {
            started.fakeWindow().quit = true;
        }
    };
    started.RunMainLoop();
    EXPECT_GE(started.updates, 10);
    EXPECT_TRUE(std::filesystem::exists(user.file("settings.xml")));
}
