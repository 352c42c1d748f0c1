#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/render/KTextureSlice.h"

// The size and kind of one texture: a square or power-of-two GL_TEXTURE_2D, or a texture
// rectangle (unequal power-of-two sides, where the driver has rectangles).
struct KGlTextureShape {
    int32_t width = 1;
    int32_t height = 1;
    bool rectangle = false;

    bool operator==(const KGlTextureShape&) const = default;
};

// How a picture is laid out in textures before it is uploaded: its slices (none for an unsliced
// picture) and the shape of each texture.
struct KGlTexturePlan {
    int32_t sliceCount = 0;
    // The layout in use; a terminator follows when there are fewer than 16 slices.
    KSliceTable slices{};
    int32_t textureCount = 0;
    std::array<KGlTextureShape, KTextureSlice::maxTextures> textures{};

    // The smallest power of two at or above the value (1 for values below 1).
    static int64_t nextPowerOfTwo(int64_t value);
    // Sliced textures and render targets: each side at least 64; with rectangles each side on its
    // own (a texture rectangle when they differ), else a square of the larger side.
    static KGlTextureShape slicedShape(int32_t neededWidth, int32_t neededHeight, bool nonSquare);
    // An unsliced picture: square without rectangles or with mipmaps, else each side on its own;
    // no minimum.
    static KGlTextureShape unslicedShape(int32_t width, int32_t height, bool nonSquare, bool mipmaps);

    // The plan for a width x height picture. With useSlices the caller's table is taken up to its
    // terminator (null: the built-in layouts); no slices leaves the picture unsliced. None when a
    // slice lies outside the picture, names a texture outside 0-7 or has a negative offset, or
    // when a texture side would pass maxTextureSide: such a table is refused, never read past.
    static std::optional<KGlTexturePlan> make(int32_t width, int32_t height, bool useSlices, const KTextureSlice* table,
                                              bool nonSquare, bool mipmaps, int32_t maxTextureSide);
};
