#pragma once

#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"

// One dot of a route preview, drawn in the depth-sorted pass.
class CDrawWayPoint : public CDrawableDummy {
public:
    // Invisible (alpha 0) until its preview fades it in.
    CDrawWayPoint(float x, float y, const Lark::CImageInfo& image) : x(x), y(y), image(image) {}

    // The image (its part of an atlas) centred on (x, y), tinted white at the alpha, unfiltered.
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return y; }

    // 0..1, set by the owning preview every update.
    float alpha = 0;
    // Whole pixels.
    float x;
    float y;
    // From the image cache; the picture is not owned.
    Lark::CImageInfo image;
};
