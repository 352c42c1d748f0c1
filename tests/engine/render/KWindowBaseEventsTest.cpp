/*
 * Drives a game window from a scripted window source and checks which engine events come out,
 * where they are placed and what state the window and the engine's input keep. A test queues input
 * on the source, calls pumpMessages, and then reads the recorder that the window's callback fills;
 * nothing is recorded for queued input before the pump. The fixture opens the window in its
 * ordinary mode, and a derived one opens it in the Direct3D 9 mode, where system keys and the
 * message pump behave differently. Some tests send messages directly and so need no pump, and the
 * last one manages its own objects to outlive the window.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "engine/render/KEngineRender.h"
#include "platform/window/WindowConstants.h"
#include "support/EngineEventRecorder.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"

namespace kwindow_base_events_test {

using namespace platform;

namespace {

// The fields of an event that a case checks; the rest of the record must be as cleared.
struct Expected {
    // The tables below fill these fields by position, so their order matters: a wheel case has to
    // spell out the defaults in between to reach wheelDelta.
    int32_t type;
    uint32_t message;
    int32_t button = 0;
    uint32_t virtualKey = 0;
    // Events that are not about a key are expected to carry 100 here, not 0.
    int32_t keyCode = 100;
    uint8_t charCode8 = 0;
    int32_t charCode = 0;
    int16_t wheelDelta = 0;
};

std::string describe(const KEngineEvent& e) {
    return "type " + std::to_string(e.type) + " message " + std::to_string(e.message) + " button " +
           std::to_string(e.button) + " vk " + std::to_string(e.virtualKey) + " key " + std::to_string(e.keyCode) +
           " c8 " + std::to_string(e.charCode8) + " c " + std::to_string(e.charCode) + " wheel " +
           std::to_string(e.wheelDelta);
}

// Goes through a real event so that the wanted and the received side of a failure message have the
// same layout.
std::string describe(const Expected& e) {
    KEngineEvent event;
    event.type = e.type;
    event.message = e.message;
    event.button = e.button;
    event.virtualKey = e.virtualKey;
    event.keyCode = e.keyCode;
    event.charCode8 = e.charCode8;
    event.charCode = e.charCode;
    event.wheelDelta = e.wheelDelta;
    return describe(event);
}

// Opens a 640 x 480 window for each test, with a known pointer position and an empty record. The
// scripted source stands in for the desktop, so the events depend on the script and not on a user
// or a window manager.
class WindowEvents : public testing::Test {
protected:
    explicit WindowEvents(bool direct3D9 = false) : window(direct3D9) {}

    void SetUp() override {
        KEngineRender::restoreRendererType(1);
        // A fatal failure here makes GoogleTest skip the test body, so the tests may take an open
        // window for granted.
        ASSERT_TRUE(window.openGameWindow(640, 480, -1, true, "Events", 0));
        window.setEventCallback(EngineEventRecorder::callback);
        // The client area of the centred 640 x 480 window starts at (320, 283).
        source.moveMouse(10, 20);
        // Handles the opening messages and the first move now; otherwise they would turn up in the
        // first comparison.
        window.pumpMessages();
        recorder.clear();
    }

    // The engine's input state is static and outlives the fixture, so a cursor hidden by one test
    // would still be hidden in the next.
    void TearDown() override {
        KEngineInput::showCursor();
        KEngineInput::setTouchEmulation(false);
        KEngineInput::resetTouchState();
    }

    // Runs the input, pumps, and compares what came out.
    void expectEvents(const std::string& name, const std::function<void()>& input,
                      const std::vector<Expected>& expected) {
        // Clearing first lets one test run many cases in a row. Positions are not compared here;
        // the placement tests below do that.
        recorder.clear();
        input();
        window.pumpMessages();
        // Guards the indexing below. A fatal assertion leaves just this function, so a caller's
        // loop still goes on to its next case.
        ASSERT_EQ(recorder.events.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            const KEngineEvent& got = recorder.events[i];
            const Expected& want = expected[i];
            const bool same = got.type == want.type && got.message == want.message && got.button == want.button &&
                              got.virtualKey == want.virtualKey && got.keyCode == want.keyCode &&
                              got.charCode8 == want.charCode8 && got.charCode == want.charCode &&
                              got.wheelDelta == want.wheelDelta;
            EXPECT_TRUE(same) << name << " event " << i << ": got " << describe(got) << ", want " << describe(want);
        }
    }

    // Members are built in this order and destroyed in reverse. The source and the makers have to
    // exist before the window uses them, and the recorder must outlive the window that calls it.
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    EngineEventRecorder recorder;
    ScriptedGameWindow window;
};

// The same fixture with the window in its Direct3D 9 mode: Alt, Alt+Enter and F10 arrive as
// events, and the pump empties the whole thread's queue.
class WindowEventsDirect3D9 : public WindowEvents {
protected:
    WindowEventsDirect3D9() : WindowEvents(true) {}
};

}  // namespace

// The cases share one window and run in order, so what one leaves behind reaches the next:
// deactivation comes before activation, and closing comes last because it raises the quit flag.
TEST_F(WindowEvents, MessagesBecomeEvents) {
    const int32_t move = KEngineEventType::mouseMove;
    const int32_t up = KEngineEventType::buttonUp;
    const int32_t down = KEngineEventType::buttonDown;
    const int32_t keyDown = KEngineEventType::keyDown;
    const int32_t keyUp = KEngineEventType::keyUp;
    const int32_t char8 = KEngineEventType::character8;
    const int32_t character = KEngineEventType::character;
    const struct {
        const char* name;
        std::function<void()> input;
        std::vector<Expected> expected;
    } cases[] = {
            {"move", [&] { source.moveMouse(30, 40); }, {{move, WM_MOUSEMOVE}}},
            {"left click",
             [&] {
                 source.pressButton(1);
                 source.releaseButton(1);
             },
             {{down, WM_LBUTTONDOWN, 1}, {up, WM_LBUTTONUP, 1}}},
            {"right click and its context menu",
             [&] {
                 source.pressButton(2);
                 source.releaseButton(2);
             },
             {{down, WM_RBUTTONDOWN, 2}, {up, WM_RBUTTONUP, 2}, {KEngineEventType::contextMenu, WM_CONTEXTMENU}}},
            {"middle click",
             [&] {
                 source.pressButton(3);
                 source.releaseButton(3);
             },
             {{down, WM_MBUTTONDOWN, 3}, {up, WM_MBUTTONUP, 3}}},
            {"left double click: a press goes before the double click",
             [&] {
                 // The second argument is the click count. The second press arrives as one
                 // double-click message but makes two events, a buttonDown and a doubleClick, both
                 // with that message.
                 source.pressButton(1, 1);
                 source.releaseButton(1);
                 source.pressButton(1, 2);
                 source.releaseButton(1);
             },
             {{down, WM_LBUTTONDOWN, 1},
              {up, WM_LBUTTONUP, 1},
              {down, WM_LBUTTONDBLCLK, 1},
              {KEngineEventType::doubleClick, WM_LBUTTONDBLCLK, 1},
              {up, WM_LBUTTONUP, 1}}},
            {"right double click",
             [&] { source.pressButton(2, 2); },
             {{down, WM_RBUTTONDBLCLK, 2}, {KEngineEventType::doubleClick, WM_RBUTTONDBLCLK, 2}}},
            {"wheel away",
             [&] { source.turnWheel(1); },
             {{KEngineEventType::wheel, WM_MOUSEWHEEL, 0, 0, 100, 0, 0, 120}}},
            {"wheel towards the user",
             [&] { source.turnWheel(-1); },
             {{KEngineEventType::wheel, WM_MOUSEWHEEL, 0, 0, 100, 0, 0, -120}}},
            {"letter typed",
             [&] {
                 // Pressing a letter makes no character by itself here, so the script types it
                 // separately. The key events share keyCode 25 but differ in charCode8: 0x1E on
                 // the press, the virtual key 'A' on the release.
                 source.pressKey('A');
                 source.typeCharacter(u'a');
                 source.releaseKey('A');
             },
             {{keyDown, WM_KEYDOWN, 0, 'A', 25, 0x1E},
              {char8, 0, 0, 0, 100, 'a'},
              {character, WM_CHAR, 0, 0, 100, 0, 'a'},
              {keyUp, WM_KEYUP, 0, 'A', 25, 'A'}}},
            {"escape makes its character",
             [&] { source.tapKey(VK_ESCAPE); },
             {{keyDown, WM_KEYDOWN, 0, VK_ESCAPE, 24, 0x01},
              {char8, 0, 0, 0, 100, 27},
              {character, WM_CHAR, 0, 0, 100, 0, 27},
              {keyUp, WM_KEYUP, 0, VK_ESCAPE, 24, VK_ESCAPE}}},
            {"control and a letter",
             [&] {
                 // Unlike a plain letter, a letter under Ctrl makes its character without
                 // typeCharacter: C is the third letter, hence 3.
                 source.pressKey(VK_CONTROL);
                 source.tapKey('C');
                 source.releaseKey(VK_CONTROL);
             },
             {{keyDown, WM_KEYDOWN, 0, VK_CONTROL, 9, 0x1D},
              {keyDown, WM_KEYDOWN, 0, 'C', 27, 0x2E},
              {char8, 0, 0, 0, 100, 3},
              {character, WM_CHAR, 0, 0, 100, 0, 3},
              {keyUp, WM_KEYUP, 0, 'C', 27, 'C'},
              {keyUp, WM_KEYUP, 0, VK_CONTROL, 9, VK_CONTROL}}},
            {"shift reads back as 6",
             [&] { source.pressKey(VK_SHIFT); },
             {{keyDown, WM_KEYDOWN, 0, VK_SHIFT, 6, 0x2A}}},
            {"a character beyond 255 has no 8-bit event",
             [&] { source.typeCharacter(u'\u0416'); },
             {{character, WM_CHAR, 0, 0, 100, 0, 0x416}}},
            {"character 255 still has one",
             [&] { source.typeCharacter(u'\u00ff'); },
             {{char8, 0, 0, 0, 100, 0xFF}, {character, WM_CHAR, 0, 0, 100, 0, 0xFF}}},
            {"F10 is an accelerator that nothing handles", [&] { source.tapKey(VK_F10); }, {}},
            {"alt and enter give nothing",
             [&] {
                 // In this mode the combination is swallowed whole, even the press and release of
                 // Alt; the Direct3D 9 test below expects four events for the same input.
                 source.pressKey(VK_MENU);
                 source.tapKey(VK_RETURN);
                 source.releaseKey(VK_MENU);
             },
             {}},
            {"deactivation",
             [&] { source.unfocusWindow(window.getWindowHandle()); },
             {{KEngineEventType::deactivated, WM_ACTIVATE}}},
            {"activation",
             [&] { source.focusWindow(window.getWindowHandle()); },
             {{KEngineEventType::activated, WM_ACTIVATE}}},
            {"closing makes no event", [&] { source.closeWindow(window.getWindowHandle()); }, {}},
    };
    for (const auto& c : cases) {
        expectEvents(c.name, c.input, c.expected);
        // The shift case checks the press alone. The key is let go here, or it would still be held
        // in the later cases; the release event it makes is wiped by the next clear.
        if (c.expected.size() == 1 && c.expected[0].virtualKey == VK_SHIFT) {
            source.releaseKey(VK_SHIFT);
            window.pumpMessages();
        }
    }
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(source.system().isWindow(window.getWindowHandle())) << "closing leaves the window open";
}

// Input arrives in bursts: the pointer has often moved on by the time a queued message is
// handled. Each mouse message is placed where it happened, mapped as the pointer is.
TEST_F(WindowEvents, MouseEventsArePlacedWhereTheyHappened) {
    const int32_t move = KEngineEventType::mouseMove;
    const int32_t down = KEngineEventType::buttonDown;
    const int32_t up = KEngineEventType::buttonUp;
    // Like Expected, but for positions: the type is kept to show which event was misplaced.
    struct Placed {
        int32_t type;
        int32_t x;
        int32_t y;
    };
    const struct {
        const char* name;
        std::function<void()> input;
        std::vector<Placed> expected;
    } cases[] = {
            {"a press, then the pointer moves on",
             [&] {
                 // By the time of the pump the pointer is already at (70, 90). A press that asked
                 // for the current pointer would report that and not (30, 40).
                 source.moveMouse(30, 40);
                 source.pressButton(1);
                 source.moveMouse(70, 90);
             },
             {{move, 30, 40}, {down, 30, 40}, {move, 70, 90}}},
            {"a click, then the next click elsewhere",
             [&] {
                 source.moveMouse(30, 40);
                 source.pressButton(1);
                 source.releaseButton(1);
                 source.moveMouse(400, 300);
                 source.pressButton(1);
                 source.releaseButton(1);
             },
             {{move, 30, 40}, {down, 30, 40}, {up, 30, 40}, {move, 400, 300}, {down, 400, 300}, {up, 400, 300}}},
            {"a double click, then the pointer moves on",
             [&] {
                 source.moveMouse(12, 34);
                 source.pressButton(1, 2);
                 source.moveMouse(200, 100);
             },
             {{move, 12, 34}, {down, 12, 34}, {KEngineEventType::doubleClick, 12, 34}, {move, 200, 100}}},
            {"the wheel, which carries a screen position",
             [&] {
                 // Other mouse messages carry client coordinates, the wheel carries screen ones:
                 // client (30, 40) is screen (350, 323) here and has to be converted back before
                 // it is mapped.
                 source.moveMouse(30, 40);
                 source.turnWheel(1);
                 source.moveMouse(70, 90);
             },
             {{move, 30, 40}, {KEngineEventType::wheel, 30, 40}, {move, 70, 90}}},
            {"left of and above the window: (client + 0.5) truncated towards zero",
             [&] {
                 // Truncation moves negative positions by one: -5 + 0.5 = -4.5 becomes -4 and -7 +
                 // 0.5 = -6.5 becomes -6, while 1 + 0.5 still becomes 1.
                 source.moveMouse(-5, -7);
                 source.pressButton(3);
                 source.moveMouse(1, 1);
             },
             {{move, -4, -6}, {down, -4, -6}, {move, 1, 1}}},
    };
    for (const auto& c : cases) {
        recorder.clear();
        c.input();
        window.pumpMessages();
        ASSERT_EQ(recorder.events.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const KEngineEvent& got = recorder.events[i];
            EXPECT_EQ(got.type, c.expected[i].type) << c.name << " event " << i;
            EXPECT_EQ(got.x, c.expected[i].x) << c.name << " event " << i;
            EXPECT_EQ(got.y, c.expected[i].y) << c.name << " event " << i;
        }
    }
}

TEST_F(WindowEvents, APositionCarriedByAMessageIsMappedAsThePointerIs) {
    ASSERT_TRUE(KEngineInput::setMouseMapping(10, 20, 2.0f));
    source.moveMouse(30, 40);
    // Read before the pointer moves on, so that the events can be compared with what the pointer
    // itself gave at that spot.
    const int32_t pointerX = KEngineInput::getMouseX();
    const int32_t pointerY = KEngineInput::getMouseY();
    source.pressButton(1);
    source.moveMouse(300, 200);
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(pointerX, 41) << "(30 + 0.5 - 10) x 2";
    EXPECT_EQ(pointerY, 41) << "(40 + 0.5 - 20) x 2";
    // The first two events are the move and the press at the old spot. The third is the later
    // move: (300 + 0.5 - 10) x 2 = 581 and (200 + 0.5 - 20) x 2 = 361.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(recorder.events[i].x, pointerX) << "event " << i;
        EXPECT_EQ(recorder.events[i].y, pointerY) << "event " << i;
    }
    EXPECT_EQ(recorder.events[2].x, 581);
    EXPECT_EQ(recorder.events[2].y, 361);
}

// A window manager sized the 640 x 480 window: its whole client area, stretched or squeezed on each
// axis, maps onto the game, for the events and for the pointer alike.
TEST_F(WindowEvents, AWindowSizedFromOutsideMapsItsWholeClientAreaOntoTheGame) {
    // The new client size is read from the message. It is queued ahead of the mouse input, so the
    // scale is in force when the move and the press are handled.
    source.system().postMessage(window.getWindowHandle(), WM_SIZE, SIZE_RESTORED, makeLParam(1280, 240));
    source.moveMouse(320, 120);
    source.pressButton(1);
    window.pumpMessages();
    // The size message makes no engine event of its own, so just the move and the press are
    // counted.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].type, KEngineEventType::buttonDown);
    EXPECT_EQ(recorder.events[1].x, 160) << "(320 + 0.5) x 640 / 1280";
    EXPECT_EQ(recorder.events[1].y, 241) << "(120 + 0.5) x 480 / 240";
    EXPECT_EQ(KEngineInput::getMouseX(), 160);
    EXPECT_EQ(KEngineInput::getMouseY(), 241);

    // Back to the game's size: one to one again.
    source.system().postMessage(window.getWindowHandle(), WM_SIZE, SIZE_RESTORED, makeLParam(640, 480));
    window.pumpMessages();
    // The pointer has not moved since; the same client position (320, 120) now reads differently
    // because the scale is back to 1.
    EXPECT_EQ(KEngineInput::getMouseX(), 320);
    EXPECT_EQ(KEngineInput::getMouseY(), 120);
}

TEST_F(WindowEvents, OtherEventsTakeThePointerWhenHandledAndTheRestIsCleared) {
    source.moveMouse(30, 40);
    // Setting the cursor directly queues no move message, so only a fresh look at the pointer can
    // find client (55, 66).
    source.cursor = Point{320 + 55, 283 + 66};  // moved again before the messages are handled
    source.typeCharacter(u'x');
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].x, 30);
    EXPECT_EQ(recorder.events[0].y, 40);
    EXPECT_EQ(recorder.events[0].lParam, makeLParam(30, 40)) << "lParam is passed on as it came";
    // The 8-bit character event goes out ahead of the full one and carries neither a position nor
    // a message, even though the same WM_CHAR caused both.
    const KEngineEvent& char8 = recorder.events[1];
    EXPECT_EQ(char8.x, 0);
    EXPECT_EQ(char8.y, 0);
    EXPECT_EQ(char8.message, 0u);
    EXPECT_EQ(char8.lParam, 0);
    EXPECT_EQ(recorder.events[2].x, 55);
    EXPECT_EQ(recorder.events[2].y, 66);
    for (const KEngineEvent& event : recorder.events) {
        EXPECT_EQ(event.touchCount, 0);
        EXPECT_EQ(event.previousX, 0);
        for (const int32_t word : event.reserved) {
            EXPECT_EQ(word, 0);
        }
    }
}

TEST_F(WindowEvents, PositionsAreSixteenBitValues) {
    // The cursor is set directly because a mouse message could not carry these values: each half
    // of its lParam holds 16 bits. The character lies beyond 255, so it makes a single event.
    source.cursor = Point{320 + 40000, 283 - 70000};
    source.typeCharacter(u'\u0416');
    window.pumpMessages();
    // Set after the first pump, so the first event is still mapped one to one. For the second,
    // (10000 + 0.5) x 4 = 40002 and (-10000 + 0.5) x 4 = -39998, and both wrap when stored in 16
    // bits.
    ASSERT_TRUE(KEngineInput::setMouseMapping(0, 0, 4.0f));
    source.system().postMessage(window.getWindowHandle(), WM_MOUSEMOVE, 0, makeLParam(10000, -10000));
    window.pumpMessages();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].x, 40000 - 65536);
    EXPECT_EQ(recorder.events[0].y, -69999 + 65536) << "(client + 0.5) truncated towards zero";
    EXPECT_EQ(recorder.events[1].x, 40002 - 65536);
    EXPECT_EQ(recorder.events[1].y, -39998 + 65536);
}

TEST_F(WindowEventsDirect3D9, SystemKeysAreKeysAndAltEnterHasItsOwnEvent) {
    expectEvents("alt enter",
                 [&] {
                     // While Alt is down the keys arrive as system key messages. Enter's press
                     // becomes altEnter in place of keyDown, but its release stays an ordinary
                     // keyUp.
                     source.pressKey(VK_MENU);
                     source.tapKey(VK_RETURN);
                     source.releaseKey(VK_MENU);
                 },
                 {{KEngineEventType::keyDown, WM_SYSKEYDOWN, 0, VK_MENU, 77, 0x38},
                  {KEngineEventType::altEnter, WM_SYSKEYDOWN, 0, VK_RETURN, 7, 0x1C},
                  {KEngineEventType::keyUp, WM_SYSKEYUP, 0, VK_RETURN, 7, VK_RETURN},
                  {KEngineEventType::keyUp, WM_SYSKEYUP, 0, VK_MENU, 77, VK_MENU}});
    expectEvents("F10", [&] { source.tapKey(VK_F10); },
                 {{KEngineEventType::keyDown, WM_SYSKEYDOWN, 0, VK_F10, 19, 0x44},
                  {KEngineEventType::keyUp, WM_SYSKEYUP, 0, VK_F10, 19, VK_F10}});
    // Without an accelerator table nothing takes F10 out of the queue before it becomes a key
    // event.
    EXPECT_EQ(window.getAccelerators(), nullptr);
}

TEST_F(WindowEventsDirect3D9, ThePumpTakesEveryMessageOfTheThread) {
    const WindowHandle other = source.makeRecordingWindow();
    source.system().postMessage(other, 0x0400, 0, 0);
    window.pumpMessages();
    Message message;
    // A null window looks at the whole thread's queue, so the other window's message must be gone
    // as well.
    EXPECT_FALSE(source.system().peekMessage(message, nullptr, PM_NOREMOVE));
}

TEST_F(WindowEvents, ThePumpTakesOnlyItsOwnMessages) {
    const WindowHandle other = source.makeRecordingWindow();
    source.system().postMessage(other, 0x0400, 0, 0);
    window.pumpMessages();
    Message message;
    // PM_NOREMOVE leaves the message in place. A pump that filters by its own window must not
    // swallow it, or the other window would never see it.
    ASSERT_TRUE(source.system().peekMessage(message, nullptr, PM_NOREMOVE));
    EXPECT_EQ(message.window, other);
}

TEST_F(WindowEvents, AHookThatRefusesStopsTheEventButNotTheWindowsOwnHandling) {
    // Static so that the lambda can reach it without a capture. It keeps its contents when the
    // test is repeated in one process, hence the clear.
    static std::vector<uint32_t> hooked;
    hooked.clear();
    window.setMessageHook([](WindowHandle, uint32_t message, WParam, LParam) {
        hooked.push_back(message);
        return false;
    });
    source.tapKey('A');
    source.closeWindow(window.getWindowHandle());
    window.pumpMessages();
    EXPECT_TRUE(recorder.events.empty());
    // The refused WM_CLOSE makes no event but still raises the quit flag, so the window's own
    // handling runs after a refusal by the hook.
    EXPECT_EQ(hooked, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_CLOSE}));
    EXPECT_TRUE(window.isQuitRequested());

    // The quit flag is still up from the close, yet the pump goes on delivering events once the
    // hook agrees.
    window.setMessageHook([](WindowHandle, uint32_t, WParam, LParam) { return true; });
    source.tapKey('A');
    window.pumpMessages();
    EXPECT_EQ(recorder.types(), (std::vector<int32_t>{KEngineEventType::keyDown, KEngineEventType::keyUp}));
}

TEST_F(WindowEvents, ACallbackThatRefusesSkipsTheWindowsOwnHandling) {
    // Returning false from the callback keeps the message from the default procedure, which is
    // what turns a right release into a context menu.
    recorder.answerFor = [](const KEngineEvent& event) {
        return event.type != KEngineEventType::buttonUp;
    };
    source.pressButton(2);
    source.releaseButton(2);
    window.pumpMessages();
    EXPECT_EQ(recorder.types(), (std::vector<int32_t>{KEngineEventType::buttonDown, KEngineEventType::buttonUp}))
            << "no context menu: the default procedure never saw the release";

    recorder.clear();
    recorder.answerFor = [](const KEngineEvent& event) {
        return event.type != KEngineEventType::buttonDown;
    };
    // A single double-click message produces both events. Refusing the first does not hold back
    // the second.
    source.pressButton(1, 2);
    window.pumpMessages();
    EXPECT_EQ(recorder.types(), (std::vector<int32_t>{KEngineEventType::buttonDown, KEngineEventType::doubleClick}))
            << "the answer for the press sent before a double click is ignored";
}

TEST_F(WindowEvents, DeactivationShowsTheHiddenCursorAndSkipsOneWait) {
    KEngineInput::hideCursor();
    const Rect clip{0, 0, 10, 10};
    // A clip region confines the pointer; it has to be lifted on deactivation, or the pointer
    // would stay caught while another window is in use.
    source.system().clipCursor(&clip);
    source.unfocusWindow(window.getWindowHandle());
    window.pumpMessages();
    // The system shows the cursor while its display count is 0 or more. Deactivation raises the
    // count but leaves the engine's own wish to hide it alone, which is how activation knows to
    // hide it again.
    EXPECT_GE(source.system().getCursorCount(), 0);
    EXPECT_TRUE(KEngineInput::isCursorHidden()) << "the engine still hides it";
    EXPECT_FALSE(source.system().getClipCursor().has_value());
    EXPECT_TRUE(window.willSkipInactiveWait());

    source.focusWindow(window.getWindowHandle());
    window.pumpMessages();
    EXPECT_LT(source.system().getCursorCount(), 0);
}

TEST_F(WindowEvents, TheFrameShowsTheHiddenCursorUntilThePointerComesBack) {
    KEngineInput::hideCursor();
    EXPECT_TRUE(window.isCursorInWindow());
    // Leaving the client area is treated as moving onto the frame: the cursor shows there although
    // the engine hides it, and the next move inside the window lowers the count again.
    source.leaveWindow(window.getWindowHandle());
    window.pumpMessages();
    EXPECT_TRUE(window.isCursorOverFrame());
    EXPECT_FALSE(window.isCursorInWindow());
    EXPECT_GE(source.system().getCursorCount(), 0);
    source.moveMouse(5, 5);
    window.pumpMessages();
    EXPECT_FALSE(window.isCursorOverFrame());
    EXPECT_TRUE(window.isCursorInWindow());
    EXPECT_LT(source.system().getCursorCount(), 0);
}

TEST_F(WindowEvents, ScreenSaverAndMonitorPowerAreRefused) {
    WindowSystem& system = source.system();
    EXPECT_EQ(system.sendMessage(window.getWindowHandle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // The low four bits of a system command may be in use, so a plain comparison with
    // SC_MONITORPOWER would miss this one. An answer of 0 marks the command as dealt with.
    EXPECT_EQ(system.sendMessage(window.getWindowHandle(), WM_SYSCOMMAND, SC_MONITORPOWER | 2, 0), 0);
    EXPECT_FALSE(window.isQuitRequested());
    // sendMessage runs the window procedure at once, so the flag can be checked without a pump.
    system.sendMessage(window.getWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(window.isQuitRequested()) << "other commands reach the default procedure";
}

TEST_F(WindowEvents, DestroyingTheWindowSetsTheQuitFlag) {
    // Only the message is sent; the platform window is not destroyed by it. The answer of 1 comes
    // from the window's own handler.
    EXPECT_EQ(source.system().sendMessage(window.getWindowHandle(), WM_DESTROY, 0, 0), 1);
    EXPECT_TRUE(window.isQuitRequested());
    Message message;
    // getMessage returns false when it takes WM_QUIT from the queue, which is the usual end of a
    // message loop.
    EXPECT_FALSE(source.system().getMessage(message, nullptr)) << "the quit message was posted";
}

TEST_F(WindowEvents, TerminatePostsQuit) {
    window.terminate();
    EXPECT_TRUE(window.isQuitRequested());
    Message message;
    // The quit message is already queued before any pump, next to the flag, so a loop that watches
    // either one will stop.
    ASSERT_TRUE(source.system().peekMessage(message, nullptr, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
}

// Does without the fixture because the window object has to die while the source and the platform
// window live on.
TEST(WindowBaseLifetime, AWindowLeftBehindNoLongerReachesItsObject) {
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    KEngineRender::restoreRendererType(1);
    WindowHandle handle = nullptr;
    {
        ScriptedGameWindow window;
        ASSERT_TRUE(window.openGameWindow(320, 200, -1, true, "Left", 0));
        // Makes the object leave its platform window open when it is destroyed, so that the handle
        // can be tested afterwards.
        window.keepPlatformWindow = true;
        handle = window.getWindowHandle();
        EXPECT_NE(source.system().getUserData(handle), nullptr);
    }
    ASSERT_TRUE(source.system().isWindow(handle));
    // The user data is the link from the platform window to its object. It must be null by now, or
    // the messages dispatched below would reach a destroyed object.
    EXPECT_EQ(source.system().getUserData(handle), nullptr);
    // The key is aimed at the handle explicitly, so the messages are sure to go to the window left
    // behind.
    source.tapKey('A', handle);
    Message message;
    while (source.system().peekMessage(message, nullptr, PM_REMOVE)) {
        source.system().dispatchMessage(message);  // reaches the default procedure only
    }
    // The object has given up the window, so the test destroys it itself; success also shows that
    // the handle was still valid.
    EXPECT_TRUE(source.system().destroyWindow(handle));
}

}  // namespace kwindow_base_events_test
