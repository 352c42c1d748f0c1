#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/OpenGLDriverQuery.h"
#include "platform/window/SdlWindowBackend.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "support/SdlPresenterReadBack.h"
#include "support/SynchronisedPresents.h"

namespace sdl_presenter_display_test {

using namespace platform;
using namespace platform::d3d;

namespace {

LResult ignoreMessages(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    return WindowSystem::current().defWindowProc(window, message, wParam, lParam);
}

bool rendererSyncs(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Forces the way SDL presenters made in its life show frames, then puts the driver's choice back.
class PresentWayScope {
public:
    explicit PresentWayScope(bool windowSurface) : previous(forceWindowSurfacePresenting(windowSurface)) {}
    ~PresentWayScope() { forceWindowSurfacePresenting(previous); }
    PresentWayScope(const PresentWayScope&) = delete;
    PresentWayScope& operator=(const PresentWayScope&) = delete;

private:
    std::optional<bool> previous;
};

WindowHandle makePresenterWindow(int32_t width, int32_t height) {
    WindowSystem& system = WindowSystem::current();
    if (!system.registerClass(WindowClass{u"d3d presenter test", CS_DBLCLKS, ignoreMessages})) {
        return nullptr;
    }
    WindowCreation creation;
    creation.className = u"d3d presenter test";
    creation.title = u"software device";
    creation.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    creation.width = width;
    creation.height = height;
    creation.surface = SurfaceKind::presenter;
    return system.createWindow(creation);
}

// A device of the software Direct3D for the window, with an X8R8G8B8 back buffer of the size; null
// when it cannot be made.
Ref<Device> makeDevice(WindowHandle window, uint32_t width, uint32_t height, PresentInterval interval) {
    Ref<Direct3D> factory(createDirect3D());
    PresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.backBufferFormat = Format::x8r8g8b8;
    parameters.presentationInterval = interval;
    Ref<Device> device;
    const Result made = factory->CreateDevice(kDefaultAdapter, DeviceType::hal, window,
                                              create::softwareVertexProcessing, &parameters, device.put());
    EXPECT_EQ(made, Result::ok);
    return device;
}

void dropPresenterWindow(WindowHandle window) {
    WindowSystem& system = WindowSystem::current();
    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"d3d presenter test"));
}

}  // namespace

class SdlPresenterDisplay : public ::testing::TestWithParam<bool> {};

// A device made for a real window presents through SDL2: with an accelerated renderer its frames
// reach a streaming texture of the back buffer's format, and the renderer waits for the display's
// refresh unless the presentation interval is immediate; through the window's surface no renderer
// is made and each frame is converted into the surface. Either way a second back-buffer format
// after a Reset shows its colours.
TEST_P(SdlPresenterDisplay, PresentsFramesIntoTheWindowWithTheChosenSync) {
    const bool windowSurface = GetParam();
    const PresentWayScope way(windowSurface);
    WindowSystem& system = WindowSystem::current();
    const WindowHandle window = makePresenterWindow(160, 120);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        Ref<Direct3D> factory(createDirect3D());
        AdapterDisplayMode desktop;
        ASSERT_EQ(factory->GetAdapterDisplayMode(kDefaultAdapter, &desktop), Result::ok);
        EXPECT_GT(desktop.width, 0u);
        PresentParameters parameters;
        parameters.backBufferWidth = 160;
        parameters.backBufferHeight = 120;
        parameters.backBufferFormat = Format::x8r8g8b8;
        parameters.presentationInterval = PresentInterval::one;
        Ref<Device> device;
        ASSERT_EQ(factory->CreateDevice(kDefaultAdapter, DeviceType::hal, window, create::softwareVertexProcessing,
                                        &parameters, device.put()),
                  Result::ok);
        auto* const presenter = dynamic_cast<SdlPresenter*>(&device->getPresenter());
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(presenter->usesWindowSurface(), windowSurface);
        EXPECT_TRUE(presenter->ownsDisplay());

        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF2040A0u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(presenter->getRenderer() == nullptr, windowSurface);
        EXPECT_EQ(readShownPixel(*presenter, 80, 60), 0x2040A0u);
        if (!windowSurface) {
            EXPECT_EQ(presenter->getTextureFormat(), static_cast<uint32_t>(SDL_PIXELFORMAT_RGB888));
            EXPECT_TRUE(rendererSyncs(presenter->getRenderer()));
        }

        parameters.presentationInterval = PresentInterval::immediate;
        parameters.backBufferFormat = Format::r5g6b5;
        ASSERT_EQ(device->Reset(&parameters), Result::ok);
        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFFFF0000u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(readShownPixel(*presenter, 10, 10), 0xFF0000u);
        if (!windowSurface) {
            EXPECT_EQ(presenter->getTextureFormat(), static_cast<uint32_t>(SDL_PIXELFORMAT_RGB565));
            EXPECT_FALSE(rendererSyncs(presenter->getRenderer()));
        }

        system.showWindow(window, SW_MINIMIZE);
        EXPECT_FALSE(presenter->ownsDisplay());
    }
    dropPresenterWindow(window);
}

