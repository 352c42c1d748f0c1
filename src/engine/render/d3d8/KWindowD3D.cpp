/*
 * Opens the Direct3D 8 interface and device for the window code of KWindowD3D9 and supplies the
 * pictures, batches and shaders that go with them. The base class drives it through overrides:
 * loadDirect3D must succeed before makeDevice, which uses the interface it made. The device is
 * held through both faces, device8 and device. Pixel shaders are not tied to a window object: the
 * static functions find their device through current, so a window must be made current before
 * shaders are restored.
 */
#include "engine/render/d3d8/KWindowD3D.h"

#include "engine/core/KEngineLog.h"
#include "engine/render/KRendererChoice.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d8/KPixelShaderD3D.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr int32_t kWindowDirect3D8 = 0;

}  // namespace

KWindowD3D* KWindowD3D::current = nullptr;

KWindowD3D::KWindowD3D(bool withDepthBuffer) : KWindowD3D9(withDepthBuffer, KD3D9State::direct3D8()) {
    // System keys go to the default procedure; the pump takes this window's messages only.
    systemKeysAsKeys = false;
    pumpWholeThread = false;
}

// The hook and callback are cleared first so that nothing during the teardown calls back into the
// game. current is cleared last because releasePixelShaders finds the device through it; with
// current already null the handles would be dropped without being deleted.
KWindowD3D::~KWindowD3D() {
    messageHook = nullptr;
    eventCallback = nullptr;
    // Here, while the Direct3D 8 releases are still this class's.
    cleanUp();
    if (current == this) {
        current = nullptr;
    }
}

KWindowD3D* KWindowD3D::getCurrent() {
    return current;
}

// Leaves two interfaces behind: direct3D8 creates the device, and direct3D answers the adapter
// queries of the shared code. A false result is logged here.
bool KWindowD3D::loadDirect3D() {
    // The software device stands in for d3d8.dll: whether it counts as installed is the renderer
    // choice's to say.
    if (!KRendererChoice::isDirect3DPresent(kWindowDirect3D8)) {
        d3d.log("couldn't open d3d8.dll, ERROR");
        return false;
    }
    direct3D8 = platform::d3d::Ref<platform::d3d::Direct3D8>(
            platform::d3d::Direct3DCreate8(platform::d3d::kDirect3D8SdkVersion));
    if (!direct3D8) {
        d3d.log("failed to initialize Direct3D8 interface, ERROR");
        return false;
    }
    // The adapter queries have the same shape on both faces.
    direct3D = platform::d3d::Ref<platform::d3d::Direct3D>(platform::d3d::createDirect3D());
    return true;
}

platform::d3d::Result KWindowD3D::makeDevice(uint32_t behaviorFlags, platform::d3d::PresentParameters& parameters) {
    const platform::d3d::Result result =
            direct3D8->CreateDevice(platform::d3d::kDefaultAdapter, platform::d3d::DeviceType::hal, windowHandle,
                                    behaviorFlags, &parameters, device8.put());
    if (platform::d3d::succeeded(result) && device8) {
        platform::d3d::Device& underlying = device8->device();
        // device8 keeps its own hold on the object underneath, so the reference that device will
        // give back has to be added here.
        underlying.AddRef();
        device = platform::d3d::Ref<platform::d3d::Device>(&underlying);
    }
    return result;
}

void KWindowD3D::setDefaultRenderStates() {
    KWindowD3D9::setDefaultRenderStates();
    platform::DisplayMode desktop;
    // If the query fails, the rate read earlier stays. frameCapRate uses it to hold a windowed
    // game when no maximum is set.
    if (platform::WindowSystem::current().enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, desktop)) {
        desktopRefreshRate = desktop.frequency;
    }
}

std::unique_ptr<KGraphicD3D9> KWindowD3D::makePicture() const {
    return std::make_unique<KGraphicD3D>();
}

void KWindowD3D::attachBatches() {
    KBatchD3D::attachDevice(this);
}

void KWindowD3D::releaseShaders() {
    releasePixelShaders();
}

void KWindowD3D::restoreShaders() {
    // Must come first: restorePixelShaders makes the shaders on the current window's device and
    // does nothing while there is none.
    makeCurrent();
    restorePixelShaders();
}

// Walks the whole class list, whichever window is asking. With no current window the shaders get a
// null device and only reset their handles to 0.
void KWindowD3D::releasePixelShaders() {
    platform::d3d::Device8* const device = current != nullptr ? current->getDevice8() : nullptr;
    KObjectListable::forEach<KPixelShaderD3D>(KPixelShaderD3D::list,
                                              [device](KPixelShaderD3D& shader) { shader.release(device); });
}

void KWindowD3D::restorePixelShaders() {
    if (current == nullptr || current->getDevice8() == nullptr) {
        return;
    }
    platform::d3d::Device8& device = *current->getDevice8();
    KObjectListable::forEach<KPixelShaderD3D>(KPixelShaderD3D::list,
                                              [&device](KPixelShaderD3D& shader) { shader.restore(device); });
}

// Acts on the current window's device, even when called on another window, because the handles
// were made there. Null unbinds the shader. A shader of another back end, or one with no handle,
// leaves the present binding as it is.
void KWindowD3D::setPixelShader(KPixelShader* shader) {
    KWindowD3D* const window = getCurrent();
    if (window == nullptr || window->getDevice8() == nullptr) {
        return;
    }
    if (shader == nullptr) {
        window->getDevice8()->SetPixelShader(0);
        return;
    }
    const auto* const own = dynamic_cast<const KPixelShaderD3D*>(shader);
    if (own != nullptr && own->getHandle() != 0) {
        window->getDevice8()->SetPixelShader(own->getHandle());
    }
}

void KWindowD3D::setPixelShaderConstant(int32_t /*reg*/, const float* /*value*/) {
    // Direct3D 8 shader constants are not sent.
}
