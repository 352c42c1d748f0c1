/*
 * Decodes a PNG of the program folder into a pixel array of its own, and scans that array for the
 * box around its visible pixels.
 */
#include "DemoPicture.h"

#include <algorithm>

#include "DemoTree.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerPng.h"

namespace demo {

Lark::Rect Picture::Ink() const {
    // The bounds start inside out, so the first inked pixel sets all four; right and bottom lie
    // one past the ink. A lone pixel at (3, 5) gives 3, 5, 4, 6, hence a 1 x 1 box.
    int32_t left = width;
    int32_t top = height;
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!Clear(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // Without ink, right stays 0 and left stays at width; testing one axis is enough, since both
    // are set together.
    return right > left ? Lark::Rect{left, top, right - left, bottom - top} : Lark::Rect{};
}

Picture readPicture(const std::string& name) {
    const std::string bytes = readGameFile(name + ".png");
    KImageBufferHolder holder;
    KImageHandlerPng handler;
    Picture picture;
    // On failure the width stays 0, which callers can test, as when counting through a sequence's
    // frames.
    if (bytes.empty() || !handler.decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<uint32_t>(bytes.size()), holder.image)) {
        return picture;
    }
    picture.width = holder.image.width;
    picture.height = holder.image.height;
    // Copied because the holder ends with this call; rows follow each other without padding, as
    // At() indexes them.
    picture.pixels.assign(holder.image.pixels, holder.image.pixels + picture.width * picture.height);
    return picture;
}

}  // namespace demo
