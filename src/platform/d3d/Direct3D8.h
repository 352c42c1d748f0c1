#pragma once

#include <cstdint>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Direct3D;
class Device8;

// The Direct3D 8 entry object of the software device: the same adapter, formats and devices as
// the Direct3D 9 one (Direct3D.h), with Direct3D 8's CreateDevice handing out a Device8.
class Direct3D8 final : public RefCounted {
public:
    explicit Direct3D8(Direct3D* adopted);
    ~Direct3D8() override;

    uint32_t GetAdapterCount() const { return 1; }
    Result GetAdapterDisplayMode(uint32_t adapter, AdapterDisplayMode* mode) const;
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const;
    Result GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    Result CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resourceType, Format checkFormat) const;
    Result CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                  Format depthStencilFormat) const;
    Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                        PresentParameters* parameters, Device8** device);

private:
    Ref<Direct3D> underlying;
};

// The SDK version number a Direct3D 8 program passes to Direct3DCreate8.
inline constexpr uint32_t kDirect3D8SdkVersion = 220;

// The factory, made with the current setup (DeviceSetup.h); null for any other SDK version than
// kDirect3D8SdkVersion. The caller releases it.
Direct3D8* Direct3DCreate8(uint32_t sdkVersion);

}  // namespace platform::d3d
