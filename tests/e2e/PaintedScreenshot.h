#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/Screenshot.h"

namespace e2e {

// A picture of the size whose every pixel the function gives (0xRRGGBB), read back as a
// screenshot through the PPM reader the window grabs use.
inline Screenshot PaintedScreenshot(int32_t width, int32_t height,
                                    const std::function<uint32_t(int32_t x, int32_t y)>& colourAt) {
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = colourAt(x, y);
            ppm += static_cast<char>((colour >> 16) & 0xff);
            ppm += static_cast<char>((colour >> 8) & 0xff);
            ppm += static_cast<char>(colour & 0xff);
        }
    }
    const std::optional<Screenshot> shot = Screenshot::ReadPpm(ppm);
    EXPECT_TRUE(shot.has_value());
    return shot.value_or(Screenshot());
}

}  // namespace e2e
