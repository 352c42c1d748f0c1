#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/render/KMappedTriangle.h"

// A corner of a rectangle drawn over a sliced picture: its destination and its position in the
// piece's texture, as KMappedTriangle has them.
struct KMappedCorner {
    float x = 0;
    float y = 0;
    float textureX = 0;
    float textureY = 0;

    bool operator==(const KMappedCorner&) const = default;
};

// A quad that maps a rectangle of a sliced picture onto a rectangle of the screen, both with their
// sides on the axes, covers each piece with one rectangle; the triangles that KEngineRender's
// mapQuadOntoPiece cuts it into can then be drawn as that rectangle, which a device draws row by
// row instead of pixel by pixel.
class KMappedRectangle {
public:
    // Whether the four corners (x, y pairs in order around the quad) make a rectangle of some
    // width and height with its sides on the axes.
    static bool isAxisAligned(std::span<const float, 8> corners);

    // The corners (top left, top right, bottom right, bottom left on the screen) of the rectangle
    // that the triangles cover, taken from the triangles' own corners, where the texture position
    // is the same along each side of the rectangle. None when a corner of the bounding rectangle
    // is no triangle's corner, when the texture position varies along a side, or when there is no
    // triangle.
    static std::optional<std::array<KMappedCorner, 4>> find(std::span<const KMappedTriangle> triangles);
};
