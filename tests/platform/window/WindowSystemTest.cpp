/*
 * Drives the window system from a scripted platform and checks the messages, state and platform
 * calls that come of it. A test makes its windows, feeds keys, mouse or focus changes through the
 * source, then empties the queue in one of two ways: drain lists the queued messages without
 * dispatching them, while pump translates and dispatches them and lists what the window procedure
 * recorded. The source's received list also holds messages sent straight to the procedure, which a
 * drain does not return. Tests therefore drain or clear that list after making windows, so that
 * the messages of creation and activation do not mix with those under test.
 */
#include <gtest/gtest.h>

#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "support/ScriptedWindowSource.h"

namespace window_system_test {

using namespace platform;

namespace {

// The tests add small offsets to it, so that posted messages can be told apart by number alone.
constexpr uint32_t kPrivate = 0x0400;  // WM_USER, free for the tests

// Takes the messages off the queue without translating or dispatching them, so the result shows
// what was queued and no WM_CHAR is added. With a null filter it takes the messages of all windows
// and those of no window; tests also call it just to start from an empty queue.
std::vector<uint32_t> drain(WindowSystem& system, WindowHandle filter = nullptr) {
    std::vector<uint32_t> messages;
    Message message;
    while (system.peekMessage(message, filter, PM_REMOVE)) {
        messages.push_back(message.message);
        // Peek returns true for WM_QUIT too, unlike getMessage, so the loop has to look for it to
        // end there.
        if (message.message == WM_QUIT) {
            break;
        }
    }
    return messages;
}

// Takes every message as a message loop does (translate, dispatch) and returns the order in which
// the window procedure saw them.
std::vector<ScriptedWindowSource::Received> pump(ScriptedWindowSource& source) {
    // Records of earlier calls, such as the activation sent while a window was made, would
    // otherwise stand before those of this pump.
    source.received.clear();
    Message message;
    while (source.system().peekMessage(message, nullptr, PM_REMOVE)) {
        // Translating comes before dispatching, as in any Windows message loop: the character is
        // made from the key message, and must be in the queue ahead of the key's release, which is
        // often waiting there already.
        source.system().translateMessage(message);
        source.system().dispatchMessage(message);
    }
    return source.received;
}

// Keeps the message numbers alone, so that a whole sequence can be compared with a plain list
// where windows and parameters do not matter.
std::vector<uint32_t> numbers(const std::vector<ScriptedWindowSource::Received>& received) {
    std::vector<uint32_t> out;
    for (const auto& r : received) {
        out.push_back(r.message);
    }
    return out;
}

}  // namespace

TEST(WindowSystem, ClassesAreRegisteredOnceAndStayWhileTheyHaveWindows) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    EXPECT_TRUE(system.registerClass(WindowClass{u"game", CS_DBLCLKS, ScriptedWindowSource::recordingProcedure}));
    // The name alone decides: a second class called "game" is refused although its style differs.
    // The next one has a free name and is refused for its missing procedure.
    EXPECT_FALSE(system.registerClass(WindowClass{u"game", 0, ScriptedWindowSource::recordingProcedure}));
    EXPECT_FALSE(system.registerClass(WindowClass{u"none", 0, nullptr}));
    EXPECT_TRUE(system.isClassRegistered(u"game"));

    WindowCreation creation;
    creation.className = u"nobody";
    EXPECT_EQ(system.createWindow(creation), nullptr);
    creation.className = u"game";
    creation.width = 200;
    creation.height = 100;
    const WindowHandle window = system.createWindow(creation);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(system.unregisterClass(u"game")) << "a window of it exists";
    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"game"));
    // The class went with the call before, so the name is no longer known.
    EXPECT_FALSE(system.unregisterClass(u"game"));
}

TEST(WindowSystem, CreationFailsWhenThePlatformCannotMakeTheWindow) {
    ScriptedWindowSource source;
    // Must be set before the window is asked for, as the source fails the creation itself. The
    // refused window must not stay behind in the system's list either.
    source.failWindowCreation = true;
    EXPECT_EQ(source.makeRecordingWindow(), nullptr);
    EXPECT_TRUE(source.system().getWindows().empty());
}

