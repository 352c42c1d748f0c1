// The selected building's line in the HUD: the blocked way, what a paused long-time building
// waits for, and the production left.
#include <string>
#include <vector>

#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/text/NumberTemplate.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/HudLineLayout.h"
#include "game/world/ResourceIconChoice.h"

namespace {

// "Waiting for".
constexpr int32_t kWaitingText = 131;

// Without a running app the text is empty, so callers can draw the result without a check.
std::u16string HudText(int32_t id) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetText(id) : std::u16string();
}

// The text at the HUD line, shifted down by shift, followed by the icon centred on it.
void DrawHudText(Lark::Graphics* g, Lark::ImageFont* font, int32_t shift, const std::u16string& text,
                 Lark::LarkImage* icon) {
    font->DrawStringG(g, HudLineLayout::kTextX, HudLineLayout::kTextY + shift, text);
    if (icon != nullptr) {
        // The icon starts where the text ends. Half its height is taken off to centre it: one 24
        // high begins 12 above the icon line.
        g->DrawImage(icon, HudLineLayout::kTextX + font->StringWidth(text),
                     HudLineLayout::kIconY + shift - icon->GetHeight() / 2);
    }
}

}  // namespace

void CBuilding::DrawInfoPanel(Lark::Graphics* g) {
    if (Lark::gGameApp != nullptr) {
        DrawHudLine(g, Lark::gGameApp->GetFont(Lark::CGameApp::HudFont));
    }
}

bool CBuilding::HidesHudCount() {
    if (settings.drawResCountWhenProduce) {
        return false;
    }
    if (state == CBuildingState::Working || state == CBuildingState::Delivering) {
        return true;
    }
    // An idle building also hides its count when somebody is on the way or it is waiting in the
    // order queue, as the next cycle is already ordered.
    return state == CBuildingState::Idle &&
           (board->CountPersonsTargeting(this, true) > 0 || board->IsQueuedTarget(this));
}

void CBuilding::DrawHudLine(Lark::Graphics* g, Lark::ImageFont* font) {
    if (font == nullptr) {
        return;
    }
    // Moves the later texts down when the unreachable message takes the first line, so that they
    // do not overlap.
    int32_t shift = 0;
    if (!reachable) {
        font->DrawStringG(g, HudLineLayout::kTextX, HudLineLayout::kTextY, HudText(HudLineLayout::kUnreachableText));
        shift = HudLineLayout::kUnreachableShift;
    }
    if (HidesHudCount() || isPump) {
        return;
    }
    if (settings.longTimeBuildingProcces && waitingForResources && !paying) {
        std::vector<Lark::CImageInfo> missing;
        // Called for the list it fills; the result is not needed. Only the first missing resource
        // gets its icon on the line.
        HasResourcesForLongBuild(&missing);
        if (!missing.empty()) {
            DrawHudText(g, font, shift, HudText(kWaitingText), missing.front().image);
        }
    }
    // Without a limit there is no count to show, and a concentrate has none here either. A
    // depleted building passes unless it makes concentrate, and then shows 0.
    if (!settings.resourceConcentrateName.empty() || (settings.spawnResourceCountBeforeEmpty <= 0 && !depleted)) {
        return;
    }
    const Lark::CImageInfo* const icon = MissingIcon(settings.resourceName);
    const int32_t left = depleted ? 0 : GetRemainingProduction();
    // The icon may be null for a resource without one, and then the text stands alone.
    DrawHudText(g, font, shift, Lark::FillNumberTemplate(HudText(HudLineLayout::kLeftText), {left}),
                icon != nullptr ? icon->image : nullptr);
}

const Lark::CImageInfo* CBuilding::MissingIcon(const std::string& resource) const {
    return ChooseResourceIcon(resource, coalMissingImage, foodMissingImage, goldMissingImage, woodMissingImage);
}
