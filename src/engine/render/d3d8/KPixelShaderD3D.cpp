/*
 * Keeps a pixel shader's tokens so that its device handle can be deleted before a device reset and
 * made again afterwards.
 */
#include "engine/render/d3d8/KPixelShaderD3D.h"

#include "engine/core/KEngineLog.h"
#include "platform/d3d/Device8.h"

KObjectList KPixelShaderD3D::list;

KPixelShaderD3D::KPixelShaderD3D(std::vector<uint32_t> functionTokens)
    : KPixelShader(list), tokens(std::move(functionTokens)) {
}

KPixelShaderD3D::~KPixelShaderD3D() = default;

// Without a device the handle is simply forgotten, since there is nothing to delete it on.
void KPixelShaderD3D::release(platform::d3d::Device8* device) {
    if (handle != 0 && device != nullptr) {
        device->DeletePixelShader(handle);
    }
    handle = 0;
}

void KPixelShaderD3D::restore(platform::d3d::Device8& device) {
    if (tokens.empty()) {
        return;
    }
    // The old handle goes first, so restoring twice does not leave a device shader behind.
    release(&device);
    const platform::d3d::Result result = device.CreatePixelShader(tokens.data(), &handle);
    if (platform::d3d::failed(result)) {
        handle = 0;
        KEngineLog::log("D3D8: CreatePixelShader returned 0x%X, ERROR", resultCode(result));
    }
}
