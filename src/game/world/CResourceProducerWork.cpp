// The producer's work: a worker's use, its yield, the recharge, the looks of each step and the
// effects of work.
#include <string>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CheatMode.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CLevelContext.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CWorldPerson.h"

namespace {

// Resources drop this far below the producer's position.
constexpr float kDropBelow = 50;
constexpr float kShadowFadeStep = 2.5f;
constexpr float kLookFadeStep = 6;

bool IsTree(const std::string& type) {
    return type == "pine_tree" || type == "oak_tree";
}

// Image look-ups pick the season's variants while one lives.
class SeasonVariants {
public:
    // The flag is global and the destructor clears it instead of restoring an earlier value, so
    // two of these must not be nested.
    SeasonVariants() { Lark::gUseSeasonVariants = true; }
    ~SeasonVariants() { Lark::gUseSeasonVariants = false; }
    SeasonVariants(const SeasonVariants&) = delete;
    SeasonVariants& operator=(const SeasonVariants&) = delete;
};

}  // namespace

// Called once per update while a worker is at the producer; false means the work goes on, true
// that the worker is finished, whether or not anything was produced.
bool CResourceProducer::DoWork(CWorldPerson* worker) {
    if (board->AreAllGoalsDone()) {
        return true;
    }
    // A requested release ends the use early: nothing is spawned, and useCount and workTimer stay
    // as they are. The request is cleared so that it acts once.
    if (releaseRequested) {
        state = Ready;
        releaseRequested = false;
        if (worker != nullptr) {
            worker->Frighten(scareX, scareY);
        }
        return true;
    }
    state = Worked;
    if (worker != nullptr) {
        const CFloatPoint panel = worker->GetProgressPanelPosition();
        progressPosX = panel.x;
        progressPosY = panel.y;
    }
    // The speed factor scales the time taken off: with 0.01 s updates, an interaction time of 2 s
    // takes about 200 updates at factor 1 and about 100 at factor 2.
    workTimer -= board->GetWorkSpeedFactor() * Lark::kUpdateSeconds;
    if (workTimer > 0 && !Lark::gCheatInstantActions) {
        return false;
    }
    // With three uses per charge, the first two uses leave the producer Ready with useCount 1 and
    // 2; the third sets the count back to 0 and the state to Empty.
    ++useCount;
    SpawnResources();
    workTimer = settings->interactionTime;
    // "At least": a count of 0 or less from the rules would otherwise never empty the producer.
    if (useCount >= GetUsesPerCharge()) {
        useCount = 0;
        // The state has to change before the look, because LoadHudIcon at the end of ShowEmptyLook
        // picks the icon from it.
        state = Empty;
        ShowEmptyLook();
    } else {
        state = Ready;
        ShowUseStageLook();
    }
    return true;
}

// Makes one board call per batch, all at the same spot and with the same count; only the batch
// number differs, starting at 1. A batch count of 0 or less spawns nothing.
void CResourceProducer::SpawnResources() {
    const float x = posX + spawnShiftX + settings->spawnShiftX;
    const float y = posY + kDropBelow + spawnShiftY + settings->spawnShiftY;
    for (int32_t batch = 1; batch <= settings->spawnResourceBatchCount; ++batch) {
        board->SpawnResource(x, y, settings->resourceName, settings->resourceCount, batch, 0);
    }
}

// A negative charge time means the producer never recharges. The state is not checked here, so
// this must be called only while the producer is empty; otherwise the timer would run down during
// normal use.
void CResourceProducer::UpdateRecharge() {
    if (settings->chargeTime < 0) {
        return;
    }
    rechargeTimer -= Lark::kUpdateSeconds;
    if (rechargeTimer <= 0) {
        state = Ready;
        // Refilled now so that the next empty period starts with a full wait.
        rechargeTimer = settings->chargeTime;
        ShowRechargedLook();
    }
}

Lark::CDrawableObject* CResourceProducer::FindLayer(const std::string& name) const {
    return layoutBoard->FindObjectByName(name);
}

// Gives each object the image of its own name again, which undoes the "_empty" images set by
// ShowEmptyLook.
void CResourceProducer::ShowOwnImages() {
    for (Lark::CDrawableObject* const object : layoutBoard->objects) {
        object->ChangeImage(object->GetName(), 0, false, false);
    }
}

