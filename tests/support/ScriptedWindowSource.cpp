/*
 * Turns a test's scripted keys, pointer moves, clicks and window events into messages posted to a
 * window system of its own, and stands in as that system's back end, noting in a trace what is
 * asked of it. The constructor installs the window system and makes this source the active one;
 * the destructor puts both back, so nested sources must end in reverse order. Keys, characters and
 * mouse input find their window through target, and button and wheel messages take their position
 * from the shared cursor, so a test moves the pointer before it presses.
 */
#include "support/ScriptedWindowSource.h"

#include <gtest/gtest.h>

#include "platform/window/KeyMessages.h"
#include "platform/window/WindowConstants.h"

using namespace platform;

namespace {

// The source recordingProcedure writes to; a window procedure is a static function and gets no
// object passed in.
ScriptedWindowSource* active = nullptr;

// An empty rectangle grown by the window's frame has the frame's left and top widths as negative
// edges. With edges of -3 and -26, a window at (100, 50) has its client area at (103, 76).
Point clientOriginOf(const WindowRecord& window) {
    Rect frame{0, 0, 0, 0};
    WindowSystem::adjustWindowRect(frame, window.style);
    return Point{window.rect.left - frame.left, window.rect.top - frame.top};
}

}  // namespace

ScriptedWindowSource::ScriptedWindowSource() : windows(*this) {
    previous = WindowSystem::install(&windows);
    previousSource = active;
    active = this;
}

ScriptedWindowSource::~ScriptedWindowSource() {
    // The windows go while this system is still installed, since their procedures may ask for
    // WindowSystem::current(), as recordingProcedure does.
    for (const WindowHandle window : windows.getWindows()) {
        windows.destroyWindow(window);
    }
    WindowSystem::install(previous);
    active = previousSource;
}

// The given window, else the foreground one, else the first; null when there are no windows at
// all.
WindowHandle ScriptedWindowSource::target(WindowHandle window) {
    if (window != nullptr) {
        return window;
    }
    if (windows.getForegroundWindow() != nullptr) {
        return windows.getForegroundWindow();
    }
    const std::vector<WindowHandle> all = windows.getWindows();
    return all.empty() ? nullptr : all.front();
}

void ScriptedWindowSource::sendKey(int32_t virtualKey, bool down, WindowHandle window) {
    KeyStroke stroke;
    stroke.virtualKey = virtualKey;
    const ScanCode scan = defaultScanCode(virtualKey);
    stroke.scanCode = scan.code;
    stroke.extended = scan.extended;
    stroke.down = down;
    // The key states are read before this stroke is posted. A second press without a release
    // between them is therefore a repeat, and a press of Alt or Control has to count itself as
    // held.
    stroke.repeat = down && windows.getAsyncKeyState(virtualKey) != 0;
    stroke.altHeld = windows.getAsyncKeyState(VK_MENU) != 0 || (down && virtualKey == VK_MENU);
    stroke.controlHeld = windows.getAsyncKeyState(VK_CONTROL) != 0 || (down && virtualKey == VK_CONTROL);
    windows.postInput(makeKeyMessage(target(window), stroke));
}

void ScriptedWindowSource::pressKey(int32_t virtualKey, WindowHandle window) {
    sendKey(virtualKey, true, window);
}

void ScriptedWindowSource::releaseKey(int32_t virtualKey, WindowHandle window) {
    sendKey(virtualKey, false, window);
}

void ScriptedWindowSource::tapKey(int32_t virtualKey, WindowHandle window) {
    pressKey(virtualKey, window);
    releaseKey(virtualKey, window);
}

// Sends one UTF-16 unit with a repeat count of 1; a character outside the basic plane takes two
// calls, one for each surrogate.
void ScriptedWindowSource::typeCharacter(char16_t character, WindowHandle window) {
    windows.postInput(Message{target(window), WM_CHAR, character, 1});
}

