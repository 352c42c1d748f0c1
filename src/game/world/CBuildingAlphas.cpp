// How the building's panels, preview, selection layers and progress indicator fade in and out,
// one step per update, and how the overlay animation carries the layouts.

#include "framework/app/UpdateStep.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"

namespace {

using Lark::kUpdateSeconds;

// Panels fade at 2 per second, the progress indicator at 3.5.
constexpr float kBuildingAlphasPanelStep = 2.0f * kUpdateSeconds;
constexpr float kProgressStep = 3.5f * kUpdateSeconds;
// Panels rest below zero, so the rise itself makes the hover delay: at 2 per second an alpha of -1
// needs 0.5 s to reach 0 and another 0.5 s to reach 1.
constexpr float kPanelDelayed = -1.0f;
constexpr float kPanelFull = 1.0f;
// The preview waits a little longer and stays translucent: from -1.2 it takes 0.6 s to reach 0,
// then 0.35 s to reach 0.7.
constexpr float kPreviewDelayed = -1.2f;
constexpr float kPreviewFull = 0.7f;
// The shortage panel stays at least this long.
constexpr float kShortageHold = 2.5f;

void Rise(float& alpha) {
    Lark::MoveValueTowards(&alpha, kPanelFull, kBuildingAlphasPanelStep);
}

void Fall(float& alpha) {
    Lark::MoveValueTowards(&alpha, kPanelDelayed, kBuildingAlphasPanelStep);
}

// The shortage alpha rests at 0 instead of -1, so this panel begins to show on the first step,
// without the hover delay of the others.
void RiseShortage(float& alpha) {
    Lark::MoveValueTowards(&alpha, 1, kBuildingAlphasPanelStep);
}

void FallShortage(float& alpha) {
    Lark::MoveValueTowards(&alpha, 0, kBuildingAlphasPanelStep);
}

}  // namespace

// Three cases in order of priority: a pending click dialog, a shortage, then plain hovering. While
// a dialog is pending the shortage timer stands still and shortageShown keeps its value.
void CBuilding::UpdateCostTooltipAlphas(bool isHovered) {
    if (!clickDialog.empty()) {
        Fall(buildCostTipAlpha);
        Fall(upgradeTipAlpha);
        FallShortage(shortageAlpha);
    } else if (shortageShown) {
        shortageTimer += kUpdateSeconds;
        Fall(buildCostTipAlpha);
        Fall(upgradeTipAlpha);
        RiseShortage(shortageAlpha);
        // Both conditions must hold: after 2.5 s the panel still stays for as long as the mouse is
        // over the building, and goes on the first update without it.
        if (shortageTimer > kShortageHold && !isHovered) {
            shortageShown = false;
        }
    } else {
        // The timer is reset here and not in ShowShortage, so a further shortage during the hold
        // does not restart it, while one that comes later gets its full time.
        shortageTimer = 0;
        // A long-time building shows what it still owes while it is being built; any other
        // shows its build or repair costs while it waits for them.
        const bool waitsForPayment = settings.longTimeBuildingProcces
                                             ? state == CBuildingState::NotBuilt || state == CBuildingState::Building
                                             : state == CBuildingState::NotBuilt || state == CBuildingState::Broken;
        if (isHovered && waitsForPayment) {
            Rise(buildCostTipAlpha);
        } else {
            Fall(buildCostTipAlpha);
        }
        FallShortage(shortageAlpha);
    }
}

void CBuilding::UpdatePreviewBoard(bool isHovered) {
    // Until it is built, the building keeps the preview board even at a negative alpha, because
    // the next hover fades the same board in again.
    if (state == CBuildingState::NotBuilt) {
        const bool shows = isHovered && settings.drawBuildedBoardOverMouse;
        Lark::MoveValueTowards(&previewAlpha, shows ? kPreviewFull : kPreviewDelayed, kBuildingAlphasPanelStep);
        return;
    }
    Lark::MoveValueTowards(&previewAlpha, kPreviewDelayed, kBuildingAlphasPanelStep);
    // The board is freed only once it has faded to 0, which takes 0.35 s from 0.7. Users of
    // builtPreview therefore have to check it for null.
    if (previewAlpha <= 0) {
        builtPreview.reset();
    }
}

