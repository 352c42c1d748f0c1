#pragma once

#include "platform/d3d/raster/ScreenVertex.h"

namespace platform::d3d {

class PixelPipeline;

// Points and one-pixel lines. A point covers the pixel whose centre is nearest (halves go up and
// left, as the top-left rule has it). A line covers, along its longer axis, each pixel column (or
// row) from the one nearest its start up to the one nearest its end, that one included only with
// lastPixel (a line of length 0 is then its one pixel), at the pixel nearest the line there; its
// varyings are interpolated along it.
class PointLineRasterizer {
public:
    static void drawPoint(const ScreenVertex& point, PixelPipeline& pipeline);
    static void drawLine(const ScreenVertex& from, const ScreenVertex& to, bool lastPixel, PixelPipeline& pipeline);
};

}  // namespace platform::d3d
