#include "engine/render/d3d8/KPixelShaderD3D.h"

#include "engine/core/KEngineLog.h"
#include "platform/d3d/Device8.h"

using namespace platform::d3d;

KObjectList KPixelShaderD3D::list;

KPixelShaderD3D::KPixelShaderD3D(std::vector<uint32_t> functionTokens)
    : KPixelShader(list), tokens(std::move(functionTokens)) {
}

KPixelShaderD3D::~KPixelShaderD3D() = default;

void KPixelShaderD3D::release(Device8* device) {
    if (handle != 0 && device != nullptr) {
        device->DeletePixelShader(handle);
    }
    handle = 0;
}

void KPixelShaderD3D::restore(Device8& device) {
    if (tokens.empty()) {
        return;
    }
    release(&device);
    const Result result = device.CreatePixelShader(tokens.data(), &handle);
    if (failed(result)) {
        handle = 0;
        KEngineLog::log("D3D8: CreatePixelShader returned 0x%X, ERROR", resultCode(result));
    }
}