// Expects useCount to be raised already: after the first use of a "pine_tree" it is 1, so the
// layer gets "pine_tree_02". Other types keep their images and only reload the HUD icon.
void CResourceProducer::ShowUseStageLook() {
    {
        // The inner block ends the season look-up before LoadHudIcon runs, so the HUD icon is
        // fetched with the flag off.
        const SeasonVariants variants;
        if (IsTree(typeName) || typeName == "fruits_bush_winter") {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                layer->ChangeImage(Lark::Format("%s_0%i", typeName, useCount + 1), 0, false, false);
            }
        }
    }
    LoadHudIcon();
}

// Trees fall and lose their shadow, the plain fruit bush fades out, the winter bush swaps its
// image, and other types swap each object that has an empty variant.
void CResourceProducer::ShowEmptyLook() {
    {
        const SeasonVariants variants;
        if (IsTree(typeName)) {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                layer->QueueAnimation("data/animations/resources/" + typeName + "/" + typeName + "_falling.anm", false,
                                      0, false);
            }
            if (Lark::CDrawableObject* const shadow = FindLayer(typeName + "_shadow")) {
                shadow->FadeOut(kShadowFadeStep, 0);
            }
        } else if (typeName == "fruits_bush") {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                layer->FadeOut(kLookFadeStep, 0);
            }
        } else if (typeName == "fruits_bush_winter") {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                layer->ChangeImage("fruits_bush_winter_empty", 0, false, false);
            }
        } else if (Lark::gGameApp != nullptr) {
            for (Lark::CDrawableObject* const object : layoutBoard->objects) {
                const std::string empty = object->GetName() + "_empty";
                // Looked up first, so that an object without an "_empty" image keeps the one it
                // has.
                if (Lark::gGameApp->GetImage(object->GetImageFolder() + empty, false).image != nullptr) {
                    object->ChangeImage(empty, 0, false, false);
                }
            }
        }
    }
    LoadHudIcon();
}

// Reverses ShowEmptyLook by type and needs the state to be Ready already, since the HUD icon
// follows it.
void CResourceProducer::ShowRechargedLook() {
    {
        const SeasonVariants variants;
        if (IsTree(typeName)) {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                layer->ChangeImage(typeName, 0, false, false);
                // The falling animation has to go as well as the image, or the tree would still
                // carry it when it fades back in.
                layer->DeleteAnimation();
                layer->FadeIn(kLookFadeStep, 0, true);
            }
        } else if (typeName == "fruits_bush") {
            if (Lark::CDrawableObject* const layer = FindLayer(typeName)) {
                // The empty look faded this layer out, so it is shown again before the fade in.
                layer->Show();
                layer->FadeIn(kLookFadeStep, 0, true);
            }
            if (Lark::gGameApp != nullptr) {
                Lark::PlaySoundOnce("sounds/berries");
            }
            if (Lark::CBaseBoard* const level = board->GetSceneBoard()) {
                level->SpawnEmitter(posX, posY, "berries", false, nullptr, false);
            }
        } else {
            ShowOwnImages();
        }
    }
    LoadHudIcon();
}

// Only Ready gives the normal icon; Worked and Empty both give the empty one. Call it again after
// a change of state, as hudIcon holds the result until then.
void CResourceProducer::LoadHudIcon() {
    if (Lark::gGameApp == nullptr) {
        return;
    }
    const char* const icon = state == Ready ? "/hud_icon" : "/hud_empty_icon";
    hudIcon = Lark::gGameApp->GetImage("images/resource_producers/" + typeName + icon, true).image;
}

void CResourceProducer::SpawnWorkEffect(Lark::CBaseBoard* target, float /*x*/, float /*y*/) {
    // The snow goes once, at the first work effect: its animation is set running and hides the
    // layer at its end. Clearing the pointer keeps later calls from repeating this; it happens
    // even when there is no target board.
    if (snowLayer != nullptr) {
        snowLayer->SetSpeed(1);
        snowLayer->HideWhenAnimationEnds();
        snowLayer = nullptr;
    }
    if (target == nullptr) {
        return;
    }
    const SeasonVariants variants;
    // Object positions are relative to the layout board, so its scroll offset is added to place
    // the emitters on the target.
    const CFloatPoint offset = layoutBoard->GetScrollOffset();
    for (const Lark::CDrawableObject* const object : layoutBoard->objects) {
        if (object->actionEmitter) {
            const CFloatPoint at = object->GetPosition();
            target->SpawnEmitter(at.x + offset.x, at.y + offset.y, object->GetName(), false, nullptr, false);
        }
    }
}
