#pragma once

#include <cstdint>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CFloatPoint.h"

namespace Lark {
class Graphics;
}  // namespace Lark

// A resource icon flying from its HUD counter to the building that consumes it: its point moves
// straight on at 750 pixels per second while the icon is drawn off that line on an arc that
// bulges sideways by a fifth of the distance at half way, and shrinks over the last 100 pixels.
class CFlyingIcon {
public:
    CFlyingIcon(const Lark::CImageInfo& image, float startX, float startY, float targetX, float targetY);

    // One update of 0.01 s; true on arrival.
    bool Update();
    void Draw(Lark::Graphics* g);
    // The point on the arc where the icon is drawn.
    CFloatPoint GetDrawPoint() const;
    // 1 until less than 100 pixels remain, then the remaining distance over 100.
    float GetScale() const;

    float distance = 0;
    float alpha = 1;
    float startX = 0;
    float startY = 0;
    float targetX = 0;
    float targetY = 0;
    float x = 0;
    float y = 0;
    Lark::CImageInfo image;
    float arcHeight = 0;
    // The unit direction to the target turned by -90 degrees.
    float sideX = 0;
    float sideY = 0;
    // Handed out by the level, never twice in a level.
    uint32_t serial = 0;

private:
    float Remaining() const;
};