TEST(WindowSystem, PeekKeepsOrderFiltersByWindowAndLeavesQuitForLast) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle first = source.makeRecordingWindow();
    const WindowHandle second = source.makeRecordingWindow();
    drain(system);

    // Posted before everything else, and still expected last: WM_QUIT waits until no other message
    // is left, whatever the order of posting.
    system.postQuitMessage(3);
    system.postMessage(first, kPrivate, 1, 0);
    system.postMessage(second, kPrivate + 1, 2, 0);
    // A null window makes this a message of the thread, which an unfiltered peek alone can take.
    system.postMessage(nullptr, WM_NULL, 0, 0);
    system.postMessage(first, kPrivate + 2, 3, 0);

    Message message;
    // PM_NOREMOVE leaves the message where it is, which is why it turns up again at the head of
    // the unfiltered drain below. The filter also lets the peek pass over the first window's older
    // message.
    ASSERT_TRUE(system.peekMessage(message, second, PM_NOREMOVE));
    EXPECT_EQ(message.message, kPrivate + 1);
    EXPECT_EQ(drain(system, first), (std::vector<uint32_t>{kPrivate, kPrivate + 2}))
            << "a window filter never sees WM_QUIT or thread messages";
    EXPECT_EQ(drain(system), (std::vector<uint32_t>{kPrivate + 1, WM_NULL, WM_QUIT}));
    EXPECT_FALSE(system.peekMessage(message, nullptr, PM_REMOVE)) << "WM_QUIT is taken once";

    system.postQuitMessage(7);
    // False here means that WM_QUIT was taken, and the message is filled in all the same: its
    // wParam carries the exit code given to postQuitMessage.
    EXPECT_FALSE(system.getMessage(message, nullptr));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
}

TEST(WindowSystem, GetBlocksUntilInputArrives) {
    ScriptedWindowSource source;
    const WindowHandle window = source.makeRecordingWindow();
    drain(source.system());
    // The first wait ends with nothing queued, so getMessage has to go back to waiting rather than
    // return without a message. The second brings the key, which makes two waits.
    source.whenWaiting.push_back([] {});
    source.whenWaiting.push_back([&] { source.tapKey('A', window); });
    Message message;
    EXPECT_TRUE(source.system().getMessage(message, nullptr));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(source.waitCount, 2);
}

TEST(WindowSystem, KeyMessagesCarryScanCodeExtendedRepeatAndTransition) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    drain(system);
    source.pressKey(VK_LEFT);
    // A second press with no release between them is what a held key gives: another WM_KEYDOWN,
    // marked as a repeat.
    source.pressKey(VK_LEFT);
    source.releaseKey(VK_LEFT);
    source.pressKey('A');
    const auto received = pump(source);
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].window, window);
    EXPECT_EQ(received[0].message, WM_KEYDOWN);
    EXPECT_EQ(received[0].wParam, static_cast<WParam>(VK_LEFT));
    // The low word is the repeat count 1, bits 16 to 23 hold the scan code 0x4B, and bit 24 marks
    // an extended key: 0x01000000 + 0x004B0000 + 1 = 0x014B0001. The repeat adds bit 30
    // (0x40000000), and the release adds bits 30 and 31 (0xC0000000).
    EXPECT_EQ(static_cast<uint32_t>(received[0].lParam), 0x014B0001u) << "scan 0x4B, extended";
    EXPECT_EQ(static_cast<uint32_t>(received[1].lParam), 0x414B0001u) << "auto-repeat sets the previous state";
    EXPECT_EQ(received[2].message, WM_KEYUP);
    EXPECT_EQ(static_cast<uint32_t>(received[2].lParam), 0xC14B0001u);
    EXPECT_EQ(static_cast<uint32_t>(received[3].lParam), 0x001E0001u) << "A is scan code 0x1E";
    source.releaseKey('A');
}

