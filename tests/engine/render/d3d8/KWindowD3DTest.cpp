#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KEngineEvent.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d8/KWindowD3D.h"
#include "platform/d3d/Device8.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "support/CapturingLogSink.h"
#include "support/D3D9TestWindow.h"
#include "support/EngineEventRecorder.h"
#include "support/ManualClock.h"

namespace kwindow_d3d_test {

using namespace platform::d3d;

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0);

D3D9TestWindow::Options direct3D8(bool windowed = true, int32_t maxFrameRate = -1) {
    D3D9TestWindow::Options options;
    options.direct3D8 = true;
    options.windowed = windowed;
    options.maxFrameRate = maxFrameRate;
    if (!windowed) {
        options.width = 1024;
        options.height = 768;
        options.desktop = platform::DisplayMode{1024, 768, 32, 60};
    }
    return options;
}

void fillRed(KWindow& window) {
    KGraphicD3D painter;
    painter.drawRect(0, 0, static_cast<float>(window.getWidth()), static_cast<float>(window.getHeight()), 1, 0, 0, 1);
}

}  // namespace

// The window, pictures and batches of renderer type 0 are the Direct3D 8 ones, on the Direct3D 8
// face of the device, with their own messages.
TEST(KWindowD3D, OpensOnTheDirect3D8Face) {
    CapturingLogSink log;
    D3D9TestWindow test(direct3D8());
    ASSERT_TRUE(test.isOpen());
    auto* const window = dynamic_cast<KWindowD3D*>(&test.window());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->getDevice8(), nullptr);
    EXPECT_TRUE(log.contains("D3D8: game window successfully created, actual size is 64x64"));
    EXPECT_FALSE(log.contains("D3D9:"));
    const int32_t pictures = KGraphicD3D::list.count;
    const int32_t batches = KBatchD3D::list.count;
    const int32_t direct3D9Pictures = KGraphicD3D9::list.count;
    const std::unique_ptr<KGraphic> picture(KEngineRender::createGraphic());
    EXPECT_NE(dynamic_cast<KGraphicD3D*>(picture.get()), nullptr);
    const std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
    EXPECT_NE(dynamic_cast<KBatchD3D*>(batch.get()), nullptr);
    EXPECT_EQ(KGraphicD3D::list.count, pictures + 1);
    EXPECT_EQ(KBatchD3D::list.count, batches + 1);
    EXPECT_EQ(KGraphicD3D9::list.count, direct3D9Pictures) << "the two back ends keep separate lists";
    EXPECT_EQ(test.device().getPresentParameters().flags, presentFlag::lockableBackBuffer);
    EXPECT_EQ(test.device().getPresentParameters().swapEffect, SwapEffect::discard);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::defaultInterval);
    fillRed(test.window());
    EXPECT_EQ(test.pixel(10, 10), kRed);
}

// Without the Direct3D 8 library present (the renderer choice says d3d9), renderer type 0 gives no
// window.
TEST(KWindowD3D, FailsWithoutTheLibrary) {
    CapturingLogSink log;
    D3D9TestWindow::Options options = direct3D8();
    options.open = false;
    D3D9TestWindow test(options);
    KWindowD3D window(false);
    RendererChoiceScope other("d3d9", false);
    EXPECT_FALSE(window.openGameWindow(64, 64, 32, true, "no", 0));
    EXPECT_TRUE(log.contains("D3D8: couldn't open d3d8.dll, ERROR"));
}

// In full screen the swap effect copies with vertical sync unless the rate is negative; a change
// of sign resets the device with the other swap effect and interval.
TEST(KWindowD3D, FullScreenSwapEffectFollowsTheFrameRate) {
    D3D9TestWindow test(direct3D8(false, 0));
    ASSERT_TRUE(test.isOpen());
    EXPECT_EQ(test.device().getPresentParameters().swapEffect, SwapEffect::copyVsync);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::one);
    const uint64_t resets = test.device().trace().count(DeviceCall::reset);
    test.window().setMaxFrameRate(-1);
    EXPECT_EQ(test.device().trace().count(DeviceCall::reset), resets + 1);
    EXPECT_EQ(test.device().getPresentParameters().swapEffect, SwapEffect::discard);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::immediate);
    test.window().setMaxFrameRate(0);
    EXPECT_EQ(test.device().trace().count(DeviceCall::reset), resets + 2);
    EXPECT_EQ(test.device().getPresentParameters().swapEffect, SwapEffect::copyVsync);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::one);

    // After Present a corner of the back buffer is locked (no query is made).
    test.device().trace().resetCounts();
    fillRed(test.window());
    test.window().flipBackBuffer(false);
    EXPECT_EQ(test.device().trace().count(DeviceCall::createQuery), 0u);
    EXPECT_GE(test.device().trace().count(DeviceCall::lockRect), 1u);
    EXPECT_TRUE(test.screen().lastFrame()->vsync);
    EXPECT_EQ(test.presentedPixel(5, 5), kRed);
}

