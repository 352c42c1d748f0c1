#pragma once

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/raster/ScreenVertex.h"

namespace platform::d3d {

class PixelPipeline;

// Fills triangles with Direct3D 9's rules: a pixel is covered when its centre (on integer
// coordinates) lies inside the triangle, or on a left edge or a flat top edge (the top-left rule),
// decided exactly on positions snapped to 1/256 pixel. Colours and texture coordinates are
// interpolated with perspective correction (plainly when every vertex has the same rhw).
// Triangles with a position that is not finite, or a reciprocal w that is not above 0, are
// dropped; parts far beyond the target are clipped away before anything is turned into integers.
class TriangleRasterizer {
public:
    // Draws the triangle unless the cull mode drops its winding.
    static void draw(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Cull cull,
                     PixelPipeline& pipeline);
    // 1 when the corners run clockwise on the screen (y down), -1 counter-clockwise, 0 for none.
    static int32_t winding(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    static bool isCulled(int32_t winding, Cull cull);

private:
    static void fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, PixelPipeline& pipeline);
};

}  // namespace platform::d3d