TEST(WindowSystem, AltAndF10AreSystemKeys) {
    ScriptedWindowSource source;
    source.makeRecordingWindow();
    drain(source.system());
    // F10 is a system key with no Alt held. Alt itself and a key pressed under it are system keys
    // as well, down and up, which makes the first six messages of the list.
    source.tapKey(VK_F10);
    source.pressKey(VK_MENU);
    source.tapKey('X');
    source.releaseKey(VK_MENU);
    // Ctrl goes down before Alt, so Alt and X arrive as plain keys, and the last six messages are
    // WM_KEYDOWN and WM_KEYUP. None of the twelve is a character, although pump translates each
    // key.
    source.pressKey(VK_CONTROL);
    source.pressKey(VK_MENU);
    source.tapKey('X');
    source.releaseKey(VK_MENU);
    source.releaseKey(VK_CONTROL);
    EXPECT_EQ(numbers(pump(source)),
              (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP,
                                     WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYUP}))
            << "with Ctrl held (AltGr) keys are plain keys";
}

TEST(WindowSystem, TranslateMakesControlCharactersRightAfterTheirKey) {
    ScriptedWindowSource source;
    source.makeRecordingWindow();
    drain(source.system());
    // With Ctrl, a letter gives its place in the alphabet: 'M' is 77, and 77 - 64 = 13. A plain
    // letter or space gives no character here, since translation makes control characters and no
    // text.
    const struct {
        int32_t key;
        bool control;
        uint32_t character;  // 0: no WM_CHAR
    } cases[] = {
            {VK_BACK, false, 8},  {VK_TAB, false, 9},    {VK_RETURN, false, 13}, {VK_ESCAPE, false, 27},
            {'A', true, 1},       {'M', true, 13},       {'Z', true, 26},        {'A', false, 0},
            {VK_BACK, true, 127}, {VK_RETURN, true, 10}, {VK_SPACE, false, 0},   {VK_F1, false, 0},
    };
    for (const auto& c : cases) {
        if (c.control) {
            source.pressKey(VK_CONTROL);
        }
        source.pressKey(c.key);
        source.releaseKey(c.key);
        if (c.control) {
            source.releaseKey(VK_CONTROL);
        }
        // Ctrl is already up again by now, so its control character can come only if translation
        // goes by the keys as they stood at the message being taken, not by what is held at
        // present.
        const auto received = pump(source);
        std::vector<ScriptedWindowSource::Received> chars;
        // With Ctrl the procedure sees Ctrl down, key down, character, key up, Ctrl up: the key is
        // at 1 and the character must be at 2. Without Ctrl they are at 0 and 1.
        size_t keyDownAt = 0;
        for (size_t i = 0; i < received.size(); ++i) {
            if (received[i].message == WM_CHAR) {
                chars.push_back(received[i]);
                EXPECT_EQ(i, keyDownAt + 1) << "the character comes right after its key, key " << c.key;
            } else if (received[i].message == WM_KEYDOWN && received[i].wParam == static_cast<WParam>(c.key)) {
                keyDownAt = i;
            }
        }
        if (c.character == 0) {
            EXPECT_TRUE(chars.empty()) << "key " << c.key;
        } else {
            ASSERT_EQ(chars.size(), 1u) << "key " << c.key;
            EXPECT_EQ(chars[0].wParam, c.character) << "key " << c.key;
        }
    }
}

TEST(WindowSystem, AltLetterMakesNoCharacter) {
    ScriptedWindowSource source;
    source.makeRecordingWindow();
    drain(source.system());
    // Under Alt the letter comes as WM_SYSKEYDOWN, and translating that must not give a WM_CHAR as
    // a plain control key would.
    source.pressKey(VK_MENU);
    source.tapKey('F');
    source.releaseKey(VK_MENU);
    for (const auto& r : pump(source)) {
        EXPECT_NE(r.message, WM_CHAR);
    }
}

