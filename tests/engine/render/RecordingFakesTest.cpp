/*
 * Checks the fakes that stand in for a picture, a batch and a window, so that tests can see which
 * engine calls were made without a real device. Each fake writes its calls to its own log, which
 * reads back as text or as typed arguments, while a CallTrace gathers the calls of several fakes
 * in one sequence. Public switches on the fakes, set before a call, make loads and render targets
 * succeed or fail.
 */
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KMatrix.h"
#include "support/CallLog.h"
#include "support/FakeWindow.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

// The behaviour of the shared fakes that other tests rely on.

TEST(RecordingFakes, CallsReadBackAsTextAndValues) {
    RecordingGraphic graphic;
    graphic.drawRect(1, 2, 3.5f, 0.1f, 0, 0, 0, 1);
    graphic.loadFromFile("art/a.png", true, false, true, 0, nullptr);
    graphic.drawOpaqueMasked(0, 0, 1, 1, &graphic, 0, 0, 1, 1, 0, 0, 1, 1, false, true);
    EXPECT_EQ(graphic.calls.texts(), (std::vector<std::string>{
                                             "drawRect(1, 2, 3.5, 0.1, 0, 0, 0, 1)",
                                             "loadFromFile(\"art/a.png\", true, false, true, 0, null)",
                                             "drawOpaqueMasked(0, 0, 1, 1, ptr, 0, 0, 1, 1, 0, 0, 1, 1, false, true)",
                                     }));
    const RecordedCall* const rect = graphic.calls.last("drawRect");
    ASSERT_NE(rect, nullptr);
    // Arguments are counted from 0, so 2 is the third one; 3.5 has an exact float value and can be
    // compared without a tolerance.
    EXPECT_EQ(rect->number(2), 3.5);
    EXPECT_EQ(graphic.calls.last("loadFromFile")->string(0), "art/a.png");
    EXPECT_EQ(graphic.calls.last("drawOpaqueMasked")->pointer(4), &graphic);
    EXPECT_TRUE(graphic.calls.last("drawOpaqueMasked")->flag(14));
    EXPECT_EQ(graphic.calls.last("drawLine"), nullptr);
    EXPECT_EQ(graphic.calls.count("drawRect"), 1);
}

TEST(RecordingFakes, TraceKeepsTheOrderAcrossFakes) {
    FakeWindow window;
    RecordingGraphic graphic;
    RecordingBatch batch;
    batch.calls.setLabel("text");
    // The trace is handed to none of the fakes, yet it receives the calls they make from here on,
    // each prefixed with its fake's label.
    CallTrace trace;
    graphic.endRenderToTarget();
    window.set2DView(0, 0, 0, 1, false);
    batch.flush();
    KMatrix identity;
    window.setWorldMatrix(identity.setIdentity());
    window.flipBackBuffer(true);
    EXPECT_EQ(trace.log.names(),
              (std::vector<std::string>{"graphic.endRenderToTarget", "window.set2DView", "text.flush",
                                        "window.setWorldMatrix", "window.flipBackBuffer"}));
    EXPECT_EQ(trace.log.calls()[3].text(), "window.setWorldMatrix([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])");
    // A fake's own log stores names without the label, and the list passed in filters them: the
    // other two window calls are left out.
    EXPECT_EQ(window.calls.names({"flipBackBuffer"}), (std::vector<std::string>{"flipBackBuffer"}));
}

