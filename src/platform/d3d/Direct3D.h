#pragma once

#include <cstdint>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Device;

// The entry object of the software device: one adapter, its display mode and identity, the
// capabilities and formats of the setup it was made with, and device creation.
class Direct3D final : public RefCounted {
public:
    explicit Direct3D(DeviceSetup setup);

    uint32_t GetAdapterCount() const { return 1; }
    Result GetAdapterDisplayMode(uint32_t adapter, AdapterDisplayMode* mode) const;
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const;
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    // ok when a resource of that type, format and usage (usage::renderTarget, usage::depthStencil
    // or 0) can be made while the display is in adapterFormat; notAvailable otherwise.
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resourceType, Format checkFormat) const;
    Result CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                  Format depthStencilFormat) const;
    // A device for the focus window, drawing into the back buffer the parameters describe. Exactly
    // one vertex-processing flag must be given; hardware processing is refused when the setup has
    // none. Fails with notAvailable when no presenter can show frames in the window.
    Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                        PresentParameters* parameters, Device** device);

    const DeviceSetup& getSetup() const { return setup; }

private:
    bool isKnownAdapter(uint32_t adapter, DeviceType type) const;

    DeviceSetup setup;
};

// The factory, made with the current setup (DeviceSetup.h); the caller releases it.
Direct3D* createDirect3D();

}  // namespace platform::d3d
