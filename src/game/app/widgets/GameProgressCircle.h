#pragma once

#include <memory>
#include <vector>

namespace Lark {

class Graphics;
class LarkImage;

// The progress circle of the HUD: image i (0 to 29) shows the pie sector of the full picture that
// starts at 12 o'clock and sweeps clockwise over i x 12 degrees; image 30 is the whole picture.
extern std::vector<std::unique_ptr<LarkImage>> gProgressCircleImages;

// Cuts the 31 images from "images/hud/progress_full_2" (the placeholder when it is missing);
// nothing when they exist already.
void BuildProgressCircleImages();
void FreeProgressCircleImages();
// The back image (when given), then the circle image nearest to the fraction (0 to 1), both at
// (x, y); the circle's images are cut first when they are not there yet.
void DrawProgressCircle(Graphics* g, float x, float y, float fraction, LarkImage* back);

}  // namespace Lark
