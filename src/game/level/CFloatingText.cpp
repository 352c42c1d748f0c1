/*
 * Animates and draws a short-lived amount with an optional icon. The constructor fixes the text
 * and the total width once, Update moves through delay, fade-in, hold and fade-out, and Draw
 * centres text and icon together using that width. The owner calls Update until it returns true.
 */
#include "game/level/CFloatingText.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"

using Lark::Color;
using Lark::Graphics;
using Lark::kUpdateSeconds;
using Lark::Transform;
using Lark::TruncateToInt;

namespace {

constexpr float kRisePerUpdate = 0.4f;
constexpr float kAlphaStep = 0.03f;
// Seconds at full strength before the text fades out.
constexpr float kShownFor = 1.1f;
// The icon sits this far above the text's baseline.
constexpr float kIconRaise = 14;

int32_t IconWidth(const Lark::CImageInfo& icon) {
    if (icon.image == nullptr) {
        return 0;
    }
    // An explicit width wins; otherwise the width of the source rectangle counts.
    return icon.width > 0 ? icon.width : icon.sourceRect.width;
}

}  // namespace

CFloatingText::CFloatingText(float x, float y, int32_t amount, const Lark::CImageInfo& icon, float delay,
                             Lark::ImageFont* font)
    : x(x), y(y), delay(delay), icon(amount < 0 ? icon : Lark::CImageInfo{}), font(font) {
    // A plus is added for positive amounts only; the minus comes from the number itself, and 0
    // gives "0 ".
    text = Lark::Format(amount > 0 ? u"+%i " : u"%i ", amount);
    // Uses the member, not the parameter of the same name, so an icon dropped for a gain adds no
    // width.
    width = (font != nullptr ? font->StringWidth(text) : 0) + IconWidth(this->icon);
}

bool CFloatingText::Update() {
    if (delay > 0) {
        delay -= kUpdateSeconds;
        return false;
    }
    age += kUpdateSeconds;
    y -= kRisePerUpdate;
    if (age <= kShownFor) {
        // Full strength is reached after 34 updates, as 33 steps of 0.03 make only 0.99. Fading
        // out takes about as long.
        alpha = std::min(alpha + kAlphaStep, 1.0f);
        return false;
    }
    alpha = std::max(alpha - kAlphaStep, 0.0f);
    return alpha <= 0;
}

void CFloatingText::Draw(Graphics* g) {
    if (delay > 0 || font == nullptr) {
        return;
    }
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetColor(Color(255, 255, 255, TruncateToInt(alpha * 255)));
    g->SetTintImages(alpha < 1);
    // With a text 30 wide and an icon 20 wide, the text starts at x - 25 and the icon's middle
    // lies at x + 15.
    const float left = x - static_cast<float>(width) / 2;
    font->DrawStringG(g, TruncateToInt(left), TruncateToInt(y), text);
    if (icon.image != nullptr) {
        // Placed by its middle: its left edge where the text ends.
        const float iconLeft = left + static_cast<float>(font->StringWidth(text));
        Transform identity;
        g->DrawImageTransform(icon.image, &identity, icon.sourceRect,
                              iconLeft + static_cast<float>(IconWidth(icon)) / 2 + static_cast<float>(icon.offsetX),
                              y - kIconRaise + static_cast<float>(icon.offsetY));
    }
    // Switched off again so that images drawn later with the same Graphics are not tinted.
    g->SetTintImages(false);
}
