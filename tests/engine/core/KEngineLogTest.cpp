/*
 * Checks how log lines are formatted and delivered to the installed sink, which sink a setting
 * text selects, and the millisecond count since the process started. A CapturingLogSink installs
 * itself for its scope and puts the previous sink back at the end, so scopes nest. The standard
 * error sinks are called directly, without being installed.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/KEngineLog.h"
#include "support/CapturingLogSink.h"

TEST(KEngineLog, LinesReachTheInstalledSinkFormatted) {
    CapturingLogSink sink;
    KEngineLog::log("System: data path is %s", "/opt/game");
    KEngineLog::log("PNG: %d x %d, ERROR", 16, -3);
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"System: data path is /opt/game", "PNG: 16 x -3, ERROR"}));
}

TEST(KEngineLog, LongLinesAreNotCut) {
    CapturingLogSink sink;
    // Longer than a usual fixed line buffer, so a cut would show.
    const std::string name(5000, 'n');
    KEngineLog::log("Resource: cannot open %s, WARNING", name.c_str());
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Resource: cannot open " + name + ", WARNING");
}

TEST(KEngineLog, AnEmptySinkSilencesAndScopesRestore) {
    CapturingLogSink outer;
    {
        // Replaces the outer sink instead of adding to it: the outer one never sees "System:
        // inner".
        CapturingLogSink inner;
        KEngineLog::log("System: inner");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    KEngineLog::log("System: outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"System: outer"});

    // setSink returns the sink it replaces; keeping it is the only way to put the outer capture
    // back afterwards.
    KEngineLog::Sink saved = KEngineLog::setSink({});
    KEngineLog::log("System: nowhere");
    KEngineLog::setSink(std::move(saved));
    EXPECT_EQ(outer.lines().size(), 1u);
}

TEST(KEngineLog, TheSettingChoosesTheSink) {
    // The text has to match exactly: capitals or a trailing space select nothing, like null and
    // empty. The cast gives the list's elements one common type.
    for (const char* setting : {static_cast<const char*>(nullptr), "", "stdout", "STDERR", "stderr-timed "}) {
        EXPECT_FALSE(KEngineLog::sinkForSetting(setting)) << (setting != nullptr ? setting : "(none)");
    }
    const KEngineLog::Sink plain = KEngineLog::sinkForSetting("stderr");
    ASSERT_TRUE(plain);
    testing::internal::CaptureStderr();
    plain("System: plain");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "System: plain\n");

    const KEngineLog::Sink timed = KEngineLog::sinkForSetting("stderr-timed");
    ASSERT_TRUE(timed);
    testing::internal::CaptureStderr();
    timed("System: timed");
    const std::string written = testing::internal::GetCapturedStderr();
    double milliseconds = -1;
    char rest[32] = {};
    // Both parts have to be read for a result of 2; the width 31 leaves room for the final zero in
    // rest.
    ASSERT_EQ(std::sscanf(written.c_str(), "[%lf ms] %31[^\n]", &milliseconds, rest), 2) << written;
    EXPECT_STREQ(rest, "System: timed");
    EXPECT_GE(milliseconds, 0.0);
}

// The count starts with the process, not with the machine: a test program is younger than the
// time since boot by the seconds the machine took to start, and the count grows with the clock.
TEST(KEngineLog, MillisecondsCountFromTheProcessStart) {
    std::ifstream uptime("/proc/uptime");
    double sinceBoot = 0;
    ASSERT_TRUE(uptime >> sinceBoot);
    const double first = KEngineLog::millisecondsSinceStart();
    EXPECT_GE(first, 0.0);
    // At 100 seconds of uptime the count has to be below 99000, so counting from boot would fail.
    EXPECT_LT(first, sinceBoot * 1000.0 - 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // One millisecond less than the sleep, to allow for rounding.
    EXPECT_GE(KEngineLog::millisecondsSinceStart() - first, 29.0);
}
