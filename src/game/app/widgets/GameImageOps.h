#pragma once

#include <cstdint>

namespace Lark {

class LarkImage;

// Pixel operations on an image's program pixels (alpha in bits 24-31 of each word). A null image or
// one without pixels is left alone.

// Replaces the alpha of the pixel, keeping its colour; nothing outside the image.
void SetPixelAlpha(LarkImage* image, int32_t x, int32_t y, uint8_t alpha);
// Every pixel becomes a << 24 | r << 16 | g << 8 | b.
void FillImage(LarkImage* image, uint8_t a, uint8_t r, uint8_t g, uint8_t b);
// Whether the angle of the pixel around the centre lies in [from, to]. The angle grows clockwise on
// the screen from 9 o'clock, plus the offset, wrapped into 0..360: an offset of -90 puts 0 at
// 12 o'clock. The centre itself is at 90 before the offset.
bool IsPixelInSector(float px, float py, float cx, float cy, float from, float to, float offset);
// Clears the alpha of every pixel outside the sector around the image's centre.
void CutImageToSector(LarkImage* image, float from, float to, float offset);

}  // namespace Lark
