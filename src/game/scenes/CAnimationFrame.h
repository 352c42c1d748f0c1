#pragma once

#include <vector>

#include "game/app/maths/CFloatPoint.h"

// One key frame of a key-frame animation. Positions are fractions of the logical screen (1.0 is
// 1024 pixels across and 768 down).
struct CAnimationFrame {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    // Degrees in stored form: the file's angle negated and wrapped into 0..360.
    float angle = 0;
    // Multiplies the owner's alpha (0..255).
    float alpha = 1;
    // The mesh corners of this frame, three per triangle, triangle by triangle.
    std::vector<CFloatPoint> corners;
};