// With the presentation interval one, frames presented back to back come a refresh of the display
// apart, whether the display waits (an accelerated renderer) or shows them at once (the window's
// surface, a virtual X server): the game's loop, paced by vertical sync, counts on it. They come at
// the rate the window gives the loop, held once.
TEST_P(SdlPresenterDisplay, SynchronisedFramesComeARefreshApart) {
    const PresentWayScope way(GetParam());
    const WindowHandle window = makePresenterWindow(64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        const Ref<Device> device = makeDevice(window, 64, 48, PresentInterval::one);
        ASSERT_TRUE(device);
        ExpectSynchronisedPresentsComeAtTheirRate(
                window, [&] { return device->Present(nullptr, nullptr, nullptr, nullptr) == Result::ok; });
    }
    dropPresenterWindow(window);
}

// A back buffer smaller than the window's client area is stretched over all of it: its left and
// right halves fill the window's.
TEST_P(SdlPresenterDisplay, StretchesASmallerBackBufferOverTheWindow) {
    const PresentWayScope way(GetParam());
    const WindowHandle window = makePresenterWindow(160, 120);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        const Ref<Device> device = makeDevice(window, 80, 60, PresentInterval::immediate);
        ASSERT_TRUE(device);
        auto* const presenter = dynamic_cast<SdlPresenter*>(&device->getPresenter());
        ASSERT_NE(presenter, nullptr);
        const Rect left{0, 0, 40, 60};
        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF0000FFu, 1, 0), Result::ok);
        ASSERT_EQ(device->Clear(1, &left, clear::target, 0xFF00FF00u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SdlWindowBackend::nativeWindow(*window), &width, &height);
        ASSERT_GT(width, 8);
        ASSERT_GT(height, 8);
        const int middle = width / 2;
        for (const auto& [x, y, color] :
             {std::tuple{2, 2, 0x00FF00u}, std::tuple{middle - 3, height - 3, 0x00FF00u},
              std::tuple{middle + 3, 2, 0x0000FFu}, std::tuple{width - 3, height - 3, 0x0000FFu}}) {
            EXPECT_EQ(readShownPixel(*presenter, x, y), color) << x << "," << y;
        }
    }
    dropPresenterWindow(window);
}

INSTANTIATE_TEST_SUITE_P(BothWays, SdlPresenterDisplay, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "windowSurface" : "renderer");
                         });

// Through the window's surface, a frame that the surface already holds, unchanged since it was
// copied there, is shown again without a copy; a frame that changed, and a surface SDL made anew
// for a resized window, get the frame copied.
TEST(SdlPresenterSurfaceDisplay, AnUnchangedFrameIsShownAgainWithoutACopy) {
    const PresentWayScope way(true);
    const WindowHandle window = makePresenterWindow(64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        const Ref<Device> device = makeDevice(window, 64, 48, PresentInterval::immediate);
        ASSERT_TRUE(device);
        auto* const presenter = dynamic_cast<SdlPresenter*>(&device->getPresenter());
        ASSERT_NE(presenter, nullptr);
        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF2040A0u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        ASSERT_EQ(readShownPixel(*presenter, 5, 5), 0x2040A0u);

        // A mark the presenter did not put there stays while the frame is unchanged.
        SDL_Surface* const shown = presenter->getWindowSurface();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0xFF, 0, 0)), 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(readShownPixel(*presenter, 5, 5), 0xFF0000u);

        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF2040A0u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(readShownPixel(*presenter, 5, 5), 0x2040A0u);

        SDL_Window* const native = SdlWindowBackend::nativeWindow(*window);
        SDL_SetWindowSize(native, 96, 72);
        SDL_Surface* const resized = presenter->getWindowSurface();
        ASSERT_NE(resized, nullptr);
        ASSERT_EQ(resized->w, 96);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(readShownPixel(*presenter, 90, 66), 0x2040A0u);
    }
    dropPresenterWindow(window);
}

// Xvfb's OpenGL draws in software on any machine: the question of the driver says so, and SDL
// presenters there show frames through the window's surface, on windows made without OpenGL.
TEST(SdlPresenterDriverDisplay, SoftwareOpenGLPresentsThroughTheWindowSurface) {
    const std::optional<OpenGLDriverAnswer> answer = queryOpenGLDriver();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->accelerated);
    EXPECT_TRUE(presentsThroughWindowSurface());
    const WindowHandle window = makePresenterWindow(64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Window* const native = SdlWindowBackend::nativeWindow(*window);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL, 0u);
    const std::unique_ptr<Presenter> presenter = makeSdlPresenter(window);
    ASSERT_NE(presenter, nullptr);
    EXPECT_TRUE(dynamic_cast<SdlPresenter&>(*presenter).usesWindowSurface());
    dropPresenterWindow(window);
}

// Windows the SDL back end did not make (or that are gone) get no presenter.
TEST(SdlPresenterDriverDisplay, OnlySdlWindowsGetAPresenter) {
    WindowRecord stranger;
    EXPECT_EQ(makeSdlPresenter(&stranger), nullptr);
}

}  // namespace sdl_presenter_display_test