TEST(WindowSystem, KeyStateFollowsInputAndMessagesTaken) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    source.makeRecordingWindow();
    drain(system);
    source.pressKey(VK_SHIFT);
    // The two states move at different times: the async one as soon as the input arrives, the
    // other when the key's message is taken from the queue. A loop that lags behind its input thus
    // sees the keys as they were at each message.
    EXPECT_NE(system.getAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(system.getKeyState(VK_SHIFT), 0) << "not taken from the queue yet";
    drain(system);
    EXPECT_NE(system.getKeyState(VK_SHIFT), 0);

    // Both shift keys: letting go of one leaves Shift down.
    WindowHandle window = system.getForegroundWindow();
    // Both shift keys arrive as VK_SHIFT, and the scan code tells them apart: 0x36 is the right
    // one. It is posted by hand with the lParam 0x00360001, repeat count 1 in the low word.
    system.postInput(Message{window, WM_KEYDOWN, VK_SHIFT, makeLParam(1, 0x36)});
    EXPECT_NE(system.getAsyncKeyState(VK_RSHIFT), 0);
    // This lets go of the left key. VK_SHIFT stands for either side, so it stays down until the
    // right one is released as well.
    source.releaseKey(VK_SHIFT);
    EXPECT_EQ(system.getAsyncKeyState(VK_LSHIFT), 0);
    EXPECT_NE(system.getAsyncKeyState(VK_SHIFT), 0);
    // The same scan code 0x36 with bits 30 and 31 set, as a release has, so that it is the right
    // key that goes up.
    system.postInput(Message{window, WM_KEYUP, VK_SHIFT, static_cast<LParam>(0xC0360001u)});
    EXPECT_EQ(system.getAsyncKeyState(VK_SHIFT), 0);

    source.moveMouse(5, 5);
    source.pressButton(1);
    EXPECT_NE(system.getAsyncKeyState(VK_LBUTTON), 0);
    source.releaseButton(1);
    EXPECT_EQ(system.getAsyncKeyState(VK_LBUTTON), 0);
    // Key codes run from 0 to 255; the values just outside on both sides must read as not pressed.
    EXPECT_EQ(system.getAsyncKeyState(-1), 0);
    EXPECT_EQ(system.getAsyncKeyState(256), 0);
}

