/*
 * Answers adapter, format and capability questions from one DeviceSetup and creates devices under
 * it. The queries only read the setup: they check their arguments, then translate its fields into
 * the records and results callers expect. CreateDevice does the real work, going from injected
 * failure through argument checks and presenter to a constructed and initialized Device, which is
 * handed out only when every step has succeeded.
 */
#include "platform/d3d/Direct3D.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3d/Device.h"
#include "platform/d3d/PixelFormat.h"

namespace platform::d3d {

namespace {

// Cuts the text to 511 bytes so that the closing zero fits: a 600-byte text keeps its first 511
// bytes and to[511] becomes 0.
void copyText(std::array<char, 512>& to, const std::string& text) {
    const size_t length = std::min(text.size(), to.size() - 1);
    std::memcpy(to.data(), text.data(), length);
    to[length] = 0;
}

// ANDing with flags - 1 clears the lowest set bit, so the loop runs once per set bit: 6 becomes 4,
// then 0, which gives 2.
int32_t countBits(uint32_t flags) {
    int32_t count = 0;
    for (; flags != 0; flags &= flags - 1) {
        ++count;
    }
    return count;
}

}  // namespace

Direct3D::Direct3D(DeviceSetup deviceSetup) : setup(std::move(deviceSetup)) {
    // CreateDevice dereferences setup.faults without a test, so a setup that brings none gets its
    // own with nothing armed. One that was passed in stays shared with whoever else holds it.
    if (!setup.faults) {
        setup.faults = std::make_shared<FaultInjection>();
    }
}

bool Direct3D::isKnownAdapter(uint32_t adapter, DeviceType type) const {
    return adapter == kDefaultAdapter && type == DeviceType::hal;
}

Result Direct3D::GetAdapterDisplayMode(uint32_t adapter, AdapterDisplayMode* mode) const {
    if (adapter != kDefaultAdapter || mode == nullptr) {
        return Result::invalidCall;
    }
    *mode = setup.desktopMode ? setup.desktopMode() : AdapterDisplayMode{};
    return Result::ok;
}

// The flags are ignored. The record is reset before it is filled, so fields that the setup does
// not supply hold their defaults.
Result Direct3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* identifier) const {
    if (adapter != kDefaultAdapter || identifier == nullptr) {
        return Result::invalidCall;
    }
    *identifier = AdapterIdentifier{};
    copyText(identifier->description, setup.description);
    copyText(identifier->driver, setup.driver);
    identifier->vendorId = setup.vendorId;
    identifier->deviceId = setup.deviceId;
    identifier->subSysId = setup.subSysId;
    return Result::ok;
}

Result Direct3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const {
    if (caps == nullptr || adapter != kDefaultAdapter) {
        return Result::invalidCall;
    }
    // A known adapter with another device type is notAvailable here, while the format checks,
    // through isKnownAdapter, answer invalidCall for it.
    if (type != DeviceType::hal) {
        return Result::notAvailable;
    }
    // Fields not assigned below keep the defaults of Caps.
    Caps out;
    out.deviceType = type;
    out.adapterOrdinal = adapter;
    out.textureCaps = textureCaps::alpha | (setup.squareTexturesOnly ? textureCaps::squareOnly : 0) |
                      (setup.powerOfTwoTexturesOnly ? textureCaps::pow2 : 0);
    out.maxTextureWidth = setup.maxTextureSize;
    out.maxTextureHeight = setup.maxTextureSize;
    out.maxTextureBlendStages = kTextureStages;
    out.maxSimultaneousTextures = kTextureStages;
    out.maxActiveLights = kMaxLights;
    out.maxPrimitiveCount = 0xFFFFF;
    out.maxStreamStride = 255;
    out.vertexProcessingCaps = setup.hardwareVertexProcessing ? 0x7B : 0;
    out.pixelShaderVersion = 0;
    *caps = out;
    return Result::ok;
}

