#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/KPixelShader.h"
#include "platform/d3d/PixelShader.h"
#include "platform/d3d/Ref.h"

namespace platform::d3d {
class Device;
}

// A pixel shader of the Direct3D 9 back end: the shader's function tokens, kept so that the device
// shader can be made again after every device reset, and the device shader made from them. The
// window binds it (KWindow::setPixelShader). The software device runs no pixel shaders, so the
// device shader is never made there; the object still joins the releases and restores.
class KPixelShaderD3D9 : public KPixelShader {
public:
    // Every live Direct3D 9 pixel shader, oldest first.
    static KObjectList list;

    // No tokens: nothing to make.
    explicit KPixelShaderD3D9(std::vector<uint32_t> tokens = {});
    ~KPixelShaderD3D9() override;

    // Null while not made.
    platform::d3d::PixelShader* getShader() const { return shader.get(); }
    bool hasTokens() const { return !tokens.empty(); }
    void release() { shader.reset(); }
    // Makes the device shader again (logging "D3D9: CreatePixelShader returned 0x%X, ERROR" when the
    // device refuses); nothing without tokens.
    void restore(platform::d3d::Device& device);

private:
    std::vector<uint32_t> tokens;
    platform::d3d::Ref<platform::d3d::PixelShader> shader;
};