void ScriptedWindowSource::moveMouse(int32_t clientX, int32_t clientY, WindowHandle window) {
    const WindowHandle to = target(window);
    Point screen{clientX, clientY};
    windows.clientToScreen(to, screen);
    // Set before the message is posted, so a handler that asks for the cursor position already
    // gets the new one.
    cursor = screen;
    windows.postInput(Message{to, WM_MOUSEMOVE, 0, makeLParam(clientX, clientY)});
}

namespace {

// Relies on the Windows numbering, where each button's up message follows its down message and the
// double click comes next: 0x0201, 0x0202 and 0x0203 for the left button. Any number other than 2
// or 3 means left.
uint32_t buttonMessage(int32_t button, bool down, bool doubleClick) {
    const uint32_t base = button == 2 ? WM_RBUTTONDOWN : (button == 3 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN);
    if (!down) {
        return base + 1;
    }
    return doubleClick ? base + 2 : base;
}

}  // namespace

void ScriptedWindowSource::pressButton(int32_t button, int32_t clicks, WindowHandle window) {
    const WindowHandle to = target(window);
    Point client = cursor;
    windows.screenToClient(to, client);
    // Even counts are double clicks, so a run of four presses goes down, double, down, double.
    // Zero is even too, hence the first test.
    const bool doubleClick = clicks > 0 && clicks % 2 == 0;
    windows.postInput(Message{to, buttonMessage(button, true, doubleClick), 0, makeLParam(client.x, client.y)});
}

void ScriptedWindowSource::releaseButton(int32_t button, WindowHandle window) {
    const WindowHandle to = target(window);
    Point client = cursor;
    windows.screenToClient(to, client);
    windows.postInput(Message{to, buttonMessage(button, false, false), 0, makeLParam(client.x, client.y)});
}

void ScriptedWindowSource::turnWheel(int32_t notches, WindowHandle window) {
    // A negative count turns the wheel back: one notch is -120, whose low 16 bits, 0xFF88, read as
    // a signed value again in the high word.
    const uint32_t delta = static_cast<uint32_t>(notches * WHEEL_DELTA);
    // Unlike the button messages, a wheel message carries screen coordinates, so the cursor goes
    // in unconverted.
    windows.postInput(Message{target(window), WM_MOUSEWHEEL, makeWParam(0, delta), makeLParam(cursor.x, cursor.y)});
}

void ScriptedWindowSource::focusWindow(WindowHandle window) {
    windows.postInput(Message{window, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0});
}

void ScriptedWindowSource::unfocusWindow(WindowHandle window) {
    windows.postInput(Message{window, WM_ACTIVATE, makeWParam(WA_INACTIVE, 0), 0});
}

void ScriptedWindowSource::closeWindow(WindowHandle window) {
    windows.postInput(Message{window, WM_CLOSE, 0, 0});
}

// A move over the non-client area tells the window that the pointer has left its client area;
// cursor itself stays where it was.
void ScriptedWindowSource::leaveWindow(WindowHandle window) {
    windows.postInput(Message{window, WM_NCMOUSEMOVE, 0, 0});
}

LResult ScriptedWindowSource::recordingProcedure(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (active != nullptr) {
        // Recorded before the default handling, so messages sent from within that handling come
        // after this one in the list.
        active->received.push_back(Received{window, message, wParam, lParam});
    }
    return WindowSystem::current().defWindowProc(window, message, wParam, lParam);
}

WindowHandle ScriptedWindowSource::makeRecordingWindow(uint32_t classStyle, int32_t clientWidth, int32_t clientHeight) {
    // The counter gives each class of this source its own name: recordinga, then recordingb.
    const std::u16string className = u"recording" + std::u16string(1, static_cast<char16_t>(u'a' + classCount++));
    windows.registerClass(WindowClass{className, classStyle, recordingProcedure});
    const uint32_t style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    Rect rect{0, 0, clientWidth, clientHeight};
    // Grows the rectangle by the frame, so that the client area, not the whole window, gets the
    // size asked for.
    WindowSystem::adjustWindowRect(rect, style);
    WindowCreation creation;
    creation.className = className;
    creation.title = u"recording";
    creation.style = style | WS_VISIBLE;
    creation.x = 100;
    creation.y = 50;
    creation.width = rect.width();
    creation.height = rect.height();
    return windows.createWindow(creation);
}