TEST(RecordingFakes, GraphicLoadsKeepTheSizeOrFail) {
    RecordingGraphic graphic;
    graphic.loadWidth = 30;
    graphic.loadHeight = 20;
    EXPECT_TRUE(graphic.loadFromFile("a.png", true, true, false, 0, nullptr));
    EXPECT_EQ(graphic.getWidth(), 30);
    EXPECT_EQ(graphic.getHeight(), 20);
    EXPECT_FALSE(graphic.loadFromFile("a.png", true, true, false, 3, nullptr)) << "no such mode";
    graphic.failLoads = true;
    const uint32_t pixels[2] = {};
    EXPECT_FALSE(graphic.createFromPixels(pixels, 2, 1, true, true, false, nullptr));
    // The failed call asked for a width of 2, so 30 shows that the earlier size survived.
    EXPECT_EQ(graphic.getWidth(), 30) << "a failed load changes nothing";
    graphic.failLoads = false;
    EXPECT_TRUE(graphic.createFromPixels(pixels, 2, 1, true, true, true, nullptr));
    EXPECT_EQ(graphic.getWidth(), 2);
    EXPECT_TRUE(graphic.isSliced());
    // Two addresses are compared here, not contents: the fake holds the caller's pointer, so the
    // array must outlive its use.
    EXPECT_EQ(graphic.pixels, pixels);

    graphic.renderTargetLost = true;
    // Reading the flag also clears it, so the order of these two checks matters.
    EXPECT_TRUE(graphic.isRenderTargetLost());
    EXPECT_FALSE(graphic.isRenderTargetLost()) << "told once";
    graphic.failRenderTargets = true;
    EXPECT_FALSE(graphic.createRenderTarget(64, 64, true, true, false));
    graphic.failRenderTargets = false;
    EXPECT_TRUE(graphic.createRenderTarget(64, 32, true, true, false));
    EXPECT_EQ(graphic.getHeight(), 32);
}

TEST(RecordingFakes, BatchBeginsOnlyWithStorageAndAPicture) {
    RecordingGraphic graphic;
    RecordingBatch batch;
    batch.begin(&graphic);
    EXPECT_FALSE(batch.begun) << "no storage";
    EXPECT_FALSE(batch.createBuffer(10, 3));
    EXPECT_TRUE(batch.reserveQuads(200));
    // Refused calls are logged too, and reserveQuads goes through createBuffer with six vertices
    // per quad: 200 * 6 = 1200, of kind 1.
    EXPECT_EQ(batch.calls.texts(), (std::vector<std::string>{"begin(ptr)", "createBuffer(10, 3)", "reserveQuads(200)",
                                                             "createBuffer(1200, 1)"}));
    batch.begin(nullptr);
    EXPECT_FALSE(batch.begun);
    batch.begin(&graphic);
    EXPECT_TRUE(batch.begun);
    batch.flush();
    EXPECT_FALSE(batch.begun) << "a flush ends the batch";
    EXPECT_TRUE(batch.createBuffer(30, KBatch::kindStaticMesh));
    batch.begin(&graphic);
    EXPECT_FALSE(batch.begun) << "a static mesh is not begun";
}

TEST(RecordingFakes, ReserveQuadsRefusesCountsThatOverflow) {
    RecordingBatch batch;
    // The middle count is the first that overflows: 357913942 * 6 = 2147483652, past the limit of
    // 2147483647.
    for (const int32_t quads : {-1, std::numeric_limits<int32_t>::max() / 6 + 1, std::numeric_limits<int32_t>::max()}) {
        EXPECT_FALSE(batch.reserveQuads(quads)) << quads;
    }
    EXPECT_EQ(batch.calls.count("createBuffer"), 0);
    EXPECT_TRUE(batch.reserveQuads(std::numeric_limits<int32_t>::max() / 6));
    EXPECT_EQ(batch.calls.last("createBuffer")->number(0), std::numeric_limits<int32_t>::max() / 6 * 6);
}

TEST(RecordingFakes, WindowKeepsItsCallbackForTestsToCall) {
    FakeWindow window;
    // Static, so the lambda can reach it without a capture; a capturing lambda would not convert
    // to a plain function pointer. It is zeroed separately because it keeps its value if the test
    // is repeated in one process.
    static int32_t calls;
    calls = 0;
    window.setEventCallback([](const KEngineEvent*) {
        ++calls;
        return true;
    });
    ASSERT_NE(window.eventCallback, nullptr);
    window.eventCallback(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window.calls.last("setEventCallback")->text(), "setEventCallback(ptr)");
    window.setClipRect(true, 1, 2, 3, 4);
    EXPECT_EQ(window.calls.last("setClipRect")->text(), "setClipRect(true, 1, 2, 3, 4)");
}
