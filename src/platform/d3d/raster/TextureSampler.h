#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/TexelView.h"

namespace platform::d3d {

// Reads texels at texture coordinates with Direct3D's texel centres: texel i covers u from
// i / width to (i + 1) / width. A coordinate in texels (u times the size) is first rounded to
// the nearest 1/256 of a texel (halves up), as hardware does, so that the same position always picks the same texels.
// Point sampling takes the texel under the coordinate; linear sampling weighs the four nearest
// texel centres, with 8 bits of weight per axis:
//   x = round((u * width - 0.5) * 256) / 256, x0 = floor(x), wx = (x - x0) * 256,
//   colour = (c00 (256 - wx)(256 - wy) + c10 wx (256 - wy) + c01 (256 - wx) wy + c11 wx wy
//             + 32768) >> 16 per channel.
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

    void sampleSpan(const float* u, const float* v, int32_t count, uint32_t* out) const;
    uint32_t sample(float u, float v) const;

    // One axis of a coordinate in texels (u times the size): the texel for point sampling, or in
    // 1/256 texel (floor: the first texel, low 8 bits: the weight of the second) for linear.
    static int64_t pointIndex(double texelCoordinate) { return subtexels(texelCoordinate) >> 8; }
    static int64_t linearFixed(double texelCoordinate) { return subtexels(texelCoordinate - 0.5); }
    // A texel index brought inside 0 to size - 1 by the address mode.
    static int32_t address(int64_t index, int32_t size, TextureAddress mode) {
        return index >= 0 && index < size ? static_cast<int32_t>(index) : addressOutside(index, size, mode);
    }

private:
    static int64_t subtexels(double texelCoordinate) {
        // Beyond this a coordinate is far outside any texture, and reads as 0.
        constexpr double farthest = double{1 << 22};
        return texelCoordinate > -farthest && texelCoordinate < farthest ? roundToInteger(texelCoordinate * 256.0) : 0;
    }
    static int32_t addressOutside(int64_t index, int32_t size, TextureAddress mode);

    uint32_t samplePoint(float u, float v) const;
    uint32_t sampleLinear(float u, float v) const;

    TexelView view;
    TextureFilter filter = TextureFilter::point;
    TextureAddress addressU = TextureAddress::wrap;
    TextureAddress addressV = TextureAddress::wrap;
};

// Bilinear blend of four colours with 8-bit weights of the second column and row.
uint32_t bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx, uint32_t wy);

}  // namespace platform::d3d
