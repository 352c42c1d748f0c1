/*
 * Does the geometry for drawing quads over sliced pictures and for turning clip rectangles into
 * viewport pixels. mapQuadOntoPiece splits a quad into two source triangles, has
 * clipTriangleToRect cut each to the piece, and carries the resulting corners to the destination
 * with mapPointBetweenTriangles. Separately, clampClipRect confines a rectangle to its area, and
 * mapClipRectToViewport scales it with integers. Nothing is kept between calls.
 */
#include <array>
#include <cmath>

#include "engine/render/KEngineRender.h"

namespace {

struct Point {
    float x;
    float y;
};

struct Triangle {
    Point corners[3];
};

using TriangleList = std::array<Triangle, KEngineRender::maxClippedTriangles>;

enum class Edge { top, bottom, left, right };

struct Rect {
    float x1;
    float y1;
    float x2;
    float y2;
};

// A corner on the edge counts as inside.
bool isInside(const Point& point, Edge edge, const Rect& rect) {
    switch (edge) {
        case Edge::top:
            return point.y >= rect.y1;
        case Edge::bottom:
            return point.y <= rect.y2;
        case Edge::left:
            return point.x >= rect.x1;
        case Edge::right:
            return point.x <= rect.x2;
    }
    return false;
}

// Where the side from an inside corner to an outside one crosses the edge; the two differ across
// the edge, so the division never is by zero.
Point crossing(const Point& inside, const Point& outside, Edge edge, const Rect& rect) {
    if (edge == Edge::top || edge == Edge::bottom) {
        const float y = edge == Edge::top ? rect.y1 : rect.y2;
        const float t = (y - inside.y) / (outside.y - inside.y);
        return Point{inside.x + t * (outside.x - inside.x), y};
    }
    const float x = edge == Edge::left ? rect.x1 : rect.x2;
    const float t = (x - inside.x) / (outside.x - inside.x);
    return Point{x, inside.y + t * (outside.y - inside.y)};
}

// Appends the inside part of the triangle, keeping its winding; each edge at most doubles the
// list, so four edges stay within 16 triangles.
void clipAgainstEdge(const Triangle& triangle, Edge edge, const Rect& rect, TriangleList& out, size_t& count) {
    const Point* const p = triangle.corners;
    const bool inside[3] = {isInside(p[0], edge, rect), isInside(p[1], edge, rect), isInside(p[2], edge, rect)};
    const int32_t insideCount = int32_t{inside[0]} + int32_t{inside[1]} + int32_t{inside[2]};
    if (insideCount == 3) {
        out[count++] = triangle;
        return;
    }
    if (insideCount == 0) {
        return;
    }
    if (insideCount == 1) {
        // Taking b and c in cyclic order after the inside corner keeps the winding. With (0, 0),
        // (4, 0), (0, 4) and a left edge at x = 2, only (4, 0) is inside, and the result is (4,
        // 0), (2, 2), (2, 0).
        const size_t i = inside[0] ? 0 : (inside[1] ? 1 : 2);
        const Point& a = p[i];
        const Point& b = p[(i + 1) % 3];
        const Point& c = p[(i + 2) % 3];
        out[count++] = Triangle{{a, crossing(a, b, edge, rect), crossing(a, c, edge, rect)}};
        return;
    }
    // Cutting off one corner leaves a four-sided shape, split along the line from a to bc. The
    // same triangle with a right edge at x = 2 gives (0, 4), (0, 0), (2, 0) and (0, 4), (2, 0),
    // (2, 2).
    const size_t outsideIndex = !inside[0] ? 0 : (!inside[1] ? 1 : 2);
    const Point& a = p[(outsideIndex + 1) % 3];
    const Point& b = p[(outsideIndex + 2) % 3];
    const Point& c = p[outsideIndex];
    const Point bc = crossing(b, c, edge, rect);
    const Point ac = crossing(a, c, edge, rect);
    out[count++] = Triangle{{a, b, bc}};
    out[count++] = Triangle{{a, bc, ac}};
}

// NaN counts as no area, since it would pass a plain test for zero and spread through the division
// into the mapped points.
bool hasNoArea(float doubledArea) {
    return doubledArea == 0 || std::isnan(doubledArea);
}

}  // namespace

