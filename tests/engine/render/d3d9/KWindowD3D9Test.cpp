/*
 * Opens game windows on a simulated Direct3D 9 device and checks what they do to it, from opening
 * and mode switches to clipping, flips, captures and key events. A test fills in D3D9TestWindow
 * options, which shape the desktop and the device before the window opens, then drives the window
 * through its own calls. Results are read back from outside the window: the device's call trace
 * and present parameters, the pixels of the back buffer, the frames the screen received and the
 * captured log. The log sink and the manual clock are declared ahead of the window so that they
 * already stand when it opens. Injected faults and query delays stand in for a misbehaving device.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineSystem.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KEngineEvent.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Direct3D.h"
#include "platform/window/WindowConstants.h"
#include "support/CapturingLogSink.h"
#include "support/D3D9TestWindow.h"
#include "support/EngineEventRecorder.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

namespace kwindow_d3d9_test {

using namespace platform::d3d;

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kBlack = rgba(0, 0, 0);

// The count runs on from the start of the trace, so a test compares running totals (0, 1, 2) and
// not the resets of its latest step.
uint64_t resets(D3D9TestWindow& test) {
    return test.device().trace().count(DeviceCall::reset);
}

// The game size stays at 1024x768, a 4:3 shape, so the expected viewport depends on the desktop
// and the scaling switch alone. The frame rate keeps the default of the options; a test that
// depends on it must set it.
D3D9TestWindow::Options fullScreen(int32_t desktopWidth, int32_t desktopHeight, bool scaling) {
    D3D9TestWindow::Options options;
    options.width = 1024;
    options.height = 768;
    options.windowed = false;
    options.fullScreenScaling = scaling;
    options.desktop = platform::DisplayMode{desktopWidth, desktopHeight, 32, 60};
    return options;
}

// The rectangle is given in game coordinates and goes through normal drawing, so it needs an open
// scene and obeys the clip rectangle. That makes it a probe for both: after a flip, a reset or a
// change of clip, red pixels show that drawing works there.
void fillRed(KWindow& window) {
    KGraphicD3D9 painter;
    painter.drawRect(0, 0, static_cast<float>(window.getWidth()), static_cast<float>(window.getHeight()), 1, 0, 0, 1);
}

}  // namespace

// A windowed open: the steps leave a device in the desktop's format with its two black frames
// presented, the window current, its formats read, and a scene open for drawing.
TEST(KWindowD3D9, OpensWindowed) {
    CapturingLogSink log;
    D3D9TestWindow::Options options;
    options.width = 640;
    options.height = 480;
    // A maximum frame rate of 0 asks for synchronised presentation, which is why the interval is
    // expected to be one further down.
    options.maxFrameRate = 0;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    for (const char* line :
         {"D3D9: creating 640x480 game window (windowed mode)",
          "D3D9: display adapter is 'Vellmarsh software rasteriser': vendor 0x0000, device 0x0000, "
          "subsystem 0x00000000",
          "D3D9: device created successfully", "D3D9: display adapter uses hardware vertex processing",
          "D3D9: non-square textures are supported", "D3D9: display adapter supports 4096x4096 textures",
          "D3D9: 268435456 bytes (256 MB) of VRAM available", "D3D9: R8G8B8 textures are NOT supported",
          "D3D9: A8R8G8B8 render targets are supported",
          "D3D9: game window successfully created, actual size is 640x480"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    KWindowD3D9& window = test.d3dWindow();
    const PresentParameters& presentation = test.device().getPresentParameters();
    EXPECT_TRUE(presentation.windowed);
    EXPECT_EQ(presentation.backBufferFormat, Format::x8r8g8b8);
    EXPECT_EQ(presentation.backBufferWidth, 640u);
    EXPECT_EQ(presentation.presentationInterval, PresentInterval::one);
    EXPECT_EQ(test.screen().getPresentCount(), 2u);
    EXPECT_EQ(window.getDepth(), 32);
    // Video memory is reported in kilobytes: the 268435456 bytes of the log line divided by 1024
    // give 262144.
    EXPECT_EQ(window.getTotalVideoMemory(), 262144);
    EXPECT_EQ(KEngineSystem::getCurrentWindow(), &window);
    EXPECT_EQ(KWindowD3D9::getCurrent(), &window);
    EXPECT_TRUE(window.hasNonSquareTextures());
    EXPECT_TRUE(window.isAccelerated());
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    EXPECT_TRUE(window.getMaxTextureSize(maxWidth, maxHeight));
    EXPECT_EQ(maxWidth, 4096);
    // The buffer starts full of x so that a missing terminator would show. A length of 5 counts
    // the terminator too, which leaves room for the first four letters of the adapter's name.
    char name[8] = "xxxxxxx";
    EXPECT_STREQ(window.getRendererName(name, 5), "Vell");
    EXPECT_EQ(window.getRendererName(name, 0), name) << "no byte written for a length of 0";
    // The V from the previous call has to survive, because a length of 0 leaves no room even for a
    // terminator.
    EXPECT_EQ(name[0], 'V');
    // A scene is open: a draw lands at once.
    fillRed(window);
    // The last pixel of a 640x480 window proves that the fill reaches the far corner.
    EXPECT_EQ(test.pixel(639, 479), kRed);
}

// Full screen fits the game into the desktop: the aspect correction and the back buffer.
TEST(KWindowD3D9, FitsFullScreenIntoTheDesktop) {
    // The x, y, width and height are the expected viewport, meaning the area of the back buffer
    // that the game is drawn into.
    struct Case {
        int32_t desktopWidth;
        int32_t desktopHeight;
        bool scaling;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        bool sideBars;
        uint32_t backBufferWidth;
    };
    // For 1920x1080 the height limits the scale: 1080 / 768 = 1.40625, so the width is 1440 and
    // (1920 - 1440) / 2 = 240 is left on either side. For 1280x1024 the width limits it: 1.25
    // gives a height of 960 and 32 rows above and below. At 1280x800 the width of 1066.67 is cut
    // to 1066, leaving 107. An exact fit such as 1600x1200 still reports side bars, of width 0.
    // The 2560x1080 desktop keeps the plain game size although scaling is on, just like the row
    // with scaling off.
    const Case cases[] = {
            {1920, 1080, true, 240, 0, 1440, 1080, true, 1920}, {1280, 1024, true, 0, 32, 1280, 960, false, 1280},
            {1280, 800, true, 107, 0, 1066, 800, true, 1280},   {1600, 1200, true, 0, 0, 1600, 1200, true, 1600},
            {2560, 1080, true, 0, 0, 1024, 768, false, 1024},   {1920, 1080, false, 0, 0, 1024, 768, false, 1024},
    };
    for (const Case& c : cases) {
        D3D9TestWindow test(fullScreen(c.desktopWidth, c.desktopHeight, c.scaling));
        ASSERT_TRUE(test.isOpen()) << c.desktopWidth;
        KWindowD3D9& window = test.d3dWindow();
        EXPECT_EQ(window.getViewportX(), c.x) << c.desktopWidth;
        EXPECT_EQ(window.getViewportY(), c.y) << c.desktopWidth;
        EXPECT_EQ(window.getViewportWidth(), c.width) << c.desktopWidth;
        EXPECT_EQ(window.getViewportHeight(), c.height) << c.desktopWidth;
        EXPECT_EQ(window.hasSideBars(), c.sideBars) << c.desktopWidth;
        const PresentParameters& presentation = test.device().getPresentParameters();
        EXPECT_FALSE(presentation.windowed);
        EXPECT_EQ(presentation.backBufferWidth, c.backBufferWidth) << c.desktopWidth;
        // The display takes the back buffer's size.
        EXPECT_EQ(test.source().system().getSystemMetrics(platform::SM_CXSCREEN),
                  static_cast<int32_t>(c.backBufferWidth));
    }
}

// The vertex processing follows the capabilities, the adapter, and a device that refuses.
TEST(KWindowD3D9, ChoosesTheVertexProcessing) {
    struct Case {
        const char* description;
        bool hardwareCaps;
        bool failFirst;
        uint32_t expected;
    };
    // The first two rows differ in nothing but the adapter's name, so the name alone must turn
    // hardware processing off. In the last row the capabilities are good but the first
    // CreateDevice is refused, and the window has to open on a second attempt with software
    // processing.
    const Case cases[] = {
            {"Plain adapter", true, false, create::hardwareVertexProcessing},
            {"Mobile Intel(R) 965 Express", true, false, create::softwareVertexProcessing},
            {"Plain adapter", false, false, create::softwareVertexProcessing},
            {"Plain adapter", true, true, create::softwareVertexProcessing},
    };
    for (const Case& c : cases) {
        D3D9TestWindow::Options options;
        options.configure = [&c](DeviceSetup& setup) {
            setup.description = c.description;
            setup.hardwareVertexProcessing = c.hardwareCaps;
            if (c.failFirst) {
                setup.faults->failCall(DeviceCall::createDevice, Result::notAvailable);
            }
        };
        D3D9TestWindow test(options);
        ASSERT_TRUE(test.isOpen()) << c.description;
        CreationParameters creation;
        test.device().GetCreationParameters(&creation);
        // The flags are compared as a whole, so an extra creation flag would fail the test as
        // surely as the wrong kind of vertex processing.
        EXPECT_EQ(creation.behaviorFlags, c.expected) << c.description << " " << c.failFirst;
    }
}

// Every failure of the opening leaves no window, no class and no device, and says why.
TEST(KWindowD3D9, FailedOpensCleanUp) {
    // The fields after the message set up one reason to fail; the remaining conditions are left
    // satisfied so that the logged message can be tied to that reason.
    struct Case {
        const char* message;
        bool depthBuffer;
        int32_t minTextureSide;
        int32_t minVideoMemory;
        int32_t flags;
        std::function<void(DeviceSetup&)> configure;
    };
    const std::vector<Case> cases = {
            {"D3D9: CreateDevice returned 0x8876086A, ERROR", false, 512, 0, 0,
             [](DeviceSetup& s) {
                 // Two refusals are needed. After a single one the window would try again with
                 // software vertex processing and open. The code 0x8876086A in the message is the
                 // value of notAvailable.
                 s.faults->failCall(DeviceCall::createDevice, Result::notAvailable, 2);
             }},
            {"D3D9: couldn't find suitable depth buffer format for backbuffer format 0x16, ERROR", true, 512, 0, 0,
             [](DeviceSetup& s) {
                 // The search for a depth format is made only when a depth buffer is asked for,
                 // hence the true in this row. With these four formats refused the search runs
                 // out; 0x16 in the message is the number of X8R8G8B8.
                 for (const Format f : {Format::d16, Format::d24x8, Format::d32, Format::d24s8}) {
                     s.support(f).depthStencil = false;
                 }
             }},
            {"D3D9: minimum requirement of 512x512 textures not met, ERROR", false, 512, 0, 0,
             [](DeviceSetup& s) {
                 s.maxTextureSize = 256;
             }},
            {"D3D9: minimum requirement of 4 MB of VRAM not met, ERROR", false, 512, 4194304, 0,
             [](DeviceSetup& s) {
                 // One shifted by 20 is 1 MB, below the 4194304 bytes (4 MB) that this row
                 // demands.
                 s.textureMemory = 1 << 20;
             }},
            {"D3D9: minimum requirement of render targets support not met, ERROR", false, 512, 0, 1,
             [](DeviceSetup& s) {
                 // The flag value 1 in this row makes render targets a requirement. The three
                 // formats are refused together so that none of them can meet it.
                 for (const Format f : {Format::a8r8g8b8, Format::a4r4g4b4, Format::a1r5g5b5}) {
                     s.support(f).renderTarget = false;
                 }
             }},
    };
    {
        // An empty size is tested apart from the table because it fails on the arguments of the
        // call and not on the device. Scaling is switched on as well, since fitting into the
        // desktop works from the game's width and height.
        CapturingLogSink log;
        D3D9TestWindow::Options options;
        options.open = false;
        D3D9TestWindow test(options);
        test.window().setFullScreenScaling(true);
        EXPECT_FALSE(test.window().openGameWindow(0, 0, 32, false, "Empty", 0));
        EXPECT_TRUE(log.contains("D3D9: no game window of 0x0, ERROR"));
    }
    for (const Case& c : cases) {
        CapturingLogSink log;
        D3D9TestWindow::Options options;
        // The window is created unopened because the minimum requirements are checked during the
        // opening and so have to be set before it.
        options.open = false;
        options.depthBuffer = c.depthBuffer;
        options.configure = c.configure;
        D3D9TestWindow test(options);
        test.window().setMinimumRequirements(c.minTextureSide, c.minVideoMemory, c.flags);
        EXPECT_FALSE(test.window().openGameWindow(64, 64, 32, true, "Fails", 0)) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_TRUE(test.source().system().getWindows().empty()) << c.message;
        EXPECT_FALSE(test.source().system().isClassRegistered(KEngineSystem::getWindowClassName())) << c.message;
        EXPECT_EQ(test.d3dWindow().getDevice(), nullptr);
        // The current window is state shared by the whole engine. A failed open that stayed
        // registered there would leave a stale pointer for whatever runs next, including the next
        // row of the table.
        EXPECT_EQ(KEngineSystem::getCurrentWindow(), nullptr);
    }
}

// A depth buffer is the first depth format the device takes with the back buffer.
TEST(KWindowD3D9, ChoosesTheDepthBuffer) {
    CapturingLogSink log;
    D3D9TestWindow::Options options;
    options.depthBuffer = true;
    options.configure = [](DeviceSetup& setup) {
        // With D16 refused, the search moves on to D24X8, which explains the 24 bits in the log
        // line.
        setup.support(Format::d16).depthStencil = false;
    };
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    EXPECT_TRUE(test.device().getPresentParameters().enableAutoDepthStencil);
    EXPECT_EQ(test.device().getPresentParameters().autoDepthStencilFormat, Format::d24x8);
    EXPECT_TRUE(log.contains("D3D9: created 24 bits depth buffer"));
}

// Only a change of sign of the frame rate resets the device, with the other presentation interval.
TEST(KWindowD3D9, FrameRateSignChangesReset) {
    D3D9TestWindow::Options options;
    options.maxFrameRate = 0;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    // Zero counts with the positive rates, so going from 0 to 60 keeps the interval. Going to -1
    // crosses the sign and resets, -5 stays on the negative side, and the return to 0 crosses it
    // again.
    window.setMaxFrameRate(60);
    EXPECT_EQ(resets(test), 0u);
    window.setMaxFrameRate(-1);
    EXPECT_EQ(resets(test), 1u);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::immediate);
    window.setMaxFrameRate(-5);
    EXPECT_EQ(resets(test), 1u);
    window.setMaxFrameRate(0);
    EXPECT_EQ(resets(test), 2u);
    EXPECT_EQ(test.device().getPresentParameters().presentationInterval, PresentInterval::one);
    // The scene is open again and draws.
    fillRed(window);
    EXPECT_EQ(test.pixel(5, 5), kRed);
}

// A clear colour beyond 1 is clamped: the red does not spill into the alpha.
TEST(KWindowD3D9, ClearColourIsClamped) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    // Recording is turned on before the clear because the test needs the arguments of the call,
    // not just its count.
    test.device().trace().setRecording(true);
    test.clear(1.5f, -2, 0, 1);
    const std::vector<TraceRecord> clears = test.device().trace().recordsOf(DeviceCall::clear);
    ASSERT_FALSE(clears.empty());
    // Unclamped, 1.5 * 255 would give 382, or 0x17E, whose top bit lands in the lowest alpha bit
    // once shifted into the red position. Clamping gives 0xFF for the red, and the -2 for green
    // becomes 0.
    EXPECT_EQ(clears.back().args[2], 0xFFFF0000);
    EXPECT_EQ(test.pixel(0, 0), kRed);
}

// A flip presents the frame and opens the next scene; the frame timing follows the clock.
TEST(KWindowD3D9, FlipPresentsAndPaces) {
    ManualClock clock;
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    // Before any flip has been timed the window reports 1000 / 60 ms.
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 16.666666666666668);
    const uint64_t before = test.screen().getPresentCount();
    fillRed(window);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.screen().getPresentCount(), before + 1);
    EXPECT_EQ(test.presentedPixel(3, 3), kRed);
    EXPECT_FALSE(test.screen().lastFrame()->vsync);
    // A cap of 50 frames a second keeps flips 20 ms apart.
    window.setMaxFrameRate(50);
    window.flipBackBuffer(false);
    clock.advance(5);
    window.flipBackBuffer(false);
    // The last flip comes 5 ms after the one before it, so 15 of the 20 ms remain to be slept. The
    // total also holds the wait of the earlier flip, hence a lower bound and not an exact value.
    EXPECT_GE(clock.sleptMilliseconds(), 15);
    // Frames of 0 (the first after the open), 20 and 20 ms.
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 40.0 / 3);
    // The next frame draws again.
    fillRed(window);
    EXPECT_EQ(test.pixel(0, 0), kRed);
}

// In a synchronised full screen the flip waits for the device to finish the frame.
TEST(KWindowD3D9, FullScreenFlipWaitsForTheFrame) {
    D3D9TestWindow::Options options = fullScreen(1024, 768, false);
    options.maxFrameRate = 0;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    test.faults().setQueryLatency(3);
    // Opening the window also presents frames, so the counts are cleared to leave just the calls
    // of the flip below.
    test.device().trace().resetCounts();
    test.window().flipBackBuffer(false);
    EXPECT_EQ(test.device().trace().count(DeviceCall::issueQuery), 1u);
    // A latency of 3 leaves three polls unanswered and the fourth one succeeds. One issued query
    // with four reads shows that the flip polls the same query and does not issue new ones.
    EXPECT_EQ(test.device().trace().count(DeviceCall::getQueryData), 4u);
    EXPECT_TRUE(test.screen().lastFrame()->vsync);
}

// Brightness below 1 darkens the game area at the flip; a scaled full screen gets black bars.
TEST(KWindowD3D9, FlipDimsAndDrawsBars) {
    D3D9TestWindow test(fullScreen(1920, 1080, true));
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    window.setBrightness(0.5f);
    // White makes both effects visible: dimming turns it grey, and a bar must be black where the
    // clear colour would otherwise show.
    test.clear(1, 1, 1);
    window.flipBackBuffer(false);
    const PresentedFrame* frame = test.screen().lastFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 1920u);
    // Half of 255 is 127.5, so the comparison allows for rounding either way.
    EXPECT_TRUE(nearPixel(test.presentedPixel(960, 540), rgba(127, 127, 127)))
            << std::hex << test.presentedPixel(960, 540);
    EXPECT_EQ(test.presentedPixel(100, 540), kBlack) << "left bar";
    EXPECT_EQ(test.presentedPixel(1919, 0), kBlack) << "right bar";
    // The game area spans columns 240 to 1679, as computed for a 1920x1080 desktop. Columns 239
    // and 240 are therefore the two sides of the left edge, and an error of one pixel shows here.
    EXPECT_EQ(test.presentedPixel(239, 10), kBlack);
    EXPECT_NE(test.presentedPixel(240, 10), kBlack);
}

// An empty clip rectangle draws nothing until it is turned off; a clip limits drawing to it.
TEST(KWindowD3D9, ClipRectangles) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    test.clear(0, 0, 0);
    // The numbers are left, top, right and bottom. Left equals right here, so the rectangle has no
    // width.
    window.setClipRect(true, 10, 20, 10, 40);
    fillRed(window);
    EXPECT_EQ(test.pixel(10, 30), kBlack);
    // The right edge lies left of the left edge. Such a rectangle counts as empty and its edges
    // are not swapped: the pixel at (25, 45) lies between them and would turn red if they were.
    window.setClipRect(true, 30, 40, 20, 50);
    fillRed(window);
    EXPECT_EQ(test.pixel(25, 45), kBlack);
    window.setClipRect(false, 0, 0, 0, 0);
    // The right and bottom edges are exclusive, so this clip holds a square of 2x2 pixels: columns
    // 10 and 11, rows 20 and 21. The four checks sit just inside and just outside its far edges.
    window.setClipRect(true, 10, 20, 12, 22);
    fillRed(window);
    EXPECT_EQ(test.pixel(10, 20), kRed);
    EXPECT_EQ(test.pixel(11, 21), kRed);
    EXPECT_EQ(test.pixel(12, 21), kBlack);
    EXPECT_EQ(test.pixel(11, 22), kBlack);
    // When the clip is turned off the four numbers do not matter; the zeros are not taken for an
    // empty rectangle.
    window.setClipRect(false, 0, 0, 0, 0);
    fillRed(window);
    EXPECT_EQ(test.pixel(63, 63), kRed);

    // Inside a render target the clip ends on the target's own area, not the window's.
    KGraphicD3D9 target;
    ASSERT_TRUE(target.createRenderTarget(16, 16, true, true, false));
    target.beginRenderToTarget();
    // The clip is set and removed between the begin and end calls, because removing it has to
    // restore the drawing area of whatever is being drawn into at that moment.
    window.setClipRect(true, 2, 2, 4, 4);
    window.setClipRect(false, 0, 0, 0, 0);
    KGraphicD3D9 painter;
    painter.drawRect(0, 0, 8, 8, 0, 0, 1, 1);
    target.endRenderToTarget();
    test.clear(0, 0, 0);
    // The target is drawn onto the window at its own size of 16x16, so its pixels can be read at
    // the same coordinates. The 8x8 blue rectangle must end exactly between pixels 7 and 8; a
    // wrongly restored area could move that edge.
    target.drawBlended(0, 0, 16, 16, 0, 0, false, false);
    EXPECT_EQ(test.pixel(7, 7), rgba(0, 0, 255));
    EXPECT_EQ(test.pixel(8, 8), kBlack);
}

// The capture reads the viewport, resampled to the size asked; saveBackBuffer writes the game
// size also in a scaled full screen.
TEST(KWindowD3D9, CapturesAndSavesTheBackBuffer) {
    TempFolder folder;
    D3D9TestWindow test(fullScreen(1920, 1080, true));
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    test.clear(0, 0, 0);
    KGraphicD3D9 painter;
    // This covers the left half of the game area. On the screen it becomes 720 pixels wide,
    // starting right of the 240 pixel bar.
    painter.drawRect(0, 0, 512, 768, 1, 0, 0, 1);
    const std::string path = folder.file("shot.png");
    // A width and height of 0 ask for the game's own size, so the picture is 1024x768 although the
    // viewport measures 1440x1080.
    ASSERT_TRUE(window.saveBackBuffer(path.c_str(), 3, 0, 0));
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator are required: without them C++ reads the
    // line as the declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    KImageBufferHolder saved;
    ASSERT_TRUE(saved.image.decode(3, bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(saved.image.width, 1024);
    EXPECT_EQ(saved.image.height, 768);
    // Pixels are stored row by row, so this is column 10 of row 100. It also proves that the bars
    // are left out: if the full 1920 columns had been captured, column 10 would come from about
    // column 18 of the screen, inside the black left bar.
    EXPECT_EQ(saved.image.pixels[100 * 1024 + 10], kRed);
    EXPECT_EQ(saved.image.pixels[100 * 1024 + 1000], kBlack);
    // Zero has a meaning as a size, but a negative width is refused.
    EXPECT_FALSE(window.saveBackBuffer(path.c_str(), 3, -1, 10));
    EXPECT_FALSE(window.saveBackBuffer(folder.file("no/such/folder/shot.png").c_str(), 3, 0, 0))
            << "a file that cannot be written is a failure";
}

// A 16-bit full screen has an R5G6B5 back buffer; its capture shifts the channels up.
TEST(KWindowD3D9, CapturesA16BitBackBuffer) {
    D3D9TestWindow::Options options = fullScreen(1024, 768, false);
    options.depth = 16;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    EXPECT_EQ(test.device().getPresentParameters().backBufferFormat, Format::r5g6b5);
    EXPECT_EQ(test.window().getDepth(), 16);
    test.clear(1, 1, 1);
    // The lower bits are filled with zeros and not by repeating the upper ones, so white does not
    // come back as 255: five bits give 31 * 8 = 248 and the six bits of green give 63 * 4 = 252.
    EXPECT_EQ(test.pixel(0, 0), rgba(248, 252, 248));
}

// Switching modes: to full screen and back, each with one Reset; a request for the current mode
// changes nothing.
TEST(KWindowD3D9, TogglesFullScreen) {
    CapturingLogSink log;
    D3D9TestWindow::Options options;
    options.width = 1024;
    options.height = 768;
    options.fullScreenScaling = true;
    options.desktop = platform::DisplayMode{1920, 1080, 32, 60};
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    // Asking for the mode already in use counts as success, so a caller cannot take the return
    // value as a sign that something changed.
    EXPECT_TRUE(window.toggleFullScreen(false));
    EXPECT_EQ(resets(test), 0u);
    ASSERT_TRUE(window.toggleFullScreen(true));
    EXPECT_EQ(resets(test), 1u);
    // The size in the message is that of the back buffer, which follows the desktop because
    // scaling is on, and not the 1024x768 of the game.
    EXPECT_TRUE(log.contains("D3D9: toggled to fullscreen mode, 1920x1080"));
    EXPECT_FALSE(test.device().getPresentParameters().windowed);
    EXPECT_EQ(window.getViewportWidth(), 1440);
    EXPECT_TRUE(test.source().system().isFullScreen(window.getWindowHandle()));
    fillRed(window);
    window.flipBackBuffer(false);
    EXPECT_EQ(test.presentedPixel(240, 0), kRed);
    EXPECT_EQ(test.presentedPixel(239, 0), kBlack);

    ASSERT_TRUE(window.toggleFullScreen(false));
    EXPECT_EQ(resets(test), 2u);
    EXPECT_TRUE(test.device().getPresentParameters().windowed);
    // The way back has to undo the scaled back buffer and viewport as well as the mode, otherwise
    // the fill below would miss the last pixel at (1023, 767).
    EXPECT_EQ(test.device().getPresentParameters().backBufferWidth, 1024u);
    EXPECT_FALSE(test.source().system().isFullScreen(window.getWindowHandle()));
    EXPECT_EQ(window.getViewportWidth(), 1024);
    fillRed(window);
    EXPECT_EQ(test.pixel(1023, 767), kRed);
}

// A device that keeps refusing Reset makes the switch give up after its patience and go back to
// the mode it had; the next flips recover once the device takes a Reset again.
TEST(KWindowD3D9, ToggleGivesUpOnAStubbornDevice) {
    ManualClock clock(1);
    CapturingLogSink log;
    D3D9TestWindow test(640, 480);
    ASSERT_TRUE(test.isOpen());
    KWindow& window = test.window();
    // The count of -1 keeps Reset failing until clearFailures is called, so neither the switch nor
    // the return to windowed mode can get through.
    test.faults().failCall(DeviceCall::reset, Result::invalidCall, -1);
    EXPECT_FALSE(window.toggleFullScreen(true));
    EXPECT_TRUE(log.contains("D3D9: waiting for device in toggleFullScreen, Reset returned 0x8876086C"));
    EXPECT_TRUE(log.contains("D3D9: couldn't toggle display mode, going back to windowed mode"));
    // The waiting is measured on the manual clock, so the patience runs out without holding up the
    // test.
    EXPECT_GE(clock.sleptMilliseconds(), KWindowD3D9::resetPatience);
    // Going back to windowed mode needs a Reset too, and that is refused as well. The window is
    // therefore windowed again while its device stays lost, and a caller has to expect both after
    // a false.
    EXPECT_TRUE(test.d3dWindow().isDeviceLost());
    EXPECT_FALSE(test.source().system().isFullScreen(window.getWindowHandle()));

    test.faults().clearFailures();
    // The count is taken before the flip because a lost device must be reset and a frame presented
    // within that single call. The check below asks for more frames than before and does not fix
    // how many.
    const uint64_t presented = test.screen().getPresentCount();
    window.flipBackBuffer(false);
    EXPECT_FALSE(test.d3dWindow().isDeviceLost());
    EXPECT_TRUE(test.device().getPresentParameters().windowed);
    EXPECT_GT(test.screen().getPresentCount(), presented);
    fillRed(window);
    EXPECT_EQ(test.pixel(639, 479), kRed);
}

// Alt+Enter gives the switch event and no key event for Enter; an Alt release arrives.
TEST(KWindowD3D9, SystemKeysArriveAsKeys) {
    D3D9TestWindow test;
    ASSERT_TRUE(test.isOpen());
    // The callback is passed as a plain function without the recorder, so the recorder has to
    // exist before input is pumped and stay alive until the events are read.
    EngineEventRecorder recorder;
    test.window().setEventCallback(EngineEventRecorder::callback);
    test.source().pressKey(platform::VK_MENU);
    test.source().tapKey(platform::VK_RETURN);
    test.source().releaseKey(platform::VK_MENU);
    // The key presses are prepared in order first, with Enter tapped while Alt is held, and then
    // delivered together; the events are read after this call.
    test.window().pumpMessages();
    const std::vector<int32_t> types = recorder.types();
    // The tap is a press and a release, yet it must count as one switch; a second event would
    // toggle the mode straight back.
    EXPECT_EQ(std::count(types.begin(), types.end(), KEngineEventType::altEnter), 1);
    int32_t enterDowns = 0;
    bool altReleased = false;
    for (const KEngineEvent& event : recorder.events) {
        if (event.type == KEngineEventType::keyDown && event.virtualKey == platform::VK_RETURN) {
            ++enterDowns;
        }
        if (event.type == KEngineEventType::keyUp && event.virtualKey == platform::VK_MENU) {
            altReleased = true;
        }
    }
    EXPECT_EQ(enterDowns, 0);
    EXPECT_TRUE(altReleased);
}

}  // namespace kwindow_d3d9_test
