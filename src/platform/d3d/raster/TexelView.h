#pragma once

#include <cstdint>

namespace platform::d3d {

// A texture level as the sampler reads it: 32-bit colours (alpha in bits 24-31, red 16-23,
// green 8-15, blue 0-7), row by row. alphaOr is or-ed into every texel read, so that a format
// without alpha reads as opaque.
struct TexelView {
    const uint32_t* texels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // in words
    uint32_t alphaOr = 0;

    bool empty() const { return texels == nullptr; }
};

}  // namespace platform::d3d
