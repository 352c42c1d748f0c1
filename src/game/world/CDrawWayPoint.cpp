/*
 * Sets tint, colour, draw mode and filtering before drawing the image, so a dot does not depend on
 * what was drawn before it.
 */
#include "game/world/CDrawWayPoint.h"

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"

void CDrawWayPoint::Draw(Lark::Graphics* g) {
    if (image.image == nullptr) {
        return;
    }
    g->SetTintImages(true);
    // Truncated, not rounded: alpha 0.5 gives 127.5, which becomes 127.
    g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255)));
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetLinearFiltering(false);
    Lark::Transform identity;
    g->DrawImageTransform(image.image, &identity, image.sourceRect, x + static_cast<float>(image.offsetX),
                          y + static_cast<float>(image.offsetY));
}