bool CBuilding::IsMouseOverUpgradeButton() const {
    return upgradeButton != nullptr && upgradeButton->IsVisible() &&
           upgradeButton->GetInsetRect().Contains(Lark::gMouseX, Lark::gMouseY);
}

void CBuilding::UpdateHoverTooltipAlphas(bool isHovered, bool overUpgradeButton) {
    if (!clickDialog.empty() && !shortageShown) {
        // The click opens a dialog: every panel but the exhausted one goes.
        Fall(buildCostTipAlpha);
        Fall(upgradeTipAlpha);
        FallShortage(shortageAlpha);
        Fall(productionTipAlpha);
    } else if (!IsBuilt()) {
        Fall(productionTipAlpha);
        Fall(nameTipAlpha);
        Fall(upgradeTipAlpha);
    } else if (overUpgradeButton) {
        Fall(productionTipAlpha);
        Fall(nameTipAlpha);
        // A shortage wins even with the mouse still on the button, so the upgrade panel makes room
        // for the shortage panel.
        if (shortageShown) {
            Fall(upgradeTipAlpha);
        } else {
            Rise(upgradeTipAlpha);
        }
    } else if (shortageShown) {
        Fall(nameTipAlpha);
        Fall(productionTipAlpha);
        Fall(upgradeTipAlpha);
    } else {
        Fall(upgradeTipAlpha);
        FallShortage(shortageAlpha);
        if (isHovered && settings.drawProduceInfo) {
            if (!depleted) {
                Rise(productionTipAlpha);
                Fall(nameTipAlpha);
            } else {
                Rise(nameTipAlpha);
                Fall(productionTipAlpha);
                Fall(upgradeTipAlpha);
            }
        } else {
            Fall(productionTipAlpha);
            Fall(nameTipAlpha);
        }
    }
}

void CBuilding::UpdateSelectionLayers() {
    if (mouseOverLayer != nullptr) {
        mouseOverLayer->SetDrawnByOwner(true);
    }
    if (selectionLayer != nullptr) {
        selectionLayer->SetDrawnByOwner(board->GetSelectedObject() != this);
    }
}

void CBuilding::UpdateProgressAlpha() {
    bool working = state == CBuildingState::Building || state == CBuildingState::Repairing ||
                   state == CBuildingState::Upgrading;
    // Products still to be collected hide the indicator, although the state alone would count as
    // working.
    if (state == CBuildingState::Working || state == CBuildingState::Delivering) {
        working = !HasUncollectedProducts();
    }
    Lark::MoveValueTowards(&progressAlpha, working ? 1.0f : 0.0f, kProgressStep);
}

void CBuilding::UpdateOverlayAnimation() {
    if (overlayAnimation == nullptr) {
        return;
    }
    overlayAnimation->Update();
    CFloatPoint offset = sceneObject->GetTopLeft();
    // On the last update the shift is left out, so the layouts land exactly on the object's own
    // top-left; later updates return early and leave them there.
    if (overlayAnimation->IsFinished()) {
        overlayAnimation.reset();
    } else {
        // Key frames place the animation in fractions of the logical screen.
        const CFloatPoint shift = overlayAnimation->GetPosition();
        // A shift of 0.1 on a screen 1000 wide moves the layouts by 100.
        offset.x += shift.x * static_cast<float>(Lark::gScreenSize[0]);
        offset.y += shift.y * static_cast<float>(Lark::gScreenSize[1]);
    }
    for (const std::unique_ptr<Lark::CBaseBoard>* layout : {&layoutBoard, &fadingLayout, &builtPreview}) {
        if (*layout != nullptr) {
            (*layout)->SetScrollOffset(offset.x, offset.y);
        }
    }
}
