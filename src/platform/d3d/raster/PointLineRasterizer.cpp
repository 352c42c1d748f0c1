/*
 * Turns points and lines, given as vertices already in screen space, into one-pixel spans that a
 * PixelPipeline shades. Both entry points first refuse a vertex that cannot be placed on the pixel
 * grid, and both end in the same clipped one-pixel write. No state is kept between calls: the clip
 * rectangle is read from the pipeline for each primitive.
 */
#include "platform/d3d/raster/PointLineRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/PixelPipeline.h"

namespace platform::d3d {

namespace {

// Tested before any rounding, since converting a NaN or an out-of-range double to an integer is
// undefined. An rhw above 0 at both ends also keeps drawLine's divisor positive.
bool isDrawable(const ScreenVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw) && v.rhw > 0.0f &&
           std::abs(v.x) < kGuardBand && std::abs(v.y) < kGuardBand;
}

// The pixel whose centre is nearest; a position halfway between two goes to the first.
int64_t nearestPixel(double position) {
    return static_cast<int64_t>(std::ceil(position - 0.5));
}

void shadePixel(int64_t x, int64_t y, const ScreenVertex& at, PixelPipeline& pipeline) {
    if (x < pipeline.clipLeft() || x >= pipeline.clipRight() || y < pipeline.clipTop() || y >= pipeline.clipBottom()) {
        return;
    }
    SpanSetup span;
    span.y = static_cast<int32_t>(y);
    span.x = static_cast<int32_t>(x);
    span.count = 1;
    span.start = at.v;
    span.z = at.z;
    pipeline.shadeSpan(span, false);
}

}  // namespace

void PointLineRasterizer::drawPoint(const ScreenVertex& point, PixelPipeline& pipeline) {
    if (isDrawable(point)) {
        shadePixel(nearestPixel(point.x), nearestPixel(point.y), point, pipeline);
    }
}

void PointLineRasterizer::drawLine(const ScreenVertex& from, const ScreenVertex& to, bool lastPixel,
                                   PixelPipeline& pipeline) {
    if (!isDrawable(from) || !isDrawable(to)) {
        return;
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const double length = alongX ? dx : dy;
    // If the longer extent is 0, both are; the division by length below relies on this exit.
    if (length == 0) {
        if (lastPixel) {
            drawPoint(from, pipeline);
        }
        return;
    }
    const double start = alongX ? from.x : from.y;
    const int64_t first = nearestPixel(start);
    const int64_t last = nearestPixel(alongX ? to.x : to.y);
    const int64_t direction = last >= first ? 1 : -1;
    // The step after the last one drawn.
    const int64_t stop = lastPixel ? last + direction : last;
    // Only the steps inside the clip rectangle along the main axis can show.
    const int64_t low = alongX ? pipeline.clipLeft() : pipeline.clipTop();
    const int64_t high = (alongX ? pipeline.clipRight() : pipeline.clipBottom()) - 1;
    // A line running left from x 9 to 1 with clip columns 3 to 6 begins at 6 and stops before 2,
    // so it draws 6, 5, 4 and 3.
    const int64_t begin = direction > 0 ? std::max(first, low) : std::min(first, high);
    const int64_t end = direction > 0 ? std::min(stop, high + 1) : std::max(stop, low - 1);
    for (int64_t step = begin; direction > 0 ? step < end : step > end; step += direction) {
        // The end pixels' centres may lie a little beyond the ends: their values are the ends'.
        const double t = std::clamp((static_cast<double>(step) - start) / length, 0.0, 1.0);
        ScreenVertex at;
        at.z = static_cast<float>(from.z + (to.z - from.z) * t);
        const double rhw = from.rhw + (to.rhw - from.rhw) * t;
        // Varyings are not linear on screen, but varying times rhw is, and so is rhw. Halfway
        // between 0 (rhw 1) and 100 (rhw 0.25) the result is 12.5 / 0.625 = 20, not 50.
        for (size_t k = 0; k < at.v.size(); ++k) {
            const double weighted =
                    from.v[k] * double{from.rhw} + (to.v[k] * double{to.rhw} - from.v[k] * double{from.rhw}) * t;
            at.v[k] = static_cast<float>(weighted / rhw);
        }
        const double across = (alongX ? from.y + dy * t : from.x + dx * t);
        const int64_t other = nearestPixel(across);
        shadePixel(alongX ? step : other, alongX ? other : step, at, pipeline);
    }
}

}  // namespace platform::d3d
