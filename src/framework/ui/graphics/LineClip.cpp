/*
 * Cuts the line in two passes: first against the clip's columns with the ends ordered by x, then
 * against its rows with the ends ordered by y. Each pass works on the points left by the one
 * before. The ends are swapped in place and never swapped back, so a caller may get them in the
 * other order.
 */
#include "framework/ui/graphics/LineClip.h"

#include <cmath>
#include <utility>

namespace Lark {

namespace {

// On the line through (a1, b1) and (a2, b2): the b coordinate where the a coordinate is `at`.
float Along(float at, float a1, float a2, float b1, float b2) {
    return b1 + (b2 - b1) * (at - a1) / (a2 - a1);
}

}  // namespace

bool ClipLine(float& x1, float& y1, float& x2, float& y2, const Rect& clip) {
    if (clip.width <= 0 || clip.height <= 0 || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2)) {
        return false;
    }
    const auto left = static_cast<float>(clip.x);
    const auto right = static_cast<float>(static_cast<double>(clip.x) + clip.width - 1);
    const auto beyondRight = static_cast<float>(static_cast<double>(clip.x) + clip.width);
    const auto top = static_cast<float>(clip.y);
    const auto bottom = static_cast<float>(static_cast<double>(clip.y) + clip.height - 1);
    const auto beyondBottom = static_cast<float>(static_cast<double>(clip.y) + clip.height);

    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x2 < left || x1 >= beyondRight) {
        return false;
    }
    // x2 is at least left here, so x1 and x2 differ and the cut does not divide by zero.
    if (x1 < left) {
        y1 = Along(left, x1, x2, y1, y2);
        x1 = left;
    }
    if (x2 > right) {
        y2 = Along(right, x1, x2, y1, y2);
        x2 = right;
    }

    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y2 < top) {
        return false;
    }
    if (y1 < top) {
        x1 = Along(top, y1, y2, x1, x2);
        y1 = top;
    }
    if (y2 >= beyondBottom) {
        // For rows 0 to 9, a y1 of 9.5 rounds up to 10 and the line is dropped.
        if (std::ceil(y1) >= beyondBottom) {
            return false;
        }
        x2 = Along(bottom, y1, y2, x1, x2);
        y2 = bottom;
    }
    return true;
}

}  // namespace Lark
