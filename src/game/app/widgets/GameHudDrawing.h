#pragma once

#include <cstdint>

namespace Lark {

class Graphics;
class LarkImage;

// HUD drawing shared by the boards. The bars switch the context's linear filtering off first.

// A left cap at (x, y) truncated, the middle stretched to fill the width, and a right cap. With a
// middle narrower than 0 (a width below the two caps) no middle is drawn and the right cap follows
// the left one.
void DrawStretchedBar(Graphics* g, float x, float y, int32_t width, LarkImage* left, LarkImage* middle,
                      LarkImage* right);
// The same with the middle's width taken down to an even number.
void DrawStretchedBarEven(Graphics* g, float x, float y, int32_t width, LarkImage* left, LarkImage* middle,
                          LarkImage* right);
// The height in pixels of the info panel of a size: 1 -> 26, 2 -> 44, 3 -> 62, else 82.
int32_t GetInfoPanelHeight(int32_t size);
// The back image centred on (x, y), and the bar image over it cut to the fraction (0..1) of its
// width, taken down to an even number of pixels.
void DrawProgressBar(Graphics* g, float x, float y, LarkImage* back, LarkImage* bar, float fraction);

}  // namespace Lark
