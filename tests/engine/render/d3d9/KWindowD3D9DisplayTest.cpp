#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KRendererChoice.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/OpenGLDriverQuery.h"
#include "support/CapturingLogSink.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"
#include "support/SdlPresenterReadBack.h"

// The Direct3D 9 window on a real display: an SDL2 window with the software device presenting
// into it.

TEST(KWindowD3D9Display, OpensAndPresentsIntoARealWindow) {
    RendererChoiceScope choice("d3d9", false);
    RendererMakersScope makers(KEngineRender::getDefaultMakers());
    CapturingLogSink log;
    std::unique_ptr<KWindow> window(KEngineRender::createWindow(3, false));
    window->setMaxFrameRate(-1);
    ASSERT_TRUE(window->openGameWindow(320, 240, 32, true, "Vellmarsh Direct3D 9 display test", 0)) << SDL_GetError();
    auto& d3d = dynamic_cast<KWindowD3D9&>(*window);
    auto* const presenter = dynamic_cast<platform::d3d::SdlPresenter*>(&d3d.getDevice()->getPresenter());
    ASSERT_NE(presenter, nullptr);
    EXPECT_TRUE(window->hasFocus());

    std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
    ASSERT_NE(dynamic_cast<KGraphicD3D9*>(painter.get()), nullptr);
    painter->drawRect(0, 0, 160, 240, 1, 0, 0, 1);
    painter->drawRect(160, 0, 320, 240, 0, 0, 1, 1);
    window->flipBackBuffer(true);
    // Xvfb's OpenGL draws in software: frames go through the window's surface, with no renderer.
    EXPECT_TRUE(presenter->usesWindowSurface());
    EXPECT_EQ(presenter->getRenderer(), nullptr);
    EXPECT_EQ(readShownPixel(*presenter, 10, 120), 0xFF0000u);
    EXPECT_EQ(readShownPixel(*presenter, 310, 120), 0x0000FFu);
    EXPECT_FALSE(d3d.isDeviceLost());
    painter.reset();
    window.reset();
    EXPECT_TRUE(log.contains("D3D9: cleaned up"));
}

// In auto mode the OpenGL probe decides: Xvfb's OpenGL renders in software, so the Direct3D
// stand-ins count as present and the software device opens first. The display's extensions
// answer without a context, so the probe needs no window of its own.
TEST(KWindowD3D9Display, AutoModeProbesOpenGL) {
    RendererChoiceScope choice(nullptr, false);
    KRendererChoice::swapProbe(nullptr);
    ASSERT_TRUE(platform::queryOpenGLDriver().has_value());
    EXPECT_TRUE(KRendererChoice::isDirect3DPresent(3));
    EXPECT_TRUE(KRendererChoice::isDirect3DPresent(0));
}
