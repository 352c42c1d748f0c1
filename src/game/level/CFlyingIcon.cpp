/*
 * Keeps two positions apart: the logical point x, y, which Update moves along the straight line to
 * the target, and the drawn point, which GetDrawPoint works out afresh from it. The constructor
 * fixes the line's length, the height of the arc and the sideways direction once, so the bulge and
 * the scale depend only on where the logical point stands now. Draw changes no state of the icon.
 */
#include "game/level/CFlyingIcon.h"

#include <cmath>
#include <numbers>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/maths/GameMaths.h"

using Lark::Color;
using Lark::Graphics;
using Lark::Transform;
using Lark::TruncateToInt;

namespace {

constexpr float kStepLength = 7.5f;
constexpr float kArcShare = 0.2f;
// Over the last stretch the icon shrinks to nothing.
constexpr float kShrinkDistance = 100;

}  // namespace

CFlyingIcon::CFlyingIcon(const Lark::CImageInfo& image, float startX, float startY, float targetX, float targetY)
    : startX(startX), startY(startY), targetX(targetX), targetY(targetY), x(startX), y(startY), image(image) {
    const CFloatPoint direction{targetX - startX, targetY - startY};
    distance = direction.GetLength();
    arcHeight = kArcShare * distance;
    const CFloatPoint side = Lark::TurnPointDeg(direction.GetNormalized(), -90);
    sideX = side.x;
    sideY = side.y;
}

bool CFlyingIcon::Update() {
    CFloatPoint point{x, y};
    const bool arrived = Lark::MovePointTowards(&point, targetX, targetY, kStepLength);
    x = point.x;
    y = point.y;
    return arrived;
}

float CFlyingIcon::Remaining() const {
    return CFloatPoint{targetX - x, targetY - y}.GetLength();
}

CFloatPoint CFlyingIcon::GetDrawPoint() const {
    // Start and target coincide here, so there is no arc, and the division below would be zero by
    // zero.
    if (distance <= 0) {
        return {x, y};
    }
    const float travelled = CFloatPoint{x - startX, y - startY}.GetLength();
    // Half a sine wave over the trip, zero at both ends. With a distance of 400 the arc height is
    // 80: after 100 pixels the bulge is about 57, after 200 it is 80, and at 400 it is back to 0,
    // so the icon lands on the target.
    const float bulge = std::sin(std::numbers::pi_v<float> * travelled / distance) * arcHeight;
    return {x + sideX * bulge, y + sideY * bulge};
}

float CFlyingIcon::GetScale() const {
    const float remaining = Remaining();
    // With 25 pixels left the scale is 0.25. A trip shorter than 100 pixels therefore starts out
    // already shrunk.
    return remaining < kShrinkDistance ? remaining / kShrinkDistance : 1.0f;
}

void CFlyingIcon::Draw(Graphics* g) {
    if (image.image == nullptr) {
        return;
    }
    const CFloatPoint at = GetDrawPoint();
    const float scale = GetScale();
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetLinearFiltering(true);
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, TruncateToInt(alpha * 255)));
    // Centred on the point: the transform's origin is the middle of the picture.
    Transform placed;
    // Scaling comes before moving, so that the icon shrinks about its own middle and its screen
    // position is not scaled too.
    placed.Scale(scale, scale);
    placed.Translate(at.x, at.y);
    g->DrawImageTransform(image.image, &placed, image.sourceRect, 0, 0);
    // Tinting and filtering are switched back off for whatever is drawn next; the colour and draw
    // mode stay as set here.
    g->SetTintImages(false);
    g->SetLinearFiltering(false);
}
