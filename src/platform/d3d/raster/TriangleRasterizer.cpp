/*
 * Turns a triangle into horizontal spans and hands them to the pixel pipeline from top to bottom.
 * draw rejects unusable, degenerate and culled triangles and cuts those that reach past the guard
 * band into a fan; fill does the rest for each piece. Coverage is decided in integer subpixels, so
 * it is exact, while colours, texture coordinates, depth and rhw come from planes in double
 * precision. One SpanSetup serves all rows of a triangle, so what is set before the row loop
 * carries over from span to span.
 */
#include "platform/d3d/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/raster/Clipper.h"
#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/PixelPipeline.h"

namespace platform::d3d {

namespace {

// A corner in whole subpixels, with a pointer to the vertex its values come from. The vertex is
// not copied, so it must outlive the fill that uses it.
struct Snapped {
    int64_t x = 0;
    int64_t y = 0;
    const ScreenVertex* vertex = nullptr;
};

// One failing corner drops the whole triangle. With rhw above 0 at all three corners, the
// interpolated rhw cannot pass through zero between them.
bool isDrawableCorner(const ScreenVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw) && v.rhw > 0.0f;
}

bool insideGuardBand(const ScreenVertex& v) {
    return std::abs(v.x) < kGuardBand && std::abs(v.y) < kGuardBand;
}

// The first pixel at or right of the edge from a to b (a above b) on the row whose centres lie at
// the snapped height y.
int64_t edgeColumn(const Snapped& a, const Snapped& b, int64_t y) {
    const int64_t height = b.y - a.y;
    if (height <= 0) {
        // Rows lie strictly above an edge's lower end, so a flat edge is never asked; keep it so.
        return firstPixelAtOrAfter(a.x);
    }
    // Finds where the edge crosses the row with a single rounding, at the end. An edge going 3
    // pixels right over 2 rows crosses the next row at 1.5, which gives column 2. Triangles
    // sharing a snapped edge get the same column, the end of one span and the start of the other,
    // so no pixel is missed or drawn twice.
    return ceilDivide(a.x * height + (y - a.y) * (b.x - a.x), height * kSubpixels);
}

// A value that varies across the triangle: at (x, y) it is origin + dx (x - x0) + dy (y - y0).
struct Plane {
    double origin = 0;
    double dx = 0;
    double dy = 0;
};

// Solves for the two slopes from the differences along two sides; area is twice the signed area
// and must not be 0. With corners (0, 0), (4, 0), (0, 2) and values 0, 8, 2 the area is 8, dx is
// 16 / 8 = 2 and dy is 8 / 8 = 1.
Plane planeOf(double a, double b, double c, double x0, double y0, double x1, double y1, double x2, double y2,
              double area) {
    return Plane{a, ((b - a) * (y2 - y0) - (c - a) * (y1 - y0)) / area,
                 ((c - a) * (x1 - x0) - (b - a) * (x2 - x0)) / area};
}

}  // namespace

