#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/KEngineImage.h"
#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KLight.h"
#include "engine/render/KMatrix.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KPixelShaderGL.h"
#include "platform/window/WindowSystem.h"
#include "support/CapturingLogSink.h"
#include "support/GlTestWindow.h"
#include "support/TempFolder.h"

namespace kwindow_gl_display_test {

namespace {

constexpr uint32_t kBlack = rgba(0, 0, 0);
constexpr uint32_t kWhite = rgba(255, 255, 255);
constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kGreen = rgba(0, 255, 0);

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A rectangle in one colour with normal blending through a picture, as the game draws one.
void fill(float x1, float y1, float x2, float y2, float r, float g, float b) {
    KGraphicGL painter;
    painter.drawRect(x1, y1, x2, y2, r, g, b, 1);
}

}  // namespace

// The window opens on Mesa under Xvfb, probes the driver and becomes the engine's window.
TEST(KWindowGLDisplay, OpensAndProbesTheDriver) {
    CapturingLogSink log;
    GlTestWindow test(320, 240);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    EXPECT_EQ(KEngineSystem::getCurrentWindow(), &window);
    EXPECT_EQ(KEngineInput::getInputWindow(), &window);
    EXPECT_EQ(KGlStateCache::get().getWindow(), &window);
    EXPECT_EQ(window.getWidth(), 320);
    EXPECT_EQ(window.getViewportHeight(), 240);
    EXPECT_TRUE(log.contains("OpenGL: creating 320x240 game window (windowed mode)"));
    EXPECT_TRUE(log.contains("OpenGL: game window successfully created, actual size is 320x240"));
    EXPECT_TRUE(log.contains("OpenGL: actual game window: 320 x 240"));

    // Xvfb renders with Mesa's software rasterisers, which the probe counts as not accelerated.
    const KGlCapabilities& caps = window.getCapabilities();
    EXPECT_FALSE(caps.accelerated);
    EXPECT_TRUE(log.contains("OpenGL: driver seems to do software rendering"));
    EXPECT_FALSE(window.isAccelerated());
    EXPECT_TRUE(caps.nonSquareTextures);
    EXPECT_TRUE(caps.multitexture);
    EXPECT_TRUE(caps.renderTargets);
    EXPECT_EQ(caps.clampToEdge, 2);
    EXPECT_TRUE(log.contains("OpenGL: render targets are supported"));
    EXPECT_TRUE(log.contains("OpenGL: multitexturing is supported"));
    char name[8];
    window.getRendererName(name, sizeof(name));
    EXPECT_EQ(std::string(name).size(), 7u);
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    EXPECT_TRUE(window.getMaxTextureSize(maxWidth, maxHeight));
    EXPECT_EQ(maxWidth, caps.maxTextureSize);
    EXPECT_GE(maxWidth, 1024);
    EXPECT_EQ(window.getTotalVideoMemory(), -1);
    EXPECT_EQ(window.getAvailableVideoMemory(), 0);

    // The probe used a context of its own; drawing goes on in the window's.
    test.clear(0, 0, 1);
    EXPECT_EQ(test.pixel(5, 5), rgba(0, 0, 255));
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// The 2D view: y downwards for the game, translation up and right in the window, the clear colour.
TEST(KWindowGLDisplay, TwoDimensionalViewPlacesDrawing) {
    GlTestWindow test(64, 48);
    ASSERT_TRUE(test.isOpen());
    test.clear(0, 0, 0);
    fill(10, 5, 20, 8, 1, 0, 0);
    EXPECT_EQ(test.pixel(10, 5), kRed);
    EXPECT_EQ(test.pixel(19, 7), kRed);
    EXPECT_EQ(test.pixel(9, 5), kBlack);
    EXPECT_EQ(test.pixel(10, 8), kBlack);
    EXPECT_EQ(test.pixel(20, 5), kBlack);

    // In the window a positive y moves the picture up.
    test.clear(0, 0, 0);
    test.window().set2DView(3, 2, 0, 1, false);
    fill(10, 10, 11, 11, 0, 1, 0);
    EXPECT_EQ(test.pixel(13, 8), kGreen);

    // A world matrix replaces the view's transform: a translation by (5, 0).
    test.clear(0, 0, 0);
    KMatrix move;
    move.setIdentity();
    move.at(4, 1) = 5;
    test.window().setWorldMatrix(move);
    fill(0, 0, 1, 1, 0, 1, 0);
    EXPECT_EQ(test.pixel(5, 0), kGreen);
    EXPECT_EQ(test.pixel(0, 0), kBlack);
    test.window().setDefault2DView();
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Clip rectangles in game coordinates; an empty or inverted one clips everything.
TEST(KWindowGLDisplay, ClipRectanglesScissorDrawing) {
    GlTestWindow test(64, 48);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    test.clear(0, 0, 0);
    window.setClipRect(true, 10, 12, 20, 30);
    fill(0, 0, 64, 48, 1, 1, 1);
    EXPECT_EQ(test.pixel(10, 12), kWhite);
    EXPECT_EQ(test.pixel(19, 29), kWhite);
    EXPECT_EQ(test.pixel(9, 12), kBlack);
    EXPECT_EQ(test.pixel(10, 11), kBlack);
    EXPECT_EQ(test.pixel(20, 29), kBlack);
    EXPECT_EQ(test.pixel(19, 30), kBlack);

    struct Case {
        float x1, y1, x2, y2;
    };
    for (const Case& c : {Case{30, 10, 20, 30}, Case{10, 10, 10, 30}, Case{-50, -50, -10, -10}}) {
        test.clear(0, 0, 0);
        window.setClipRect(true, c.x1, c.y1, c.x2, c.y2);
        fill(0, 0, 64, 48, 1, 1, 1);
        window.setClipRect(false, 0, 0, 0, 0);
        const std::vector<uint32_t> frame = test.read(0, 0, 64, 48);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), kWhite), 0) << c.x1 << " " << c.x2;
    }
    // Values past the game area stop at its edge; turning the clip off clips nothing.
    test.clear(0, 0, 0);
    window.setClipRect(true, 60, 40, 500, 500);
    window.setClipRect(false, 0, 0, 0, 0);
    fill(0, 0, 64, 48, 1, 1, 1);
    EXPECT_EQ(test.pixel(0, 0), kWhite);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Screenshots: the viewport read back whole (a width whose rows are not a multiple of four bytes
// too), resampled, encoded and written; failures answer false.
TEST(KWindowGLDisplay, SavesTheBackBuffer) {
    CapturingLogSink log;
    TempFolder folder;
    GlTestWindow test(101, 37);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    test.clear(0, 0, 0);
    fill(0, 0, 50, 37, 1, 0, 0);
    fill(50, 0, 101, 37, 0, 0, 1);

    const std::string path = folder.file("shot.png");
    ASSERT_TRUE(window.saveBackBuffer(path.c_str(), KEngineImage::kTypePng, 0, 0));
    const std::string bytes = readFile(path);
    KImageBufferHolder shot;
    ASSERT_TRUE(shot.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(shot.image.width, 101);
    ASSERT_EQ(shot.image.height, 37);
    EXPECT_EQ(shot.image.pixels[0], kRed);
    EXPECT_EQ(shot.image.pixels[36 * 101 + 100], rgba(0, 0, 255));

    const std::string half = folder.file("half.bmp");
    ASSERT_TRUE(window.saveBackBuffer(half.c_str(), KEngineImage::kTypeBmp, 20, 10));
    const std::string halfBytes = readFile(half);
    KImageBufferHolder small;
    ASSERT_TRUE(small.image.decode(KEngineImage::kTypeBmp, reinterpret_cast<const uint8_t*>(halfBytes.data()),
                                   static_cast<uint32_t>(halfBytes.size())));
    EXPECT_EQ(small.image.width, 20);
    EXPECT_EQ(small.image.height, 10);

    EXPECT_FALSE(window.saveBackBuffer(folder.file("shot.gif").c_str(), KEngineImage::kTypeGif, 0, 0));
    EXPECT_TRUE(log.contains("OpenGL: failed to encode image in format 4 for saveBackBuffer"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("shot.gif")));
    EXPECT_FALSE(window.saveBackBuffer(folder.file("no/such/folder/shot.png").c_str(), KEngineImage::kTypePng, 0, 0));
    EXPECT_EQ(readFile(path), bytes);

    // Sizes no picture can have are refused, and nothing is written.
    const struct {
        int32_t width;
        int32_t height;
    } impossible[] = {{-1, 10}, {10, -1}, {-5, 0}, {1 << 15, 1 << 14}, {INT32_MAX, INT32_MAX}};
    for (const auto& size : impossible) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::string target = folder.file("impossible.png");
        EXPECT_FALSE(window.saveBackBuffer(target.c_str(), KEngineImage::kTypePng, size.width, size.height));
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// Full screen with scaling on the 1280 x 1024 screen of the tests: a 4:3 game is narrow there, so
// it fills 1280 x 960 between black bars above and below, and the mouse maps through the viewport.
TEST(KWindowGLDisplay, ScaledFullScreenHasBarsAndMapsTheMouse) {
    CapturingLogSink log;
    GlTestWindow test(1024, 768);
    ASSERT_TRUE(test.isOpen());
    KWindowGLUnderTest& window = test.window();
    window.setFullScreenScaling(true);
    ASSERT_TRUE(window.toggleFullScreen(true));
    EXPECT_TRUE(log.contains("OpenGL: desktop dimensions are 1280x1024: narrow"));
    EXPECT_TRUE(log.contains("OpenGL: enabling 4:3 aspect correction, actual game window resized to 1280x960"));
    EXPECT_TRUE(log.contains("OpenGL: toggled to fullscreen mode, 1280x1024x32"));
    EXPECT_EQ(window.getViewportWidth(), 1280);
    EXPECT_EQ(window.getViewportHeight(), 960);
    EXPECT_EQ(window.getViewportOffsetY(), 32);
    EXPECT_FALSE(window.hasSideBars());

    // Let the full-screen window settle at the screen's size: the driver takes the new size of
    // its drawable at a swap after the X server has resized the window.
    ASSERT_EQ(test.drawableHeight(), 1024);
    for (int i = 0; i < 50 && (test.pixel(0, 0) >> 24) == 0; ++i) {
        SDL_Delay(10);
        window.flipBackBuffer(false);
    }
    window.setClipRect(false, 0, 0, 0, 0);
    KGlFunctions::get().disable(GL_SCISSOR_TEST);
    KGlFunctions::get().viewport(0, 0, 1280, 1024);
    KGlFunctions::get().clearColor(1, 1, 1, 1);
    KGlFunctions::get().clear(GL_COLOR_BUFFER_BIT);
    KGlFunctions::get().viewport(0, 32, 1280, 960);
    window.setDefault2DView();
    fill(0, 0, 1024, 768, 0, 1, 0);
    window.finishFrame();
    const std::vector<uint32_t> column = test.read(640, 0, 1, 1024);
    EXPECT_EQ(column[0], kBlack);
    EXPECT_EQ(column[31], kBlack);
    EXPECT_EQ(column[32], kGreen);
    EXPECT_EQ(column[990], kGreen);
    EXPECT_EQ(column[992], kBlack);
    EXPECT_EQ(column[1023], kBlack);
    // The strips beside the game area start half a game pixel inside its right and bottom edges:
    // scaled by 1.25, screen row 991 and column 1279 lie past those halves.
    EXPECT_EQ(column[991], kBlack);
    EXPECT_EQ(test.pixel(1279, 500), kBlack);
    EXPECT_EQ(test.pixel(1278, 500), kGreen);
    EXPECT_EQ(test.pixel(0, 32), kGreen);

    // With the system cursor showing, the mouse maps through the viewport: offset (0, 32), scale
    // 768 / 960.
    EXPECT_FLOAT_EQ(KEngineInput::getMouseScale(), 0.8f);
    platform::WindowSystem& system = platform::WindowSystem::current();
    system.setCursorPos(640, 512);
    for (int i = 0; i < 20 && KEngineInput::getMouseX() != 512; ++i) {
        window.pumpMessages();
        SDL_Delay(10);
    }
    EXPECT_EQ(KEngineInput::getMouseX(), 512);
    EXPECT_EQ(KEngineInput::getMouseY(), 384);

    ASSERT_TRUE(window.toggleFullScreen(false));
    EXPECT_TRUE(log.contains("OpenGL: toggling to windowed mode"));
    EXPECT_EQ(window.getViewportWidth(), 1024);
    EXPECT_EQ(window.getViewportOffsetY(), 0);
    EXPECT_FLOAT_EQ(KEngineInput::getMouseScale(), 1.0f);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// Without scaling the display would have to switch to 1024 x 768, a mode Xvfb does not have: the
// window stays windowed and works.
TEST(KWindowGLDisplay, UnscaledFullScreenWithoutTheModeStaysWindowed) {
    CapturingLogSink log;
    GlTestWindow test(1024, 768);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    EXPECT_FALSE(window.toggleFullScreen(true));
    EXPECT_TRUE(log.contains("OpenGL: failed to switch to fullscreen, continuing in windowed mode"));
    EXPECT_EQ(window.getViewportWidth(), 1024);
    EXPECT_FALSE(platform::WindowSystem::current().isFullScreen(window.getWindowHandle()));
    test.clear(1, 0, 0);
    EXPECT_EQ(test.pixel(100, 100), kRed);
    EXPECT_TRUE(window.toggleFullScreen(false));
}

// The flip darkens the picture when the brightness is below 1.
TEST(KWindowGLDisplay, BrightnessDimsTheFrame) {
    GlTestWindow test(32, 32);
    ASSERT_TRUE(test.isOpen());
    test.clear(1, 1, 1);
    test.window().setBrightness(0.5f);
    test.window().finishFrame();
    EXPECT_TRUE(nearPixel(test.pixel(16, 16), rgba(128, 128, 128))) << std::hex << test.pixel(16, 16);
}

// Minimum requirements: a texture side the driver lacks fails the open; render targets pass.
TEST(KWindowGLDisplay, MinimumRequirements) {
    CapturingLogSink log;
    {
        GlTestWindow test(64, 64);
        ASSERT_TRUE(test.isOpen());
        const int32_t tooLarge = test.window().getCapabilities().maxTextureSize * 2;
        test.window().setMinimumRequirements(tooLarge, 0, 1);
        EXPECT_FALSE(test.window().openGameWindow(64, 64, -1, true, "again", 0));
        EXPECT_EQ(test.window().getWindowHandle(), nullptr);
        EXPECT_EQ(KEngineSystem::getCurrentWindow(), nullptr);
        EXPECT_EQ(KGlStateCache::get().getWindow(), nullptr);
        const std::string expected = "OpenGL: minimum requirement of " + std::to_string(tooLarge) + "x" +
                                     std::to_string(tooLarge) + " textures not met, ERROR";
        EXPECT_TRUE(log.contains(expected));
        EXPECT_TRUE(log.contains("OpenGL: cleaned up"));
    }
    GlTestWindow test(64, 64);
    ASSERT_TRUE(test.isOpen());
    test.window().setMinimumRequirements(512, 0, 1);
    EXPECT_TRUE(test.window().openGameWindow(64, 64, -1, true, "again", 0));
}

// An ARB fragment program bound as the pixel shader colours with its constant.
TEST(KWindowGLDisplay, PixelShadersColourWithTheirConstants) {
    GlTestWindow test(16, 16);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    ASSERT_TRUE(window.getCapabilities().pixelShaders);
    KPixelShaderGL shader;
    EXPECT_FALSE(shader.create("!!ARBfp1.0\nNOT AN INSTRUCTION;\nEND\n"));
    EXPECT_EQ(shader.getProgram(), KPixelShaderGL::noProgram);
    ASSERT_TRUE(shader.create("!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n"));
    test.clear(0, 0, 0);
    window.setPixelShader(&shader);
    const float green[4] = {0, 1, 0, 1};
    window.setPixelShaderConstant(0, green);
    fill(0, 0, 8, 16, 1, 0, 0);
    window.setPixelShader(nullptr);
    fill(8, 0, 16, 16, 1, 0, 0);
    EXPECT_EQ(test.pixel(2, 2), kGreen);
    EXPECT_EQ(test.pixel(12, 2), kRed);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

// The fixed-function 3D state: a lit, depth-tested triangle; disable3D gives the 2D state back.
TEST(KWindowGLDisplay, ThreeDimensionalStateLightsAndTurnsOff) {
    GlTestWindow test(32, 32, true);
    ASSERT_TRUE(test.isOpen());
    KWindowGL& window = test.window();
    test.clear(0, 0, 0);
    window.enable3D(true, true, 0);
    window.setAmbientLight(0, 0, 0, 1);
    KLight light;
    light.type = KLight::directional;
    light.diffuseR = 1;
    light.diffuseA = 1;
    light.directionZ = 1;
    window.setLight(0, &light);
    window.setMaterialColor(1, 1, 1, 1);
    window.setLight(9, &light);  // no such light: nothing
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
    window.setLight(0, nullptr);
    window.disable3D();
    fill(0, 0, 32, 32, 0, 1, 0);
    EXPECT_EQ(test.pixel(16, 16), kGreen);
    KMatrix identity;
    identity.setIdentity();
    window.setMatrix(0, identity);
    window.setMatrix(1, identity);
    window.setMatrix(7, identity);
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
}

}  // namespace kwindow_gl_display_test
