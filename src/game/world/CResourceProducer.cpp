/*
 * Builds a harvestable object from its type's rules and its layout file, then steps its fades,
 * glow and recharge once per update and draws the layout with the resulting highlight.
 * Construction takes the helper objects (markers and path objects) out of the layout and keeps the
 * positions it needs from them, so that they are not drawn. The state drives much of the rest: it
 * decides the cursor, whether hovering glows and whether the recharge runs. Yield figures are
 * computed on demand from the settings record and the use count.
 */
#include "game/world/CResourceProducer.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/GameTextUtils.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPulse.h"
#include "game/world/LayoutBoardFile.h"
#include "game/world/QueueMarkerImage.h"

namespace {

// Where a worker may stand: a path object of the layout finds its way point within this radius;
// without path objects the producer's own position looks within the smaller one.
constexpr float kPathObjectRadius = 250;
constexpr float kResourceProducerFallbackRadius = 150;
constexpr float kHoverGlow = 120.0f / 255.0f;
constexpr float kGlowSpeed = 2.5f;
constexpr float kProgressFadeSpeed = 3;
constexpr float kPanelFadeSpeed = 2;
constexpr float kNoWorkerShowTime = 2.5f;
constexpr int32_t kResourceProducerPulseRepeats = 3;

Lark::CImageInfo ProducerFixedImage(const char* name) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetImage(name, true) : Lark::CImageInfo{};
}

// Moves value toward target by at most step.
float Approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

CResourceProducer::CResourceProducer(Lark::CDrawableObject* sceneObject, CLevelContext* board)
    : CInteractionObj(sceneObject->GetPosition().x, sceneObject->GetPosition().y, sceneObject->GetName()),
      sceneObject(sceneObject),
      board(board),
      pulse(std::make_unique<CPulse>(0.3f, 0.0f)) {
    assert(board != nullptr && "a producer stands on a level");
    // The table keeps an entry of defaults for a type the rules do not list.
    settings = &Lark::gProducerSettings[typeName];
    displayName = settings->drawName;
    faceHeight = sceneObject->GetFrameHeight() / 2;
    // The sort key and the marker position start at the producer's own position because
    // ReadMarkers overwrites them only for markers the layout has; these lines must therefore stay
    // ahead of LoadLayout.
    sortY = posY;
    queueMarkerX = posX;
    queueMarkerY = posY;
    workTimer = settings->interactionTime;
    rechargeTimer = settings->chargeTime;
    progressIcon = ProducerFixedImage("images/hud/progress_full_hourglass");
    queueMarkerImage = ProducerFixedImage("images/hud/queue_marker");
    workerImage = ProducerFixedImage("images/buildings/worker_icon");
    foodCostImage = ProducerFixedImage("images/buildings/food_cost");
    woodCostImage = ProducerFixedImage("images/buildings/wood_cost");
    goldCostImage = ProducerFixedImage("images/buildings/gold_cost");
    coalCostImage = ProducerFixedImage("images/buildings/coal_cost");
    foodMissingImage = ProducerFixedImage("images/buildings/food_cost_contain");
    woodMissingImage = ProducerFixedImage("images/buildings/wood_cost_contain");
    goldMissingImage = ProducerFixedImage("images/buildings/gold_cost_contain");
    coalMissingImage = ProducerFixedImage("images/buildings/coal_cost_contain");
    if (Lark::gGameApp != nullptr) {
        panelFont = Lark::gGameApp->GetFont(Lark::CGameApp::HintFont);
    }
    // The layout has to be loaded first, since the interaction points are searched among its
    // objects.
    LoadLayout();
    RebuildInteractionPoints();
    ParseCommandString();
}

// The header only forward-declares CPulse and CBaseBoard, so the unique_ptr members can be
// destroyed only here, where both types are complete.
CResourceProducer::~CResourceProducer() = default;

void CResourceProducer::LoadLayout() {
    // The flag is global: it is on just for the loads of this method, and a return added before
    // the reset would leave it on for whatever loads next.
    Lark::gUseSeasonVariants = true;
    if (Lark::gGameApp != nullptr) {
        hudIcon = Lark::gGameApp->GetImage("images/resource_producers/" + typeName + "/hud_icon", true).image;
    }
    layoutBoard = LoadLayoutBoardFile("data/resource_producers/" + typeName + "/back.xml", sceneObject->GetTopLeft());
    TakeSnowLayer();
    ReadMarkers();
    Lark::gUseSeasonVariants = false;
    // Later image changes keep the names the looks find the objects by.
    for (Lark::CDrawableObject* const object : layoutBoard->objects) {
        object->name = object->GetName();
    }
}

