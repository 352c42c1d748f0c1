// What the producer shows over the level: the progress of a use and its HUD text.
#include <algorithm>
#include <string>

#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/text/NumberTemplate.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/world/CResourceProducer.h"
#include "game/world/HudLineLayout.h"
#include "game/world/ResourceIconChoice.h"

const Lark::CImageInfo* CResourceProducer::YieldIcon() const {
    // The images share one type, so a swapped argument would compile and show the wrong icon; the
    // order is coal, food, gold, wood.
    return ChooseResourceIcon(settings->resourceName, coalMissingImage, foodMissingImage, goldMissingImage,
                              woodMissingImage);
}

void CResourceProducer::DrawInfoPanel(Lark::Graphics* g) {
    if (Lark::gGameApp == nullptr) {
        return;
    }
    Lark::ImageFont* const font = Lark::gGameApp->GetFont(Lark::CGameApp::HudFont);
    if (font == nullptr) {
        return;
    }
    int32_t shift = 0;
    if (!reachable) {
        font->DrawStringG(g, HudLineLayout::kTextX, HudLineLayout::kTextY,
                          Lark::gGameApp->GetText(HudLineLayout::kUnreachableText));
        // The unreachable notice takes the first line, so the yield text and its icon both move
        // down by the same shift.
        shift = HudLineLayout::kUnreachableShift;
    }
    const std::u16string text =
            Lark::FillNumberTemplate(Lark::gGameApp->GetText(HudLineLayout::kLeftText), {GetRemainingYield()});
    font->DrawStringG(g, HudLineLayout::kTextX, HudLineLayout::kTextY + shift, text);
    const Lark::CImageInfo* const icon = YieldIcon();
    if (icon != nullptr && icon->image != nullptr) {
        // Half the image height is taken off to centre the icon vertically on its line; a 30 pixel
        // icon starts 15 above it.
        const int32_t top = HudLineLayout::kIconY + shift - icon->image->GetHeight() / 2;
        g->DrawImage(icon->image, HudLineLayout::kTextX + font->StringWidth(text), top);
    }
}

float CResourceProducer::GetUseFraction() const {
    // A use of no length is always complete.
    if (state != Worked || settings->interactionTime <= 0) {
        return 1;
    }
    // The work timer counts down from the interaction time: with 1 s left of 4 s the fraction is 1
    // - 1 / 4 = 0.75.
    return 1 - workTimer / settings->interactionTime;
}

void CResourceProducer::DrawProgress(Lark::Graphics* g) {
    // A use that has just begun is drawn even at alpha 0. After the use, GetUseFraction gives 1,
    // so a full circle fades out until the alpha reaches 0.
    if (state != Worked && progressAlpha == 0) {
        return;
    }
    const float fraction = GetUseFraction();
    const bool faded = progressAlpha < 1;
    if (faded) {
        g->SetTintImages(true);
        g->SetColor(Lark::Color(255, 255, 255, static_cast<int32_t>(progressAlpha * 255)));
    }
    Lark::DrawProgressCircle(g, progressPosX, progressPosY, fraction, progressIcon.image);
    // Tinting is a state of the graphics object and must be switched off again, or images drawn
    // later would be tinted too.
    if (faded) {
        g->SetTintImages(false);
    }
}
