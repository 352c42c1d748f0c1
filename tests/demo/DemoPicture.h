#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"

namespace demo {

// A picture of the program folder with its pixels as the engine decodes it (red in the low byte,
// alpha in the high one); empty when the file is missing or no PNG.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool Clear(int32_t x, int32_t y) const { return (At(x, y) >> 24) == 0; }
    // The bounds of the pixels that are not wholly clear; an empty rectangle when there are none.
    Lark::Rect Ink() const;
};

// The picture by its name without extension.
Picture readPicture(const std::string& name);

}  // namespace demo
