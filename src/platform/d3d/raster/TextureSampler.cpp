/*
 * Turns texture coordinates into 32-bit colours. A coordinate is scaled to texels in double
 * precision, snapped to a grid, turned into an index, and brought inside the texture by the axis's
 * address mode; then one texel is read, or four are blended. configure has to supply the view and
 * modes first, and an empty view reads as white.
 */
#include "platform/d3d/raster/TextureSampler.h"

#include <cmath>

namespace platform::d3d {

void TextureSampler::configure(const TexelView& texels, TextureFilter filtering, TextureAddress modeU,
                               TextureAddress modeV) {
    // Only the pointer to the texels is copied, so their memory must stay valid while this view is
    // sampled.
    view = texels;
    filter = filtering;
    addressU = modeU;
    addressV = modeV;
}

// Expects an index already known to be outside 0 to size - 1, as address ensures; clamp takes
// anything not negative to be past the far end. The size must be above 0, since the other modes
// divide by it.
int32_t TextureSampler::addressOutside(int64_t index, int32_t size, TextureAddress mode) {
    switch (mode) {
        case TextureAddress::clamp:
            return index < 0 ? 0 : size - 1;
        case TextureAddress::mirror: {
            const int64_t period = int64_t{size} * 2;
            int64_t m = index % period;
            if (m < 0) {
                m += period;
            }
            // The edge texel shows twice at each fold: with size 4 the period is 8, so index 4
            // gives 3, 5 gives 2, and -1 becomes 7 and gives 0.
            return static_cast<int32_t>(m < size ? m : period - 1 - m);
        }
        case TextureAddress::wrap:
        default: {
            int64_t m = index % size;
            // The remainder takes the sign of the index, so -1 with size 4 gives -1 and needs the
            // size added to become 3.
            if (m < 0) {
                m += size;
            }
            return static_cast<int32_t>(m);
        }
    }
}

double TextureSampler::gridFor(double texelsPerPixel) {
    // Finer than this a single-float coordinate resolves nothing more.
    constexpr double finest = double{1 << 24};
    double grid = kTexelGrid;
    // Doubling keeps the grid a power of two, which onGrid needs for exact division. At 0.25
    // texels per pixel it goes 256, 512, 1024 and stops, as 1024 * 0.25 reaches 256.
    while (texelsPerPixel > 0 && grid * texelsPerPixel < kTexelGrid && grid < finest) {
        grid *= 2;
    }
    return grid;
}

uint32_t bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx, uint32_t wy) {
    const uint32_t ix = 256 - wx;
    const uint32_t iy = 256 - wy;
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t top = ((c00 >> shift) & 0xFF) * ix + ((c10 >> shift) & 0xFF) * wx;
        const uint32_t bottom = ((c01 >> shift) & 0xFF) * ix + ((c11 >> shift) & 0xFF) * wx;
        // The four weights add up to 65536, so half of that rounds to nearest and the sum fits in
        // 32 bits. Halfway between 0 and 255, it is 8355840 + 32768 = 8388608, which shifts down
        // to 128.
        out |= ((top * iy + bottom * wy + 32768) >> 16) << shift;
    }
    return out;
}

uint32_t TextureSampler::samplePoint(float u, float v, double gridU, double gridV) const {
    const int32_t x = address(pointIndex(double{u} * view.width, gridU), view.width, addressU);
    const int32_t y = address(pointIndex(double{v} * view.height, gridV), view.height, addressV);
    return view.texels[static_cast<size_t>(y) * static_cast<size_t>(view.pitch) + static_cast<size_t>(x)] |
           view.alphaOr;
}

uint32_t TextureSampler::sampleLinear(float u, float v, double gridU, double gridV) const {
    const int64_t fx = linearFixed(double{u} * view.width, gridU);
    const int64_t fy = linearFixed(double{v} * view.height, gridV);
    // The shift floors negative positions too: u = 0 gives -128, which is texel -1 with weight
    // 128. Each neighbour is addressed separately, so wrap blends the last column with the first.
    const int32_t x0 = address(fx >> 8, view.width, addressU);
    const int32_t x1 = address((fx >> 8) + 1, view.width, addressU);
    const int32_t y0 = address(fy >> 8, view.height, addressV);
    const int32_t y1 = address((fy >> 8) + 1, view.height, addressV);
    const uint32_t* const row0 = view.texels + static_cast<size_t>(y0) * static_cast<size_t>(view.pitch);
    const uint32_t* const row1 = view.texels + static_cast<size_t>(y1) * static_cast<size_t>(view.pitch);
    return bilinear(row0[x0], row0[x1], row1[x0], row1[x1], static_cast<uint32_t>(fx & 255),
                    static_cast<uint32_t>(fy & 255)) |
           view.alphaOr;
}

uint32_t TextureSampler::sample(float u, float v) const {
    if (view.empty()) {
        return 0xFFFFFFFFu;
    }
    return filter == TextureFilter::linear ? sampleLinear(u, v, kTexelGrid, kTexelGrid)
                                           : samplePoint(u, v, kTexelGrid, kTexelGrid);
}

void TextureSampler::sampleSpan(const float* u, const float* v, int32_t count, uint32_t* out, double gridU,
                                double gridV) const {
    if (view.empty()) {
        for (int32_t i = 0; i < count; ++i) {
            out[i] = 0xFFFFFFFFu;
        }
        return;
    }
    // The filter is chosen once for the span, not for each pixel.
    if (filter == TextureFilter::linear) {
        for (int32_t i = 0; i < count; ++i) {
            out[i] = sampleLinear(u[i], v[i], gridU, gridV);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        out[i] = samplePoint(u[i], v[i], gridU, gridV);
    }
}

}  // namespace platform::d3d
