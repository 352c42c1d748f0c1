#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KPixelShaderD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "support/CapturingLogSink.h"
#include "support/D3D9TestWindow.h"
#include "support/ManualClock.h"
#include "support/RenderScenes.h"
#include "support/TempFolder.h"

namespace kwindow_d3d9_loss_test {

// Device loss and recovery end to end, with the loss injected into the software device: what a
// lost device draws and presents, the flip's reset, and what render targets, batches and loads
// see across it.

using namespace platform::d3d;

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kGreen = rgba(0, 255, 0);
constexpr uint32_t kBlue = rgba(0, 0, 255);
constexpr uint32_t kBlack = rgba(0, 0, 0);

void fill(float r, float g, float b, float x1 = 0, float y1 = 0, float x2 = 64, float y2 = 64) {
    KGraphicD3D9 painter;
    painter.drawRect(x1, y1, x2, y2, r, g, b, 1);
}

}  // namespace

// While the device is away a flip presents nothing and returns before the frame cap; draws are
// dropped and tell the window. Given back, the first flip resets, presents two opaque black
// frames and the frame, and every render target, batch buffer and pixel shader is made again.
TEST(KWindowD3D9Loss, RecoversAtTheFlip) {
    ManualClock clock;
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    window.setMaxFrameRate(30);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(32, 32, true, true, false));
    KGraphicD3D9 plain;
    const ScenePixels pixels(2, 2, scenePattern);
    ASSERT_TRUE(plain.createFromPixels(pixels.words.data(), 2, 2, true, false, false, nullptr));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(4));
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);

    test.faults().takeDeviceAway();
    fill(1, 0, 0);
    EXPECT_TRUE(window.isDeviceLost());
    const uint64_t presented = test.screen().getPresentCount();
    const int64_t slept = clock.sleptMilliseconds();
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.screen().getPresentCount(), presented);
    EXPECT_EQ(clock.sleptMilliseconds(), slept) << "no frame cap while lost";
    EXPECT_FALSE(target.isRenderTargetLost()) << "nothing released before the device may be reset";

    test.faults().giveDeviceBack();
    window.flipBackBuffer(false);
    EXPECT_TRUE(log.contains("D3D9: device lost, resetting"));
    EXPECT_FALSE(window.isDeviceLost());
    EXPECT_EQ(test.screen().getPresentCount(), presented + 3);
    const auto& frames = test.screen().getFrames();
    for (size_t i = frames.size() - 3; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i].at(10, 10), 0u) << "a cleared frame";
    }
    EXPECT_TRUE(target.isRenderTargetLost());
    EXPECT_FALSE(target.isRenderTargetLost()) << "reported once";
    EXPECT_FALSE(plain.isRenderTargetLost());
    EXPECT_NE(target.getTargetSurface(), nullptr);
    EXPECT_TRUE(batch.wasReset());
    EXPECT_FALSE(batch.wasReset());
    EXPECT_NE(batch.getDeviceBuffer(), nullptr);
    // The managed texture survived; the target draws again.
    plain.drawOpaque(0, 0, 2, 2, 5, 5, false, false);
    EXPECT_EQ(test.pixel(6, 6), pixels.at(1, 1));
    target.beginRenderToTarget();
    fill(0, 1, 0, 0, 0, 32, 32);
    target.endRenderToTarget();
    target.drawOpaque(0, 0, 32, 32, 20, 20, false, false);
    EXPECT_EQ(test.pixel(30, 30), kGreen);
}

