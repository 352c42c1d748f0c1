/*
 * Wraps a Direct3D object and forwards the queries to it unchanged, so both interfaces give the
 * same answers. Direct3DCreate8 makes the inner object and the wrapper together. Device creation
 * is the one call that adds something: the Device that comes back is wrapped in a Device8 before
 * the caller sees it.
 */
#include "platform/d3d/Direct3D8.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/Direct3D.h"

namespace platform::d3d {

Direct3D8::Direct3D8(Direct3D* adopted) : underlying(adopted) {
}

// Defined here because Direct3D is a complete type in this file, while the header only declares
// its name.
Direct3D8::~Direct3D8() = default;

Result Direct3D8::GetAdapterDisplayMode(uint32_t adapter, AdapterDisplayMode* mode) const {
    return underlying->GetAdapterDisplayMode(adapter, mode);
}

Result Direct3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const {
    return underlying->GetAdapterIdentifier(adapter, flags, identifier);
}

Result Direct3D8::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const {
    return underlying->GetDeviceCaps(adapter, type, caps);
}

Result Direct3D8::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                    ResourceType resourceType, Format checkFormat) const {
    return underlying->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
}

Result Direct3D8::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                         Format renderTargetFormat, Format depthStencilFormat) const {
    return underlying->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
}

Result Direct3D8::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                               PresentParameters* parameters, Device8** device) {
    // Checked here because the inner call receives the address of a local and could not notice the
    // caller's null. Such a call also returns before it can use up an injected failure.
    if (device == nullptr) {
        return Result::invalidCall;
    }
    *device = nullptr;
    Device* made = nullptr;
    const Result result = underlying->CreateDevice(adapter, type, focusWindow, behaviorFlags, parameters, &made);
    // On failure no wrapper is made: the caller gets null and the inner result as it came.
    if (result == Result::ok) {
        *device = new Device8(made);
    }
    return result;
}

Direct3D8* Direct3DCreate8(uint32_t sdkVersion) {
    if (sdkVersion != kDirect3D8SdkVersion) {
        return nullptr;
    }
    return new Direct3D8(createDirect3D());
}

}  // namespace platform::d3d
