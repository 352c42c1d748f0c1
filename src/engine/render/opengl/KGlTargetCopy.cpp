/*
 * Works out whether a blit from a render target can be done as a plain framebuffer copy, and with
 * which corners. The request is first checked for whole, in-range numbers, then placed in window
 * pixels with rows counted from the bottom, and finally clipped, with the source cut by the same
 * amounts. No result means the blit has to be drawn another way, while an empty copy means there
 * is nothing to draw.
 */
#include "engine/render/opengl/KGlTargetCopy.h"

#include <algorithm>
#include <cmath>

namespace {

// Places beyond this many pixels are not taken as copies (their sums could leave int32).
constexpr float kFarthestPlace = 1 << 24;

// NaN and infinities fail here as well as fractions such as 2.5, so the later casts to int32 are
// exact.
bool isWholeWithin(float value, float low, float high) {
    return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high;
}

int32_t whole(float value) {
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<KGlTargetCopy> KGlTargetCopy::plan(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                 int32_t targetWidth, int32_t targetHeight,
                                                 const KGlPixelPlacement& placement) {
    const auto width = static_cast<float>(targetWidth);
    const auto height = static_cast<float>(targetHeight);
    if (!isWholeWithin(sx1, 0, width) || !isWholeWithin(sx2, 0, width) || !isWholeWithin(sy1, 0, height) ||
        !isWholeWithin(sy2, 0, height) || !(sx1 < sx2) || !(sy1 < sy2) ||
        !isWholeWithin(dx, -kFarthestPlace, kFarthestPlace) || !isWholeWithin(dy, -kFarthestPlace, kFarthestPlace)) {
        return std::nullopt;
    }
    const int32_t left = placement.originX + whole(dx);
    // Game y grows downwards and window rows upwards, hence the subtraction: originTop 600, dy 100
    // and a height of 50 give top 500 and bottom 450.
    const int32_t top = placement.originTop - whole(dy);
    const int32_t right = left + whole(sx2 - sx1);
    const int32_t bottom = top - whole(sy2 - sy1);
    // Clipped to the viewport, as the quad would be.
    const int32_t shownLeft = std::max(left, placement.viewportX);
    const int32_t shownRight = std::min(right, placement.viewportX + placement.viewportWidth);
    const int32_t shownTop = std::min(top, placement.viewportY + placement.viewportHeight);
    const int32_t shownBottom = std::max(bottom, placement.viewportY);
    if (shownLeft >= shownRight || shownBottom >= shownTop) {
        return KGlTargetCopy{};
    }
    KGlTargetCopy copy;
    // What the viewport cuts off is skipped in the source too: with left -10, shownLeft 0 and sx1
    // 5, the copy starts at source column 15.
    copy.sourceX0 = whole(sx1) + (shownLeft - left);
    copy.sourceX1 = whole(sx1) + (shownRight - left);
    copy.sourceY0 = whole(sy1) + (top - shownTop);
    copy.sourceY1 = whole(sy1) + (top - shownBottom);
    copy.destinationX0 = shownLeft;
    copy.destinationX1 = shownRight;
    copy.destinationY0 = shownTop;
    copy.destinationY1 = shownBottom;
    return copy;
}