// Pixel shaders join the recovery: each one with tokens asks the device for its shader again
// after the reset (the software device has none to give, which is logged), and the window binds
// and feeds shaders on the current device.
TEST(KWindowD3D9Loss, PixelShadersAreMadeAgainAfterAReset) {
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    KPixelShaderD3D9 shader({0xFFFF0200u, 0x0000FFFFu});
    KPixelShaderD3D9 empty;
    const DeviceTrace& trace = test.device().trace();
    const uint64_t made = trace.count(DeviceCall::createPixelShader);
    test.faults().takeDeviceAway();
    window.flipBackBuffer(false);
    test.faults().giveDeviceBack();
    window.flipBackBuffer(false);
    EXPECT_EQ(trace.count(DeviceCall::createPixelShader), made + 1) << "only the shader with tokens";
    EXPECT_TRUE(log.contains("D3D9: CreatePixelShader returned 0x8876086A, ERROR"));
    EXPECT_EQ(shader.getShader(), nullptr);

    const uint64_t bound = trace.count(DeviceCall::setPixelShader);
    window.setPixelShader(&shader);
    EXPECT_EQ(trace.count(DeviceCall::setPixelShader), bound) << "a shader not made leaves the device as it is";
    window.setPixelShader(nullptr);
    EXPECT_EQ(trace.count(DeviceCall::setPixelShader), bound + 1);
    const float constant[4] = {1, 0, 0, 1};
    const uint64_t fed = trace.count(DeviceCall::setPixelShaderConstant);
    window.setPixelShaderConstant(2, constant);
    window.setPixelShaderConstant(-1, constant);
    EXPECT_EQ(trace.count(DeviceCall::setPixelShaderConstant), fed + 1);
}

// A Reset that fails in the flip is logged; the next flip tests the device again.
TEST(KWindowD3D9Loss, RetriesAFailedReset) {
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    test.faults().takeDeviceAway();
    window.flipBackBuffer(false);
    test.faults().giveDeviceBack();
    test.faults().failCall(DeviceCall::reset, Result::invalidCall);
    window.flipBackBuffer(false);
    EXPECT_TRUE(log.contains("D3D9: Reset returned 0x8876086C for flipBackBuffer, ERROR"));
    EXPECT_EQ(test.device().TestCooperativeLevel(), Result::deviceNotReset);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.device().TestCooperativeLevel(), Result::ok);
    fill(0, 0, 1);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.presentedPixel(1, 1), kBlue);
}

// The lost flag clears whenever the device is usable again, also when something else reset it:
// the window presents again instead of staying black.
TEST(KWindowD3D9Loss, ClearsTheLostFlagWhenTheDeviceWorksAgain) {
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    window.flipBackBuffer(false);
    test.faults().takeDeviceAway();
    fill(1, 0, 0);
    EXPECT_TRUE(window.isDeviceLost());
    test.faults().giveDeviceBack();
    window.flipBackBuffer(false);
    ASSERT_EQ(test.device().TestCooperativeLevel(), Result::ok);
    // The flag left set while the device works (as by a mode switch that gave up just before the
    // device came back).
    fill(1, 0, 0);
    window.noteDeviceLost();
    const uint64_t presented = test.screen().getPresentCount();
    window.flipBackBuffer(false);
    EXPECT_TRUE(log.contains("D3D9: device usable again, restoring"));
    EXPECT_FALSE(window.isDeviceLost());
    EXPECT_GT(test.screen().getPresentCount(), presented);
    fill(1, 0, 0);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.presentedPixel(2, 2), kRed);
}

// An exclusive full screen loses its device with the display and gets it back with the focus.
TEST(KWindowD3D9Loss, FullScreenLosesTheDeviceWithTheDisplay) {
    D3D9TestWindow::Options options;
    options.width = 1024;
    options.height = 768;
    options.windowed = false;
    options.desktop = platform::DisplayMode{1024, 768, 32, 60};
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    test.screen().setOwnsDisplay(false);
    window.flipBackBuffer(false);
    EXPECT_TRUE(window.isDeviceLost());
    const uint64_t presented = test.screen().getPresentCount();
    window.flipBackBuffer(false);
    EXPECT_EQ(test.screen().getPresentCount(), presented);
    test.screen().setOwnsDisplay(true);
    window.flipBackBuffer(false);
    EXPECT_FALSE(window.isDeviceLost());
    fill(1, 0, 0, 0, 0, 1024, 768);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.presentedPixel(1000, 700), kRed);
}

