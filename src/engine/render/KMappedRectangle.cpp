/*
 * Tests whether a quad is an upright rectangle, and reduces a set of triangles to the one
 * rectangle they span. find takes the bounding box of the triangles, looks up a real triangle
 * corner at each corner of that box, and then checks that the texture runs parallel to the sides.
 * Comparisons are exact, so a coordinate that is off by a rounding error gives false or nullopt.
 */
#include "engine/render/KMappedRectangle.h"

#include <algorithm>
#include <cstddef>

namespace {

// Corner i of a quad, 0 to 3.
float cornerX(std::span<const float, 8> corners, size_t i) {
    return corners[2 * i];
}

float cornerY(std::span<const float, 8> corners, size_t i) {
    return corners[2 * i + 1];
}

// The first match wins where triangles share a corner. Exact equality can succeed because find
// copies its bounds from these same corners.
std::optional<KMappedCorner> cornerAt(std::span<const KMappedTriangle> triangles, float x, float y) {
    for (const KMappedTriangle& triangle : triangles) {
        for (size_t c = 0; c < 3; ++c) {
            if (triangle.x[c] == x && triangle.y[c] == y) {
                return KMappedCorner{x, y, triangle.textureX[c], triangle.textureY[c]};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool KMappedRectangle::isAxisAligned(std::span<const float, 8> corners) {
    // Sides alternate: across then down from the first corner, or down then across.
    const bool acrossFirst = cornerY(corners, 0) == cornerY(corners, 1) && cornerX(corners, 1) == cornerX(corners, 2) &&
                             cornerY(corners, 2) == cornerY(corners, 3) && cornerX(corners, 3) == cornerX(corners, 0);
    const bool downFirst = cornerX(corners, 0) == cornerX(corners, 1) && cornerY(corners, 1) == cornerY(corners, 2) &&
                           cornerX(corners, 2) == cornerX(corners, 3) && cornerY(corners, 3) == cornerY(corners, 0);
    // Corners 0 and 2 lie opposite each other, so differing x and y there mean a real width and
    // height. For (0,0), (4,0), (4,2), (0,2) acrossFirst holds, and 0 differs from 4 and from 2.
    return (acrossFirst || downFirst) && cornerX(corners, 0) != cornerX(corners, 2) &&
           cornerY(corners, 0) != cornerY(corners, 2);
}

std::optional<std::array<KMappedCorner, 4>> KMappedRectangle::find(std::span<const KMappedTriangle> triangles) {
    if (triangles.empty()) {
        return std::nullopt;
    }
    float left = triangles[0].x[0];
    float right = left;
    float top = triangles[0].y[0];
    float bottom = top;
    for (const KMappedTriangle& triangle : triangles) {
        for (size_t c = 0; c < 3; ++c) {
            left = std::min(left, triangle.x[c]);
            right = std::max(right, triangle.x[c]);
            top = std::min(top, triangle.y[c]);
            bottom = std::max(bottom, triangle.y[c]);
        }
    }
    const std::optional<KMappedCorner> topLeft = cornerAt(triangles, left, top);
    const std::optional<KMappedCorner> topRight = cornerAt(triangles, right, top);
    const std::optional<KMappedCorner> bottomRight = cornerAt(triangles, right, bottom);
    const std::optional<KMappedCorner> bottomLeft = cornerAt(triangles, left, bottom);
    // The bounds may come from different corners: a lone triangle (0,0), (4,0), (0,2) has the box
    // corner (4,2), which is no corner of it, so the result is nullopt.
    if (!topLeft || !topRight || !bottomRight || !bottomLeft || left == right || top == bottom) {
        return std::nullopt;
    }
    // A picture mapped with a quarter turn fails here, since its textureX changes down the left
    // side.
    if (topLeft->textureX != bottomLeft->textureX || topRight->textureX != bottomRight->textureX ||
        topLeft->textureY != topRight->textureY || bottomLeft->textureY != bottomRight->textureY) {
        return std::nullopt;
    }
    return std::array<KMappedCorner, 4>{*topLeft, *topRight, *bottomRight, *bottomLeft};
}
