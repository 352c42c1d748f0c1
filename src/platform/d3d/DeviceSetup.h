#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/FaultInjection.h"
#include "platform/d3d/Presenter.h"

namespace platform::d3d {

class MemoryScreen;

// What a format may be used for on the device.
struct FormatSupport {
    bool texture = false;
    bool renderTarget = false;
    // As the display's format and a back buffer's.
    bool display = false;
    bool depthStencil = false;
};

// What the software device offers and where it shows its frames: its capabilities, the formats it
// takes, its texture memory, its presenters and its fault injection. The factory copies the setup
// that is current when it is made (DeviceSetupScope installs one), so every device it makes has
// the same; the fault injection is shared.
struct DeviceSetup {
    // Defaults: every colour format but R8G8B8 as texture and render target, the 32- and 16-bit
    // formats without alpha as display formats, the depth formats D16, D24X8, D32 and D24S8;
    // 256 MB of texture memory; textures up to 4096 on a side, any size and shape; hardware vertex
    // processing; SDL2 presenters and the window system's desktop.
    DeviceSetup();

    FormatSupport& support(Format format);
    const FormatSupport& support(Format format) const;

    uint64_t textureMemory = uint64_t{256} << 20;
    uint32_t maxTextureSize = 4096;
    bool squareTexturesOnly = false;
    bool powerOfTwoTexturesOnly = false;
    // Off: the capabilities report no vertex processing and devices asked for hardware vertex
    // processing are refused (software processing still works).
    bool hardwareVertexProcessing = true;

    std::string description = "Vellmarsh software rasteriser";
    std::string driver = "vellmarsh_d3d";
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;

    // The desktop's mode and format, read when asked.
    std::function<AdapterDisplayMode()> desktopMode;
    PresenterMaker makePresenter;
    std::shared_ptr<FaultInjection> faults = std::make_shared<FaultInjection>();

    // A setup that touches no display: frames go to the memory screen, and the desktop is
    // 1024 x 768 at 60 Hz in X8R8G8B8.
    static DeviceSetup headless(std::shared_ptr<MemoryScreen> screen);

private:
    std::array<FormatSupport, 13> formats{};
};

// The setup that createDirect3D uses.
const DeviceSetup& currentDeviceSetup();

// Installs a setup for its lifetime and puts the one before back when it goes.
class DeviceSetupScope {
public:
    explicit DeviceSetupScope(DeviceSetup setup);
    ~DeviceSetupScope();
    DeviceSetupScope(const DeviceSetupScope&) = delete;
    DeviceSetupScope& operator=(const DeviceSetupScope&) = delete;

    DeviceSetup& setup() { return installed; }

private:
    DeviceSetup installed;
    const DeviceSetup* previous;
};

// The display format of a desktop with that many bits per pixel.
Format desktopFormatOfBits(int32_t bitsPerPixel);

}  // namespace platform::d3d