bool ScriptedWindowSource::createNative(WindowRecord& window) {
    if (failWindowCreation) {
        trace.push_back("create failed");
        return false;
    }
    trace.push_back("create");
    window.native = this;
    return true;
}

void ScriptedWindowSource::destroyNative(WindowRecord& window) {
    trace.push_back("destroy");
    window.native = nullptr;
}

void ScriptedWindowSource::updateNative(WindowRecord& window) {
    if (window.fullScreen) {
        trace.push_back("fullscreen " + std::to_string(window.screenMode.width) + "x" +
                        std::to_string(window.screenMode.height));
    } else {
        // Hidden wins over minimized: a window that is both is traced as hidden.
        trace.push_back(window.visible ? (window.minimized ? "minimized" : "windowed") : "hidden");
    }
}

void ScriptedWindowSource::setNativeTitle(WindowRecord& /*window*/) {
    trace.push_back("title");
}

void ScriptedWindowSource::raiseNative(WindowRecord& /*window*/) {
    trace.push_back("raise");
}

Point ScriptedWindowSource::clientOrigin(const WindowRecord& window) {
    return clientOriginOf(window);
}

// Nothing to gather, as the input calls post their messages themselves.
void ScriptedWindowSource::pollInput(WindowSystem& /*system*/) {
}

void ScriptedWindowSource::waitForInput(WindowSystem& system) {
    ++waitCount;
    if (!whenWaiting.empty()) {
        // Taken off the queue before it runs, so a step may add further steps or block in a wait
        // of its own without being run twice.
        const std::function<void()> next = std::move(whenWaiting.front());
        whenWaiting.pop_front();
        next();
        return;
    }
    ADD_FAILURE() << "a blocking wait found nothing scripted to wait for";
    const std::vector<WindowHandle> all = system.getWindows();
    // The test has already failed here; a message is still posted so that the blocked caller has
    // something to wake for.
    if (!all.empty()) {
        focusWindow(all.front());
    } else {
        system.postMessage(nullptr, WM_NULL, 0, 0);
    }
}

void ScriptedWindowSource::setFullScreenMode(const std::optional<DisplayMode>& mode) {
    trace.push_back(mode ? "mode " + std::to_string(mode->width) + "x" + std::to_string(mode->height) : "mode desktop");
}

void ScriptedWindowSource::confineCursor(WindowRecord* window, const std::optional<Rect>& clientRect) {
    // A null window lifts the confinement, whatever rectangle comes with it.
    confinedTo = window != nullptr ? clientRect : std::nullopt;
}

void* ScriptedWindowSource::createGlContext(WindowRecord& /*window*/) {
    if (failGlContexts) {
        return nullptr;
    }
    // The context is only a distinct address to compare by; the int behind it is never read.
    glContexts.push_back(std::make_unique<int>(0));
    trace.push_back("gl context");
    return glContexts.back().get();
}

bool ScriptedWindowSource::makeGlContextCurrent(WindowRecord* /*window*/, void* context) {
    currentGlContext = context;
    return true;
}

void ScriptedWindowSource::deleteGlContext(void* context) {
    // Cleared first, so that currentGlContext does not keep pointing at a freed context.
    if (currentGlContext == context) {
        currentGlContext = nullptr;
    }
    std::erase_if(glContexts, [&](const auto& owned) { return owned.get() == context; });
    trace.push_back("gl context deleted");
}

void ScriptedWindowSource::swapGlBuffers(WindowRecord& /*window*/) {
    ++swapCount;
}

bool ScriptedWindowSource::setGlSwapInterval(int32_t interval) {
    swapInterval = interval;
    return true;
}

void* ScriptedWindowSource::getGlProcAddress(const char* /*name*/) {
    return nullptr;
}