void CResourceProducer::TakeSnowLayer() {
    Lark::CDrawableObject* const snow = layoutBoard->FindObjectByName("snow");
    if (snow == nullptr) {
        return;
    }
    snow->SetSpeed(0);
    snow->SetLooped(false);
    if (CAnimation* const animation = snow->GetAnimation()) {
        animation->SetLooped(false);
    }
    // Only a winter level keeps the layer and sets snowLayer; in other seasons the object leaves
    // the layout and the pointer stays null.
    if (Lark::GetSeasonSuffix() == "_winter") {
        snowLayer = snow;
    } else {
        layoutBoard->RemoveObject(snow, false);
    }
}

void CResourceProducer::ReadMarkers() {
    const CFloatPoint offset = layoutBoard->GetScrollOffset();
    struct Marker {
        const char* name;
        float* x;
        float* y;
    };
    // Each entry says where a marker's position goes. The sort marker has no x target because only
    // its height matters.
    const Marker markers[] = {
            {"queue_marker", &queueMarkerX, &queueMarkerY},
            {"info_panel_pos", &infoPanelX, &infoPanelY},
            {"y_sort_pos", nullptr, &sortY},
    };
    for (const Marker& marker : markers) {
        Lark::CDrawableObject* const object = layoutBoard->FindObjectByName(marker.name);
        if (object == nullptr) {
            continue;
        }
        // Object positions are relative to the layout, so the scroll offset is added: a marker at
        // (40, 10) in a layout offset by (300, 200) gives (340, 210).
        const CFloatPoint at = object->GetPosition();
        if (marker.x != nullptr) {
            *marker.x = at.x + offset.x;
        }
        *marker.y = at.y + offset.y;
        layoutBoard->RemoveObject(object, false);
    }
}

void CResourceProducer::ParseCommandString() {
    std::vector<std::string> words;
    Lark::SplitWords(sceneObject->secondCommand, words);
    for (size_t index = 0; index < words.size(); ++index) {
        // Needs both numbers after the keyword, else the word is skipped.
        // "spawn_resource_unical_shift 12 -5" gives the shift (12, -5), and the index then jumps
        // over the two numbers; a later occurrence replaces an earlier one.
        if (words[index] == "spawn_resource_unical_shift" && index + 2 < words.size()) {
            spawnShiftX = Lark::ReadDecimalFloat(words[index + 1]);
            spawnShiftY = Lark::ReadDecimalFloat(words[index + 2]);
            index += 2;
        }
    }
}

void CResourceProducer::RebuildInteractionPoints() {
    interactionPoints.clear();
    wayPoints.clear();
    std::vector<CFloatPoint> candidates;
    // Iterates over a copy, because RemoveObject changes the layout's own list during the loop.
    const std::vector<Lark::CDrawableObject*> objects(layoutBoard->objects.begin(), layoutBoard->objects.end());
    for (Lark::CDrawableObject* const object : objects) {
        if (object->pathObject) {
            candidates.push_back(object->GetDrawPosition(true));
            layoutBoard->RemoveObject(object, false);
        }
    }
    CFloatPoint point{posX, posY};
    CWayPoint* wayPoint = nullptr;
    if (candidates.empty()) {
        wayPoint = board->FindNearestWayPoint(posX, posY, kResourceProducerFallbackRadius, nullptr);
    } else {
        float best = 0;
        for (const CFloatPoint& candidate : candidates) {
            float distance = 0;
            CWayPoint* const nearest =
                    board->FindNearestWayPoint(candidate.x, candidate.y, kPathObjectRadius, &distance);
            // The null check lets the first hit in, as best starts at 0 and no distance would be
            // below it. With way points at distances 80 and 35 the second candidate wins; on a tie
            // the earlier one stays.
            if (nearest != nullptr && (wayPoint == nullptr || distance < best)) {
                best = distance;
                wayPoint = nearest;
                point = candidate;
            }
        }
    }
    // There is exactly one interaction point afterwards, but the way point list stays empty when
    // nothing lies within the radius; the point is then the producer's own position.
    interactionPoints.push_back(point);
    if (wayPoint != nullptr) {
        wayPoints.push_back(wayPoint);
    }
}

bool CResourceProducer::HitTest(int32_t x, int32_t y) const {
    return enabled && layoutBoard->IsInsideBounds(x, y);
}

Lark::Rect CResourceProducer::GetLayoutBounds() const {
    return layoutBoard->GetBoundsOnScreen();
}

void CResourceProducer::PulseIfResource(const std::string& name) {
    if (!IsEmpty() && name == settings->resourceName) {
        pulse->Start(kResourceProducerPulseRepeats);
    }
}

