#pragma once

#include <cstdint>

namespace Lark {

// A position in whole pixels.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Point&) const = default;
};

}  // namespace Lark
