// What a building shows over the level and how the mouse finds it: the hit test, the tutorial
// arrow and the attention icon.

#include <algorithm>
#include <memory>

#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPulse.h"

namespace {

constexpr float kBuildingOverlaysArrowRise = 70;
constexpr float kArrowFadeInStep = 2;
constexpr float kArrowFadeOutStep = 3.5f;

}  // namespace

// The attention icon counts as part of the building, so a click on it is accepted even where it
// lies outside the layout's bounds. A disabled building, or a finished one that may not be
// selected once built, fails before either area is looked at.
bool CBuilding::HitTest(int32_t x, int32_t y) const {
    if (!enabled || (!settings.canBeSelectedWhenBuilded && IsBuilt())) {
        return false;
    }
    if (attentionIcon != nullptr && attentionIcon->IsVisible() && attentionIcon->GetHitRect(0, 0).Contains(x, y)) {
        return true;
    }
    return layoutBoard != nullptr && layoutBoard->IsInsideBounds(x, y);
}

// The arrow is created on the first call and reused afterwards. Its place is fixed at creation: a
// building at posY 300 gets its arrow at y 230.
void CBuilding::ShowTutorialArrow() {
    if (tutorialArrow == nullptr) {
        tutorialArrow =
                std::make_unique<Lark::CDrawableObject>("images/dialogs/arrow_tutorial", board->GetSceneBoard());
        tutorialArrow->SetAnimation("data/animations/tutorial_arrow.anm", true, true);
        // Starts transparent so that the first FadeIn has something to fade in from.
        tutorialArrow->SetAlpha(0);
        tutorialArrow->SetPosition(posX, posY - kBuildingOverlaysArrowRise);
    }
    tutorialArrow->Show();
    tutorialArrow->FadeIn(kArrowFadeInStep, 0, true);
}

void CBuilding::HideTutorialArrow() {
    if (tutorialArrow != nullptr) {
        tutorialArrow->FadeOut(kArrowFadeOutStep, 0);
    }
}

void CBuilding::UpdateTutorialArrow() {
    if (tutorialArrow != nullptr) {
        tutorialArrow->Update(false);
    }
}

void CBuilding::DrawOverlays(Lark::Graphics* g) {
    Lark::CBaseBoard* const level = board->GetSceneBoard();
    if (tutorialArrow != nullptr) {
        tutorialArrow->DrawDirect(g, level);
    }
    if (attentionIcon != nullptr) {
        // The glow is lent for this one draw and then put back; otherwise the sum would grow from
        // frame to frame. With a pulse of 0.2, hoverAlpha 0.1 and an own highlight of 30 the icon
        // is drawn at 106.5.
        const float ownHighlight = attentionIcon->GetHighlight();
        attentionIcon->SetHighlight(std::min((pulse->value + hoverAlpha) * 255.0f + ownHighlight, 255.0f));
        attentionIcon->DrawDirect(g, level);
        attentionIcon->SetHighlight(ownHighlight);
    }
}