void CResourceProducer::ReleaseWorker(bool force, int32_t /*unused*/) {
    if (force && state == Worked) {
        // Only records the request; the state, the work timer and the use count stay untouched
        // here.
        releaseRequested = true;
    }
}

void CResourceProducer::SetEnabled(bool flag) {
    enabled = flag;
    sceneObject->SetCollidable(flag);
}

int32_t CResourceProducer::GetCursorType() {
    return state == Empty ? static_cast<int32_t>(CursorPointer) : static_cast<int32_t>(settings->cursorType);
}

bool CResourceProducer::IsRobberTarget(bool onlyWorking) {
    return enabled && !onlyWorking && settings->canBeRobberTarget && (state == Ready || state == Worked);
}

void CResourceProducer::FadeInLayoutBoard(float delay) {
    // The alpha is cleared first so that the fade starts from an invisible layout, also during the
    // delay.
    layoutBoard->SetSceneAlpha(0);
    layoutBoard->FadeInScene(delay);
}

int32_t CResourceProducer::GetUsesPerCharge() const {
    return std::max(settings->chargeAfterNUsings, 1);
}

int32_t CResourceProducer::GetUseYield() const {
    // One factor is widened to 64 bits before multiplying, so a large product is clamped instead
    // of overflowing. 3 batches of 5 give 15.
    return Lark::ClampToInt(int64_t{settings->spawnResourceBatchCount} * settings->resourceCount);
}

int32_t CResourceProducer::GetRemainingYield() const {
    if (IsEmpty()) {
        return 0;
    }
    // With 4 uses per charge, 1 of them done and 15 per use, 3 * 15 = 45 remain. The max keeps a
    // use count above the limit from giving a negative yield.
    return Lark::ClampToInt(int64_t{GetUseYield()} * std::max(GetUsesPerCharge() - useCount, 0));
}

void CResourceProducer::Update() {
    // A disabled producer stands still completely: its recharge and fades resume where they
    // stopped.
    if (!enabled) {
        return;
    }
    hovered = board->GetHoveredObject() == this;
    // Moves by 0.03 per update, so the circle needs 34 updates to appear fully or to vanish.
    progressAlpha = std::clamp(
            progressAlpha + (state == Worked ? 1.0f : -1.0f) * kProgressFadeSpeed * Lark::kUpdateSeconds, 0.0f, 1.0f);
    layoutBoard->Update();
    pulse->Update();
    // Steps of 0.025 reach the full glow of about 0.47 in 19 updates. A producer that runs empty
    // under the pointer loses its glow although it is still hovered.
    hoverAlpha = Approach(hoverAlpha, hovered && !IsEmpty() ? kHoverGlow : 0.0f, kGlowSpeed * Lark::kUpdateSeconds);
    if (state == Empty) {
        UpdateRecharge();
    }
    UpdatePanelAlphas();
}

void CResourceProducer::UpdatePanelAlphas() {
    const float panelStep = kPanelFadeSpeed * Lark::kUpdateSeconds;
    // The two panels cross-fade: while the warning is up, the production figures fade out even
    // under the pointer.
    if (noWorkerShown) {
        noWorkerTimer += Lark::kUpdateSeconds;
        productionTipAlpha -= panelStep;
        noWorkerTipAlpha += panelStep;
        // The warning stays for at least 2.5 s and for as long as the pointer rests on the
        // producer. The timer is reset only in the other branch, so another request during the
        // warning does not prolong it.
        if (noWorkerTimer > kNoWorkerShowTime && !hovered) {
            noWorkerShown = false;
        }
    } else {
        noWorkerTipAlpha -= panelStep;
        noWorkerTimer = 0;
        productionTipAlpha += hovered && !IsEmpty() ? panelStep : -panelStep;
    }
    // The lower limit of -1 works as a hover delay: from -1, steps of 0.02 take about 50 updates
    // (0.5 s) to reach 0 and as many again to reach 1. The warning stops at 0 and so begins to
    // appear at once.
    productionTipAlpha = std::clamp(productionTipAlpha, -1.0f, 1.0f);
    noWorkerTipAlpha = std::clamp(noWorkerTipAlpha, 0.0f, 1.0f);
}

void CResourceProducer::Draw(Lark::Graphics* g) {
    if (!enabled) {
        return;
    }
    // Pulse and hover glow add up: at their peaks 0.3 * 255 + 120 = 196.5, below the cap of 255.
    layoutBoard->SetHighlightAll(std::min((pulse->value + hoverAlpha) * 255.0f, 255.0f));
    layoutBoard->Draw(g);
    board->DrawMarkedHighlight(g, this);
}

void CResourceProducer::DrawQueueMarker(Lark::Graphics* g) {
    DrawQueueMarkerImage(g, queueMarkerImage, queueMarkerX, queueMarkerY);
}
