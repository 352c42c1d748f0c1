#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace e2e {

struct WindowGeometry {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
};

// Where the X server has a window (its X id): xwininfo's absolute corner and size.
std::optional<WindowGeometry> GeometryOf(const std::string& window);

}  // namespace e2e
