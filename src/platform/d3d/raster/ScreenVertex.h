#pragma once

#include <array>
#include <cstdint>

namespace platform::d3d {

// What is interpolated across a primitive: the diffuse colour (red, green, blue, alpha, each 0 to
// 255) and the texture coordinates of stage 0 and stage 1 (u, v each).
inline constexpr int32_t kVaryings = 8;
inline constexpr int32_t kColorVarying = 0;
inline constexpr int32_t kTexVarying = 4;
using Varyings = std::array<float, kVaryings>;

// The colour varyings (red, green, blue, alpha, 0 to 255) as a 32-bit colour, each rounded to the
// nearest value and held to 0 to 255.
uint32_t packVaryingColor(const float* color);

// A vertex after the world, view and projection transforms, before the division by w.
struct ClipVertex {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;
    Varyings v{};
};

// A vertex on the render target: x and y in pixels (pixel centres on integers), z in the
// viewport's depth range, rhw the reciprocal of w.
struct ScreenVertex {
    double x = 0;
    double y = 0;
    float z = 0;
    float rhw = 1;
    Varyings v{};
};

}  // namespace platform::d3d
