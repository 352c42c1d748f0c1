#pragma once

#include <cstdint>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"

// A fading copy of a person's frame left behind while an ability speeds the person up; it sorts
// just behind the person it copies.
class CPersonBackAlpha : public CDrawableDummy {
public:
    // alpha starts at the rules' trail start alpha.
    CPersonBackAlpha(const Lark::CImageInfo& frame, float x, float y, float mirror, float drawScale,
                     int32_t drawShiftY);

    // The frame tinted white at the alpha, scaled by (drawScale x mirror, drawScale).
    void Draw(Lark::Graphics* g) override;
    float GetSortY() override { return y - 1; }

    Lark::CImageInfo frame;
    // 0..1.
    float alpha;
    float x;
    float y;
    // 1, or -1 for a frame drawn mirrored.
    float mirror;
    float drawScale;
    int32_t drawShiftY;
};
