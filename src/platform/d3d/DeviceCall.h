/*
 * Gives the device's calls consecutive numbers from 0, which calls.note() takes as the kind of a
 * trace entry and failure() takes to look up an injected fault.
 */
#pragma once

#include <cstdint>

namespace platform::d3d {

// The calls of the device that its trace counts and that fault injection can make fail.
enum class DeviceCall : int32_t {
    createDevice,
    createTexture,
    createVertexBuffer,
    createDepthStencilSurface,
    createQuery,
    createPixelShader,
    getBackBuffer,
    getDepthStencilSurface,
    getRenderTarget,
    getSurfaceLevel,
    getLevelDesc,
    getRenderTargetData,
    lockRect,
    unlockRect,
    lockVertexBuffer,
    unlockVertexBuffer,
    setTexture,
    setRenderState,
    setTextureStageState,
    setSamplerState,
    setTransform,
    setViewport,
    setScissorRect,
    setRenderTarget,
    setDepthStencilSurface,
    setFVF,
    setStreamSource,
    setMaterial,
    setLight,
    lightEnable,
    setPixelShader,
    setPixelShaderConstant,
    beginScene,
    endScene,
    clear,
    drawPrimitive,
    drawPrimitiveUP,
    present,
    reset,
    testCooperativeLevel,
    issueQuery,
    getQueryData,
    // Must stay last: no enumerator has an explicit value, so this one equals the number of calls
    // above it, 42.
    count,
};

}  // namespace platform::d3d
