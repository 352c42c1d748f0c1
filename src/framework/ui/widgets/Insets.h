#pragma once

#include <cstdint>

namespace Lark {

// Distances in pixels from the four edges of a rectangle inward.
struct Insets {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const Insets&) const = default;
};

}  // namespace Lark
