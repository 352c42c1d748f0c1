/*
 * Drives the debug aids of the application base: function keys, overlay text, screenshot numbers,
 * rate counters and the profiler. The key tests call HandleDebugKey directly and then look at the
 * app's getters, the global debug objects, the message boxes or the fake window's recorded calls.
 * The numbering, rate and profiler tests feed file names, clock steps or timed samples straight to
 * the functions under test. No debug key does anything until EnableDebugKeys(true) has been
 * called.
 */
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/core/KEngineSystem.h"
#include "framework/app/Profiler.h"
#include "framework/app/RateCounter.h"
#include "framework/core/LarkStrings.h"
#include "support/FakeWindow.h"
#include "support/ManualClock.h"

namespace {

// Engine key codes.
constexpr int32_t kF1 = 10;
constexpr int32_t kF2 = 11;
constexpr int32_t kF3 = 12;
constexpr int32_t kF11 = 20;

class LarkAppBaseDebug : public AppTestBase {
protected:
    // The number ScreenshotNumberCallback arrives at over a folder's entries.
    static int32_t nextNumber(const std::vector<std::pair<std::string, bool>>& entries) {
        // The running result goes in and out through the pointer, so it starts at 0, the number
        // for an empty folder.
        int32_t next = 0;
        for (const auto& [name, isFolder] : entries) {
            // True is expected for entries that are skipped too, not just for numbered ones.
            EXPECT_TRUE(Lark::ScreenshotNumberCallback(name.c_str(), isFolder, &next));
        }
        return next;
    }
};

}  // namespace

TEST_F(LarkAppBaseDebug, DebugKeysAreOffUnlessEnabled) {
    TestApp& started = startApp();
    for (const int32_t key : {kF1, kF2, kF3, kF11}) {
        EXPECT_FALSE(started.HandleDebugKey(key));
    }
    EXPECT_EQ(started.GetDebugOverlayMode(), 0);
    EXPECT_FALSE(started.AreRateCountersShown());
    EXPECT_EQ(started.fakeWindow().calls.count("saveBackBuffer"), 0);
    // The font is made on demand: still null here, it is set after the F1 presses of the next
    // test.
    EXPECT_EQ(Lark::gDebugFont, nullptr);
}

TEST_F(LarkAppBaseDebug, DebugKeySequences) {
    TestApp& started = startApp();
    started.EnableDebugKeys(true);
    std::vector<int32_t> modes;
    for (int32_t press = 0; press < 3; ++press) {
        EXPECT_TRUE(started.HandleDebugKey(kF1));
        modes.push_back(started.GetDebugOverlayMode());
    }
    // The third press wraps round to 0, the mode an app has before the first press.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_NE(Lark::gDebugFont, nullptr);
    EXPECT_NE(Lark::gDebugGraphics, nullptr);

    EXPECT_TRUE(started.HandleDebugKey(kF3));
    EXPECT_TRUE(started.AreRateCountersShown());
    // A key without a debug meaning stays unhandled even while debug keys are on.
    EXPECT_FALSE(started.HandleDebugKey(40));

    // F2 starts the profiler, F2 again shows its report.
    EXPECT_TRUE(started.HandleDebugKey(kF2));
    EXPECT_TRUE(Lark::IsProfilerEnabled());
    EXPECT_TRUE(started.HandleDebugKey(kF2));
    EXPECT_FALSE(Lark::IsProfilerEnabled());
    // Fatal on failure, because the next lines index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, "Perf Results");
    EXPECT_EQ(boxes.boxes[0].second.rfind("Total Time: ", 0), 0u);
    // The first line feed is also the last character, so a run without samples gives no timer
    // lines.
    EXPECT_EQ(boxes.boxes[0].second.find('\n'), boxes.boxes[0].second.size() - 1) << "the total line alone";

    // F11 takes a screenshot and still reaches the widgets.
    EXPECT_FALSE(started.HandleDebugKey(kF11));
    const RecordedCall* const saved = started.fakeWindow().calls.last("saveBackBuffer");
    ASSERT_NE(saved, nullptr);
    // Nothing has been saved before, so the number is 0.
    EXPECT_EQ(saved->text(), "saveBackBuffer(\"" + user.file("_screenshots/image0.png") + "\", 3, 0, 0)");
    EXPECT_TRUE(std::filesystem::is_directory(user.path() / "_screenshots"));

    // A frame with both overlays on draws them and still presents.
    started.HandleDebugKey(kF1);
    // The F1 cycle ended at 0 above, so the fourth press gave mode 1; the rate counters are still
    // on from F3.
    int32_t lastTime = 0;
    double owed = 0;
    started.PresentFrame(&lastTime, &owed);
    EXPECT_EQ(started.fakeWindow().calls.count("flipBackBuffer"), 1);
}

