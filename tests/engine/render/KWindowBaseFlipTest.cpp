/*
 * Exercises the window base's full-screen fit, its flip and its smaller shared operations against
 * a scripted display and a clock that the tests move by hand. The fit is checked as a pure
 * calculation first; the fixture then opens a window, windowed or full screen, and drives it
 * through flipBackBuffer, reading back recorded draw calls, the cursor clip and the sleep counts.
 * Time passes only when a test advances the clock or a capped flip sleeps, which is why frame
 * times can be compared exactly. Window events are scripted on the source and take effect when the
 * window pumps, flips or waits.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "engine/render/KEngineRender.h"
#include "platform/window/WindowConstants.h"
#include "support/EngineEventRecorder.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"

namespace kwindow_base_flip_test {

using namespace platform;

namespace {

// Declaration order matters here: the window is the last member, so it is destroyed first, while
// the clock, the scripted source and the renderer makers it was opened with still exist.
class Flip : public testing::Test {
protected:
    void SetUp() override { KEngineRender::restoreRendererType(1); }
    // The cursor's visibility is static state of KEngineInput and outlives the fixture. Tests that
    // hide the cursor rely on this to keep the next one from starting with it hidden.
    void TearDown() override { KEngineInput::showCursor(); }

    void openWindowed(int32_t width = 640, int32_t height = 480) {
        // A failing ASSERT returns from this helper only, so the calling test would carry on with
        // a window that never opened. The fourth argument selects windowed mode here;
        // openFullScreen passes false for it.
        ASSERT_TRUE(window.openGameWindow(width, height, -1, true, "Flip", 0));
    }

    // Desktop, mode list and scaling are set before the window opens, because the viewport is
    // already settled when openGameWindow returns. The game size stays 1024x768 whatever the
    // desktop, so the expected bars and scales follow from the desktop arguments alone.
    void openFullScreen(int32_t desktopWidth, int32_t desktopHeight, bool scaling, int32_t frequency = 60) {
        source.desktop = DisplayMode{desktopWidth, desktopHeight, 32, frequency};
        source.modes.push_back(source.desktop);
        window.setFullScreenScaling(scaling);
        ASSERT_TRUE(window.openGameWindow(1024, 768, -1, false, "Flip", 0));
    }

    // Returns the fills, view changes and presents since the last clear, in call order, and drops
    // other recorded calls so that the expectations concern only what a flip draws. Reading also
    // clears the log, so a second call would report only newer drawing.
    std::vector<std::string> drawn() {
        std::vector<std::string> texts;
        for (const RecordedCall& call : window.calls.calls()) {
            if (call.name == "fillRect" || call.name == "screenView" || call.name == "present") {
                texts.push_back(call.text());
            }
        }
        window.calls.clear();
        return texts;
    }

    ManualClock clock;
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    ScriptedGameWindow window;
};

}  // namespace

// The game keeps its proportions: the scale is the smaller of the two desktop-to-game ratios and
// the rest is split into equal bars. For 1920x1080 that is 1080 / 768 = 1.40625, a width of 1440
// and (1920 - 1440) / 2 = 240 on the left. For 1280x1024 the width limits instead: 1.25, a height
// of 960 and 32 above.
TEST(FullScreenFit, FitsTheGameIntoTheDesktop) {
    using Shape = KFullScreenFit::Shape;
    // Sizes are cut to whole pixels, not rounded: at 1280x800 the width is 1024 * 800 / 768 =
    // 1066.67, stored as 1066, leaving 107 on either side. An exact 4:3 desktop such as 1600x1200
    // still counts as widescreen with side bars, only with an offset of 0. The very wide 2560x1080
    // and the empty desktop fall back to the game's own size and mode.
    const struct {
        int32_t desktopWidth;
        int32_t desktopHeight;
        bool scaling;
        Shape shape;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        bool sideBars;
        float scale;
        int32_t modeWidth;
        int32_t modeHeight;
    } cases[] = {
            {1920, 1080, true, Shape::widescreen, 240, 0, 1440, 1080, true, 1.40625f, 1920, 1080},
            {1280, 1024, true, Shape::narrow, 0, 32, 1280, 960, false, 1.25f, 1280, 1024},
            {1280, 800, true, Shape::widescreen, 107, 0, 1066, 800, true, 800.0f / 768.0f, 1280, 800},
            {1600, 1200, true, Shape::widescreen, 0, 0, 1600, 1200, true, 1.5625f, 1600, 1200},
            {2560, 1080, true, Shape::standard, 0, 0, 1024, 768, false, 1.0f, 1024, 768},
            {1920, 1080, false, Shape::unscaled, 0, 0, 1024, 768, false, 1.0f, 1024, 768},
            {0, 0, true, Shape::standard, 0, 0, 1024, 768, false, 1.0f, 1024, 768},
    };
    for (const auto& c : cases) {
        const KFullScreenFit fit = KWindowBase::fitFullScreen(1024, 768, c.desktopWidth, c.desktopHeight, c.scaling);
        const std::string name = std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight);
        EXPECT_EQ(fit.shape, c.shape) << name;
        EXPECT_EQ(fit.viewportX, c.x) << name;
        EXPECT_EQ(fit.viewportY, c.y) << name;
        EXPECT_EQ(fit.viewportWidth, c.width) << name;
        EXPECT_EQ(fit.viewportHeight, c.height) << name;
        EXPECT_EQ(fit.sideBars, c.sideBars) << name;
        // Only the two stretched shapes count as scaled. They keep the desktop's mode, while
        // standard and unscaled ask for a mode of the game's size.
        EXPECT_EQ(fit.scaled, c.shape == Shape::widescreen || c.shape == Shape::narrow) << name;
        // Compared without tolerance, so the table writes 800.0f / 768.0f as a float division
        // instead of a rounded decimal.
        EXPECT_EQ(fit.scale, c.scale) << name;
        EXPECT_EQ(fit.modeWidth, c.modeWidth) << name;
        EXPECT_EQ(fit.modeHeight, c.modeHeight) << name;
    }
    // A game size of zero must not reach the ratio calculation; it gets the same fallback as the
    // zero desktop in the table.
    EXPECT_EQ(KWindowBase::fitFullScreen(0, 0, 1920, 1080, true).shape, KFullScreenFit::Shape::standard);
}

// The frame time is the mean of up to eight recorded frames, and 1000 / 60 ms while nothing has
// been recorded. The first flip has no predecessor to measure from, so the 100 ms before it are
// not counted.
TEST_F(Flip, FrameTimeRules) {
    openWindowed();
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668) << "before any flip";
    clock.advance(100);
    window.flipBackBuffer(false);
    EXPECT_EQ(window.getFrameTime(), 0.0) << "the first flip records 0";
    clock.advance(20);
    window.flipBackBuffer(false);
    // Two frames are on record, 0 and 20 ms, so the mean is 10. This shows that the divisor is the
    // number of recorded frames and not a fixed eight.
    EXPECT_EQ(window.getFrameTime(), 10.0);
    // Eight flips push both the 0 and the 20 out of the record, leaving nothing but 12s.
    for (int i = 0; i < 8; ++i) {
        clock.advance(12);
        window.flipBackBuffer(false);
    }
    EXPECT_EQ(window.getFrameTime(), 12.0) << "the mean of the last eight";
    clock.advance(5000);
    window.flipBackBuffer(false);
    // The 5000 ms frame enters as 2000 and replaces one of the eight 12s: (84 + 2000) / 8 = 260.5.
    // The limit keeps one long stall from swamping the mean even further.
    EXPECT_EQ(window.getFrameTime(), (7 * 12.0 + 2000) / 8) << "a frame counts at most 2000 ms";
    window.resetFrameTiming();
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668);
    clock.advance(40);
    window.flipBackBuffer(false);
    EXPECT_EQ(window.getFrameTime(), 0.0) << "the first flip after a reset records 0";
}

// A period at 60 frames is 16.67 ms, but the clock counts whole milliseconds, so single gaps have
// to alternate between 16 and 17. The total shows that the fraction is carried: always 16 would
// end at 960 ms and always 17 at 1020, both outside the allowed 1000 plus or minus 1.
TEST_F(Flip, ACapOf60KeepsFlipsApartAndCarriesTheFraction) {
    openWindowed();
    window.setMaxFrameRate(60);
    window.flipBackBuffer(false);
    int32_t previous = window.getPreviousFlip();
    const int32_t start = previous;
    for (int i = 0; i < 60; ++i) {
        window.flipBackBuffer(false);
        const int32_t gap = window.getPreviousFlip() - previous;
        EXPECT_TRUE(gap == 16 || gap == 17) << "flip " << i << " came " << gap << " ms after the one before";
        previous = window.getPreviousFlip();
    }
    EXPECT_NEAR(previous - start, 1000, 1) << "60 frames take a second";
    EXPECT_NEAR(window.getFrameTime(), 16.7, 0.5);
    EXPECT_GT(clock.sleptMilliseconds(), 900) << "the cap sleeps out the rest of each period";

    // A frame that already took longer than the period does not sleep.
    const int64_t slept = clock.sleptMilliseconds();
    // 30 ms is beyond the 16.67 ms period, so nothing is left to sleep and the total must stay as
    // it was.
    clock.advance(30);
    window.flipBackBuffer(false);
    EXPECT_EQ(clock.sleptMilliseconds(), slept);
}

TEST_F(Flip, ACappedFlipSleepsOutTheRestOfItsPeriodAtOnce) {
    // Each wake from a sleep costs the process CPU time while it idles: a flip that comes early
    // sleeps once, through to its period's end, not a millisecond at a time.
    openWindowed();
    window.setMaxFrameRate(60);
    window.flipBackBuffer(false);
    // The three amounts of work all fit inside one period: nothing done, some done, and 15 ms,
    // which leaves only a millisecond or two. The gap between flips must come out the same for
    // each, with exactly one sleep.
    for (const int32_t work : {0, 5, 15}) {
        const int32_t sleepsBefore = clock.sleeps();
        const int32_t previous = window.getPreviousFlip();
        clock.advance(work);
        window.flipBackBuffer(false);
        const int32_t gap = window.getPreviousFlip() - previous;
        EXPECT_TRUE(gap == 16 || gap == 17) << "after " << work << " ms of work the flip came " << gap << " ms on";
        EXPECT_EQ(clock.sleeps() - sleepsBefore, 1) << "after " << work << " ms of work";
    }
}

// A rate of zero or less turns the cap off instead of being used as a divisor. The clock is never
// advanced here, so any sleep would show both in the slept total and as a frame time above 0.
TEST_F(Flip, NoCapAtZeroOrBelow) {
    openWindowed();
    for (const int32_t rate : {0, -1}) {
        window.setMaxFrameRate(rate);
        for (int i = 0; i < 5; ++i) {
            window.flipBackBuffer(false);
        }
    }
    EXPECT_EQ(clock.sleptMilliseconds(), 0);
    EXPECT_EQ(window.getFrameTime(), 0.0);
}

// Losing the focus arms a one-time skip, which the next flip that is asked to wait uses up. Only
// the flip after that blocks until the window has the focus again.
TEST_F(Flip, DeactivationSkipsOneInactiveWaitThenTheFlipWaitsForTheFront) {
    openWindowed();
    source.unfocusWindow(window.getWindowHandle());
    window.flipBackBuffer(true);
    EXPECT_EQ(source.waitCount, 0) << "the flip right after deactivation does not wait";
    EXPECT_FALSE(window.willSkipInactiveWait());

    clock.advance(30);
    // Each callback runs during one wait. The first merely lets time pass, so the flip has to
    // notice that the window is still inactive and wait again; the second brings the focus back,
    // hence a count of 2.
    source.whenWaiting.push_back([&] { clock.advance(5000); });
    source.whenWaiting.push_back([&] { source.focusWindow(window.getWindowHandle()); });
    window.flipBackBuffer(true);
    EXPECT_EQ(source.waitCount, 2);
    EXPECT_TRUE(window.hasFocus());
    // Without the reset, the long wait would enter the record as a 2000 ms frame beside the first
    // flip's 0 and the mean would be 1000.
    EXPECT_EQ(window.getFrameTime(), 0.0) << "the wait reset the frame timing";
}

// Flips that are not asked to wait must leave the pending skip alone, however many come in
// between, or a later waiting flip would block at once after the deactivation.
TEST_F(Flip, NoWaitWhenNotAsked) {
    openWindowed();
    source.unfocusWindow(window.getWindowHandle());
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);
    EXPECT_TRUE(window.willSkipInactiveWait()) << "kept for the next flip that waits";
    EXPECT_EQ(source.waitCount, 0);
}

// A closed window never regains the focus, so the quit request has to end the wait too; otherwise
// the flip would not return. The first waiting flip only uses up the skip.
TEST_F(Flip, ClosingTheWindowWhileInactiveEndsTheWait) {
    openWindowed();
    source.unfocusWindow(window.getWindowHandle());
    window.flipBackBuffer(true);
    source.whenWaiting.push_back([&] { source.closeWindow(window.getWindowHandle()); });
    window.flipBackBuffer(true);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_EQ(source.waitCount, 1);
}

TEST_F(Flip, WindowedFlipDrawsNoBars) {
    openWindowed();
    // Calls recorded while the window opened are dropped, so that only the flip's own drawing is
    // compared.
    window.calls.clear();
    window.flipBackBuffer(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"present()"}));
    EXPECT_FALSE(source.system().getClipCursor().has_value()) << "windowed: no clip";
}

// Order is part of the expectation. Two thin strips come first, along the right and bottom edges
// of the 1024x768 game area. The view then switches to desktop pixels for the bars, which end at
// 240 and restart at 240 + 1440 = 1680, each reaching one pixel past the screen. The dimming
// rectangle follows, again in the game's size, and present comes last.
TEST_F(Flip, WidescreenBarsAndDimming) {
    openFullScreen(1920, 1080, true);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(window.hasSideBars());
    EXPECT_EQ(window.getViewportX(), 240);
    EXPECT_EQ(window.getViewportWidth(), 1440);
    EXPECT_EQ(window.getScreenWidth(), 1920);
    window.setBrightness(0.5f);
    window.calls.clear();
    window.flipBackBuffer(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"fillRect(1023.5, -1, 1026, 769, 0, 0, 0, 1)",
                                                 "fillRect(-1, 767.5, 1025, 770, 0, 0, 0, 1)", "screenView(1920, 1080)",
                                                 "fillRect(-1, -1, 240, 1081, 0, 0, 0, 1)",
                                                 "fillRect(1680, -1, 1921, 1081, 0, 0, 0, 1)",
                                                 "fillRect(-1, -1, 1025, 769, 0, 0, 0, 0.5)", "present()"}));
}

// The picture takes 960 of the 1024 lines, so the bars cover the lines up to 32 and from 32 + 960
// = 992 on. The brightness was left alone, and accordingly no dimming rectangle appears before
// present.
TEST_F(Flip, NarrowBarsAreAboveAndBelow) {
    openFullScreen(1280, 1024, true);
    EXPECT_FALSE(window.hasSideBars());
    EXPECT_TRUE(window.isScaled());
    window.calls.clear();
    window.flipBackBuffer(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"fillRect(1023.5, -1, 1026, 769, 0, 0, 0, 1)",
                                                 "fillRect(-1, 767.5, 1025, 770, 0, 0, 0, 1)", "screenView(1280, 1024)",
                                                 "fillRect(-1, -1, 1281, 32, 0, 0, 0, 1)",
                                                 "fillRect(-1, 992, 1281, 1025, 0, 0, 0, 1)", "present()"}));
}

// At 1600x1200 the viewport starts at 0, 0 and fills the desktop, so bars would have no area. The
// flip then skips the view change as well, but still draws the two edge strips.
TEST_F(Flip, BarsWithoutOffsetNeedNoScreenView) {
    openFullScreen(1600, 1200, true);
    window.calls.clear();
    window.flipBackBuffer(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"fillRect(1023.5, -1, 1026, 769, 0, 0, 0, 1)",
                                                 "fillRect(-1, 767.5, 1025, 770, 0, 0, 0, 1)", "present()"}));
}

TEST_F(Flip, CursorClipAndMappingFollowTheCursorsVisibility) {
    openFullScreen(1920, 1080, true);
    // This point is the middle of the 1440x1080 viewport. Taking off the 240 offset and
    // multiplying by 768 / 1080 gives 720 -> 512 and 540 -> 384, the middle of the game.
    source.cursor = Point{240 + 720, 540};
    window.flipBackBuffer(false);
    // The right and bottom values name the last pixel inside: 240 + 1440 - 1 = 1679.
    EXPECT_EQ(source.system().getClipCursor(), (Rect{240, 0, 1679, 1079}));
    EXPECT_EQ(KEngineInput::getMouseScale(), 768.0f / 1080.0f);
    EXPECT_EQ(KEngineInput::getMouseX(), 512);
    EXPECT_EQ(KEngineInput::getMouseY(), 384);

    KEngineInput::hideCursor();
    window.flipBackBuffer(false);
    // With the cursor hidden its place on the screen no longer matters, so it is confined to an
    // area of the game's size and maps one to one. The game position has to survive the switch, or
    // the mouse would jump.
    EXPECT_EQ(source.system().getClipCursor(), (Rect{0, 0, 1023, 767}));
    EXPECT_EQ(KEngineInput::getMouseScale(), 1.0f);
    EXPECT_EQ(KEngineInput::getMouseX(), 512) << "the mouse keeps its game position";
    EXPECT_EQ(KEngineInput::getMouseY(), 384);
}

// An 800x600 viewport has no room for a one-to-one area of 1024x768, so a hidden cursor could not
// reach the right and bottom of the game. The scale of 768 / 600 = 1.28 therefore stays in use,
// and the clip stays at the viewport.
TEST_F(Flip, AShortViewportIsMappedEvenWithTheCursorHidden) {
    source.modes.push_back(DisplayMode{800, 600, 32, 60});
    openFullScreen(800, 600, true);
    KEngineInput::hideCursor();
    window.flipBackBuffer(false);
    EXPECT_EQ(source.system().getClipCursor(), (Rect{0, 0, 799, 599}));
    EXPECT_EQ(KEngineInput::getMouseScale(), 768.0f / 600.0f);
}

// With scaling off the display itself changes to 1024x768, so the screen metrics and the cursor
// clip follow the game's size and no longer the 1920x1080 desktop.
TEST_F(Flip, FullScreenWithoutScalingSwitchesTheMode) {
    openFullScreen(1920, 1080, false);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(source.system().getSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(source.trace.back(), "fullscreen 1024x768");
    window.flipBackBuffer(false);
    EXPECT_EQ(source.system().getClipCursor(), (Rect{0, 0, 1023, 767}));
}

TEST_F(Flip, AModeTheDisplayLacksLeavesTheWindowWindowed) {
    // Replaces the whole list, so the 1024x768 mode that an unscaled full screen needs is gone.
    // Opening still succeeds, but as a window; only an explicit switch to full screen reports
    // failure.
    source.modes = {DisplayMode{1280, 1024, 32, 60}};
    window.setFullScreenScaling(false);
    ASSERT_TRUE(window.openGameWindow(1024, 768, -1, false, "Flip", 0));
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(window.toggleFullScreen(true));
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.toggleFullScreen(false)) << "nothing to do counts as success";
}

// Suspending leaves full screen and remembers to return, and the next flip carries that out and
// clears the mark. A window that is already windowed must not be marked, or its next flip would
// force it into full screen.
TEST_F(Flip, SuspendedFullScreenReturnsAtTheNextFlip) {
    openFullScreen(1920, 1080, true);
    window.suspendFullScreen();
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.isReturnToFullScreenPending());
    window.flipBackBuffer(false);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_FALSE(window.isReturnToFullScreenPending());

    window.toggleFullScreen(false);
    window.suspendFullScreen();
    EXPECT_FALSE(window.isReturnToFullScreenPending()) << "windowed: nothing to suspend";
}

TEST_F(Flip, AnActiveClipRectangleIsTurnedOff) {
    openWindowed();
    window.setClipRect(true, 1, 2, 3, 4);
    window.calls.clear();
    window.flipBackBuffer(false);
    // Asserted as fatal because the next line dereferences the result, which is null when no such
    // call was recorded.
    ASSERT_NE(window.calls.last("setClipRect"), nullptr);
    EXPECT_EQ(window.calls.last("setClipRect")->text(), "setClipRect(false, 0, 0, 0, 0)");
}

// Drawing the built-in cursor takes three things together: the option switched on, the pointer
// inside the window, and the focus. The test removes them one at a time and watches the count of
// blended draws.
TEST_F(Flip, TheBuiltInCursorIsDrawnWhileTheWindowHasTheFocus) {
    openWindowed();
    RecordingGraphic* const picture = RecordingGraphic::live().front();
    window.flipBackBuffer(false);
    EXPECT_EQ(picture->calls.count("drawBlended"), 0) << "off by default";
    window.setBuiltInCursor(true);
    window.flipBackBuffer(false);
    EXPECT_EQ(picture->calls.count("drawBlended"), 1);
    source.leaveWindow(window.getWindowHandle());
    // Two flips are needed: the first still draws, as the leave message has not been handled yet,
    // and the second no longer does. No separate pump is called between them, so the flip handles
    // messages itself.
    window.flipBackBuffer(false);
    window.flipBackBuffer(false);
    EXPECT_EQ(picture->calls.count("drawBlended"), 2) << "one more before the pump saw the pointer leave";
    // Brings the pointer back inside first, so that the missing draw below can only come from the
    // lost focus.
    source.moveMouse(3, 3);
    window.pumpMessages();
    source.unfocusWindow(window.getWindowHandle());
    window.pumpMessages();
    window.flipBackBuffer(false);
    EXPECT_EQ(picture->calls.count("drawBlended"), 2) << "not while unfocused";
}

TEST_F(Flip, SharedOperations) {
    openWindowed();
    EXPECT_EQ(window.getDesktopWidth(), 1280);
    EXPECT_EQ(window.getDesktopHeight(), 1024);
    // The largest window that fits leaves 6 pixels of the 1280 width and 29 of the 1024 height.
    // The limit itself still fits; one pixel more in either direction does not.
    EXPECT_TRUE(window.fitsOnDesktop(1274, 995));
    EXPECT_FALSE(window.fitsOnDesktop(1275, 995));
    EXPECT_FALSE(window.fitsOnDesktop(1274, 996));
    source.desktop.frequency = 75;
    EXPECT_EQ(window.getDisplayFrequency(), 75) << "windowed: the display's rate now";
    EXPECT_EQ(window.getWidth(), 640);
    EXPECT_EQ(window.getViewportHeight(), 480);
    EXPECT_EQ(window.getDepth(), 32);

    std::string title(300, 'x');
    // A byte above 0x7F checks the widening to 16 bits: where char is signed, a plain conversion
    // would give 0xFFE9 instead of 0x00E9. The 300 characters also exceed the limit, and the title
    // is cut to 255.
    title[0] = static_cast<char>(0xE9);
    window.setTitle(title.c_str());
    EXPECT_EQ(window.getTitleBuffer().size(), 255u);
    EXPECT_EQ(window.getTitleBuffer()[0], u'\u00e9');
    EXPECT_EQ(source.system().getWindowText(window.getWindowHandle()), window.getTitleBuffer());

    window.setRendererName("Scripted renderer");
    // Nine bytes hold eight characters and the terminator, so the name is cut right after
    // "Scripted". A buffer of one byte receives just the terminator, and a null buffer is returned
    // as null without being written.
    char name[9];
    EXPECT_EQ(window.getRendererName(name, sizeof(name)), name);
    EXPECT_STREQ(name, "Scripted");
    char one[1] = {'z'};
    window.getRendererName(one, 1);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(window.getRendererName(nullptr, 10), nullptr);

    EXPECT_TRUE(window.hasFocus());
    window.minimize();
    EXPECT_TRUE(source.system().isIconic(window.getWindowHandle()));
    EXPECT_FALSE(window.hasFocus());
    EXPECT_FALSE(window.isCursorInWindow());
    window.restore();
    EXPECT_FALSE(source.system().isIconic(window.getWindowHandle()));
    EXPECT_TRUE(window.hasFocus());
    window.setQuitRequested(true);
    EXPECT_TRUE(window.isQuitRequested());
    window.setQuitRequested(false);
    EXPECT_FALSE(window.isQuitRequested());
}

// In full screen the rate is the one the mode was set with, so the later change of the desktop's
// rate to 50 has no effect. A windowed game reports the changed rate, as SharedOperations shows.
TEST_F(Flip, FullScreenReportsTheRateOfItsMode) {
    openFullScreen(1920, 1080, true, 75);
    source.desktop.frequency = 50;
    EXPECT_EQ(window.getDisplayFrequency(), 75);
}

}  // namespace kwindow_base_flip_test
