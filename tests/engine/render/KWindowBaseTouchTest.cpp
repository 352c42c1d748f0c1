/*
 * Checks how a window with touch emulation turns left-button input into touch events and then
 * derives mouse events from those touches. Scripted input is queued on the source, translated when
 * the window pumps, and collected by the recorder through the event callback. The button release
 * that follows a touch is held back and sent by a later flip, so the tests move the clock and flip
 * to bring it out. Touch state is static in KEngineInput, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "engine/render/KEngineRender.h"
#include "platform/window/WindowConstants.h"
#include "support/EngineEventRecorder.h"
#include "support/ManualClock.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"

namespace kwindow_base_touch_test {

using namespace platform;

namespace {

// What a touch-emulating window sends, in a compact form.
struct Sent {
    int32_t type;
    int32_t x;
    int32_t y;
    bool operator==(const Sent&) const = default;
};

// Lets a failed comparison print readable values; GoogleTest would otherwise show the raw bytes of
// the record.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << "{" << sent.type << ", " << sent.x << ", " << sent.y << "}";
}

class TouchEmulation : public testing::Test {
protected:
    void SetUp() override {
        KEngineRender::restoreRendererType(1);
        ASSERT_TRUE(window.openGameWindow(640, 480, -1, true, "Touch", 0));
        window.setEventCallback(EngineEventRecorder::callback);
        window.setTouchEmulation(true);
        KEngineInput::resetTouchState();
        clock.advance(1000);
        // Flip and clear come last, so that nothing sent while the window opened and was set up
        // counts in a test.
        window.flipBackBuffer(false);
        recorder.clear();
    }

    void TearDown() override {
        // Emulation is also visible through KEngineInput, so it would stay on for later tests if
        // only the window went away.
        window.setTouchEmulation(false);
        KEngineInput::resetTouchState();
    }

    // Touch events by their touch position, the others by their mouse position.
    std::vector<Sent> sent() {
        // Scripted input stays queued until the window pumps, so without this the newest events
        // would be missing. Clearing at the end makes each call return only what came since the
        // one before.
        window.pumpMessages();
        std::vector<Sent> out;
        for (const KEngineEvent& e : recorder.events) {
            const bool touch = e.type == KEngineEventType::touch || e.type == KEngineEventType::doubleTap;
            out.push_back(Sent{e.type, touch ? e.touchX : e.x, touch ? e.touchY : e.y});
        }
        recorder.clear();
        return out;
    }

    void flipAfter(int32_t milliseconds) {
        clock.advance(milliseconds);
        window.flipBackBuffer(false);
    }

    // Throws away the events of the tap but does not flip, so the delayed release is still pending
    // afterwards.
    void tapAt(int32_t x, int32_t y) {
        source.moveMouse(x, y);
        source.pressButton(1);
        source.releaseButton(1);
        sent();
    }

    ManualClock clock;
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    EngineEventRecorder recorder;
    ScriptedGameWindow window;
};

constexpr int32_t kTouch = KEngineEventType::touch;
constexpr int32_t kDown = KEngineEventType::buttonDown;
constexpr int32_t kUp = KEngineEventType::buttonUp;
constexpr int32_t kMove = KEngineEventType::mouseMove;

}  // namespace

TEST_F(TouchEmulation, OnlyTheLeftButtonTouches) {
    EXPECT_TRUE(window.isTouchEmulation());
    EXPECT_TRUE(KEngineInput::isTouchEmulation());
    source.moveMouse(10, 20);
    source.pressButton(2);
    source.releaseButton(2);
    source.pressButton(3);
    source.releaseButton(3);
    EXPECT_EQ(sent(), (std::vector<Sent>{{KEngineEventType::contextMenu, 10, 20}}))
            << "no move, press or release without a touch; the context menu passes";
}

// Follows one touch from press to late release. The touch event is the translated original and
// keeps its window message; the mouse events are built anew, with message 0. The previous position
// is -1, -1 at the beginning, as there is no earlier point.
TEST_F(TouchEmulation, ATapIsABeginMovesAnEndAndALateRelease) {
    source.moveMouse(10, 20);
    source.pressButton(1);
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 3u);
    const KEngineEvent& begin = recorder.events[0];
    EXPECT_EQ(begin.type, kTouch);
    EXPECT_EQ(begin.touchPhase, KTouchPhase::begin);
    EXPECT_EQ(begin.touchCount, 1);
    EXPECT_EQ(begin.touchIndex, 0);
    EXPECT_EQ(begin.tapCount, 1);
    EXPECT_EQ(begin.touchX, 10);
    EXPECT_EQ(begin.touchY, 20);
    EXPECT_EQ(begin.previousX, -1);
    EXPECT_EQ(begin.previousY, -1);
    // A touch carries its position in touchX and touchY; the mouse fields stay 0.
    EXPECT_EQ(begin.x, 0);
    EXPECT_EQ(begin.y, 0);
    EXPECT_EQ(begin.message, WM_LBUTTONDOWN);
    EXPECT_EQ(recorder.events[1].type, kDown);
    EXPECT_EQ(recorder.events[1].button, 1);
    EXPECT_EQ(recorder.events[2].type, kMove);
    EXPECT_EQ(recorder.events[2].button, 0);
    EXPECT_EQ(recorder.events[2].message, 0u) << "synthetic events are fresh records";
    recorder.clear();

    source.moveMouse(15, 25);
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].touchPhase, KTouchPhase::move);
    EXPECT_EQ(recorder.events[0].previousX, 10);
    EXPECT_EQ(recorder.events[0].previousY, 20);
    EXPECT_EQ((Sent{recorder.events[1].type, recorder.events[1].x, recorder.events[1].y}), (Sent{kMove, 15, 25}));
    recorder.clear();

    source.releaseButton(1);
    window.pumpMessages();
    // Lifting the finger gives just the touch end. The button release is missing here on purpose
    // and comes from a flip.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].touchPhase, KTouchPhase::end);
    EXPECT_EQ(recorder.events[0].previousX, 15);
    recorder.clear();

    // The steps add up to 10, 19 and 20 ms after the touch ended, which places the release at
    // exactly 20.
    flipAfter(10);
    EXPECT_TRUE(sent().empty()) << "10 ms after the finger lifted";
    flipAfter(9);
    EXPECT_TRUE(sent().empty()) << "19 ms";
    flipAfter(1);
    EXPECT_EQ(recorder.types(), (std::vector<int32_t>{kUp, kMove}));
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ((Sent{kUp, recorder.events[0].x, recorder.events[0].y}), (Sent{kUp, 15, 25}));
    EXPECT_EQ(recorder.events[0].button, 1);
    // After the release the mouse is moved far outside the game, so that nothing stays hovered
    // where the finger was.
    EXPECT_EQ((Sent{kMove, recorder.events[1].x, recorder.events[1].y}), (Sent{kMove, -1000, -1000}));
    recorder.clear();
    flipAfter(50);
    EXPECT_TRUE(sent().empty()) << "released once";
}

TEST_F(TouchEmulation, AMoveWithoutATouchIsNothing) {
    source.moveMouse(1, 2);
    source.moveMouse(3, 4);
    EXPECT_TRUE(sent().empty());
}

// The limit is exclusive: a press 499 ms after the first is a double tap, one after 500 ms is not.
// The second press may also be slightly off, here by two pixels each way.
TEST_F(TouchEmulation, ASecondTapWithin500MillisecondsIsADoubleTap) {
    tapAt(10, 20);
    flipAfter(25);
    sent();
    // The flip above already used 25 of the 499 ms.
    clock.advance(474);  // 499 ms after the first press
    source.moveMouse(12, 22);
    sent();
    source.pressButton(1);
    // The double tap comes before the touch it belongs to, and the double click after the mouse
    // events made from that touch.
    EXPECT_EQ(sent(), (std::vector<Sent>{{KEngineEventType::doubleTap, 12, 22},
                                         {kTouch, 12, 22},
                                         {kDown, 12, 22},
                                         {kMove, 12, 22},
                                         {KEngineEventType::doubleClick, 12, 22}}));
    source.releaseButton(1);
    flipAfter(25);
    sent();

    // The double tap used up the tap: the next one is a first tap again, however soon.
    clock.advance(1);
    source.pressButton(1);
    EXPECT_EQ(sent(), (std::vector<Sent>{{kTouch, 12, 22}, {kDown, 12, 22}, {kMove, 12, 22}}));
    source.releaseButton(1);
    flipAfter(25);
    sent();
    clock.advance(475);  // 500 ms after that press
    source.pressButton(1);
    EXPECT_EQ(sent(), (std::vector<Sent>{{kTouch, 12, 22}, {kDown, 12, 22}, {kMove, 12, 22}}));
}

// The release is long overdue after 600 ms, but no flip came to send it, and pumping alone does
// not. The new press must send it first, at the old position, or the game would see two presses in
// a row. The 600 ms also rule out a double tap.
TEST_F(TouchEmulation, ANewPressReleasesAPendingOneFirst) {
    tapAt(10, 20);
    clock.advance(600);
    source.moveMouse(30, 40);
    sent();
    source.pressButton(1);
    EXPECT_EQ(sent(),
              (std::vector<Sent>{
                      {kUp, 10, 20}, {kMove, -1000, -1000}, {kTouch, 30, 40}, {kDown, 30, 40}, {kMove, 30, 40}}));
}

// A finger cannot lift in a window that has lost the focus, so the deactivation itself is turned
// into the touch end: one event, still with the activation message, and no separate deactivation.
TEST_F(TouchEmulation, DeactivationEndsATouch) {
    source.moveMouse(10, 20);
    source.pressButton(1);
    sent();
    source.unfocusWindow(window.getWindowHandle());
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].type, kTouch);
    EXPECT_EQ(recorder.events[0].touchPhase, KTouchPhase::end);
    EXPECT_EQ(recorder.events[0].message, WM_ACTIVATE);
    recorder.clear();
    source.focusWindow(window.getWindowHandle());
    source.unfocusWindow(window.getWindowHandle());
    window.pumpMessages();
    EXPECT_EQ(recorder.types(), (std::vector<int32_t>{KEngineEventType::activated, KEngineEventType::deactivated}))
            << "without a touch, a deactivation stays one";
}

// The first flip is past the 20 ms but has nobody to tell. It must keep the release pending, or
// the game would miss it and see the button held down.
TEST_F(TouchEmulation, NoReleaseWithoutACallback) {
    tapAt(10, 20);
    window.setEventCallback(nullptr);
    flipAfter(30);
    window.setEventCallback(EngineEventRecorder::callback);
    flipAfter(30);
    EXPECT_EQ(sent(), (std::vector<Sent>{{kUp, 10, 20}, {kMove, -1000, -1000}}))
            << "the tick waits for a window with a callback";
}

// Calls the static functions directly, without a window. Translation rewrites the record in place:
// a left press becomes a touch, the release of another button becomes nothing, and unrelated
// events such as the wheel pass unchanged.
TEST(TouchEmulationFunctions, WorkOnRecordsAndTolerateNoCallback) {
    ManualClock clock;
    KEngineInput::resetTouchState();
    KEngineEvent press;
    press.type = KEngineEventType::buttonDown;
    press.button = 1;
    press.x = 7;
    press.y = 8;
    KEngineInput::translateTouchEvent(press, nullptr);
    EXPECT_EQ(press.type, KEngineEventType::touch);
    // Needs the touch record made by the translation above. With no callback there is nothing to
    // check except that the call returns; the same goes for the tick below.
    KEngineInput::emitMouseFromTouch(press, nullptr);
    KEngineEvent release;
    release.type = KEngineEventType::buttonUp;
    release.button = 2;
    KEngineInput::translateTouchEvent(release, nullptr);
    EXPECT_EQ(release.type, KEngineEventType::none) << "only the left button ends a touch";
    KEngineEvent wheel;
    wheel.type = KEngineEventType::wheel;
    KEngineInput::translateTouchEvent(wheel, nullptr);
    EXPECT_EQ(wheel.type, KEngineEventType::wheel);
    KEngineInput::tickTouchRelease(100, nullptr);
    // Leaves no touch from the press above behind for later tests.
    KEngineInput::resetTouchState();
}

}  // namespace kwindow_base_touch_test