// Render targets nested across a reset: the flip ends what was left open, the reset makes the
// targets again, and nesting works as before afterwards.
TEST(KWindowD3D9Loss, NestsRenderTargetsAcrossAReset) {
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    KGraphicD3D9 outer;
    KGraphicD3D9 inner;
    ASSERT_TRUE(outer.createRenderTarget(32, 32, true, true, false));
    ASSERT_TRUE(inner.createRenderTarget(16, 16, true, true, false));
    outer.beginRenderToTarget();
    inner.beginRenderToTarget();
    test.faults().takeDeviceAway();
    window.flipBackBuffer(false);
    EXPECT_TRUE(log.contains("D3D9: missing endRenderToTarget"));
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
    test.faults().giveDeviceBack();
    window.flipBackBuffer(false);
    EXPECT_TRUE(outer.isRenderTargetLost());
    EXPECT_TRUE(inner.isRenderTargetLost());

    test.clear(0, 0, 0);
    outer.beginRenderToTarget();
    inner.beginRenderToTarget();
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), &inner);
    fill(0, 1, 0, 0, 0, 16, 16);
    inner.endRenderToTarget();
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), &outer);
    fill(0, 0, 1, 20, 0, 21, 1);
    outer.endRenderToTarget();
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
    fill(1, 0, 0, 60, 60, 64, 64);
    outer.drawBlended(0, 0, 32, 32, 0, 0, false, false);
    inner.drawBlended(0, 0, 16, 16, 40, 40, false, false);
    EXPECT_EQ(test.pixel(20, 0), kBlue);
    EXPECT_EQ(test.pixel(5, 5), kBlack) << "the outer target was cleared when made again";
    EXPECT_EQ(test.pixel(45, 45), kGreen);
    EXPECT_EQ(test.pixel(62, 62), kRed);

    // A reset while a target is open (the frame rate's sign changes) gives drawing back to the
    // window.
    outer.beginRenderToTarget();
    window.setMaxFrameRate(0);
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
    EXPECT_TRUE(outer.isRenderTargetLost());
    fill(1, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(test.pixel(1, 1), kRed);
    // Five nested begins forget the first: the fourth end returns to the window.
    KGraphicD3D9 targets[5];
    for (KGraphicD3D9& t : targets) {
        ASSERT_TRUE(t.createRenderTarget(8, 8, true, true, false));
    }
    for (KGraphicD3D9& t : targets) {
        t.beginRenderToTarget();
    }
    for (int32_t i = 4; i >= 1; --i) {
        EXPECT_EQ(KD3D9State::get().getCurrentTarget(), &targets[i]);
        targets[i].endRenderToTarget();
    }
    EXPECT_EQ(KD3D9State::get().getCurrentTarget(), nullptr);
}

// Batches across a reset: a run collected while the device is away draws nothing; afterwards the
// buffer is made again, reported once, and the next run starts at 0 with a discarding lock.
TEST(KWindowD3D9Loss, BatchesAcrossAReset) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    const ScenePixels white(4, 4, [](int32_t, int32_t) { return rgba(255, 255, 255); });
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.createFromPixels(white.words.data(), 4, 4, true, false, false, nullptr));
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(8));
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.flush();
    EXPECT_EQ(batch.getRingStart(), 6);

    test.faults().takeDeviceAway();
    fill(0, 0, 0);
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 10, 10, false, false);
    const uint64_t draws = test.device().trace().count(DeviceCall::drawPrimitive);
    batch.flush();
    EXPECT_EQ(test.device().trace().count(DeviceCall::drawPrimitive), draws);
    window.flipBackBuffer(false);
    test.faults().giveDeviceBack();
    window.flipBackBuffer(false);
    EXPECT_TRUE(batch.wasReset());
    EXPECT_NE(batch.getDeviceBuffer(), nullptr);

    test.device().trace().setRecording(true);
    test.clear(0, 0, 0);
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 10, 10, false, false);
    batch.flush();
    const std::vector<TraceRecord> locks = test.device().trace().recordsOf(DeviceCall::lockVertexBuffer);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].args[2], lock::discard);
    EXPECT_EQ(test.pixel(12, 12), rgba(255, 255, 255));
}

