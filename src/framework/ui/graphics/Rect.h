#pragma once

#include <cstdint>

namespace Lark {

// A rectangle of whole pixels: its top-left corner and its size. The right and bottom edges are
// x + width and y + height, outside the rectangle.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Left and top inclusive, right and bottom exclusive.
    bool Contains(int32_t pointX, int32_t pointY) const;
    // Each starts before the other ends, on both axes: rectangles that only touch do not intersect,
    // while an empty rectangle strictly inside the other does.
    bool Intersects(const Rect& other) const;
    // The overlap of both: the larger left and top, the smaller right and bottom. Rectangles that
    // only touch give a width or height of 0; rectangles apart give (0, 0, 0, 0).
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

}  // namespace Lark
