/*
 * Works out how many textures a picture needs and how large each one is, without touching OpenGL.
 * The slices come from the caller's table or the built-in layout; each one is checked and widens
 * the extent needed from its texture, and those extents are then rounded up to powers of two.
 * Without slices one texture takes the whole picture. An unusable slice or a side over the limit
 * gives no plan at all, so a caller never sees a half-filled one.
 */
#include "engine/render/opengl/KGlTexturePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/render/KEngineRender.h"

namespace {

constexpr int32_t kMinimumSlicedSide = 64;

// Edges may touch the picture's border (x2 equal to width passes). The texture number must be
// checked here because make uses it as an array index straight afterwards.
bool isUsable(const KTextureSlice& slice, int32_t width, int32_t height) {
    const bool finite = std::isfinite(slice.x1) && std::isfinite(slice.y1) && std::isfinite(slice.x2) &&
                        std::isfinite(slice.y2) && std::isfinite(slice.offsetX) && std::isfinite(slice.offsetY);
    return finite && slice.texture >= 0 && slice.texture < KTextureSlice::maxTextures && slice.x1 >= 0 &&
           slice.y1 >= 0 && slice.x2 <= static_cast<float>(width) && slice.y2 <= static_cast<float>(height) &&
           slice.y2 >= slice.y1 && slice.offsetX >= 0 && slice.offsetY >= 0;
}

bool fits(const KGlTextureShape& shape, int32_t maxTextureSide) {
    return shape.width <= maxTextureSide && shape.height <= maxTextureSide;
}

int32_t powerOfTwoSide(int64_t value, int64_t minimum) {
    // Above any texture side a driver takes, so the size check refuses it.
    constexpr int64_t kCap = int64_t{1} << 30;
    // The cap is applied last, so the result always fits an int32_t. With a minimum of 64, a value
    // of 3 gives 64 and 100 gives 128.
    return static_cast<int32_t>(std::min(std::max(KGlTexturePlan::nextPowerOfTwo(value), minimum), kCap));
}

}  // namespace

int64_t KGlTexturePlan::nextPowerOfTwo(int64_t value) {
    int64_t power = 1;
    // For 5 the power runs 1, 2, 4, 8. The second condition ends the doubling at 2^40, so the
    // shift cannot overflow.
    while (power < value && power < (int64_t{1} << 40)) {
        power <<= 1;
    }
    return power;
}

KGlTextureShape KGlTexturePlan::slicedShape(int32_t neededWidth, int32_t neededHeight, bool nonSquare) {
    if (nonSquare) {
        const int32_t width = powerOfTwoSide(neededWidth, kMinimumSlicedSide);
        const int32_t height = powerOfTwoSide(neededHeight, kMinimumSlicedSide);
        // A need of 100 x 300 becomes 128 x 512, a rectangle; 100 x 120 becomes 128 x 128 and
        // stays an ordinary 2D texture.
        return KGlTextureShape{width, height, width != height};
    }
    const int32_t side = powerOfTwoSide(std::max(neededWidth, neededHeight), kMinimumSlicedSide);
    return KGlTextureShape{side, side, false};
}

KGlTextureShape KGlTexturePlan::unslicedShape(int32_t width, int32_t height, bool nonSquare, bool mipmaps) {
    // Mipmaps force a square even where rectangles exist, because a texture rectangle has no
    // smaller levels. A 300 x 20 picture then takes 512 x 512 instead of 512 x 32.
    if (!nonSquare || mipmaps) {
        const int32_t side = powerOfTwoSide(std::max(width, height), 1);
        return KGlTextureShape{side, side, false};
    }
    const int32_t textureWidth = powerOfTwoSide(width, 1);
    const int32_t textureHeight = powerOfTwoSide(height, 1);
    return KGlTextureShape{textureWidth, textureHeight, textureWidth != textureHeight};
}

std::optional<KGlTexturePlan> KGlTexturePlan::make(int32_t width, int32_t height, bool useSlices,
                                                   const KTextureSlice* table, bool nonSquare, bool mipmaps,
                                                   int32_t maxTextureSide) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    KGlTexturePlan plan;
    if (useSlices) {
        if (table != nullptr) {
            plan.sliceCount = KTextureSlice::countTable(table);
            std::copy_n(table, plan.sliceCount, plan.slices.begin());
        } else {
            plan.sliceCount = KEngineRender::setupSliceLayout(width, height, plan.slices);
        }
        // A full table has no room for a terminator, and writing one would run past the array.
        if (plan.sliceCount < KTextureSlice::maxSlices) {
            plan.slices[static_cast<size_t>(plan.sliceCount)] = KTextureSlice{};
        }
    }
    // Reached without useSlices, and also when the table or layout turned out to hold no slices.
    if (plan.sliceCount == 0) {
        plan.textureCount = 1;
        plan.textures[0] = unslicedShape(width, height, nonSquare, mipmaps);
        return fits(plan.textures[0], maxTextureSide) ? std::optional(plan) : std::nullopt;
    }
    std::array<int32_t, KTextureSlice::maxTextures> neededWidth{};
    std::array<int32_t, KTextureSlice::maxTextures> neededHeight{};
    for (int32_t i = 0; i < plan.sliceCount; ++i) {
        const KTextureSlice& slice = plan.slices[static_cast<size_t>(i)];
        if (!isUsable(slice, width, height)) {
            return std::nullopt;
        }
        const auto texture = static_cast<size_t>(slice.texture);
        // Bounded by the checks above: a picture side plus an offset below the largest side.
        const double needX = static_cast<double>(slice.x2) - slice.x1 + slice.offsetX;
        const double needY = static_cast<double>(slice.y2) - slice.y1 + slice.offsetY;
        // Compared as doubles before the casts below, since converting a value too large for
        // int32_t is undefined.
        if (needX > maxTextureSide || needY > maxTextureSide) {
            return std::nullopt;
        }
        neededWidth[texture] = std::max(neededWidth[texture], static_cast<int32_t>(needX));
        neededHeight[texture] = std::max(neededHeight[texture], static_cast<int32_t>(needY));
        // Counts up to the highest texture named, not the distinct ones: slices on textures 0 and
        // 2 give three textures, and the unused one gets the 64 x 64 minimum.
        plan.textureCount = std::max(plan.textureCount, slice.texture + 1);
    }
    for (int32_t i = 0; i < plan.textureCount; ++i) {
        const auto index = static_cast<size_t>(i);
        plan.textures[index] = slicedShape(neededWidth[index], neededHeight[index], nonSquare);
        // Checked again after rounding: a need of 1100 passes a limit of 1500 above, but its side
        // of 2048 does not.
        if (!fits(plan.textures[index], maxTextureSide)) {
            return std::nullopt;
        }
    }
    return plan;
}
