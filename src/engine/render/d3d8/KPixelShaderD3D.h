#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/KPixelShader.h"

namespace platform::d3d {
class Device8;
}

// A pixel shader of the Direct3D 8 back end: the shader's function tokens, and the handle of the
// device shader made from them (0 while none is made). The window binds it; the software device
// runs no pixel shaders, so no handle is ever made there. Main thread only.
class KPixelShaderD3D : public KPixelShader {
public:
    // Every live Direct3D 8 pixel shader, oldest first.
    static KObjectList list;

    explicit KPixelShaderD3D(std::vector<uint32_t> tokens = {});
    ~KPixelShaderD3D() override;
    KPixelShaderD3D(const KPixelShaderD3D&) = delete;
    KPixelShaderD3D& operator=(const KPixelShaderD3D&) = delete;

    uint32_t getHandle() const { return handle; }
    bool hasTokens() const { return !tokens.empty(); }
    // Deletes the device shader; the handle becomes 0.
    void release(platform::d3d::Device8* device);
    // Makes the device shader again (logging "D3D8: CreatePixelShader returned 0x%X, ERROR" when
    // the device refuses); nothing without tokens.
    void restore(platform::d3d::Device8& device);

private:
    std::vector<uint32_t> tokens;
    uint32_t handle = 0;
};
