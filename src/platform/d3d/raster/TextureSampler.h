#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/raster/TexelView.h"

namespace platform::d3d {

// Reads texels at texture coordinates with Direct3D's texel centres: texel i covers u from
// i / width to (i + 1) / width. Point sampling takes the texel under the coordinate; linear
// sampling weighs the four nearest texel centres, with 8 bits of weight per axis:
//   x = u * width - 0.5, x0 = floor(x), wx = floor((x - x0) * 256),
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

    // One axis of a coordinate in texels (u times the size): the texel index for point sampling,
    // or the two indices and the weight of the second for linear sampling.
    static int32_t address(int64_t index, int32_t size, TextureAddress mode);
    static int64_t pointIndex(double texelCoordinate);
    static int64_t linearFixed(double texelCoordinate);  // floor((t - 0.5) * 256)

private:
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
