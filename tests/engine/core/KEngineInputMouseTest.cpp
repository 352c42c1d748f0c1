/*
 * Checks mouse coordinates, the drawn cursor, the cursor's show count and the release hooks, using
 * scripted windows and graphics that record their calls. Opening the fixture's game window makes
 * it the input window and creates the cursor picture; tests then move the scripted pointer or
 * change the mapping, and compare coordinates or recorded calls. The engine keeps this state
 * statically, so it can reach from one test into the next: destroying the window clears the window
 * and the picture, and tests that hide the cursor show it again.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineReleaseHooks.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineRender.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"

namespace kengine_input_mouse_test {

using namespace platform;

namespace {

// A 640 x 480 game window whose client area starts at (320, 283) on a 1280 x 1024 desktop.
class InputWithWindow : public testing::Test {
protected:
    void SetUp() override {
        // Has to precede opening the window, which already makes the cursor picture through the
        // chosen renderer's makers.
        KEngineRender::restoreRendererType(1);
        ASSERT_TRUE(window.openGameWindow(640, 480, -1, true, "Input", 0));
    }
    // Runs before the fixture's members are destroyed, so the scripted source is still there to
    // show the cursor on.
    void TearDown() override { KEngineInput::showCursor(); }

    // The source keeps the pointer in desktop coordinates: client (100, 50) is stored as (420,
    // 333).
    void pointAtClient(int32_t x, int32_t y) { source.cursor = Point{320 + x, 283 + y}; }

    // Members are destroyed in reverse order, so the window goes first, while the makers and the
    // source it was opened with still exist. Keep this order.
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    ScriptedGameWindow window;
};

}  // namespace

TEST(KEngineInputMouse, NothingWithoutAnInputWindow) {
    ScriptedWindowSource source;
    // Fails at once if an earlier test left its window attached.
    ASSERT_EQ(KEngineInput::getInputWindow(), nullptr);
    source.cursor = Point{500, 400};
    EXPECT_EQ(KEngineInput::getMouseX(), 0);
    EXPECT_EQ(KEngineInput::getMouseY(), 0);
    KEngineInput::setMousePosition(10, 10);
    EXPECT_EQ(source.cursor, (Point{500, 400}));
    // Only has to return, as there is no window to draw in.
    KEngineInput::drawCursor();
}

TEST_F(InputWithWindow, AttachingMapsOneToOneAndMakesTheCursorPicture) {
    EXPECT_EQ(KEngineInput::getInputWindow(), &window);
    EXPECT_EQ(KEngineSystem::getCurrentWindow(), &window);
    ASSERT_EQ(RecordingGraphic::live().size(), 1u);
    RecordingGraphic* const picture = RecordingGraphic::live().front();
    EXPECT_EQ(KEngineInput::getCursorPicture(), picture);
    // The order counts: filtering is set before the picture is loaded.
    EXPECT_EQ(picture->calls.names(), (std::vector<std::string>{"setFiltering", "loadFromMemory"}));
    EXPECT_TRUE(picture->calls.last("setFiltering")->flag(0));
    const RecordedCall& load = *picture->calls.last("loadFromMemory");
    EXPECT_EQ(load.string(0), ".png");
    // Compares addresses, so the built-in image itself has to be handed over, not a copy of it.
    EXPECT_EQ(load.pointer(1), KEngineInput::getBuiltInCursorImage().data());
    EXPECT_EQ(load.number(2), static_cast<double>(KEngineInput::getBuiltInCursorImage().size()));
    EXPECT_TRUE(load.flag(3)) << "high quality";
    EXPECT_TRUE(load.flag(4)) << "with alpha";
    EXPECT_FALSE(load.flag(5)) << "no slices";
    EXPECT_EQ(load.number(6), 0) << "decode and upload";
    EXPECT_EQ(load.pointer(7), nullptr);

    // Moves the mapping away from 1:1 first, so that the "nothing changed" answer after attaching
    // again proves that attaching reset it.
    KEngineInput::setMouseMapping(80, 0, 0.8f);
    KEngineInput::attachWindow(&window);
    EXPECT_FALSE(KEngineInput::setMouseMapping(0, 0, 1.0f)) << "attaching maps 1:1";
    ASSERT_EQ(RecordingGraphic::live().size(), 1u) << "the previous picture is deleted";
    EXPECT_NE(RecordingGraphic::live().front(), nullptr);
}

// A game coordinate is the client pixel less the offset, times the scale, with the fraction
// dropped: (1359 - 80) * 0.8 = 1023.2 gives 1023. Results are not limited to the window, so pixels
// left of the offset become negative. The -63 row pins the exact result there, where the plain
// product (0 - 80) * 0.8 is -64; a change in the rounding shows up in it.
TEST_F(InputWithWindow, MappingTurnsClientPixelsIntoGameCoordinates) {
    const struct {
        int32_t offsetX;
        int32_t offsetY;
        float scale;
        int32_t clientX;
        int32_t clientY;
        int32_t gameX;
        int32_t gameY;
    } cases[] = {
            {0, 0, 1.0f, 0, 0, 0, 0},
            {0, 0, 1.0f, 639, 479, 639, 479},
            {80, 0, 0.8f, 80, 0, 0, 0},
            {80, 0, 0.8f, 1359, 5, 1023, 4},
            {0, 32, 0.8f, 640, 32, 512, 0},
            {80, 0, 0.8f, 0, 0, -63, 0},
            {240, 0, 768.0f / 1080, 240, 1079, 0, 767},
            {240, 0, 768.0f / 1080, 1679, 0, 1023, 0},
    };
    for (const auto& c : cases) {
        KEngineInput::setMouseMapping(c.offsetX, c.offsetY, c.scale);
        pointAtClient(c.clientX, c.clientY);
        EXPECT_EQ(KEngineInput::getMouseX(), c.gameX) << "client x " << c.clientX << " scale " << c.scale;
        EXPECT_EQ(KEngineInput::getMouseY(), c.gameY) << "client y " << c.clientY << " scale " << c.scale;
    }
}

// Each true answer comes from changing a single value, so all three have to be compared. The first
// false relies on the 1:1 mapping left by opening the window.
TEST_F(InputWithWindow, SetMouseMappingTellsWhetherAnythingChanged) {
    EXPECT_FALSE(KEngineInput::setMouseMapping(0, 0, 1.0f));
    EXPECT_TRUE(KEngineInput::setMouseMapping(1, 0, 1.0f));
    EXPECT_TRUE(KEngineInput::setMouseMapping(1, 2, 1.0f));
    EXPECT_TRUE(KEngineInput::setMouseMapping(1, 2, 0.5f));
    EXPECT_FALSE(KEngineInput::setMouseMapping(1, 2, 0.5f));
}

TEST_F(InputWithWindow, SettingTheMousePositionGoesBackThroughTheMapping) {
    KEngineInput::setMouseMapping(80, 0, 0.8f);
    KEngineInput::setMousePosition(0, 0);
    EXPECT_EQ(source.cursor, (Point{320 + 80, 283}));
    KEngineInput::setMousePosition(1023, 767);
    // 1023 / 0.8 = 1278.75 and 767 / 0.8 = 958.75 are cut to whole pixels before the offsets are
    // added.
    EXPECT_EQ(source.cursor, (Point{320 + 1278 + 80, 283 + 958}));
    // 1278 * 0.8 = 1022.4, so reading back gives one less than was set.
    EXPECT_EQ(KEngineInput::getMouseX(), 1022) << "whole client pixels lose a little";

    // A mapping without a usable scale moves the pointer somewhere defined instead of failing.
    for (const float scale : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // These scales lead to a division by zero or to results that are not finite, and
        // converting such a float to an integer is undefined in C++. No value is checked; the
        // calls just have to return.
        KEngineInput::setMouseMapping(5, 5, scale);
        KEngineInput::setMousePosition(10, 10);
        KEngineInput::getMouseX();
        KEngineInput::getMouseY();
    }
}

TEST_F(InputWithWindow, TheCursorIsDrawnWithItsHotSpotOnTheMouse) {
    pointAtClient(100, 50);
    // Drops the calls recorded while the window was opened, so that the exact lists below hold
    // only the drawing.
    window.calls.clear();
    RecordingGraphic* const picture = RecordingGraphic::live().front();
    picture->calls.clear();
    KEngineInput::drawCursor();
    EXPECT_EQ(window.calls.texts(), (std::vector<std::string>{"set2DView(0, 0, 0, 1, false)"}));
    // The 64 x 64 picture lands at (99, 49) for a pointer at (100, 50): the hot spot is one pixel
    // in from its top left corner.
    EXPECT_EQ(picture->calls.texts(), (std::vector<std::string>{"getWidth()", "getHeight()",
                                                                "drawBlended(0, 0, 64, 64, 99, 49, false, false)"}));

    // 40000 is above 32767, the largest signed 16-bit value; less the hot spot it becomes 39999.
    pointAtClient(40000, 0);
    picture->calls.clear();
    KEngineInput::drawCursor();
    EXPECT_EQ(picture->calls.last("drawBlended")->number(4), 39999) << "the full position, no 16-bit wrap";

    KEngineInput::releaseCursorPicture();
    EXPECT_EQ(KEngineInput::getCursorPicture(), nullptr);
    window.calls.clear();
    KEngineInput::drawCursor();
    EXPECT_TRUE(window.calls.calls().empty()) << "nothing without the picture";
}

TEST_F(InputWithWindow, NoPictureWhenTheRendererMakesNone) {
    // With no renderer type, attaching again deletes the picture made in SetUp and gets no new
    // one, so no graphic is left alive.
    KEngineRender::restoreRendererType(-1);
    KEngineInput::attachWindow(&window);
    EXPECT_EQ(KEngineInput::getCursorPicture(), nullptr);
    EXPECT_TRUE(RecordingGraphic::live().empty());
    KEngineInput::drawCursor();
}

TEST(KEngineInputWindow, DestroyingTheWindowReleasesTheCursorAndForgetsTheWindow) {
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    KEngineRender::restoreRendererType(1);
    {
        // The inner block ends both windows while the source and the makers still exist, so the
        // checks after it see what destruction left behind.
        ScriptedGameWindow window;
        ASSERT_TRUE(window.openGameWindow(320, 200, -1, true, "Window", 0));
        EXPECT_EQ(KEngineInput::getInputWindow(), &window);
        EXPECT_EQ(RecordingGraphic::live().size(), 1u);
        ScriptedGameWindow second;
        EXPECT_FALSE(second.openGameWindow(320, 200, -1, true, "Second", 0))
                << "its class cannot be registered again while the first window has it";
    }
    EXPECT_TRUE(RecordingGraphic::live().empty());
    EXPECT_EQ(KEngineInput::getCursorPicture(), nullptr);
    EXPECT_EQ(KEngineInput::getInputWindow(), nullptr);
    EXPECT_EQ(KEngineSystem::getCurrentWindow(), nullptr);
    EXPECT_TRUE(source.system().getWindows().empty());
}

// The system shows the cursor while its count is 0 or more. hideCursor lowers the count at least
// once and until it is negative; showCursor raises it until it is not. The engine's own hidden
// flag is separate from the count.
TEST(KEngineInputCursor, ShowAndHideMoveTheCountAcrossZero) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    EXPECT_EQ(KEngineInput::hideCursor(), -1);
    EXPECT_TRUE(KEngineInput::isCursorHidden());
    EXPECT_FALSE(source.cursorVisible);
    EXPECT_EQ(KEngineInput::hideCursor(), -2) << "already hidden: one step further";

    // Raises the count from -2 to 0 but leaves the hidden flag set, which is how the call below
    // knows to hide again. That stops at -1 and does not restore the former -2.
    KEngineInput::showHiddenCursorForNow();
    EXPECT_EQ(system.getCursorCount(), 0);
    EXPECT_TRUE(KEngineInput::isCursorHidden());
    KEngineInput::hideHiddenCursorAgain();
    EXPECT_EQ(system.getCursorCount(), -1);

    // Pushes the count to -3, so showCursor needs several steps to reach 0.
    system.showCursor(false);
    system.showCursor(false);
    EXPECT_EQ(KEngineInput::showCursor(), 0) << "shows until the count is not negative";
    EXPECT_FALSE(KEngineInput::isCursorHidden());
    KEngineInput::showHiddenCursorForNow();
    KEngineInput::hideHiddenCursorAgain();
    EXPECT_EQ(system.getCursorCount(), 0) << "nothing to do while the engine shows the cursor";
    // From a count of 1, hiding takes two steps to get below zero.
    system.showCursor(true);
    EXPECT_EQ(KEngineInput::hideCursor(), -1);
    KEngineInput::showCursor();
}

TEST(KEngineReleaseHooks, RunInOrderOnceEach) {
    // Static, so the lambdas can use it without a capture; cleared because it would keep its
    // contents if the test were repeated.
    static std::vector<int> ran;
    ran.clear();
    const KEngineReleaseHooks::Hook first = [] {
        ran.push_back(1);
    };
    const KEngineReleaseHooks::Hook second = [] {
        ran.push_back(2);
    };
    // Other code may have registered hooks already, so counts are compared with this one.
    const int32_t before = KEngineReleaseHooks::count();
    KEngineReleaseHooks::add(first);
    KEngineReleaseHooks::add(second);
    // Adding a hook again changes nothing: it is counted once, runs once and keeps its first
    // place.
    KEngineReleaseHooks::add(first);
    EXPECT_EQ(KEngineReleaseHooks::count(), before + 2);
    KEngineReleaseHooks::runAll();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    KEngineReleaseHooks::remove(first);
    KEngineReleaseHooks::remove(second);
    EXPECT_EQ(KEngineReleaseHooks::count(), before);
}

}  // namespace kengine_input_mouse_test
