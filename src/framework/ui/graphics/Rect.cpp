/*
 * Answers hit and overlap questions for pixel rectangles, working from far edges that one helper
 * sums in 64 bits.
 */
#include "framework/ui/graphics/Rect.h"

#include <algorithm>

#include "framework/core/Truncate.h"

namespace Lark {

namespace {

// Edges are summed in 64 bits, so rectangles near the ends of the int range do not wrap.
int64_t Far(int32_t start, int32_t size) {
    return int64_t{start} + size;
}

}  // namespace

bool Rect::Contains(int32_t pointX, int32_t pointY) const {
    return pointX >= x && pointY >= y && pointX < Far(x, width) && pointY < Far(y, height);
}

bool Rect::Intersects(const Rect& other) const {
    return x < Far(other.x, other.width) && other.x < Far(x, width) && y < Far(other.y, other.height) &&
           other.y < Far(y, height);
}

Rect Rect::Intersection(const Rect& other) const {
    const int32_t left = std::max(x, other.x);
    const int32_t top = std::max(y, other.y);
    // With x 0, width 10 and x 6, width 10 the left is 6 and the width 10 - 6 = 4.
    const int64_t newWidth = std::min(Far(x, width), Far(other.x, other.width)) - left;
    const int64_t newHeight = std::min(Far(y, height), Far(other.y, other.height)) - top;
    // A gap on one axis is enough to drop the position too; a size of 0 passes and keeps it.
    if (newWidth < 0 || newHeight < 0) {
        return Rect{};
    }
    return Rect{left, top, ClampToInt(newWidth), ClampToInt(newHeight)};
}

}  // namespace Lark