int32_t KEngineRender::clipTriangleToRect(float x1, float y1, float x2, float y2, float x3, float y3, float rectX1,
                                          float rectY1, float rectX2, float rectY2,
                                          std::span<float, maxClippedTriangles * 6> triangles) {
    // Written as negations so that a NaN bound is refused as well.
    if (!(rectX2 > rectX1) || !(rectY2 > rectY1)) {
        return 0;
    }
    const Rect rect{rectX1, rectY1, rectX2, rectY2};
    // The lists take turns as input and output. Clipping in place would overwrite triangles still
    // to be read, as one can become two.
    TriangleList lists[2];
    size_t counts[2] = {1, 0};
    lists[0][0] = Triangle{{{x1, y1}, {x2, y2}, {x3, y3}}};
    size_t current = 0;
    for (const Edge edge : {Edge::top, Edge::bottom, Edge::left, Edge::right}) {
        const size_t next = 1 - current;
        counts[next] = 0;
        for (size_t i = 0; i < counts[current]; ++i) {
            clipAgainstEdge(lists[current][i], edge, rect, lists[next], counts[next]);
        }
        current = next;
    }
    for (size_t i = 0; i < counts[current]; ++i) {
        for (size_t corner = 0; corner < 3; ++corner) {
            triangles[i * 6 + corner * 2] = lists[current][i].corners[corner].x;
            triangles[i * 6 + corner * 2 + 1] = lists[current][i].corners[corner].y;
        }
    }
    return static_cast<int32_t>(counts[current]);
}

