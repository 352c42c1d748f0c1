#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/SdlWindowBackend.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/WindowSystem.h"
#include "support/EnvironmentScope.h"
#include "support/SynchronisedPresents.h"

namespace window_system_display_test {

using namespace platform;

namespace {

LResult ignoreMessages(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    return WindowSystem::current().defWindowProc(window, message, wParam, lParam);
}

// A visible OpenGL window of the class, the size and the title.
WindowCreation openGLWindow(const std::u16string& className, const std::u16string& title, int32_t width,
                            int32_t height) {
    WindowCreation creation;
    creation.className = className;
    creation.title = title;
    creation.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    creation.width = width;
    creation.height = height;
    creation.surface = SurfaceKind::openGL;
    return creation;
}

}  // namespace

// The OpenGL surface kind gives an SDL window with a compatibility-profile context, which the
// OpenGL window makes current, draws with and presents.
TEST(WindowSystemDisplay, OpenGLSurfacesGetACompatibilityContext) {
    WindowSystem& system = WindowSystem::current();
    ASSERT_TRUE(system.registerClass(WindowClass{u"gl display test", CS_DBLCLKS, ignoreMessages}));
    WindowCreation creation = openGLWindow(u"gl display test", u"OpenGL \u00e9", 200, 150);
    creation.glFormat.depthBits = 16;
    const WindowHandle window = system.createWindow(creation);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(system.getForegroundWindow(), window);
    auto* const native = static_cast<SDL_Window*>(window->native);
    EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(native), "OpenGL \xC3\xA9");

    const GlContext context = system.createGlContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_TRUE(system.makeGlContextCurrent(window, context));
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 0);
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(system.getGlProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const unsigned char* const version = getString(0x1F02);  // GL_VERSION
    ASSERT_NE(version, nullptr);
    EXPECT_FALSE(std::string(reinterpret_cast<const char*>(version)).empty());
    EXPECT_TRUE(system.swapGlBuffers(window));
    system.makeGlContextCurrent(nullptr, nullptr);
    system.deleteGlContext(context);

    Rect client;
    ASSERT_TRUE(system.getClientRect(window, client));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    EXPECT_EQ(width, client.width());
    EXPECT_EQ(height, client.height());

    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"gl display test"));
}

// Swaps that ask for vertical sync come a refresh of the display apart, also where the driver
// cannot set the swap interval or the display does not wait (Xvfb): the game's loop, paced by
// vertical sync, would otherwise run its clock faster than time. They come at the rate the window
// gives the loop, held once.
TEST(WindowSystemDisplay, SwapsThatAskForVerticalSyncComeARefreshApart) {
    WindowSystem& system = WindowSystem::current();
    ASSERT_TRUE(system.registerClass(WindowClass{u"gl sync test", CS_DBLCLKS, ignoreMessages}));
    const WindowHandle window = system.createWindow(openGLWindow(u"gl sync test", u"sync", 64, 48));
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const GlContext context = system.createGlContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_TRUE(system.makeGlContextCurrent(window, context));
    system.setGlSwapInterval(1);
    ExpectSynchronisedPresentsComeAtTheirRate(window, [&] { return system.swapGlBuffers(window); });
    system.makeGlContextCurrent(nullptr, nullptr);
    system.deleteGlContext(context);
    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"gl sync test"));
}

// The loop asks for messages many times a frame; the display's connection is read at most once a
// millisecond for them (each read is a call into the kernel), and what the display sends still
// arrives.
TEST(WindowSystemDisplay, ManyPeeksInAMillisecondReadTheDisplayOnce) {
    WindowSystem& system = WindowSystem::current();
    auto* const backend = dynamic_cast<SdlWindowBackend*>(&system.getBackend());
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(system.registerClass(WindowClass{u"peek test", CS_DBLCLKS, ignoreMessages}));
    WindowCreation creation = openGLWindow(u"peek test", u"peeks", 64, 48);
    creation.surface = SurfaceKind::presenter;
    const WindowHandle window = system.createWindow(creation);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Message message;
    while (system.peekMessage(message, nullptr, PM_REMOVE)) {
    }

    const int64_t readsBefore = backend->getConnectionReads();
    const auto start = std::chrono::steady_clock::now();
    int32_t peeks = 0;
    for (; peeks < 2000 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5); ++peeks) {
        system.peekMessage(message, nullptr, PM_REMOVE);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const int64_t reads = backend->getConnectionReads() - readsBefore;
    EXPECT_GE(reads, 1);
    EXPECT_LE(reads, static_cast<int64_t>(took.count()) + 1) << peeks << " peeks in " << took.count() << " ms";

    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window->native), 20, 10);
    bool moved = false;
    for (const auto asked = std::chrono::steady_clock::now();
         !moved && std::chrono::steady_clock::now() - asked < std::chrono::seconds(2);) {
        moved = system.peekMessage(message, window, PM_REMOVE) && message.message == WM_MOUSEMOVE;
    }
    EXPECT_TRUE(moved);

    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"peek test"));
}

// A display server that does not answer (here none listens on the display named) is no display:
// the window is refused, with video left stopped, rather than made where nobody can see it. The
// suite holds this test alone: a suite runs as one process, and this one needs video not started.
TEST(WindowSystemWithoutServerDisplay, NoWindowWhenNoDisplayServerAnswers) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "needs a process whose video has not started";
    const EnvironmentScope display("DISPLAY", ":64999");
    WindowSystem& system = WindowSystem::current();
    ASSERT_TRUE(system.registerClass(WindowClass{u"no display test", CS_DBLCLKS, ignoreMessages}));
    WindowCreation creation;
    creation.className = u"no display test";
    creation.title = u"unseen";
    creation.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    creation.width = 64;
    creation.height = 48;
    const WindowHandle window = system.createWindow(creation);
    EXPECT_EQ(window, nullptr) << "made by SDL's " << SDL_GetCurrentVideoDriver() << " driver";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    if (window != nullptr) {
        system.destroyWindow(window);
    }
    EXPECT_TRUE(system.unregisterClass(u"no display test"));
}

}  // namespace window_system_display_test