// Rows are numbered downwards, so a positive result means clockwise on the screen: (0, 0), (1, 0),
// (0, 1) gives 1.
int32_t TriangleRasterizer::winding(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const double cross = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

bool TriangleRasterizer::isCulled(int32_t turn, Cull cull) {
    return (cull == Cull::cw && turn > 0) || (cull == Cull::ccw && turn < 0);
}

void TriangleRasterizer::draw(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Cull cull,
                              PixelPipeline& pipeline) {
    if (!isDrawableCorner(a) || !isDrawableCorner(b) || !isDrawableCorner(c)) {
        return;
    }
    // Culling uses the corners in the caller's order, before any clipping. It has to happen here,
    // since fill sorts the corners and loses that order.
    const int32_t turn = winding(a, b, c);
    if (turn == 0 || isCulled(turn, cull)) {
        return;
    }
    if (insideGuardBand(a) && insideGuardBand(b) && insideGuardBand(c)) {
        fill(a, b, c, pipeline);
        return;
    }
    const ScreenPolygon polygon = clipToGuardBand({a, b, c});
    // A fan around the first corner covers the convex polygon with two triangles fewer than it has
    // corners; fewer than three corners draw nothing.
    for (size_t i = 2; i < polygon.size(); ++i) {
        fill(polygon[0], polygon[i - 1], polygon[i], pipeline);
    }
}

void TriangleRasterizer::fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                              PixelPipeline& pipeline) {
    std::array<Snapped, 3> v{Snapped{snapToSubpixel(a.x), snapToSubpixel(a.y), &a},
                             Snapped{snapToSubpixel(b.x), snapToSubpixel(b.y), &b},
                             Snapped{snapToSubpixel(c.x), snapToSubpixel(c.y), &c}};
    // Corners of equal height may come out in either order; the turn is computed afterwards, so
    // the left and right edges are still told apart correctly.
    std::sort(v.begin(), v.end(), [](const Snapped& p, const Snapped& q) { return p.y < q.y; });
    const int64_t turn = (v[2].x - v[0].x) * (v[1].y - v[0].y) - (v[1].x - v[0].x) * (v[2].y - v[0].y);
    // Snapping can flatten a thin triangle that draw accepted. Leaving here also keeps the area
    // that planeOf divides by from being 0.
    if (turn == 0) {
        return;
    }
    // A row exactly on the top corner is included and one exactly on the bottom corner is not, so
    // triangles meeting at a horizontal edge do not both draw it.
    const int64_t firstRow = std::max<int64_t>(firstPixelAtOrAfter(v[0].y), pipeline.clipTop());
    const int64_t endRow = std::min<int64_t>(firstPixelAtOrAfter(v[2].y), pipeline.clipBottom());
    if (firstRow >= endRow) {
        return;
    }
    // With the middle corner right of the long edge (top to bottom), the long edge is the left one.
    const bool longEdgeLeft = turn < 0;

    // The planes use the snapped corners, so values are interpolated over the same triangle that
    // decides coverage.
    const double x0 = static_cast<double>(v[0].x) / kSubpixels;
    const double y0 = static_cast<double>(v[0].y) / kSubpixels;
    const double x1 = static_cast<double>(v[1].x) / kSubpixels;
    const double y1 = static_cast<double>(v[1].y) / kSubpixels;
    const double x2 = static_cast<double>(v[2].x) / kSubpixels;
    const double y2 = static_cast<double>(v[2].y) / kSubpixels;
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    const ScreenVertex& p0 = *v[0].vertex;
    const ScreenVertex& p1 = *v[1].vertex;
    const ScreenVertex& p2 = *v[2].vertex;
    // With equal rhw at all corners, values vary linearly on the screen and need no correction.
    const bool perspective = p0.rhw != p1.rhw || p0.rhw != p2.rhw;
    const auto planeOfValues = [&](double q0, double q1, double q2) {
        return planeOf(q0, q1, q2, x0, y0, x1, y1, x2, y2, area);
    };

    bool flatColor = true;
    for (int32_t k = 0; k < 4; ++k) {
        const auto slot = static_cast<size_t>(kColorVarying + k);
        flatColor = flatColor && p0.v[slot] == p1.v[slot] && p0.v[slot] == p2.v[slot];
    }
    std::array<bool, kVaryings> used{};
    for (int32_t k = 0; k < 4; ++k) {
        used[static_cast<size_t>(kColorVarying + k)] = !flatColor;
    }
    for (int32_t s = 0; s < 2; ++s) {
        used[static_cast<size_t>(kTexVarying + 2 * s)] = pipeline.readsTexCoords(s);
        used[static_cast<size_t>(kTexVarying + 2 * s + 1)] = pipeline.readsTexCoords(s);
    }
    std::array<Plane, kVaryings> planes{};
    for (size_t k = 0; k < planes.size(); ++k) {
        if (!used[k]) {
            continue;
        }
        // Under perspective, a value times rhw is linear on the screen, not the value itself.
        // Between u = 0 at rhw 1 and u = 1 at rhw 0.5, the midpoint holds 0.25 and rhw 0.75, so
        // dividing gives u = 1/3.
        const double s0 = perspective ? p0.rhw : 1.0;
        const double s1 = perspective ? p1.rhw : 1.0;
        const double s2 = perspective ? p2.rhw : 1.0;
        planes[k] = planeOfValues(p0.v[k] * s0, p1.v[k] * s1, p2.v[k] * s2);
    }
    const Plane depth = planeOfValues(p0.z, p1.z, p2.z);
    const Plane rhw = planeOfValues(p0.rhw, p1.rhw, p2.rhw);

    SpanSetup span;
    span.perspective = perspective;
    // Only without perspective is the step the same across the triangle, so only then does one
    // spread hold for every pixel. Coordinates that are not read have an empty plane and get a
    // spread of 0.
    if (!perspective) {
        for (size_t c = 0; c < span.texCoordSpread.size(); ++c) {
            const Plane& plane = planes[static_cast<size_t>(kTexVarying) + c];
            span.texCoordSpread[c] = static_cast<float>(std::max(std::abs(plane.dx), std::abs(plane.dy)));
        }
    }
    if (flatColor) {
        for (int32_t k = 0; k < 4; ++k) {
            // Stored as the plain colour, not multiplied by rhw even under perspective. The row
            // loop skips these slots, so the values last for all spans.
            span.start[static_cast<size_t>(kColorVarying + k)] = p0.v[static_cast<size_t>(kColorVarying + k)];
        }
    }
    for (int64_t row = firstRow; row < endRow; ++row) {
        const int64_t y = row * kSubpixels;
        const int64_t longColumn = edgeColumn(v[0], v[2], y);
        // The short side changes at the middle corner. A row exactly at its height uses the lower
        // edge, so a flat top never has its own edge evaluated.
        const int64_t shortColumn = y < v[1].y ? edgeColumn(v[0], v[1], y) : edgeColumn(v[1], v[2], y);
        const int64_t left = std::max<int64_t>(longEdgeLeft ? longColumn : shortColumn, pipeline.clipLeft());
        const int64_t right = std::min<int64_t>(longEdgeLeft ? shortColumn : longColumn, pipeline.clipRight());
        // Slivers can pass between two pixel centres, and clipping can empty a row; later rows may
        // still have pixels.
        if (left >= right) {
            continue;
        }
        // Offsets are measured from the top corner to the first pixel left after clipping, so
        // cutting off the left part does not shift colours or texture. Each row is evaluated
        // afresh from the planes, so rounding errors do not build up down the triangle.
        const double ox = static_cast<double>(left) - x0;
        const double oy = static_cast<double>(row) - y0;
        span.y = static_cast<int32_t>(row);
        span.x = static_cast<int32_t>(left);
        span.count = static_cast<int32_t>(right - left);
        for (size_t k = 0; k < planes.size(); ++k) {
            if (used[k]) {
                span.start[k] = static_cast<float>(planes[k].origin + planes[k].dx * ox + planes[k].dy * oy);
                span.step[k] = static_cast<float>(planes[k].dx);
            }
        }
        span.z = static_cast<float>(depth.origin + depth.dx * ox + depth.dy * oy);
        span.zStep = static_cast<float>(depth.dx);
        span.rhw = static_cast<float>(rhw.origin + rhw.dx * ox + rhw.dy * oy);
        span.rhwStep = static_cast<float>(rhw.dx);
        pipeline.shadeSpan(span, flatColor);
    }
}

}  // namespace platform::d3d