TEST_F(LarkAppBaseDebug, ScreenshotsAreNumberedPastTheHighest) {
    // The highest number plus one counts, not the number of files: 3 and 10 give 11.
    EXPECT_EQ(nextNumber({{"image3.png", false}, {"image10.png", false}}), 11);
    EXPECT_EQ(nextNumber({}), 0);
    // The extension plays no part: image7.jpg gives 8, and the other entries add nothing.
    EXPECT_EQ(nextNumber({{"image7.jpg", false}, {"foo.png", false}, {".", true}, {"..", true}}), 8);
    // A folder, a negative number and a name without digits all leave the result at 0.
    EXPECT_EQ(nextNumber({{"image50.png", true}, {"image-5.png", false}, {"image.png", false}}), 0);
    // A space or a plus sign before the digits is accepted, so 4 and 2 are read and the result is
    // 4 + 1.
    EXPECT_EQ(nextNumber({{"image 4.png", false}, {"image+2.png", false}}), 5);
    // Numbers that do not fit are not counted, and the largest that does is no stop either.
    EXPECT_EQ(nextNumber({{"image2147483647.png", false}, {"image99999999999.png", false}, {"image6.png", false}}), 7);
    int32_t next = 0;
    EXPECT_TRUE(Lark::ScreenshotNumberCallback("image3.png", false, nullptr));
    EXPECT_TRUE(Lark::ScreenshotNumberCallback(nullptr, false, &next));

    // A file the scan cannot read as a number is never replaced.
    TestApp& started = startApp();
    user.write("shots/image2.png", "old");
    user.write("shots/image03.png", "old");
    std::filesystem::create_directories(user.path() / "shots" / "image4.png");
    // image03.png reads as 3, so the scan arrives at 4. It does not count the folder image4.png,
    // but that name is taken, so the screenshot has to move on to 5.
    started.SaveScreenshotIn(user.file("shots"));
    EXPECT_EQ(started.fakeWindow().calls.last("saveBackBuffer")->string(0), user.file("shots/image5.png"));

    started.window.reset();
    // Without a window the call only has to return; a crash is the failure here.
    started.SaveScreenshotIn(user.file("shots"));
}

TEST_F(LarkAppBaseDebug, OverlayLines) {
    TestApp& started = startApp();
    started.fakeWindow().displayFrequency = 75;
    const std::vector<std::u16string> lines = started.GetDebugOverlayLines();
    ASSERT_EQ(lines.size(), 6u);
    // Only the start is compared, because the time after it varies.
    EXPECT_EQ(lines[0].rfind(u"^FFFFFF^Game Version: 1.0, Current Time: ", 0), 0u);
    EXPECT_EQ(lines[1], u"^FFFF00^Fullscreen DX9");
    EXPECT_EQ(lines[2], u"^FFFF00^BackBuffer: 1024x768x32  DisplayMode: 1280x1024 @ 75Hz");
    EXPECT_EQ(lines[3], u"^FF8000^fake");
    EXPECT_EQ(lines[4], u"^FF00FF^" + Lark::WidenString(KEngineSystem::getOsDescription()));
    EXPECT_EQ(lines[5], u"^00FF80^Video Memory: [-1 Kb] Used / [0 Kb] Availiable");
}

TEST_F(LarkAppBaseDebug, RateCountersShowTheLastClosedSecond) {
    ManualClock clock;
    TestApp& counting = makeApp();
    Lark::RateCounter counter(u"DrawFPS");
    clock.advance(1);
    counting.GetAppTime();
    clock.advance(5);
    counter.Tick();
    EXPECT_EQ(counter.Describe(), u"DrawFPS: - Hz");
    // 60 steps of 16 ms add up to 960 ms, just short of closing the window.
    for (int32_t tick = 0; tick < 60; ++tick) {
        clock.advance(16);
        counter.Tick();
    }
    EXPECT_EQ(counter.Describe(), u"DrawFPS: - Hz") << "the window is not closed before 1000 ms";
    // Adds the remaining 41 ms, so that the next tick falls at 1001 ms and closes the window.
    clock.advance(1001 - 60 * 16);
    counter.Tick();
    // 60 ticks counted in 1001 ms; the opening tick is not counted.
    EXPECT_EQ(counter.GetRate(), 59);
    EXPECT_EQ(counter.Describe(), u"DrawFPS:  59 Hz");
}

TEST_F(LarkAppBaseDebug, ProfilerTimersNest) {
    Lark::StartProfiler();
    // A sample is a name, a time and 1 for start or 0 for stop. The inner pair 110 to 130 counts
    // as a call but adds no time of its own: (150 - 100) + (210 - 200) is 60 ms over 3 calls, 20
    // on average, with 50 the longest.
    Lark::ApplyProfilerSample({"draw", 100, 1});
    Lark::ApplyProfilerSample({"draw", 110, 1});
    Lark::ApplyProfilerSample({"draw", 130, 0});
    Lark::ApplyProfilerSample({"draw", 150, 0});
    Lark::ApplyProfilerSample({"draw", 200, 1});
    Lark::ApplyProfilerSample({"draw", 210, 0});
    // A stop without a start must leave no line in the report.
    Lark::ApplyProfilerSample({"ghost", 210, 0});
    Lark::StopProfiler();
    // No application clock: the total is 0 and every share shows as 0.
    EXPECT_EQ(Lark::GetProfilerReport(),
              "Total Time: 0 ms\n"
              "draw (3 calls, %0.00 time): 60 ms (20.00 avg, 50 longest)\n");
}
