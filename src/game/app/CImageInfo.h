#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/graphics/AnimInfo.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

class LarkImage;

// A named image: the picture that holds it, where in that picture it lies and how it is cut into
// cels. Copies share the picture, which the application's image map owns.
struct CImageInfo {
    std::string name;
    std::string fileName;
    // The untrimmed size of an atlas entry; 0 for an image of its own.
    int32_t width = 0;
    int32_t height = 0;
    Rect rect;
    int32_t rows = 1;
    int32_t cols = 1;
    // Where the trimmed rectangle sits inside the untrimmed size.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    bool wholeImage = true;
    AnimInfo animInfo;
    LarkImage* image = nullptr;
};

}  // namespace Lark
