#pragma once

#include <cstdint>
#include <optional>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/TexelView.h"

namespace platform::d3d {

// Reads texels at texture coordinates with Direct3D's texel centres: texel i covers u from
// i / width to (i + 1) / width. A coordinate in texels (u times the size) is first rounded to a
// grid, halves up, so that positions that differ only by rounding error pick the same texels: a
// grid of 1/256 of a texel, as hardware has, or of 1/256 of a pixel where one texel covers more
// than a pixel (a picture enlarged a thousand times still splits its texels within a pixel of
// where they belong; at the precision of the coordinates, a single float, that ends near ten
// million). Point sampling takes the texel under the coordinate; linear sampling weighs the four
// nearest texel centres, with 8 bits of weight per axis:
//   x = round((u * width - 0.5) * grid) / grid, x0 = floor(x), wx = round((x - x0) * 256),
//   colour = (c00 (256 - wx)(256 - wy) + c10 wx (256 - wy) + c01 (256 - wx) wy + c11 wx wy
//             + 32768) >> 16 per channel (a weight of 256 takes the next texel whole).
// Coordinates outside the texture wrap, mirror or clamp, on each axis. Coordinates that are not
// finite or lie absurdly far out read as 0. With no texture every read is white.
class TextureSampler {
public:
    void configure(const TexelView& view, TextureFilter filter, TextureAddress addressU, TextureAddress addressV);
    void setView(const TexelView& texels) { view = texels; }

    const TexelView& getView() const { return view; }
    TextureFilter getFilter() const { return filter; }
    TextureAddress getAddressU() const { return addressU; }
    TextureAddress getAddressV() const { return addressV; }

    // The grids (steps per texel) on each axis come from gridFor.
    void sampleSpan(const float* u, const float* v, int32_t count, uint32_t* out, double gridU = kTexelGrid,
                    double gridV = kTexelGrid) const;
    uint32_t sample(float u, float v) const;

    // Steps per texel of the grid coordinates are rounded to, from how many texels one pixel
    // spans on the axis (0, or less: not known).
    static double gridFor(double texelsPerPixel);
    // The grid for a coordinate that changes by at most spread (texture units) from one pixel to
    // the next on a texture of size texels; a spread below 0 is not known.
    static double gridFor(float spread, int32_t size) {
        return spread > 0 ? gridFor(double{spread} * size) : kTexelGrid;
    }
    // One axis of a coordinate in texels (u times the size): the texel for point sampling, or in
    // 1/256 texel (floor: the first texel, low 8 bits: the weight of the second) for linear.
    static int64_t pointIndex(double texelCoordinate, double grid = kTexelGrid) {
        const std::optional<double> at = onGrid(texelCoordinate, grid);
        return at ? floorToInteger(*at) : 0;
    }
    static int64_t linearFixed(double texelCoordinate, double grid = kTexelGrid) {
        const std::optional<double> at = onGrid(texelCoordinate - 0.5, grid);
        if (!at) {
            return 0;
        }
        const auto first = static_cast<double>(floorToInteger(*at));
        // A weight that rounds up to 256 carries into the next texel.
        return static_cast<int64_t>(first) * 256 + roundToInteger((*at - first) * 256);
    }
    // A texel index brought inside 0 to size - 1 by the address mode.
    static int32_t address(int64_t index, int32_t size, TextureAddress mode) {
        return index >= 0 && index < size ? static_cast<int32_t>(index) : addressOutside(index, size, mode);
    }

    static constexpr double kTexelGrid = 256;

private:
    // The coordinate rounded to the grid, in texels; none when it is far outside any texture.
    static std::optional<double> onGrid(double texelCoordinate, double grid) {
        // Beyond this a coordinate is far outside any texture, and reads as 0.
        constexpr double farthest = double{1 << 22};
        if (!(texelCoordinate > -farthest && texelCoordinate < farthest)) {
            return std::nullopt;
        }
        // Exact: the grid is a power of two, and the product stays within 2^46.
        return static_cast<double>(roundToInteger(texelCoordinate * grid)) / grid;
    }
    // floor for the coordinates onGrid gives (well inside the range of int64_t), without a call.
    static int64_t floorToInteger(double value) {
        const auto truncated = static_cast<int64_t>(value);
        return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
    }
    static int32_t addressOutside(int64_t index, int32_t size, TextureAddress mode);

    uint32_t samplePoint(float u, float v, double gridU, double gridV) const;
    uint32_t sampleLinear(float u, float v, double gridU, double gridV) const;

    TexelView view;
    TextureFilter filter = TextureFilter::point;
    TextureAddress addressU = TextureAddress::wrap;
    TextureAddress addressV = TextureAddress::wrap;
};

// Bilinear blend of four colours with 8-bit weights of the second column and row.
uint32_t bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx, uint32_t wy);

}  // namespace platform::d3d