Result Direct3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usageFlags,
                                   ResourceType resourceType, Format checkFormat) const {
    if (!isKnownAdapter(adapter, type)) {
        return Result::invalidCall;
    }
    if (!setup.support(adapterFormat).display) {
        return Result::notAvailable;
    }
    const FormatSupport& wanted = setup.support(checkFormat);
    // Stays false for a resource type that no branch handles, which then ends as notAvailable.
    bool supported = false;
    // Depth-stencil is tested first, so it decides alone when both usage flags are given.
    if ((usageFlags & usage::depthStencil) != 0) {
        supported = resourceType == ResourceType::surface && wanted.depthStencil;
    } else if ((usageFlags & usage::renderTarget) != 0) {
        // A display format without render-target support still passes for a plain surface, but not
        // for a texture.
        supported = wanted.renderTarget || (resourceType == ResourceType::surface && wanted.display);
    } else if (resourceType == ResourceType::texture) {
        supported = wanted.texture;
    } else if (resourceType == ResourceType::surface) {
        supported = wanted.texture || wanted.display;
    }
    return supported ? Result::ok : Result::notAvailable;
}

Result Direct3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                        Format renderTargetFormat, Format depthStencilFormat) const {
    if (!isKnownAdapter(adapter, type)) {
        return Result::invalidCall;
    }
    const FormatSupport& target = setup.support(renderTargetFormat);
    // Each format is checked for its own role: the adapter's as display, the target's as render
    // target or display, the last as depth-stencil. The three are not compared with one another.
    const bool match = setup.support(adapterFormat).display && (target.renderTarget || target.display) &&
                       setup.support(depthStencilFormat).depthStencil;
    return match ? Result::ok : Result::notAvailable;
}

Result Direct3D::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                              PresentParameters* parameters, Device** device) {
    // Asked before the arguments are looked at, so even a call with bad arguments uses up one step
    // of an armed failure. An injected failure also leaves *device unwritten.
    if (const std::optional<Result> failure = setup.faults->takeFailure(DeviceCall::createDevice)) {
        return *failure;
    }
    if (device == nullptr || parameters == nullptr || focusWindow == nullptr) {
        return Result::invalidCall;
    }
    *device = nullptr;
    if (!isKnownAdapter(adapter, type)) {
        return Result::notAvailable;
    }
    // Other behaviour flags are masked off so that they do not disturb the count. No processing
    // flag, or two together, gives invalidCall.
    const uint32_t processing = behaviorFlags & (create::softwareVertexProcessing | create::hardwareVertexProcessing |
                                                 create::mixedVertexProcessing);
    if (countBits(processing) != 1) {
        return Result::invalidCall;
    }
    // Mixed processing needs hardware support just as pure hardware processing does.
    if (processing != create::softwareVertexProcessing && !setup.hardwareVertexProcessing) {
        return Result::notAvailable;
    }
    // The parameters' own window takes precedence for showing frames; the creation parameters
    // below still record the focus window.
    const WindowHandle shownIn = parameters->deviceWindow != nullptr ? parameters->deviceWindow : focusWindow;
    // A setup without a maker is treated like a maker that returns null: there is no way to show
    // frames, so no device is made.
    std::unique_ptr<Presenter> presenter = setup.makePresenter ? setup.makePresenter(shownIn) : nullptr;
    if (!presenter) {
        return Result::notAvailable;
    }
    Device* made = nullptr;
    try {
        made = new Device(*this, setup, CreationParameters{adapter, type, focusWindow, behaviorFlags},
                          std::move(presenter));
    } catch (const std::bad_alloc&) {
        return Result::outOfMemory;
    }
    // Construction alone does not finish a device. If initialize fails, the reference held here is
    // given up through Release, and the caller keeps the null stored above along with the reason.
    const Result result = made->initialize(*parameters);
    if (failed(result)) {
        made->Release();
        return result;
    }
    *device = made;
    return Result::ok;
}

Direct3D* createDirect3D() {
    return new Direct3D(currentDeviceSetup());
}

}  // namespace platform::d3d