TEST(WindowSystem, MouseMessagesGetTheirKeyFlags) {
    ScriptedWindowSource source;
    source.makeRecordingWindow();
    drain(source.system());
    source.pressKey(VK_CONTROL);
    source.moveMouse(10, 20);
    source.pressButton(1);
    source.moveMouse(11, 20);
    source.releaseButton(1);
    source.releaseKey(VK_CONTROL);
    const auto received = pump(source);
    // In order: Ctrl down, move, button down, move, button up, Ctrl up. The flags tell the state
    // just after the event, so a press includes its own button and a release does not. Everything
    // was let go before the pump, so they cannot come from the state at the time of reading.
    ASSERT_EQ(received.size(), 6u);
    EXPECT_EQ(received[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(received[1].wParam, MK_CONTROL);
    EXPECT_EQ(received[1].lParam, makeLParam(10, 20));
    EXPECT_EQ(received[2].wParam, MK_CONTROL | MK_LBUTTON);
    EXPECT_EQ(received[3].wParam, MK_CONTROL | MK_LBUTTON);
    EXPECT_EQ(received[4].message, WM_LBUTTONUP);
    EXPECT_EQ(received[4].wParam, MK_CONTROL);
}

TEST(WindowSystem, DoubleClicksNeedAClassThatAsksForThem) {
    ScriptedWindowSource source;
    const WindowHandle withDoubleClicks = source.makeRecordingWindow(CS_DBLCLKS);
    const WindowHandle without = source.makeRecordingWindow(0);
    drain(source.system());
    for (const WindowHandle window : {withDoubleClicks, without}) {
        source.pressButton(1, 1, window);
        source.releaseButton(1, window);
        // The 2 is the click count. A class with CS_DBLCLKS gets WM_LBUTTONDBLCLK in place of this
        // second press; the other window gets a plain WM_LBUTTONDOWN, with the releases the same
        // for both.
        source.pressButton(1, 2, window);
        source.releaseButton(1, window);
    }
    const auto received = numbers(pump(source));
    EXPECT_EQ(received, (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                               WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(WindowSystem, DefaultProcedurePostsContextMenuAndDestroysOnClose) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    drain(system);
    source.cursor = Point{300, 200};
    source.pressButton(2);
    source.releaseButton(2);
    const auto received = pump(source);
    // The menu message is posted while the button's release is being handled, so the same pump
    // still finds it and it comes third.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].message, WM_RBUTTONUP);
    EXPECT_EQ(received[2].message, WM_CONTEXTMENU);
    EXPECT_EQ(received[2].lParam, makeLParam(300, 200)) << "the screen position of the cursor";

    source.tapKey(VK_APPS);
    const auto menuKey = pump(source);
    ASSERT_FALSE(menuKey.empty());
    EXPECT_EQ(menuKey.back().message, WM_CONTEXTMENU);
    // A menu asked for by key has no pointer position, and an lParam of -1 says so.
    EXPECT_EQ(menuKey.back().lParam, -1);

    source.closeWindow(window);
    const auto closing = numbers(pump(source));
    // Nothing in the test destroys the window: WM_CLOSE reaches the default procedure, which does,
    // and WM_DESTROY follows from that.
    EXPECT_EQ(closing, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(system.isWindow(window));
}

TEST(WindowSystem, DestroyingSendsDestroyAndDropsQueuedMessages) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    const WindowHandle other = source.makeRecordingWindow();
    drain(system);
    system.postMessage(window, kPrivate, 0, 0);
    system.postMessage(other, kPrivate + 1, 0, 0);
    source.received.clear();
    EXPECT_TRUE(system.destroyWindow(window));
    // No message has been pumped since the list was cleared, so WM_DESTROY was sent to the
    // procedure inside destroyWindow and did not go through the queue.
    ASSERT_FALSE(source.received.empty());
    EXPECT_EQ(source.received.front().message, WM_DESTROY);
    EXPECT_FALSE(system.destroyWindow(window));
    EXPECT_FALSE(system.postMessage(window, kPrivate, 0, 0));
    // The message queued for the destroyed window went with it; the one for the other window
    // stays.
    EXPECT_EQ(drain(system), (std::vector<uint32_t>{kPrivate + 1}));
}

TEST(WindowSystem, AcceleratorsTurnTheirKeysIntoCommands) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    drain(system);
    // Both entries give command 1024, but the first needs Alt with Enter, and the second needs F10
    // with no modifier.
    const AcceleratorEntry entries[] = {{FVIRTKEY | FNOINVERT | FALT, VK_RETURN, 1024}, {FVIRTKEY, VK_F10, 1024}};
    const AcceleratorTable table = system.createAcceleratorTable(entries);
    ASSERT_NE(table, nullptr);

    // A loop that offers each message to the table first. One that the table takes is neither
    // translated nor dispatched, so the returned list holds what was left over, while received
    // shows the commands.
    const auto run = [&] {
        source.received.clear();
        std::vector<uint32_t> dispatched;
        Message message;
        while (system.peekMessage(message, window, PM_REMOVE)) {
            if (system.translateAccelerator(window, table, message)) {
                continue;
            }
            dispatched.push_back(message.message);
            system.translateMessage(message);
            system.dispatchMessage(message);
        }
        return dispatched;
    };

    source.pressKey(VK_MENU);
    source.tapKey(VK_RETURN);
    source.releaseKey(VK_MENU);
    // Four messages were queued: Alt down, Enter down, Enter up, Alt up. The table takes Enter
    // down alone, and its release still goes through.
    EXPECT_EQ(run(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
    ASSERT_FALSE(source.received.empty());
    EXPECT_EQ(source.received[1].message, WM_COMMAND);
    // The command is second because Alt's own key message was dispatched before it. The low word
    // holds the command and a high word of 1 marks an accelerator: 0x00010400.
    EXPECT_EQ(source.received[1].wParam, makeWParam(1024, 1));

    source.tapKey(VK_F10);
    EXPECT_EQ(run(), (std::vector<uint32_t>{WM_SYSKEYUP}));

    source.tapKey(VK_RETURN);
    EXPECT_EQ(run(), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP})) << "Enter alone is no accelerator";

    source.pressKey(VK_CONTROL);
    source.pressKey(VK_MENU);
    source.tapKey(VK_RETURN);
    source.releaseKey(VK_MENU);
    source.releaseKey(VK_CONTROL);
    const auto withControl = run();
    // Ctrl, Alt and Enter each leave a plain WM_KEYDOWN. Had the Alt+Enter entry matched, Enter's
    // would be missing and the count would be 2.
    EXPECT_EQ(std::count(withControl.begin(), withControl.end(), WM_KEYDOWN), 3) << "extra modifiers do not match";

    system.destroyAcceleratorTable(table);
    source.tapKey(VK_F10);
    // The old table is still passed in by run, and F10 now comes through whole, with its
    // WM_SYSKEYDOWN.
    EXPECT_EQ(run(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYUP})) << "a destroyed table translates nothing";
}

TEST(WindowSystem, ShowingActivatesAndMinimisingDeactivates) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle first = source.makeRecordingWindow();
    EXPECT_EQ(system.getForegroundWindow(), first) << "a shown window is in front, window manager or not";
    source.received.clear();
    const WindowHandle second = source.makeRecordingWindow();
    // Showing a second window tells the first that it is inactive before the second hears that it
    // is active. Both are sent during the call, with no pump.
    ASSERT_EQ(source.received.size(), 2u);
    EXPECT_EQ(source.received[0].window, first);
    EXPECT_EQ(source.received[0].wParam, WA_INACTIVE);
    EXPECT_EQ(source.received[1].window, second);
    EXPECT_EQ(source.received[1].wParam, WA_ACTIVE);

    source.received.clear();
    system.showWindow(second, SW_MINIMIZE);
    EXPECT_TRUE(system.isIconic(second));
    EXPECT_EQ(system.getForegroundWindow(), nullptr);
    ASSERT_EQ(source.received.size(), 1u);
    // The high word is 1 because the window is minimised while it loses activation, which lets the
    // procedure tell this from a plain switch to another window.
    EXPECT_EQ(source.received[0].wParam, makeWParam(WA_INACTIVE, 1));

    source.trace.clear();
    source.received.clear();
    EXPECT_TRUE(system.raiseWindow(second));
    EXPECT_FALSE(system.isIconic(second));
    EXPECT_EQ(system.getForegroundWindow(), second);
    EXPECT_EQ(system.getFocus(), second);
    EXPECT_EQ(source.trace.back(), "raise");
    // Restoring, raising and focusing happen in one call, yet the window must hear of its
    // activation a single time.
    ASSERT_EQ(source.received.size(), 1u) << "activated once";

    // Returns the window that had the focus before, and brings the new one to the front along with
    // it.
    EXPECT_EQ(system.setFocus(first), second);
    EXPECT_EQ(system.getForegroundWindow(), first);
}

TEST(WindowSystem, FocusInputMovesTheForegroundOnce) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    drain(system);
    source.focusWindow(window);
    EXPECT_TRUE(drain(system).empty()) << "already in front: nothing to tell";
    source.unfocusWindow(window);
    // The second loss of focus finds no window in front and adds nothing. The drain below
    // therefore has two WM_ACTIVATE, one for the loss and one for the return, though focus input
    // came four times.
    source.unfocusWindow(window);
    // The foreground has changed although the WM_ACTIVATE is still in the queue.
    EXPECT_EQ(system.getForegroundWindow(), nullptr);
    source.focusWindow(window);
    EXPECT_EQ(system.getForegroundWindow(), window);
    EXPECT_EQ(drain(system), (std::vector<uint32_t>{WM_ACTIVATE, WM_ACTIVATE}));
}

