#pragma once

#include <array>
#include <cstdint>

// Places one rectangle of a picture in one of its textures. Rectangles are in picture pixels,
// x2 and y2 exclusive; the offset is where the rectangle's top left corner lies in the texture,
// in texture pixels.
struct KTextureSlice {
    static constexpr int32_t maxSlices = 16;
    static constexpr int32_t maxTextures = 8;

    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    int32_t texture = 0;  // 0 to maxTextures - 1
    float offsetX = 0;
    float offsetY = 0;

    // A table ends at the first record whose x2 is not greater than its x1 (a NaN ends it too).
    bool isTerminator() const { return !(x2 > x1); }

    // The records of a caller's table before its terminator, at most maxSlices; 0 for none.
    static int32_t countTable(const KTextureSlice* table);

    bool operator==(const KTextureSlice&) const = default;
};

// A picture's slice layout, or the pieces cut from one; a layout of fewer than maxSlices
// records is followed by a terminator.
using KSliceTable = std::array<KTextureSlice, KTextureSlice::maxSlices>;