// A load while the device is lost waits for it through the flip (which may wait for the window
// to come back); a window that is closing ends the wait with a failed load instead of spinning.
TEST(KWindowD3D9Loss, LoadsWaitForTheDevice) {
    CapturingLogSink log;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    const ScenePixels pixels(2, 2, scenePattern);
    test.faults().takeDeviceAway();
    test.source().unfocusWindow(window.getWindowHandle());
    test.source().whenWaiting.push_back([&] {
        test.faults().giveDeviceBack();
        test.source().focusWindow(window.getWindowHandle());
    });
    KGraphicD3D9 picture;
    EXPECT_TRUE(picture.createFromPixels(pixels.words.data(), 2, 2, true, false, false, nullptr));
    EXPECT_TRUE(log.contains("D3D9: device lost, waiting for reset"));
    EXPECT_EQ(test.source().waitCount, 1);
    EXPECT_FALSE(window.isDeviceLost());
    picture.drawOpaque(0, 0, 2, 2, 0, 0, false, false);
    EXPECT_EQ(test.pixel(1, 0), pixels.at(1, 0));

    test.faults().takeDeviceAway();
    window.setQuitRequested(true);
    KGraphicD3D9 late;
    EXPECT_FALSE(late.createFromPixels(pixels.words.data(), 2, 2, true, false, false, nullptr));
    EXPECT_EQ(late.getTextureCount(), 0);
}

// The window's destruction leaves every picture and batch without device objects; they are
// harmless afterwards.
TEST(KWindowD3D9Loss, ClosingReleasesEverything) {
    auto test = std::make_unique<D3D9TestWindow>();
    ASSERT_TRUE(test->isOpen());
    KGraphicD3D9 picture;
    const ScenePixels pixels(2, 2, scenePattern);
    ASSERT_TRUE(picture.createFromPixels(pixels.words.data(), 2, 2, true, false, false, nullptr));
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(16, 16, true, true, false));
    target.beginRenderToTarget();
    KBatchD3D9 batch;
    ASSERT_TRUE(batch.reserveQuads(2));
    test.reset();
    EXPECT_EQ(picture.getTextureCount(), 0);
    EXPECT_EQ(batch.getDeviceBuffer(), nullptr);
    EXPECT_EQ(KD3D9State::get().getDevice(), nullptr);
    picture.drawOpaque(0, 0, 2, 2, 0, 0, false, false);
    batch.begin(&picture);
    batch.flush();
    EXPECT_FALSE(picture.createFromPixels(pixels.words.data(), 2, 2, true, false, false, nullptr));
}

// While the device is away the back buffer holds no frame: a capture and a screenshot fail on both
// Direct3D back ends, and no file is written. The first frame after the recovery saves again.
TEST(KWindowD3D9Loss, NothingIsSavedWhileTheDeviceIsLost) {
    for (const bool direct3D8 : {false, true}) {
        SCOPED_TRACE(direct3D8 ? "Direct3D 8" : "Direct3D 9");
        D3D9TestWindow::Options options;
        options.direct3D8 = direct3D8;
        D3D9TestWindow test(options);
        ASSERT_TRUE(test.isOpen());
        KWindowD3D9& window = test.d3dWindow();
        const TempFolder folder;
        const std::string lostShot = folder.file("lost.png");
        fill(1, 0, 0);
        test.faults().takeDeviceAway();
        EXPECT_FALSE(window.saveBackBuffer(lostShot.c_str(), 3, 0, 0));
        EXPECT_FALSE(std::filesystem::exists(lostShot));
        KImageBuffer image;
        EXPECT_FALSE(window.getBackBufferAsImage(64, 64, image));
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_TRUE(window.isDeviceLost());

        test.faults().giveDeviceBack();
        window.flipBackBuffer(false);
        fill(0, 0, 1);
        const std::string shot = folder.file("back.png");
        EXPECT_TRUE(window.saveBackBuffer(shot.c_str(), 3, 0, 0));
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

}  // namespace kwindow_d3d9_loss_test
