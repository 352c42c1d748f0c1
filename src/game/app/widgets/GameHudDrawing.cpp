/*
 * Assembles HUD bars from a left cap, a stretched middle and a right cap, and draws progress bars
 * by cutting a picture to length. Both stretched bars work out the middle's width from the total
 * and then share one helper that places the pieces from left to right. Positions are cut to whole
 * pixels before any piece is placed, so the pieces join without gaps.
 */
#include "game/app/widgets/GameHudDrawing.h"

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/maths/GameMaths.h"

namespace Lark {

namespace {

// A missing picture counts as 0 wide, so the layout closes up around it.
int32_t WidthOf(LarkImage* image) {
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t HeightOf(LarkImage* image) {
    return image != nullptr ? image->GetHeight() : 0;
}

void DrawBar(Graphics* g, float x, float y, int32_t middleWidth, LarkImage* left, LarkImage* middle, LarkImage* right) {
    g->SetLinearFiltering(false);
    const int32_t ix = static_cast<int32_t>(x);
    const int32_t iy = static_cast<int32_t>(y);
    g->DrawImage(left, ix, iy);
    int32_t pen = ix + WidthOf(left);
    // A total of 30 with two caps of 20 gives a middle of -10: it is skipped, and the bar comes
    // out 40 wide, more than was asked for.
    if (middleWidth > 0) {
        g->DrawImageStretched(middle, pen, iy, middleWidth, HeightOf(middle));
        pen += middleWidth;
    }
    g->DrawImage(right, pen, iy);
}

}  // namespace

void DrawStretchedBar(Graphics* g, float x, float y, int32_t width, LarkImage* left, LarkImage* middle,
                      LarkImage* right) {
    DrawBar(g, x, y, width - WidthOf(right) - WidthOf(left), left, middle, right);
}

void DrawStretchedBarEven(Graphics* g, float x, float y, int32_t width, LarkImage* left, LarkImage* middle,
                          LarkImage* right) {
    const int32_t middleWidth = width - WidthOf(right) - WidthOf(left);
    // A total of 101 with caps of 10 leaves 81, taken down to 80, so the bar is 100 wide. The
    // result can be one pixel short of the width given.
    DrawBar(g, x, y, middleWidth - middleWidth % 2, left, middle, right);
}

int32_t GetInfoPanelHeight(int32_t size) {
    switch (size) {
        case 1:
            return 26;
        case 2:
            return 44;
        case 3:
            return 62;
        // Takes in 0 and negative sizes as well, which get the tallest panel.
        default:
            return 82;
    }
}

void DrawProgressBar(Graphics* g, float x, float y, LarkImage* back, LarkImage* bar, float fraction) {
    // The half is an integer division: a back image 101 wide centred on x = 200 starts at 150.
    const int32_t bx = static_cast<int32_t>(x - static_cast<float>(WidthOf(back) / 2));
    const int32_t by = static_cast<int32_t>(y - static_cast<float>(HeightOf(back) / 2));
    g->DrawImage(back, bx, by);
    // Clamping first keeps the cut inside the picture. Half of a bar 51 wide is 25, taken down to
    // 24.
    int32_t shown = static_cast<int32_t>(Clamp(fraction, 0, 1) * static_cast<float>(WidthOf(bar)));
    shown -= shown % 2;
    // Source and destination have the same size, so the bar is cut off at the right and not
    // squeezed. It starts at the back image's top left corner, not centred on its own.
    g->DrawImageRect(bar, Rect{bx, by, shown, HeightOf(bar)}, Rect{0, 0, shown, HeightOf(bar)});
}

}  // namespace Lark
