/*
 * Drives the OpenGL window through opens that cannot succeed and checks what remains afterwards:
 * log lines, the window system's windows, and the engine's global window pointers. A test that
 * opens or probes a window first creates a ScriptedWindowSource and sets its flags or desktop, so
 * the window meets the scripted system from its first call. The captured log shows how far an open
 * got before it was undone. The last test scripts nothing and relies on no window being registered
 * in the state cache.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KPixelShaderGL.h"
#include "engine/render/opengl/KWindowGL.h"
#include "support/CapturingLogSink.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"

// Without a display the scripted window system makes windows and contexts but no OpenGL driver:
// every open fails cleanly, and pictures and batches do nothing without a context.

namespace {

// Compares whole trace entries, so "gl context" is not satisfied by "gl context deleted".
bool traced(const ScriptedWindowSource& source, const std::string& line) {
    return std::find(source.trace.begin(), source.trace.end(), line) != source.trace.end();
}

}  // namespace

TEST(KWindowGL, OpenFailsCleanlyWithoutAContext) {
    RendererMakersScope makers(KEngineRender::getDefaultMakers());
    ScriptedWindowSource source;
    // Has to be set before the open, which is when the context is requested.
    source.failGlContexts = true;
    CapturingLogSink log;
    // Goes through the engine's factory instead of naming KWindowGL; the OpenGL log lines below
    // show which window the default makers chose.
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(1, true));
    EXPECT_FALSE(window->openGameWindow(640, 480, -1, true, "No context", 0));
    EXPECT_TRUE(log.contains("OpenGL: creating 640x480 game window (windowed mode)"));
    EXPECT_TRUE(log.contains("OpenGL: wglCreateContext ERROR"));
    EXPECT_TRUE(log.contains("OpenGL: cleaned up"));
    EXPECT_TRUE(source.system().getWindows().empty());
    EXPECT_FALSE(source.system().isClassRegistered(KEngineSystem::getWindowClassName()));
    EXPECT_EQ(window->getWindowHandle(), nullptr);
    EXPECT_EQ(KEngineSystem::getCurrentWindow(), nullptr);
    EXPECT_EQ(KGlStateCache::get().getWindow(), nullptr);
}

// Here the context does get created and the failure comes at the lookup of glGetString, so the
// trace must show the context both made and deleted.
TEST(KWindowGL, OpenFailsWhenTheDriverLacksEntryPoints) {
    RendererMakersScope makers(KEngineRender::getDefaultMakers());
    ScriptedWindowSource source;
    CapturingLogSink log;
    KWindowGL window(false);
    EXPECT_FALSE(window.openGameWindow(640, 480, -1, true, "No driver", 0));
    EXPECT_TRUE(log.contains("OpenGL: the driver has no entry point glGetString, ERROR"));
    EXPECT_TRUE(traced(source, "gl context"));
    EXPECT_TRUE(traced(source, "gl context deleted"));
    EXPECT_EQ(source.currentGlContext, nullptr);
    EXPECT_TRUE(source.system().getWindows().empty());
}

// Full screen at open: a 1024 x 768 game on a 1920 x 1080 desktop with scaling gets side bars; the
// failed context then undoes the display mode too.
TEST(KWindowGL, FullScreenOpenLogsTheFitAndRestoresTheMode) {
    ScriptedWindowSource source;
    source.desktop = platform::DisplayMode{1920, 1080, 32, 60};
    // Full screen with scaling runs at the desktop's own size, so that mode is put in the list of
    // modes.
    source.modes.push_back(source.desktop);
    CapturingLogSink log;
    KWindowGL window(false);
    window.setFullScreenScaling(true);
    EXPECT_FALSE(window.openGameWindow(1024, 768, -1, false, "Full", 0));
    EXPECT_TRUE(log.contains("OpenGL: desktop dimensions are 1920x1080: widescreen"));
    // The height stays full and the width follows from 4:3: 1080 * 4 / 3 = 1440, which leaves 480
    // of the 1920 columns for the bars.
    EXPECT_TRUE(log.contains("OpenGL: enabling 4:3 aspect correction, actual game window resized to 1440x1080"));
    EXPECT_TRUE(log.contains("OpenGL: switched to fullscreen mode, 1920x1080x32"));
    EXPECT_TRUE(log.contains("OpenGL: switched back to windowed mode"));
    // The fit survives the failed open: side bars and the 1440 viewport can still be read from the
    // window.
    EXPECT_TRUE(window.hasSideBars());
    EXPECT_EQ(window.getViewportWidth(), 1440);
    EXPECT_EQ(source.system().getSystemMetrics(platform::SM_CXSCREEN), 1920);
}

// The probe of isAccelerated logs nothing and, without a driver, answers false once for all.
TEST(KWindowGL, AccelerationProbeWithoutADriver) {
    ScriptedWindowSource source;
    CapturingLogSink log;
    KWindowGL window(false);
    EXPECT_FALSE(window.isAccelerated());
    // The second call checks that a repeated question gets the same answer and still leaves no log
    // line or window behind.
    EXPECT_FALSE(window.isAccelerated());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(source.system().getWindows().empty());
    EXPECT_EQ(window.getTotalVideoMemory(), -1);
    EXPECT_EQ(window.getAvailableVideoMemory(), 0);
}

// Without an open OpenGL window nothing reaches a driver: uploads fail, drawing does nothing.
TEST(KWindowGL, PicturesAndBatchesNeedTheWindow) {
    // The state cache is global, so a window left by an earlier test would invalidate everything
    // below; the assertion stops the test there.
    ASSERT_EQ(KGlStateCache::get().getWindow(), nullptr);
    // Sixteen pixels fill the 4 x 4 picture exactly, so the upload is not refused for lack of
    // data.
    const std::vector<uint32_t> pixels(16, 0xFF0000FFu);
    KGraphicGL picture;
    EXPECT_FALSE(picture.createFromPixels(pixels.data(), 4, 4, true, true, false, nullptr));
    EXPECT_FALSE(picture.createRenderTarget(64, 64, true, true, false));
    EXPECT_FALSE(picture.copyBackBuffer(nullptr, false, nullptr));
    EXPECT_EQ(picture.getTextureCount(), 0);
    // These calls return nothing to check; the test is that they come back without a context, even
    // for a picture with no pixels or target.
    picture.drawBlended(0, 0, 4, 4, 0, 0, false, false);
    picture.drawRect(0, 0, 4, 4, 1, 1, 1, 1);
    picture.drawToQuad(0, 0, 4, 0, 4, 4, 0, 4, 0, 0, 4, 0, 4, 4, 0, 4);
    picture.beginRenderToTarget();
    picture.endRenderToTarget();
    KGraphicGL::endFrame();
    // Decoding alone needs no device.
    const uint8_t junk[] = {0, 1, 2};
    // Three bytes are fewer than the eight of a PNG signature, so the data cannot decode whatever
    // the name says.
    EXPECT_FALSE(picture.loadFromMemory("a.png", junk, sizeof(junk), true, true, false, 1, nullptr));

    KBatchGL batch;
    EXPECT_TRUE(batch.reserveQuads(4));
    batch.begin(&picture);
    batch.addBlended(0, 0, 4, 4, 0, 0, false, false);
    batch.flush();
    // Creation reports success although no vertex buffer exists, so the lock, write, unlock and
    // draw below must cope without one.
    EXPECT_TRUE(batch.createBuffer(3, KBatch::kindStaticMesh));
    EXPECT_FALSE(batch.hasVertexBuffer());
    batch.lockStaticVertices();
    batch.setStaticVertex(0, 1, 2, 3, 0, 0, 1, 0, 0);
    batch.unlockStaticVertices();
    batch.drawStaticTriangles(0, 3, &picture);
    // A negative vertex count is refused, unlike the count of 3 above.
    EXPECT_FALSE(batch.createBuffer(-1, KBatch::kindUntransformed));

    KPixelShaderGL shader;
    EXPECT_FALSE(shader.create("!!ARBfp1.0\nEND\n"));
    const float values[4] = {1, 2, 3, 4};
    // Setting a constant must be harmless even after create has failed.
    shader.setConstant(0, values);
}
