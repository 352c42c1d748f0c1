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

// Whether count texels from there all read as opaque (with alphaOr or-ed in).
inline bool texelsAreOpaque(const uint32_t* texels, int32_t count, uint32_t alphaOr) {
    if ((alphaOr & 0xFF000000u) == 0xFF000000u) {
        return true;
    }
    int32_t i = 0;
    // Eight at a time, so that the loop vectorises and a transparent edge ends it early.
    for (; i + 8 <= count; i += 8) {
        uint32_t all = 0xFFFFFFFFu;
        for (int32_t k = 0; k < 8; ++k) {
            all &= texels[i + k];
        }
        if ((all >> 24) != 0xFFu) {
            return false;
        }
    }
    for (; i < count; ++i) {
        if ((texels[i] >> 24) != 0xFFu) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::d3d