TEST(WindowSystem, CursorCountClipAndClientMapping) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    // Calls are counted and the cursor shows while the count is 0 or more. Two hides bring it from
    // 0 to -2, so a single show leaves it at -1 and hidden; it takes the second to bring it back.
    EXPECT_EQ(system.showCursor(false), -1);
    EXPECT_FALSE(source.cursorVisible);
    EXPECT_EQ(system.showCursor(false), -2);
    EXPECT_EQ(system.showCursor(true), -1);
    EXPECT_FALSE(source.cursorVisible);
    EXPECT_EQ(system.showCursor(true), 0);
    EXPECT_TRUE(source.cursorVisible);

    // The recording window's client area starts at (103, 76) with the nominal frame.
    Point point{103, 76};
    ASSERT_TRUE(system.screenToClient(window, point));
    EXPECT_EQ(point, (Point{0, 0}));
    point = Point{10, 20};
    ASSERT_TRUE(system.clientToScreen(window, point));
    // The client origin is added: 10 + 103 = 113 and 20 + 76 = 96.
    EXPECT_EQ(point, (Point{113, 96}));
    EXPECT_FALSE(system.screenToClient(nullptr, point));

    source.cursor = Point{0, 0};
    const Rect clip{113, 96, 213, 146};
    system.clipCursor(&clip);
    EXPECT_EQ(source.cursor, (Point{113, 96})) << "clipping moves the pointer inside";
    ASSERT_TRUE(source.confinedTo.has_value());
    // The clip is given in screen coordinates and passed on less the client origin: 113 - 103 =
    // 10, 96 - 76 = 20, 213 - 103 = 110, 146 - 76 = 70.
    EXPECT_EQ(*source.confinedTo, (Rect{10, 20, 110, 70})) << "confined in client coordinates";
    system.setCursorPos(1000, 1000);
    // The furthest point inside is one short of the right and bottom edges: 213 - 1 = 212 and 146
    // - 1 = 145.
    EXPECT_EQ(system.getCursorPos(), (Point{212, 145})) << "right and bottom are exclusive";
    // Puts the platform's pointer outside the clip behind the system's back. Reading the position
    // brings it inside without moving the pointer, as the raw value shows once the clip is gone.
    source.cursor = Point{5000, -5};
    EXPECT_EQ(system.getCursorPos(), (Point{212, 96}));
    system.clipCursor(nullptr);
    EXPECT_FALSE(source.confinedTo.has_value());
    EXPECT_EQ(system.getCursorPos(), (Point{5000, -5}));
}

