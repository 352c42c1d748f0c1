#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Color.h"
#include "framework/ui/graphics/LarkImage.h"

// Loading and copying images, and operations on their pixels. The pixel operations work on the
// image's program pixels (LarkImage::GetBits, which keeps them from then on) and mark them
// changed, so the change is uploaded at the next draw. They name channels as the pixel words hold
// them: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31. Each does nothing (the bool ones
// return false) for a null image or one whose pixels cannot be had.
namespace Lark {

// A new image loaded from the path; none when it cannot be loaded.
std::unique_ptr<LarkImage> LoadImage(const std::u16string& path, bool loadAlpha);
std::unique_ptr<LarkImage> LoadImageNarrow(const std::string& path, bool loadAlpha);
// A new image with the same contents; none for none.
std::unique_ptr<LarkImage> CopyImage(const LarkImage* image);

// Multiplies each channel by its component: by component / 256 while every component is at most
// 255 (so 255 darkens slightly), else by component / 255 capped at 255. Negative components
// count as 0.
void ColorizeImage(LarkImage* image, const Color& color);
// Left to right.
void MirrorImage(LarkImage* image);
// Top to bottom.
void FlipImage(LarkImage* image);
// Turns every pixel's hue by delta steps of a 256-step circle; alpha is kept. A negative delta
// is taken modulo 256.
void ShiftImageHue(LarkImage* image, int32_t delta);
// Resamples to (width x sx, height x sy), each truncated; false, with the image unchanged, when
// either new side is below 1 or above the engine's largest image.
bool ScaleImage(LarkImage* image, float sx, float sy);
// 90 turns counter-clockwise as seen on the screen, 270 clockwise, 180 half round; any other
// angle fails and leaves the image unchanged.
bool RotateImage(LarkImage* image, int32_t degrees);

float CeilF(float x);

}  // namespace Lark
