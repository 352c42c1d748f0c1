#include <string>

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
    const std::string name(5000, 'n');
    KEngineLog::log("Resource: cannot open %s, WARNING", name.c_str());
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Resource: cannot open " + name + ", WARNING");
}

TEST(KEngineLog, AnEmptySinkSilencesAndScopesRestore) {
    CapturingLogSink outer;
    {
        CapturingLogSink inner;
        KEngineLog::log("System: inner");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    KEngineLog::log("System: outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"System: outer"});

    KEngineLog::Sink saved = KEngineLog::setSink({});
    KEngineLog::log("System: nowhere");
    KEngineLog::setSink(std::move(saved));
    EXPECT_EQ(outer.lines().size(), 1u);
}