// Alt+Enter and F10 are swallowed by the accelerators: no switch event and no key event.
TEST(KWindowD3D, SystemKeysMakeNoEvents) {
    D3D9TestWindow test(direct3D8());
    ASSERT_TRUE(test.isOpen());
    EngineEventRecorder recorder;
    test.window().setEventCallback(EngineEventRecorder::callback);
    test.source().pressKey(platform::VK_MENU);
    test.source().tapKey(platform::VK_RETURN);
    test.source().releaseKey(platform::VK_MENU);
    test.source().tapKey(platform::VK_F10);
    test.window().pumpMessages();
    const std::vector<int32_t> types = recorder.types();
    EXPECT_EQ(std::count(types.begin(), types.end(), KEngineEventType::altEnter), 0);
    for (const KEngineEvent& event : recorder.events) {
        EXPECT_NE(event.virtualKey, platform::VK_RETURN);
        EXPECT_NE(event.virtualKey, platform::VK_F10);
    }
    EXPECT_FALSE(test.source().system().isFullScreen(test.d3dWindow().getWindowHandle()));
}

// A windowed window with the rate 0 is held to the desktop's 60 Hz; with -1 it is not held.
TEST(KWindowD3D, WindowedFlipsAreHeldToTheDesktopRefresh) {
    ManualClock clock;
    D3D9TestWindow test(direct3D8(true, 0));
    ASSERT_TRUE(test.isOpen());
    auto& window = dynamic_cast<KWindowD3D&>(test.window());
    EXPECT_EQ(window.getDesktopRefreshRate(), 60);
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);
    EXPECT_GE(clock.sleptMilliseconds(), 16);
    const int64_t slept = clock.sleptMilliseconds();
    window.setMaxFrameRate(-1);
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);
    EXPECT_EQ(clock.sleptMilliseconds(), slept);
}

// The capture reads the lockable back buffer itself: no system-memory texture, no copy.
TEST(KWindowD3D, CaptureLocksTheBackBuffer) {
    D3D9TestWindow test(direct3D8());
    ASSERT_TRUE(test.isOpen());
    fillRed(test.window());
    test.device().trace().resetCounts();
    KImageBufferHolder image;
    ASSERT_TRUE(test.d3dWindow().getBackBufferAsImage(64, 64, image.image));
    EXPECT_EQ(image.image.pixels[5 * 64 + 5], kRed);
    EXPECT_EQ(test.device().trace().count(DeviceCall::createTexture), 0u);
    EXPECT_EQ(test.device().trace().count(DeviceCall::getRenderTargetData), 0u);
    EXPECT_EQ(test.device().trace().count(DeviceCall::lockRect), 1u);
}

// A full-screen window that is no longer in front steps aside: it is minimised and its device is
// given up; back in front, the next flips reset the device and present again.
TEST(KWindowD3D, StepsAsideWhenNotInFront) {
    D3D9TestWindow test(direct3D8(false, 0));
    ASSERT_TRUE(test.isOpen());
    KWindowD3D9& window = test.d3dWindow();
    const platform::WindowHandle handle = window.getWindowHandle();
    test.source().unfocusWindow(handle);
    window.flipBackBuffer(false);
    EXPECT_TRUE(test.source().system().isIconic(handle));
    EXPECT_TRUE(window.isDeviceLost());

    test.source().focusWindow(handle);
    test.source().system().showWindow(handle, platform::SW_RESTORE);
    const uint64_t presents = test.screen().getPresentCount();
    for (int32_t i = 0; i < 3 && test.screen().getPresentCount() == presents; ++i) {
        window.flipBackBuffer(false);
    }
    EXPECT_FALSE(window.isDeviceLost());
    fillRed(test.window());
    window.flipBackBuffer(false);
    EXPECT_EQ(test.presentedPixel(5, 5), kRed);
}

// A render target without its own depth surface is drawn without a depth buffer: beginning it
// unbinds the window's depth surface, ending it binds both again.
TEST(KWindowD3D, TargetWithoutDepthUnbindsTheDepthBuffer) {
    D3D9TestWindow::Options options = direct3D8();
    options.depthBuffer = true;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    Surface* const windowDepth = test.device().getState().depthStencil;
    ASSERT_NE(windowDepth, nullptr);
    KGraphicD3D target;
    ASSERT_TRUE(target.createRenderTarget(32, 32, true, true, false));
    target.beginRenderToTarget();
    EXPECT_EQ(test.device().getState().depthStencil, nullptr);
    EXPECT_EQ(test.device().getState().renderTarget, target.getTargetSurface());
    target.endRenderToTarget();
    EXPECT_EQ(test.device().getState().depthStencil, windowDepth);
}

}  // namespace kwindow_d3d_test
