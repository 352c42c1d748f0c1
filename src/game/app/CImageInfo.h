#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/graphics/AnimInfo.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

class LarkImage;

// A named image as the game asks for it: the picture that holds it and where in that picture the
// image lies, with its cel grid and timing. A named image is either a picture of its own or a
// rectangle of an atlas picture. Copies share the picture, which the record never owns.
struct CImageInfo {
    // The image's name; for an image of its own, the path of its picture file.
    std::string name;
    // The picture that holds the image: for an atlas entry, the atlas picture's name.
    std::string fileName;
    // The untrimmed size as the atlas index lists it; 0 for an image of its own.
    int32_t width = 0;
    int32_t height = 0;
    // Where the image lies in the picture.
    Rect sourceRect;
    // The cel grid of an animated image, at least 1 each.
    int32_t rows = 1;
    int32_t columns = 1;
    // Where the trimmed rectangle sits inside the untrimmed size (atlas entries).
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // False for an atlas entry.
    bool wholeImage = true;
    AnimInfo anim;
    LarkImage* image = nullptr;
};

}  // namespace Lark
