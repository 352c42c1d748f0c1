#pragma once

namespace Lark {

// A rectangle in fractional pixels: its top-left corner and its size.
struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const RectD&) const = default;
};

}  // namespace Lark
