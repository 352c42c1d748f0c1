#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/KEngineRender.h"
#include "engine/render/KWindow.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/MemoryPresenter.h"
#include "platform/window/WindowConstants.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"

// While it lives, the windows an application opens are the engine's own Direct3D 9 windows on the
// software device, with no display: the device presents into a memory screen, and the desktop is
// the scripted window source's. Pictures hold their pixels and every frame is drawn, as on a
// player's machine without a graphics card. Made after the application's environment, gone before.
class BenchSoftwareDevice {
public:
    explicit BenchSoftwareDevice(ScriptedWindowSource& windows)
        : choice("d3d9", false),
          makers(KEngineRender::getDefaultMakers()),
          screen(std::make_shared<platform::d3d::MemoryScreen>(kKeptFrames)) {
        platform::d3d::DeviceSetup deviceSetup = platform::d3d::DeviceSetup::headless(screen);
        ScriptedWindowSource* const scripted = &windows;
        deviceSetup.desktopMode = [scripted] {
            platform::DisplayMode mode;
            scripted->system().enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, mode);
            return platform::d3d::AdapterDisplayMode{
                    static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height),
                    static_cast<uint32_t>(mode.frequency), platform::d3d::desktopFormatOfBits(mode.bitsPerPixel)};
        };
        textureBudget = deviceSetup.textureMemory;
        setup.emplace(std::move(deviceSetup));
        KEngineRender::restoreRendererType(3);
    }
    BenchSoftwareDevice(const BenchSoftwareDevice&) = delete;
    BenchSoftwareDevice& operator=(const BenchSoftwareDevice&) = delete;

    // Frames presented so far.
    const platform::d3d::MemoryScreen& Screen() const { return *screen; }

    // The bytes of texture memory the window's device holds now (its pictures and render
    // targets); 0 for a window of another back end.
    uint64_t TextureBytesInUse(KWindow* window) const {
        const auto* const direct3D = dynamic_cast<KWindowD3D9*>(window);
        if (direct3D == nullptr || direct3D->getDevice() == nullptr) {
            return 0;
        }
        return textureBudget - std::min<uint64_t>(textureBudget, direct3D->getDevice()->GetAvailableTextureMem());
    }

private:
    // A window's screen holds the frame shown, no more.
    static constexpr size_t kKeptFrames = 1;

    RendererChoiceScope choice;
    RendererMakersScope makers;
    std::shared_ptr<platform::d3d::MemoryScreen> screen;
    std::optional<platform::d3d::DeviceSetupScope> setup;
    uint64_t textureBudget = 0;
};