// The sign follows the winding: (0, 0), (4, 0), (0, 4) gives 16, and the reverse order gives -16.
// It cancels out in mapPointBetweenTriangles, which divides products of the same sign by it.
float KEngineRender::getDoubledSignedArea(std::span<const float, 6> t) {
    return (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
}

void KEngineRender::mapPointBetweenTriangles(float doubledArea, std::span<const float, 6> source, float x, float y,
                                             std::span<const float, 6> destination, float& outX, float& outY) {
    if (hasNoArea(doubledArea)) {
        outX = destination[0];
        outY = destination[1];
        return;
    }
    // The same products as getDoubledSignedArea, so a source corner maps exactly onto its
    // destination corner.
    const float weight2 =
            ((x - source[0]) * (source[5] - source[1]) - (source[4] - source[0]) * (y - source[1])) / doubledArea;
    const float weight3 =
            ((source[2] - source[0]) * (y - source[1]) - (x - source[0]) * (source[3] - source[1])) / doubledArea;
    // For the source (0, 0), (4, 0), (0, 4) and the point (2, 1), weight2 is 8 / 16 = 0.5 and
    // weight3 is 4 / 16 = 0.25, which leaves 0.25 here.
    const float weight1 = 1 - weight2 - weight3;
    outX = weight1 * destination[0] + weight2 * destination[2] + weight3 * destination[4];
    outY = weight1 * destination[1] + weight2 * destination[3] + weight3 * destination[5];
}

int32_t KEngineRender::mapQuadOntoPiece(const KTextureSlice& piece, std::span<const float, 8> source,
                                        std::span<const float, 8> destination,
                                        std::span<KMappedTriangle, 2 * maxClippedTriangles> triangles) {
    if (!(piece.x2 - piece.x1 > 1) || !(piece.y2 - piece.y1 > 1)) {
        return 0;
    }
    // Source and destination are split along the same diagonal, from point 1 to point 3. A point
    // on it depends on those two corners alone in either half, so the mapped halves meet there.
    const std::array<float, 6> sourceTriangles[2] = {
            {source[0], source[1], source[2], source[3], source[4], source[5]},
            {source[0], source[1], source[4], source[5], source[6], source[7]},
    };
    const std::array<float, 6> destinationTriangles[2] = {
            {destination[0], destination[1], destination[2], destination[3], destination[4], destination[5]},
            {destination[0], destination[1], destination[4], destination[5], destination[6], destination[7]},
    };
    int32_t count = 0;
    for (size_t t = 0; t < 2; ++t) {
        const std::array<float, 6>& from = sourceTriangles[t];
        const float doubledArea = getDoubledSignedArea(from);
        if (hasNoArea(doubledArea)) {
            continue;  // covers no texels
        }
        std::array<float, maxClippedTriangles * 6> clipped;
        // Clipping is done in source space, where the piece is an upright rectangle; the
        // destination quad may be turned or skewed.
        const int32_t clippedCount = clipTriangleToRect(from[0], from[1], from[2], from[3], from[4], from[5], piece.x1,
                                                        piece.y1, piece.x2, piece.y2, clipped);
        for (int32_t i = 0; i < clippedCount; ++i) {
            // Each half yields at most 16 triangles, so count stays within the 32 entries of the
            // span.
            KMappedTriangle& mapped = triangles[static_cast<size_t>(count++)];
            for (size_t corner = 0; corner < 3; ++corner) {
                const float x = clipped[static_cast<size_t>(i) * 6 + corner * 2];
                const float y = clipped[static_cast<size_t>(i) * 6 + corner * 2 + 1];
                // Moves the corner from picture to texture position: with piece.x1 = 512 and
                // offsetX = 0, x = 600 becomes 88.
                mapped.textureX[corner] = x - piece.x1 + piece.offsetX;
                mapped.textureY[corner] = y - piece.y1 + piece.offsetY;
                mapPointBetweenTriangles(doubledArea, from, x, y, destinationTriangles[t], mapped.x[corner],
                                         mapped.y[corner]);
            }
        }
    }
    return count;
}

namespace {

float clampTo(float value, float limit) {
    const float top = limit > 0 ? limit : 0;
    // NaN fails the first comparison and becomes 0; a limit that is negative or NaN leaves 0 as
    // the only result.
    return value > 0 ? (value < top ? value : top) : 0;
}

}  // namespace

KClipRect KEngineRender::clampClipRect(float x1, float y1, float x2, float y2, float width, float height) {
    // Clamping each edge by itself makes a rectangle beyond the area collapse: 900 to 950 in a
    // width of 800 becomes 800 to 800, which is empty.
    return KClipRect{clampTo(x1, width), clampTo(y1, height), clampTo(x2, width), clampTo(y2, height)};
}

KPixelRect KEngineRender::mapClipRectToViewport(const KClipRect& clip, int32_t width, int32_t height,
                                                const KPixelRect& viewport) {
    const KPixelRect nothing{viewport.left, viewport.top, viewport.left, viewport.top};
    if (clip.isEmpty() || width <= 0 || height <= 0) {
        return nothing;
    }
    // Clamped again so that the truncation below always fits.
    const KClipRect inside =
            clampClipRect(clip.x1, clip.y1, clip.x2, clip.y2, static_cast<float>(width), static_cast<float>(height));
    // Held in 64 bits so that coordinate times viewport size cannot overflow before the division.
    const int64_t viewportWidth = viewport.getWidth();
    const int64_t viewportHeight = viewport.getHeight();
    const auto mapX = [&](float x) {
        // The fraction is dropped before scaling and again by the division: x = 100.9 in a width
        // of 800, with a viewport 1024 wide at left 10, gives 10 + 102400 / 800 = 138.
        return static_cast<int32_t>(viewport.left + static_cast<int64_t>(x) * viewportWidth / width);
    };
    const auto mapY = [&](float y) {
        return static_cast<int32_t>(viewport.top + static_cast<int64_t>(y) * viewportHeight / height);
    };
    const KPixelRect mapped{mapX(inside.x1), mapY(inside.y1), mapX(inside.x2), mapY(inside.y2)};
    // A thin clip can vanish through truncation, as 10.2 to 10.8 both become 10, so emptiness is
    // tested again and given the one agreed form.
    return mapped.isEmpty() ? nothing : mapped;
}
