#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "TestDevice.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/OpenGLDriverQuery.h"
#include "platform/window/SdlWindowBackend.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "support/ManualClock.h"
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

// A presenter window whose client area (the SDL window, and its surface) is width x height.
WindowHandle makeClientWindow(int32_t width, int32_t height) {
    Rect frame{0, 0, width, height};
    WindowSystem::adjustWindowRect(frame, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    return makePresenterWindow(frame.width(), frame.height());
}

// A test device of that size shown in the window through SDL, as the game's is.
d3dtest::TestDeviceOptions shownIn(WindowHandle window, uint32_t width, uint32_t height) {
    d3dtest::TestDeviceOptions options;
    options.width = width;
    options.height = height;
    options.window = window;
    options.configure = [](DeviceSetup& setup) {
        setup.makePresenter = makeSdlPresenter;
    };
    return options;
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

// The frames a window is opened with (presented before its messages are first pumped) are shown
// at once, none held behind another: no loop runs yet for a hold to pace. Once its messages are
// pumped, its presents that ask for vertical sync are held again.
TEST_P(SdlPresenterDisplay, FramesBeforeTheFirstPumpAreNotHeld) {
    const PresentWayScope way(GetParam());
    const WindowHandle window = makePresenterWindow(64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        const ManualClock clock;
        const Ref<Device> device = makeDevice(window, 64, 48, PresentInterval::one);
        ASSERT_TRUE(device);
        const auto presentBlack = [&device] {
            ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF000000u, 1, 0), Result::ok);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        };
        presentBlack();
        presentBlack();
        EXPECT_EQ(clock.sleeps(), 0) << "the two black frames a window opens with";
        Message message;
        while (WindowSystem::current().peekMessage(message, nullptr, PM_REMOVE)) {
        }
        presentBlack();
        presentBlack();
        EXPECT_GT(clock.sleeps(), 0) << "the presents of a running loop";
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

// A frame drawn as the framework draws it (into a render target, which is then laid onto the back
// buffer) and presented, new every time, is copied once on its way to the window: onto the back
// buffer, which from the second frame on lies in the window's surface; the window shows each.
TEST(SdlPresenterSurfaceDisplay, AChangingFrameIsCopiedOnceOnItsWayToTheWindow) {
    const PresentWayScope way(true);
    const WindowHandle window = makeClientWindow(64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        d3dtest::TestDevice t(shownIn(window, 64, 48));
        Device& device = t.device();
        auto& presenter = dynamic_cast<SdlPresenter&>(device.getPresenter());
        t.use2DStates();
        Ref<Texture> target;
        ASSERT_EQ(device.CreateTexture(64, 48, 1, usage::renderTarget, Format::x8r8g8b8, Pool::defaultPool,
                                       target.put(), nullptr),
                  Result::ok);
        Ref<Surface> drawnInto;
        ASSERT_EQ(target->GetSurfaceLevel(0, drawnInto.put()), Result::ok);
        Ref<Surface> backBuffer;
        ASSERT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);
        for (uint32_t frame = 0; frame < 5; ++frame) {
            const uint32_t color = 0xFF000000u | (0x305070u + frame * 0x281C0Cu);
            ASSERT_EQ(device.SetRenderTarget(0, drawnInto.get()), Result::ok);
            t.clear(color);
            ASSERT_EQ(device.SetRenderTarget(0, backBuffer.get()), Result::ok);
            ASSERT_EQ(device.SetTexture(0, target.get()), Result::ok);
            const uint64_t backBufferBefore = backBuffer->getContentStamp();
            const uint64_t copiedBefore = presenter.getCopiedFrames();
            t.drawRect(-0.5f, -0.5f, 63.5f, 47.5f);
            const bool laid = backBuffer->getContentStamp() != backBufferBefore;
            ASSERT_EQ(device.Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
            const uint64_t copies = (laid ? 1 : 0) + presenter.getCopiedFrames() - copiedBefore;
            if (frame > 0) {
                EXPECT_EQ(copies, 1u) << "frame " << frame;
            }
            EXPECT_EQ(readShownPixel(presenter, 40, 30), color & 0x00FFFFFFu) << "frame " << frame;
        }
        ASSERT_EQ(device.SetTexture(0, nullptr), Result::ok);
    }
    dropPresenterWindow(window);
}

// Where the back buffer lies in the window's surface, its pixels move out before SDL frees that
// surface (for a resized window, when the window's surface or the next frame asks for the new one;
// with the window destroyed), and a Reset's new back buffer is copied once and then lies in the
// surface again: every frame is shown, the back buffer keeps what was drawn into it, and nothing
// reads or writes freed pixels.
TEST(SdlPresenterSurfaceDisplay, TheBackBufferLeavesTheWindowSurfaceBeforeItGoes) {
    constexpr uint32_t kDrawn = 0xFF40A020u;
    constexpr uint32_t kNext = 0xFFA02040u;
    using Change = std::function<void(SDL_Window * native, d3dtest::TestDevice & t, SdlPresenter & presenter)>;
    struct Case {
        std::string name;
        Change change;
        // What the back buffer holds after the change (0: not known, a Reset made it anew).
        uint32_t kept;
        // Where the frame drawn after the change shows (the window is gone where shown is false),
        // and whether the back buffer lies in the window's surface after it.
        bool shown;
        int x;
        int y;
        bool lent;
    };
    const std::vector<Case> cases = {
            {"resized",
             [](SDL_Window* native, d3dtest::TestDevice&, SdlPresenter&) { SDL_SetWindowSize(native, 96, 72); }, kDrawn,
             true, 90, 66, false},
            {"resized, its surface asked for",
             [](SDL_Window* native, d3dtest::TestDevice&, SdlPresenter& presenter) {
                 SDL_SetWindowSize(native, 96, 72);
                 const SDL_Surface* const resized = presenter.getWindowSurface();
                 ASSERT_NE(resized, nullptr);
                 EXPECT_EQ(resized->w, 96);
             },
             kDrawn, true, 90, 66, false},
            {"resized and back",
             [](SDL_Window* native, d3dtest::TestDevice& t, SdlPresenter&) {
                 SDL_SetWindowSize(native, 96, 72);
                 t.clear(0xFF808000u);
                 ASSERT_EQ(t.device().Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
                 SDL_SetWindowSize(native, 64, 48);
             },
             0xFF808000u, true, 60, 44, true},
            {"reset",
             [](SDL_Window*, d3dtest::TestDevice& t, SdlPresenter&) {
                 PresentParameters parameters = t.parameters();
                 ASSERT_EQ(t.device().Reset(&parameters), Result::ok);
             },
             0, true, 60, 44, true},
            {"destroyed", [](SDL_Window*, d3dtest::TestDevice& t, SdlPresenter&) { dropPresenterWindow(t.window()); },
             kDrawn, false, 0, 0, false},
    };
    const PresentWayScope way(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle window = makeClientWindow(64, 48);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            d3dtest::TestDevice t(shownIn(window, 64, 48));
            Device& device = t.device();
            auto& presenter = dynamic_cast<SdlPresenter&>(device.getPresenter());
            for (const uint32_t color : {0xFF2040A0u, kDrawn}) {
                t.clear(color);
                ASSERT_EQ(device.Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
                EXPECT_EQ(readShownPixel(presenter, 5, 5), color & 0x00FFFFFFu);
            }
            ASSERT_TRUE(presenter.lendsWindowSurface());
            ASSERT_EQ(t.pixel(63, 47), kDrawn);

            c.change(SdlWindowBackend::nativeWindow(*window), t, presenter);
            if (c.kept != 0) {
                EXPECT_EQ(t.pixel(63, 47), c.kept);
            }
            t.clear(kNext);
            EXPECT_EQ(t.pixel(63, 47), kNext);
            if (c.shown) {
                ASSERT_EQ(device.Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
                EXPECT_EQ(readShownPixel(presenter, c.x, c.y), kNext & 0x00FFFFFFu);
            } else {
                EXPECT_EQ(device.Present(nullptr, nullptr, nullptr, nullptr), Result::invalidCall);
            }
            EXPECT_EQ(presenter.lendsWindowSurface(), c.lent);
        }
        if (c.shown) {
            dropPresenterWindow(window);
        }
    }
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
