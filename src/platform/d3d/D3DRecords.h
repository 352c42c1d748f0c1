#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/window/WindowTypes.h"

// The records that the device's calls fill or read.
namespace platform::d3d {

// A 4 x 4 transform used with row vectors: a point (x, y, z, 1) times the matrix, so the
// translation lies in the last row. m11, m12, ..., m44, row by row.
struct Matrix {
    std::array<float, 16> m{};

    static Matrix identity() {
        Matrix out;
        out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1;
        return out;
    }
    bool operator==(const Matrix&) const = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// A colour of four floats, 0 to 1 for the visible range.
struct ColorValue {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

// The rectangle of the render target that drawing maps to and stays inside, and the depth range.
struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0;
    float maxZ = 1;
};

struct Light {
    LightType type = LightType::point;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;   // world space; point and spot lights
    Vector3 direction;  // world space, the way the light travels; directional and spot lights
    float range = 0;    // beyond this distance a point light gives nothing
    float falloff = 0;
    float attenuation0 = 0;  // the light is divided by a0 + a1 d + a2 d^2 at distance d
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0;
};

// Where a lock put the pixels: the first byte of the locked rectangle and the bytes from one row
// to the next.
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = Format::unknown;
    ResourceType type = ResourceType::surface;
    uint32_t usage = 0;
    Pool pool = Pool::defaultPool;
    MultiSample multiSampleType = MultiSample::none;
    uint32_t multiSampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct VertexBufferDesc {
    uint32_t usage = 0;
    Pool pool = Pool::defaultPool;
    uint32_t size = 0;
    uint32_t fvf = 0;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::unknown;
    uint32_t backBufferCount = 1;  // 0 means 1
    MultiSample multiSampleType = MultiSample::none;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::discard;
    WindowHandle deviceWindow = nullptr;  // null: the focus window given to CreateDevice
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::unknown;
    uint32_t flags = 0;  // presentFlag
    uint32_t fullScreenRefreshRateInHz = 0;
    PresentInterval presentationInterval = PresentInterval::defaultInterval;
};

// The adapter's current display mode.
struct AdapterDisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = Format::unknown;
};

struct AdapterIdentifier {
    std::array<char, 512> driver{};       // text ending in 0
    std::array<char, 512> description{};  // text ending in 0
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
};

struct Caps {
    DeviceType deviceType = DeviceType::hal;
    uint32_t adapterOrdinal = 0;
    uint32_t textureCaps = 0;  // textureCaps
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxStreamStride = 0;
    // Not 0 when vertices can be transformed and lit in "hardware".
    uint32_t vertexProcessingCaps = 0;
    // 0: no pixel shaders.
    uint32_t pixelShaderVersion = 0;
};

struct CreationParameters {
    uint32_t adapterOrdinal = 0;
    DeviceType deviceType = DeviceType::hal;
    WindowHandle focusWindow = nullptr;
    uint32_t behaviorFlags = 0;
};

}  // namespace platform::d3d
