/*
 * Draws one fading copy of a sprite frame. The copy keeps its own frame, position and scale from
 * construction, so it stays where the person was while the person moves on, and each Draw reads
 * the alpha that CPerson::UpdateTrail lowers.
 */
#include "game/persons/CPersonBackAlpha.h"

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/rules/GameRules.h"

CPersonBackAlpha::CPersonBackAlpha(const Lark::CImageInfo& frame, float x, float y, float mirror, float drawScale,
                                   int32_t drawShiftY)
    : frame(frame),
      alpha(Lark::gTailStartAlpha),
      x(x),
      y(y),
      mirror(mirror),
      drawScale(drawScale),
      drawShiftY(drawShiftY) {
}

void CPersonBackAlpha::Draw(Lark::Graphics* g) {
    if (frame.image == nullptr) {
        return;
    }
    g->SetDrawMode(Lark::Graphics::DrawModeNormal);
    g->SetTintImages(true);
    g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255)));
    Lark::Transform transform;
    transform.Scale(drawScale * mirror, drawScale);
    // Only the x offset flips with mirror: x 100.5, offsetX -20 and mirror -1 give 120.5, cut to
    // 120.
    const float drawX = static_cast<float>(Lark::TruncateToInt(x + static_cast<float>(frame.offsetX) * mirror));
    const float drawY = static_cast<float>(
            Lark::TruncateToInt(y - static_cast<float>(drawShiftY) + static_cast<float>(frame.offsetY)));
    transform.Translate(drawX, drawY);
    g->DrawImageTransform(frame.image, &transform, frame.sourceRect, 0, 0);
    g->SetTintImages(false);
}