TEST(WindowSystem, DisplayModesChangeOnlyToListedSizes) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    EXPECT_EQ(system.getSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(system.getSystemMetrics(SM_CYSCREEN), 1024);
    DisplayMode mode;
    ASSERT_TRUE(system.enumDisplaySettings(ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(mode, (DisplayMode{1280, 1024, 32, 60}));
    ASSERT_TRUE(system.enumDisplaySettings(2, mode));
    EXPECT_EQ(mode.width, 1024);
    // Modes are numbered from 0, and 4 is past the end of the source's list. A negative number
    // other than ENUM_CURRENT_SETTINGS names no mode.
    EXPECT_FALSE(system.enumDisplaySettings(4, mode));
    EXPECT_FALSE(system.enumDisplaySettings(-7, mode));

    const DisplayMode unlisted{1152, 864, 32, 0};
    EXPECT_EQ(system.changeDisplaySettings(&unlisted, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // The size is one that is accepted below with 16 bits, so it is the depth that gets this mode
    // refused.
    const DisplayMode oddDepth{1024, 768, 13, 0};
    EXPECT_EQ(system.changeDisplaySettings(&oddDepth, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // A refresh rate of 0 leaves the choice open, and the mode then reads back with 60.
    const DisplayMode wanted{1024, 768, 16, 0};
    EXPECT_EQ(system.changeDisplaySettings(&wanted, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(system.getSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_TRUE(system.enumDisplaySettings(ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(mode, (DisplayMode{1024, 768, 16, 60}));
    // A null mode goes back to the one the desktop had at the start.
    EXPECT_EQ(system.changeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(system.getSystemMetrics(SM_CXSCREEN), 1280);
}

TEST(WindowSystem, APopupOverTheWholeScreenIsFullScreen) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    const DisplayMode wanted{800, 600, 32, 0};
    ASSERT_EQ(system.changeDisplaySettings(&wanted, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // The style is only stored here. Code that switches to full screen must follow it with
    // setWindowPos, which looks at the style and the size together.
    system.setStyle(window, WS_POPUP);
    EXPECT_FALSE(system.isFullScreen(window)) << "the style takes effect with the next placement";
    system.setWindowPos(window, 0, 0, 800, 600, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    EXPECT_TRUE(system.isFullScreen(window));
    EXPECT_EQ(source.trace.back(), "fullscreen 800x600");
    Rect client;
    ASSERT_TRUE(system.getClientRect(window, client));
    EXPECT_EQ(client, (Rect{0, 0, 800, 600}));

    system.setStyle(window, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    // The size given is that of the whole window. The frame takes 3 at each side, 26 at the top
    // and 3 at the bottom: 806 - 6 = 800 and 629 - 29 = 600, so the client area keeps the size of
    // the mode.
    system.setWindowPos(window, 100, 100, 806, 629, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    EXPECT_FALSE(system.isFullScreen(window));
    EXPECT_EQ(source.trace.back(), "windowed");
    ASSERT_TRUE(system.getClientRect(window, client));
    EXPECT_EQ(client, (Rect{0, 0, 800, 600}));
    Rect frame{0, 0, 800, 600};
    // The same sum the other way: a client area grows by the frame, so left and top become
    // negative and the window measures 806 by 629.
    WindowSystem::adjustWindowRect(frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(frame, (Rect{-3, -26, 803, 603}));
}

TEST(WindowSystem, TitlesAndUserData) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle window = source.makeRecordingWindow();
    EXPECT_TRUE(system.setWindowText(window, u"Vellmarsh \u00e9"));
    EXPECT_EQ(system.getWindowText(window), u"Vellmarsh \u00e9");
    // The title has to reach the platform's window as well as the system's own record.
    EXPECT_EQ(source.trace.back(), "title");
    int marker = 0;
    system.setUserData(window, &marker);
    // The pointer comes back as it was given; here it points to a local variable, so the system
    // must not take ownership of it.
    EXPECT_EQ(system.getUserData(window), &marker);
    EXPECT_EQ(system.getUserData(nullptr), nullptr);
}

TEST(WindowSystem, OpenGLContextsOnlyForOpenGLSurfaces) {
    ScriptedWindowSource source;
    WindowSystem& system = source.system();
    const WindowHandle plain = source.makeRecordingWindow();
    // The surface kind is fixed when a window is made, and one made without OpenGL gets neither a
    // context nor a swap.
    EXPECT_EQ(system.createGlContext(plain), nullptr);
    EXPECT_FALSE(system.swapGlBuffers(plain));

    system.registerClass(WindowClass{u"gl", CS_DBLCLKS, ScriptedWindowSource::recordingProcedure});
    WindowCreation creation;
    creation.className = u"gl";
    creation.width = 64;
    creation.height = 64;
    creation.surface = SurfaceKind::openGL;
    creation.glFormat.depthBits = 16;
    const WindowHandle window = system.createWindow(creation);
    ASSERT_NE(window, nullptr);
    const GlContext context = system.createGlContext(window);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(system.makeGlContextCurrent(window, context));
    EXPECT_EQ(source.currentGlContext, context->native);
    EXPECT_TRUE(system.swapGlBuffers(window));
    EXPECT_EQ(source.swapCount, 1);
    system.deleteGlContext(context);
    // Deleting the context that is current also releases it on the platform, so that no dead
    // context stays current.
    EXPECT_EQ(source.currentGlContext, nullptr);
    EXPECT_FALSE(system.makeGlContextCurrent(window, context)) << "a deleted context is unknown";

    // A failure in the platform must come back as a null context, even for a window that had one
    // before.
    source.failGlContexts = true;
    EXPECT_EQ(system.createGlContext(window), nullptr);
}

}  // namespace window_system_test
