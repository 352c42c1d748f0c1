#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/MemoryPresenter.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"
#include "support/SceneSurface.h"
#include "support/ScriptedWindowSource.h"

// A Direct3D 9 window for the tests, with no display: the scripted window source stands in for the
// window system, the software device presents into a memory screen, the renderer choice says d3d9
// and the renderer type is 3 (so pictures and batches made afterwards are Direct3D 9 ones). With
// the Direct3D 8 option the same holds for the Direct3D 8 window (d3d8, renderer type 0). The
// frame is read back through the window's own capture. Everything is restored when it goes.
class D3D9TestWindow final : public SceneSurface {
public:
    struct Options {
        int32_t width = 64;
        int32_t height = 64;
        bool windowed = true;
        int32_t depth = 32;
        bool depthBuffer = false;
        bool fullScreenScaling = false;
        // Vertical sync and no cap by default, so that flips never sleep.
        int32_t maxFrameRate = -1;
        // Desktop of the scripted window source (the device's display mode follows it).
        platform::DisplayMode desktop{1280, 1024, 32, 60};
        std::function<void(platform::d3d::DeviceSetup&)> configure;
        // False leaves the window made but not opened.
        bool open = true;
        // The Direct3D 8 window (KWindowD3D) in place of the Direct3D 9 one.
        bool direct3D8 = false;
    };

    D3D9TestWindow();
    explicit D3D9TestWindow(const Options& options);
    D3D9TestWindow(int32_t width, int32_t height);
    ~D3D9TestWindow() override;

    bool isOpen() const { return opened; }
    KWindow& window() override { return *windowObject; }
    KWindowD3D9& d3dWindow() { return *windowObject; }
    platform::d3d::Device& device() { return *windowObject->getDevice(); }
    platform::d3d::MemoryScreen& screen() { return *memoryScreen; }
    platform::d3d::FaultInjection& faults() { return *faultInjection; }
    ScriptedWindowSource& source() { return windowSource; }
    platform::d3d::DeviceSetup& setup() { return setupScope->setup(); }

    void clear(float r, float g, float b, float a = 1) override;
    std::vector<uint32_t> read(int32_t x, int32_t y, int32_t width, int32_t height) override;
    // The last presented frame's pixel as rgba (opaque), or 0 without a frame.
    uint32_t presentedPixel(int32_t x, int32_t y) const;

private:
    ScriptedWindowSource windowSource;
    RendererChoiceScope choice;
    RendererMakersScope makers;
    std::shared_ptr<platform::d3d::MemoryScreen> memoryScreen;
    std::shared_ptr<platform::d3d::FaultInjection> faultInjection;
    std::optional<platform::d3d::DeviceSetupScope> setupScope;
    std::unique_ptr<KWindowD3D9> windowObject;
    bool opened = false;
};
