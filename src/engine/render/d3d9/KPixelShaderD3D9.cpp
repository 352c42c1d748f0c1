/*
 * Keeps a pixel shader's function tokens and makes the device shader from them on request; the
 * constructor hands the class's list to the base.
 */
#include "engine/render/d3d9/KPixelShaderD3D9.h"

#include "engine/core/KEngineLog.h"
#include "platform/d3d/Device.h"

KObjectList KPixelShaderD3D9::list;

KPixelShaderD3D9::KPixelShaderD3D9(std::vector<uint32_t> functionTokens)
    : KPixelShader(list), tokens(std::move(functionTokens)) {
}

KPixelShaderD3D9::~KPixelShaderD3D9() = default;

void KPixelShaderD3D9::restore(platform::d3d::Device& device) {
    if (tokens.empty()) {
        return;
    }
    // Dropped first, so a refused creation leaves getShader null.
    shader.reset();
    const platform::d3d::Result result = device.CreatePixelShader(tokens.data(), shader.put());
    if (platform::d3d::failed(result)) {
        KEngineLog::log("D3D9: CreatePixelShader returned 0x%X, ERROR", resultCode(result));
    }
}
