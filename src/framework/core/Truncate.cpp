/*
 * Converts doubles and 64-bit integers to int32_t, saturating at the ends of the range.
 */
#include "framework/core/Truncate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lark {

int32_t TruncateToInt(double value) {
    // NaN compares false with both bounds and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    // Here -2.7 gives -2.
    return static_cast<int32_t>(value);
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(
            std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Lark
