/*
 * Checks the base application without its main loop: its global registration, focus, widget
 * deletion queue, message boxes, clipboard and mouse cursors. The window is supplied by the test
 * through a plain pointer, so the same application can be tried first without a window and then
 * with one. Fakes stand in for the desktop, clipboard and window system and record what reaches
 * them. The cursor tests share a fixture that places the pointer over the game area and collects
 * the system cursor shapes requested.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "framework/app/LarkAppBase.h"
#include "framework/ui/graphics/ImageCache.h"
#include "platform/ui/SystemCursor.h"
#include "support/FakeDesktop.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/ScriptedWindowSource.h"

using Lark::LarkAppBase;
using platform::SystemCursor;

namespace {

// A fake game window with a platform window behind it, so the pointer can be over it.
class PlacedWindow : public FakeWindow {
public:
    explicit PlacedWindow(platform::WindowHandle handle) : handle(handle) {}
    platform::WindowHandle getWindowHandle() override { return handle; }

private:
    platform::WindowHandle handle;
};

// The base application with a window the test owns.
class PlainApp : public LarkAppBase {
public:
    // Not owned: the test keeps the window alive for as long as it is set here. Null stands for an
    // application that has no window yet.
    KWindow* gameWindow = nullptr;
    KWindow* GetWindow() override { return gameWindow; }
};

// Records the system cursor shapes while it lives.
class SystemCursorRecorder {
public:
    SystemCursorRecorder() {
        // The handler is global and holds this object's address, so the one it replaces is kept
        // and put back by the destructor. Without that, a later cursor change would write into a
        // destroyed vector.
        previous = platform::setSystemCursorHandler([this](SystemCursor cursor) { shapes.push_back(cursor); });
    }
    ~SystemCursorRecorder() { platform::setSystemCursorHandler(std::move(previous)); }
    // A copy would collect no shapes, since the handler points at the original, and its destructor
    // would put the previous handler back too early.
    SystemCursorRecorder(const SystemCursorRecorder&) = delete;
    SystemCursorRecorder& operator=(const SystemCursorRecorder&) = delete;

    std::vector<SystemCursor> shapes;

private:
    platform::SystemCursorHandler previous;
};

class AppCursorTest : public ::testing::Test {
protected:
    AppCursorTest() : handle(source.makeRecordingWindow(0, 1024, 768)), window(handle) {
        app.gameWindow = &window;
        app.SetSize(1024, 768);
    }

    // Puts the pointer at a client position of the game window.
    void pointAt(int32_t x, int32_t y) {
        // The cursor source works in screen coordinates, so the client position is converted
        // first. A failed conversion ends just this helper: the test is marked as failed but runs
        // on with the pointer where it was.
        platform::Point point{x, y};
        ASSERT_TRUE(source.system().clientToScreen(handle, point));
        source.cursor = point;
    }

    // The order of these members matters. The handle is made from the source and the window from
    // the handle, so they must be declared in this sequence; on the way out the application is
    // destroyed before the window it points to.
    ScriptedWindowSource source;
    platform::WindowHandle handle;
    PlacedWindow window;
    PlainApp app;
    SystemCursorRecorder recorder;
};

}  // namespace

TEST(LarkAppBase, IsTheGlobalApplicationWhileItLives) {
    EXPECT_EQ(Lark::gAppBase, nullptr);
    {
        // The inner scope ends this application before the next one is made, so the global pointer
        // can be seen returning to null and then being taken again.
        RecordingApp app;
        EXPECT_EQ(Lark::gAppBase, &app);
        EXPECT_EQ(app.GetWidth(), 1024);
        EXPECT_NE(app.GetImageCache(), nullptr);
        EXPECT_NE(app.GetFontCache(), nullptr);
    }
    EXPECT_EQ(Lark::gAppBase, nullptr);
    const PlainApp plain;
    EXPECT_EQ(Lark::gAppBase, &plain);
}

TEST(LarkAppBase, WindowActiveFollowsTheFocus) {
    PlainApp app;
    EXPECT_TRUE(app.IsWindowActive());  // no window yet
    FakeWindow window;
    app.gameWindow = &window;
    window.focus = false;
    EXPECT_FALSE(app.IsWindowActive());
    window.focus = true;
    EXPECT_TRUE(app.IsWindowActive());
}

TEST(LarkAppBase, WidgetsAreQueuedOnce) {
    RecordingApp app;
    // Made-up addresses with no widget behind them: they serve as identities to store and compare
    // and must not be dereferenced.
    auto* const first = reinterpret_cast<Lark::Widget*>(0x1000);
    auto* const second = reinterpret_cast<Lark::Widget*>(0x2000);
    app.QueueWidgetDeletion(first);
    app.QueueWidgetDeletion(second);
    app.QueueWidgetDeletion(first);
    // All three requests are recorded, but the queue holds two entries, in the order in which each
    // widget was first asked for.
    EXPECT_EQ(app.deletions.size(), 3u);
    EXPECT_EQ(app.queued(), (std::vector<Lark::Widget*>{first, second}));
}

TEST(LarkAppBase, MessageBoxesNeedTheWindow) {
    MessageBoxRecorder boxes;
    PlainApp app;
    app.ShowMessageBox(u"Message", u"nothing without a window");
    EXPECT_TRUE(boxes.boxes.empty());
    FakeWindow window;
    app.gameWindow = &window;
    std::vector<int32_t> suspendedWhileOpen;
    // The count is sampled while the box is open, because reading it afterwards could not tell
    // whether full screen was left before or after the box appeared.
    boxes.whileOpen = [&] {
        suspendedWhileOpen.push_back(window.suspendCount);
    };
    // The title fits eight bits, but U+0100 in the message is above 0xFF. One such character
    // empties the whole text, including the part that would fit, and the box is still shown.
    app.ShowMessageBox(u"Font Loading Error:", u"caf\u00e9 \u0100");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, "Font Loading Error:");
    EXPECT_EQ(boxes.boxes[0].second, "");  // cannot be narrowed
    app.ShowMessageBox(u"Message", u"caf\u00e9");
    EXPECT_EQ(boxes.boxes[1].second, "caf\xe9");
    EXPECT_EQ(suspendedWhileOpen, (std::vector<int32_t>{1, 2}));  // full screen left before each box
}

TEST(LarkAppBase, ClipboardHoldsEightBitText) {
    FakeClipboard clipboard;
    PlainApp app;
    // Without a window, copying leaves the clipboard untouched and reading gives an empty text.
    app.CopyToClipboard(u"lost");
    EXPECT_FALSE(clipboard.contents.has_value());
    EXPECT_EQ(app.GetClipboard(), u"");
    FakeWindow window;
    app.gameWindow = &window;
    app.CopyToClipboard(u"na\u00efve");
    EXPECT_EQ(clipboard.contents, std::optional<std::string>("na\xefve"));
    EXPECT_EQ(app.GetClipboard(), u"na\u00efve");
}

TEST_F(AppCursorTest, SystemCursorsOfTheKinds) {
    // The rows build on each other: 25 is expected to give the hand because kind 1 was set just
    // before it, so reordering them changes the results. Kind 13 requests no system shape at all,
    // and the closing 0 is what GetCursor reports after the loop.
    const std::pair<int32_t, std::vector<SystemCursor>> cases[] = {
            {1, {SystemCursor::hand}},        {25, {SystemCursor::hand}},  // out of range: the current kind again
            {2, {SystemCursor::builtInHand}}, {3, {SystemCursor::textBeam}}, {10, {SystemCursor::wait}},
            {11, {SystemCursor::none}},       {12, {SystemCursor::none}},    {13, {}},
            {0, {SystemCursor::arrow}},
    };
    for (const auto& [kind, shapes] : cases) {
        recorder.shapes.clear();
        app.SetCursor(kind);
        EXPECT_EQ(recorder.shapes, shapes) << "kind " << kind;
        EXPECT_FALSE(KEngineInput::isCursorHidden());
    }
    EXPECT_EQ(app.GetCursor(), 0);
}

TEST_F(AppCursorTest, CustomPicturesHideTheSystemCursorOverTheGameArea) {
    Lark::LarkImage picture;
    app.SetCursorImage(4, &picture);
    EXPECT_EQ(app.GetCursorImage(4), &picture);
    pointAt(0, 0);
    // Moving the pointer alone updates nothing here; setting the kind again makes the application
    // look at where the pointer is.
    app.SetCursor(4);
    EXPECT_TRUE(KEngineInput::isCursorHidden());
    EXPECT_FALSE(source.cursorVisible);
    EXPECT_TRUE(recorder.shapes.empty());

    // The area is 1024 wide, so x runs from 0 to 1023 and 1024 is the first position outside.
    // There the system arrow is shown even though kind 4 has a picture. The corner 1023, 767 below
    // is the last position still inside.
    pointAt(1024, 700);  // right edge: outside
    app.SetCursor(4);
    EXPECT_FALSE(KEngineInput::isCursorHidden());
    EXPECT_TRUE(source.cursorVisible);
    EXPECT_EQ(recorder.shapes, (std::vector<SystemCursor>{SystemCursor::arrow}));

    pointAt(1023, 767);
    app.SetCursor(4);
    EXPECT_TRUE(KEngineInput::isCursorHidden());

    recorder.shapes.clear();
    app.EnableCustomCursors(false);  // shows the kind's own system cursor
    EXPECT_FALSE(app.AreCustomCursorsEnabled());
    EXPECT_FALSE(KEngineInput::isCursorHidden());
    EXPECT_EQ(recorder.shapes, (std::vector<SystemCursor>{SystemCursor::notAllowed}));
}

TEST_F(AppCursorTest, KindsOutsideTheTableAreIgnored) {
    Lark::LarkImage picture;
    app.SetCursorImage(19, &picture);
    app.SetCursorImage(-1, &picture);
    EXPECT_EQ(app.GetCursorImage(19), nullptr);
    EXPECT_EQ(app.GetCursorImage(-1), nullptr);
    // Going through the whole table shows that neither rejected index ended up in a valid slot.
    for (int32_t kind = 0; kind < LarkAppBase::kCursorCount; ++kind) {
        EXPECT_EQ(app.GetCursorImage(kind), nullptr);
    }
}
