#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/D3DRecords.h"

namespace platform::d3d {

class Texture;
class Surface;
class VertexBuffer;
class PixelShader;

inline constexpr uint32_t kTextureStages = 2;
inline constexpr uint32_t kMaxLights = 8;
// Four-float registers of pixel-shader constants.
inline constexpr uint32_t kPixelShaderConstants = 224;

struct TextureStageStates {
    std::array<uint32_t, static_cast<size_t>(TextureStageState::count)> values{};
    uint32_t get(TextureStageState state) const { return values[static_cast<size_t>(state)]; }
};

struct SamplerStates {
    std::array<uint32_t, static_cast<size_t>(SamplerState::count)> values{};
    uint32_t get(SamplerState state) const { return values[static_cast<size_t>(state)]; }
};

// Everything a draw depends on, as the Set calls left it. Reset and device creation put every value
// back to its default (resetStates); the bound objects are the device's to bind and unbind.
struct DeviceState {
    std::array<uint32_t, static_cast<size_t>(RenderState::count)> renderStates{};
    std::array<TextureStageStates, kTextureStages> stages{};
    std::array<SamplerStates, kTextureStages> samplers{};
    std::array<Texture*, kTextureStages> textures{};
    Matrix world = Matrix::identity();
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    Viewport viewport;
    Rect scissor;
    uint32_t fvf = 0;
    VertexBuffer* streamSource = nullptr;
    uint32_t streamOffset = 0;
    uint32_t streamStride = 0;
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightEnabled{};
    Material material;
    Surface* renderTarget = nullptr;
    Surface* depthStencil = nullptr;
    PixelShader* pixelShader = nullptr;
    std::array<float, kPixelShaderConstants * 4> pixelShaderConstants{};

    uint32_t get(RenderState state) const { return renderStates[static_cast<size_t>(state)]; }

    // The values of a new or reset device, drawing into a target of that size; depth testing is on
    // when the device made its own depth surface.
    void resetValues(uint32_t targetWidth, uint32_t targetHeight, bool autoDepth);
};

// Whether a value is one that the render, texture-stage or sampler state takes.
bool isValidRenderState(RenderState state, uint32_t value);
bool isValidTextureStageState(TextureStageState state, uint32_t value);
bool isValidSamplerState(SamplerState state, uint32_t value);

}  // namespace platform::d3d
