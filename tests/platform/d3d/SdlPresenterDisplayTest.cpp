#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"
#include "support/SdlPresenterReadBack.h"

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

}  // namespace

// A device made for a real window presents through SDL2: its frames reach a streaming texture of
// the back buffer's format, and the renderer waits for the display's refresh unless the
// presentation interval is immediate.
TEST(SdlPresenterDisplay, PresentsFramesIntoTheWindowWithTheChosenSync) {
    WindowSystem& system = WindowSystem::current();
    ASSERT_TRUE(system.registerClass(WindowClass{u"d3d presenter test", CS_DBLCLKS, ignoreMessages}));
    WindowCreation creation;
    creation.className = u"d3d presenter test";
    creation.title = u"software device";
    creation.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    creation.width = 160;
    creation.height = 120;
    creation.surface = SurfaceKind::presenter;
    const WindowHandle window = system.createWindow(creation);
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
        EXPECT_TRUE(presenter->ownsDisplay());

        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFF2040A0u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        ASSERT_NE(presenter->getRenderer(), nullptr);
        EXPECT_EQ(presenter->getTextureFormat(), static_cast<uint32_t>(SDL_PIXELFORMAT_RGB888));
        EXPECT_EQ(readShownPixel(*presenter, 80, 60), 0x2040A0u);
        EXPECT_TRUE(rendererSyncs(presenter->getRenderer()));

        parameters.presentationInterval = PresentInterval::immediate;
        parameters.backBufferFormat = Format::r5g6b5;
        ASSERT_EQ(device->Reset(&parameters), Result::ok);
        ASSERT_EQ(device->Clear(0, nullptr, clear::target, 0xFFFF0000u, 1, 0), Result::ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::ok);
        EXPECT_EQ(presenter->getTextureFormat(), static_cast<uint32_t>(SDL_PIXELFORMAT_RGB565));
        EXPECT_EQ(readShownPixel(*presenter, 10, 10), 0xFF0000u);
        EXPECT_FALSE(rendererSyncs(presenter->getRenderer()));

        system.showWindow(window, SW_MINIMIZE);
        EXPECT_FALSE(presenter->ownsDisplay());
    }
    EXPECT_TRUE(system.destroyWindow(window));
    EXPECT_TRUE(system.unregisterClass(u"d3d presenter test"));
}

// Windows the SDL back end did not make (or that are gone) get no presenter.
TEST(SdlPresenterDisplay, OnlySdlWindowsGetAPresenter) {
    WindowRecord stranger;
    EXPECT_EQ(makeSdlPresenter(&stranger), nullptr);
}
