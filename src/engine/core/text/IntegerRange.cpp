/*
 * Narrows floats and 64-bit sums to int32 by stopping at the ends of the range.
 */
#include "engine/core/text/IntegerRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t clampToInt32(float value) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // -2^31 is a float; 2^31 - 1 is not, and rounds up to 2^31.
    if (value <= static_cast<float>(kLeast)) {
        return kLeast;
    }
    // The largest float below 2^31, 2147483520, still passes to the cast.
    if (value >= static_cast<float>(kMost)) {
        return kMost;
    }
    return static_cast<int32_t>(value);
}

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, kLeast, kMost));
}
