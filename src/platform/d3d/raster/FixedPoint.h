#pragma once

#include <cstdint>

namespace platform::d3d {

// Positions on the render target are snapped to 1/256 of a pixel before coverage is decided, so
// that which pixels a primitive covers is exact: the same for a quad drawn whole or as two
// triangles, with no gap and no overlap along shared edges.
inline constexpr int64_t kSubpixels = 256;
// Screen positions beyond this many pixels are clipped away first, so that every product of the
// exact coverage arithmetic fits in 64 bits.
inline constexpr double kGuardBand = double{1 << 20};

// The nearest integer, halves rounded up, for values well inside the range of int64_t.
inline int64_t roundToInteger(double value) {
    const double shifted = value + 0.5;
    const auto truncated = static_cast<int64_t>(shifted);
    return static_cast<double>(truncated) > shifted ? truncated - 1 : truncated;
}

inline int64_t snapToSubpixel(double pixels) {
    return roundToInteger(pixels * static_cast<double>(kSubpixels));
}

// The smallest integer at least numerator / denominator, for a positive denominator.
inline int64_t ceilDivide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return quotient + ((numerator % denominator) > 0 ? 1 : 0);
}

// The first pixel whose centre lies at or after a snapped position.
inline int64_t firstPixelAtOrAfter(int64_t snapped) {
    return ceilDivide(snapped, kSubpixels);
}

}  // namespace platform::d3d
