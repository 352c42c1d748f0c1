/*
 * Edits an image's 32-bit pixels in place: one pixel's alpha, a solid fill, or a cut that leaves
 * only a pie sector visible. The operations reach the pixels through one helper that returns null
 * for an unusable image, and they call BitsChanged after writing so that the image learns of the
 * change. The sector cut asks the angle test about each pixel in turn.
 */
#include "game/app/widgets/GameImageOps.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/app/maths/GameMaths.h"

namespace Lark {

namespace {

constexpr float kGameImageOpsPi = 3.1415927f;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// The image's pixels, or null when it has none.
uint32_t* PixelsOf(LarkImage* image) {
    return image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0 ? image->GetBits() : nullptr;
}

}  // namespace

void SetPixelAlpha(LarkImage* image, int32_t x, int32_t y, uint8_t alpha) {
    uint32_t* const pixels = PixelsOf(image);
    if (pixels == nullptr || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight()) {
        return;
    }
    // Rows are stored one after another without padding. The index is worked out in size_t so that
    // a large image does not overflow 32 bits.
    uint32_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth()) + static_cast<size_t>(x)];
    pixel = (pixel & kColourBits) | (uint32_t{alpha} << 24);
    image->BitsChanged();
}

void FillImage(LarkImage* image, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    uint32_t* const pixels = PixelsOf(image);
    if (pixels == nullptr) {
        return;
    }
    const uint32_t value = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    std::fill_n(pixels, static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight()), value);
    image->BitsChanged();
}

bool IsPixelInSector(float px, float py, float cx, float cy, float from, float to, float offset) {
    const CFloatPoint unit = CFloatPoint{px - cx, py - cy}.GetNormalized();
    // Measures the angle from 9 o'clock, 0 to 180. Rounding can push a unit vector's x slightly
    // past 1, where acos would give NaN, hence the clamp.
    const float fromLeft = std::acos(std::clamp(-unit.x, -1.0f, 1.0f)) * 180.0f / kGameImageOpsPi;
    // The arc cosine cannot tell above from below, so points below the centre (y grows downwards)
    // are mirrored: straight up gives 90, right 180 and straight down 360 - 90 = 270.
    const float angle = WrapAngle360(offset + (unit.y > 0 ? 360 - fromLeft : fromLeft));
    // Both ends belong to the sector. From must not be greater than to: 350 to 10 matches nothing,
    // so a sector across 0 has to be turned with the offset instead.
    return from <= angle && angle <= to;
}

void CutImageToSector(LarkImage* image, float from, float to, float offset) {
    uint32_t* const pixels = PixelsOf(image);
    if (pixels == nullptr) {
        return;
    }
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    const float cx = static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(height) * 0.5f;
    bool changed = false;
    for (int32_t row = 0; row < height; ++row) {
        uint32_t* const line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (int32_t column = 0; column < width; ++column) {
            // The test uses the pixel's corner and not its middle: in an image 4 wide, column 2
            // lies exactly on the centre line.
            if (!IsPixelInSector(static_cast<float>(column), static_cast<float>(row), cx, cy, from, to, offset)) {
                // Only the alpha goes; the colour bits stay in the cleared pixels.
                line[column] &= kColourBits;
                changed = true;
            }
        }
    }
    if (changed) {
        image->BitsChanged();
    }
}

}  // namespace Lark
