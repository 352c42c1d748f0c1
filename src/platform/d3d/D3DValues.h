#pragma once

#include <cstdint>

// The values that the Direct3D back ends hand to the software device: formats, pools, usage and
// lock flags, vertex layouts, primitive types, the render, texture-stage and sampler states and
// their values, and the result codes. Where the back ends log or store a number (formats, blend
// factors, filters, address modes, vertex-format bits, result codes) it is the number they expect;
// the rest are this device's own.
namespace platform::d3d {

// Outcome of a device call. Negative values are failures.
enum class Result : int32_t {
    ok = 0,
    // The call worked, but what was asked for is not ready yet (a query still running).
    pending = 1,
    notFound = static_cast<int32_t>(0x88760866u),
    deviceLost = static_cast<int32_t>(0x88760868u),
    deviceNotReset = static_cast<int32_t>(0x88760869u),
    notAvailable = static_cast<int32_t>(0x8876086Au),
    invalidCall = static_cast<int32_t>(0x8876086Cu),
    outOfVideoMemory = static_cast<int32_t>(0x8876017Cu),
    outOfMemory = static_cast<int32_t>(0x8007000Eu),
};

constexpr bool failed(Result result) {
    return static_cast<int32_t>(result) < 0;
}
constexpr bool succeeded(Result result) {
    return static_cast<int32_t>(result) >= 0;
}
// The code as an unsigned number, for messages that print it in hexadecimal.
constexpr uint32_t resultCode(Result result) {
    return static_cast<uint32_t>(result);
}

enum class Format : int32_t {
    unknown = 0,
    r8g8b8 = 20,    // 24 bits: bytes blue, green, red
    a8r8g8b8 = 21,  // 32 bits: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
    x8r8g8b8 = 22,  // as a8r8g8b8 with the top byte unused
    r5g6b5 = 23,
    x1r5g5b5 = 24,
    a1r5g5b5 = 25,
    a4r4g4b4 = 26,
    // Depth-stencil formats, named by their bits of depth (d), stencil (s) and padding (x).
    d16 = 100,
    d15s1 = 101,
    d24x8 = 102,
    d32 = 103,
    d24s8 = 104,
    d24x4s4 = 105,
};

enum class Pool : int32_t {
    // Video memory: counts against the texture memory, and must be released before a Reset.
    defaultPool = 0,
    // Kept by the device across a Reset; counts against the texture memory while it lives.
    managed = 1,
    // Plain memory the application reads and writes; not drawable.
    systemMemory = 2,
};

namespace usage {
inline constexpr uint32_t renderTarget = 0x00000001;
inline constexpr uint32_t depthStencil = 0x00000002;
inline constexpr uint32_t writeOnly = 0x00000008;
inline constexpr uint32_t dynamic = 0x00000200;
}  // namespace usage

enum class ResourceType : int32_t {
    surface = 1,
    texture = 3,
    vertexBuffer = 6,
};

// Vertex layouts: which fields a vertex has, in this order: position (three floats, or four for
// a position already on the screen with its reciprocal w), normal (three floats), diffuse colour
// (a 32-bit colour), then the texture-coordinate sets (two floats each).
namespace fvf {
inline constexpr uint32_t xyz = 0x002;
inline constexpr uint32_t xyzrhw = 0x004;
inline constexpr uint32_t positionMask = 0x00E;
inline constexpr uint32_t normal = 0x010;
inline constexpr uint32_t diffuse = 0x040;
inline constexpr uint32_t texCountMask = 0xF00;
inline constexpr uint32_t texCountShift = 8;
inline constexpr uint32_t tex0 = 0x000;
inline constexpr uint32_t tex1 = 0x100;
inline constexpr uint32_t tex2 = 0x200;
}  // namespace fvf

enum class PrimitiveType : int32_t {
    pointList = 1,
    lineList = 2,
    lineStrip = 3,
    triangleList = 4,
    triangleStrip = 5,
    triangleFan = 6,
};

enum class TransformState : int32_t {
    view = 2,
    projection = 3,
    world = 256,
};

enum class RenderState : int32_t {
    zEnable,
    zWriteEnable,
    zFunc,
    alphaBlendEnable,
    srcBlend,
    destBlend,
    cullMode,
    lighting,
    ambient,  // a colour
    colorVertex,
    ditherEnable,
    specularEnable,
    scissorTestEnable,
    lastPixel,  // a line covers the pixel of its end too (on by default, as in Direct3D 9)
    count,
};

enum class TextureStageState : int32_t {
    colorOp,
    colorArg1,
    colorArg2,
    alphaOp,
    alphaArg1,
    alphaArg2,
    texCoordIndex,
    count,
};

enum class SamplerState : int32_t {
    addressU,
    addressV,
    magFilter,
    minFilter,
    mipFilter,
    count,
};

// Source and destination factors of blending, each channel of the source colour times the
// source factor plus the destination's times the destination factor.
enum class Blend : uint32_t {
    zero = 1,
    one = 2,
    srcColor = 3,
    invSrcColor = 4,
    srcAlpha = 5,
    invSrcAlpha = 6,
    destAlpha = 7,
    invDestAlpha = 8,
    destColor = 9,
    invDestColor = 10,
    // The smaller of the source alpha and one minus the destination alpha; 1 for alpha itself.
    srcAlphaSat = 11,
};

enum class TextureOp : uint32_t {
    disable = 1,
    selectArg1 = 2,
    selectArg2 = 3,
    modulate = 4,
};

enum class TextureArg : uint32_t {
    diffuse = 0,  // the vertex colour
    current = 1,  // the result of the stage before (the vertex colour at stage 0)
    texture = 2,  // the stage's texture (white when none is bound)
};

enum class TextureFilter : uint32_t {
    none = 0,
    point = 1,
    linear = 2,
};

enum class TextureAddress : uint32_t {
    wrap = 1,
    mirror = 2,
    clamp = 3,
};

enum class Cull : uint32_t {
    none = 1,
    cw = 2,   // triangles that run clockwise on the screen are not drawn
    ccw = 3,  // triangles that run counter-clockwise on the screen are not drawn
};

enum class Compare : uint32_t {
    never = 1,
    less = 2,
    equal = 3,
    lessEqual = 4,
    greater = 5,
    notEqual = 6,
    greaterEqual = 7,
    always = 8,
};

inline constexpr uint32_t kTrue = 1;
inline constexpr uint32_t kFalse = 0;

namespace clear {
inline constexpr uint32_t target = 0x1;
inline constexpr uint32_t zBuffer = 0x2;
inline constexpr uint32_t stencil = 0x4;
}  // namespace clear

namespace lock {
inline constexpr uint32_t readOnly = 0x0010;
inline constexpr uint32_t discard = 0x2000;
inline constexpr uint32_t noOverwrite = 0x1000;
inline constexpr uint32_t noDirtyUpdate = 0x8000;
}  // namespace lock

enum class SwapEffect : int32_t {
    discard = 1,
    flip = 2,
    copy = 3,
    // A copy that waits for the display's refresh, whatever the presentation interval.
    copyVsync = 4,
};

enum class PresentInterval : uint32_t {
    defaultInterval = 0,  // wait for the display's refresh
    one = 1,              // wait for the display's refresh
    immediate = 2,        // present at once
};

namespace presentFlag {
// The back buffer may be locked (read back through LockRect).
inline constexpr uint32_t lockableBackBuffer = 0x1;
}  // namespace presentFlag

enum class MultiSample : int32_t {
    none = 0,
};

enum class DeviceType : int32_t {
    hal = 1,
    reference = 2,
    software = 3,
};

namespace create {
inline constexpr uint32_t softwareVertexProcessing = 0x20;
inline constexpr uint32_t hardwareVertexProcessing = 0x40;
inline constexpr uint32_t mixedVertexProcessing = 0x80;
}  // namespace create

enum class BackBufferType : int32_t {
    mono = 0,
};

enum class QueryType : int32_t {
    event = 8,
};

namespace issue {
inline constexpr uint32_t end = 0x1;
inline constexpr uint32_t begin = 0x2;
}  // namespace issue

namespace getData {
inline constexpr uint32_t flush = 0x1;
}  // namespace getData

namespace textureCaps {
inline constexpr uint32_t pow2 = 0x00000002;
inline constexpr uint32_t alpha = 0x00000004;
inline constexpr uint32_t squareOnly = 0x00000020;
}  // namespace textureCaps

enum class LightType : int32_t {
    point = 1,
    spot = 2,
    directional = 3,
};

inline constexpr uint32_t kDefaultAdapter = 0;

// Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
using Color = uint32_t;

constexpr Color colorArgb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return ((alpha & 0xFF) << 24) | ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

}  // namespace platform::d3d
