#pragma once

#include <cstdint>

namespace Lark {

// One corner of a textured triangle: a position in target pixels, texture coordinates as
// fractions 0..1 of the image's width and height, and a packed 0xAARRGGBB colour.
struct TriVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0;
};

}  // namespace Lark
