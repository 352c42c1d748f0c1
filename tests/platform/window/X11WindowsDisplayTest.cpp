#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/WindowConstants.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/WindowSystem.h"

namespace x11_windows_display_test {

// The SDL window back end on a real X server, with another X client (xdotool) acting on the
// pointer and on the game's window behind the program's back.

using namespace platform;

namespace {

std::vector<uint32_t> received;

LResult noteMessages(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    received.push_back(message);
    if (message == WM_CLOSE) {
        return 0;  // as the engine's windows do: the program decides when the window goes
    }
    return WindowSystem::current().defWindowProc(window, message, wParam, lParam);
}

// A visible captioned window of the SDL back end, gone with the fixture.
class X11WindowsDisplay : public ::testing::Test {
protected:
    X11WindowsDisplay() {
        received.clear();
        system.registerClass(WindowClass{u"x11 windows test", CS_DBLCLKS, noteMessages});
        WindowCreation creation;
        creation.className = u"x11 windows test";
        creation.title = u"x11 windows test";
        creation.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        creation.x = 100;
        creation.y = 80;
        creation.width = 320;
        creation.height = 240;
        window = system.createWindow(creation);
    }
    ~X11WindowsDisplay() override {
        system.destroyWindow(window);
        system.unregisterClass(u"x11 windows test");
    }

    // Takes and dispatches what is waiting, a few times over.
    void Pump() {
        for (int32_t round = 0; round < 5; ++round) {
            Message message;
            while (system.peekMessage(message, nullptr, PM_REMOVE) && message.message != WM_QUIT) {
                system.dispatchMessage(message);
            }
            SDL_Delay(20);
        }
    }

    static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    WindowSystem& system = WindowSystem::current();
    WindowHandle window = nullptr;
};

// SDL answers from the pointer position its last raw device motion left, which a warp by another
// client does not update.
TEST_F(X11WindowsDisplay, TheCursorIsWhereAnotherClientPutIt) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Pump();
    for (const Point point : {Point{150, 120}, Point{400, 300}, Point{401, 300}, Point{5, 7}}) {
        Run("xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y));
        const Point cursor = system.getCursorPos();
        EXPECT_EQ(std::make_pair(cursor.x, cursor.y), std::make_pair(point.x, point.y));
        Pump();
    }
}

// The server answers requests on a destroyed window with errors, which Xlib's default handler
// ends the process for; the window is closed instead, once, and destroying it is still safe.
TEST_F(X11WindowsDisplay, AWindowAnotherClientDestroyedIsClosedOnce) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Pump();
    received.clear();

    Run("xdotool search --name '^x11 windows test$' windowclose");
    // Requests on the dead window, before and after the news of its end is taken.
    system.setWindowPos(window, 120, 90, 300, 200, 0);
    int top = 0;
    SDL_GetWindowBordersSize(static_cast<SDL_Window*>(window->native), &top, nullptr, nullptr, nullptr);
    Pump();
    system.setWindowPos(window, 100, 80, 320, 240, 0);
    system.setWindowText(window, u"still here");
    Pump();
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_CLOSE), 1);

    EXPECT_TRUE(system.destroyWindow(window));
    window = nullptr;
    Pump();
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_DESTROY), 1);
}

}  // namespace

}  // namespace x11_windows_display_test
