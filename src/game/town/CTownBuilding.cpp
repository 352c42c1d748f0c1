/*
 * Keeps the scene that shows one town building and swaps it when the building is restored or
 * upgraded. The constructor picks the first layout from the game rules; Update then ages the
 * building and, after a short delay, plays a pending change, which ends with confetti and a flag
 * in the player's profile. LoadScene replaces the scene each time, so pointers into the old one
 * must not be kept. A hidden building is neither updated nor drawn.
 */
#include "game/town/CTownBuilding.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/persons/CTownContext.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/LayoutBoardFile.h"

namespace {

using Lark::kUpdateSeconds;

constexpr const char* kLayoutFolder = "data/town/buildings/";
// A change is shown this long after the town shows.
constexpr float kChangeDelay = 1.5f;
constexpr float kFullHighlight = 255;

}  // namespace

// The placeholder must not be null, as its position is read at once. The sort height and
// oldBuilding are set before ChooseLook, which reads oldBuilding and may replace the height with
// that of a layout's marker.
CTownBuilding::CTownBuilding(CTownContext* board, Lark::CDrawableObject* placeholder, const std::string& name)
    : board(board), placeholder(placeholder), name(name), position(placeholder->GetPosition()) {
    sortY = name == "tile" ? 0 : position.y;
    oldBuilding = !Lark::gNewTownBuildings.contains(name);
    ChooseLook();
    if (name == "fontane" && Lark::GetSeasonSuffix() == "_winter" && scene != nullptr) {
        // The fountain is frozen: no water.
        if (Lark::CDrawableObject* const water = scene->FindObjectByName("fontane_0000")) {
            water->HideAfter(0);
        }
    }
}

CTownBuilding::~CTownBuilding() = default;

std::string CTownBuilding::NormalLayout() const {
    return kLayoutFolder + name + "/back.xml";
}

std::string CTownBuilding::DestroyedLayout() const {
    return kLayoutFolder + name + "_destroyed/back.xml";
}

std::string CTownBuilding::UpgradedLayout() const {
    return kLayoutFolder + name + "_upgrade/back.xml";
}

// A lock wins over everything, then a ruin, then a pending restoration; the upgrade is looked up
// only when none of these holds.
void CTownBuilding::ChooseLook() {
    if (Lark::IsTownBuildingLocked(name)) {
        LoadScene(NormalLayout());
        scene->SetSceneAlpha(0);
        hidden = true;
        return;
    }
    if (Lark::IsTownBuildingDestroyed(name, &restorePending)) {
        LoadScene(DestroyedLayout());
        return;
    }
    if (!restorePending) {
        // An upgrade still to be shown starts from the normal look, which Upgrade later fades out.
        const bool upgraded = Lark::IsTownBuildingUpgradeDue(name, &upgradePending) && !upgradePending;
        LoadScene(upgraded ? UpgradedLayout() : NormalLayout());
        return;
    }
    if (oldBuilding) {
        LoadScene(DestroyedLayout());
        return;
    }
    // A new building appears: its normal look waits invisible.
    LoadScene(NormalLayout());
    scene->SetSceneAlpha(0);
}

void CTownBuilding::LoadScene(const std::string& path) {
    scene.reset();
    const CFloatPoint topLeft = placeholder->GetTopLeft();
    // Whole pixels: a corner at 120.7 puts the scene at 120.
    const CFloatPoint offset{static_cast<float>(Lark::TruncateToInt(topLeft.x)),
                             static_cast<float>(Lark::TruncateToInt(topLeft.y))};
    scene = LoadLayoutBoardFile(path, offset);
    if (Lark::CDrawableObject* const marker = scene->FindObjectByName("y_sort_pos")) {
        // The marker is placed within the layout, so an offset of 200 and a marker at 85 sort at
        // 285.
        sortY = offset.y + marker->GetPosition().y;
        TakeOut(marker);
    }
    const auto confetti = std::find_if(scene->objects.begin(), scene->objects.end(), [](const auto* object) {
        return object->emitter != nullptr && object->GetName().find("_confetti") != std::string::npos;
    });
    if (confetti != scene->objects.end()) {
        Lark::CDrawableObject* const object = *confetti;
        // Name and place are copied before the object is taken out, for FireConfetti to use later.
        confettiName = object->GetName();
        const CFloatPoint at = object->GetPosition();
        confettiPosition = {at.x + offset.x, at.y + offset.y};
        TakeOut(object);
    }
}

void CTownBuilding::TakeOut(Lark::CDrawableObject* object) {
    if (object->emitter != nullptr && Lark::gGameApp != nullptr) {
        Lark::gGameApp->ReleaseEmitter(object->emitter);
        object->emitter = nullptr;
    }
    scene->RemoveObject(object, false);
}

void CTownBuilding::SetAlpha(float alpha) {
    if (scene != nullptr) {
        scene->SetSceneAlpha(alpha);
    }
}

void CTownBuilding::Update() {
    if (hidden) {
        return;
    }
    pulse.Update();
    scene->Update();
    age += kUpdateSeconds;
    Restore();
    Upgrade();
}

// A new building already has its normal look loaded at alpha 0 and only fades it in. An old one
// works in steps: first the ruin starts to fade out, and once that fade has ended the normal
// layout is loaded.
void CTownBuilding::Restore() {
    if (!oldBuilding) {
        if (restorePending && age > kChangeDelay) {
            scene->FadeInScene(0);
            FireConfetti();
            restorePending = false;
            SetProfileFlag("building_restored_" + name);
        }
        return;
    }
    if (restorePending && age > kChangeDelay && !restoreFadeStarted) {
        restoreFadeStarted = true;
        restorePending = false;
        scene->FadeOutScene();
    }
    if (!restoreFadeStarted || scene->IsSceneFadingOut()) {
        return;
    }
    restoreFadeStarted = false;
    FadeInLayout(NormalLayout());
    SetProfileFlag("building_restored_" + name);
}

void CTownBuilding::Upgrade() {
    if (upgradePending && age > kChangeDelay && !upgradeFadeStarted) {
        upgradeFadeStarted = true;
        upgradePending = false;
        scene->FadeOutScene();
    }
    if (!upgradeFadeStarted || scene->IsSceneFadingOut()) {
        return;
    }
    upgradeFadeStarted = false;
    FadeInLayout(UpgradedLayout());
    // Written only after the new look is loaded, so a town left during the fade-out records no
    // upgrade.
    SetProfileFlag("building_upgraded_" + name);
}

void CTownBuilding::FadeInLayout(const std::string& path) {
    LoadScene(path);
    scene->SetSceneAlpha(0);
    scene->FadeInScene(0);
    FireConfetti();
}

// Needs LoadScene to have found confetti; without it the sound is left out too.
void CTownBuilding::FireConfetti() {
    if (confettiName.empty()) {
        return;
    }
    if (Lark::CBaseBoard* const town = board->GetSceneBoard()) {
        town->SpawnEmitter(confettiPosition.x, confettiPosition.y, confettiName, false, nullptr, false);
    }
    board->PlayNewBuildingSound();
    // A later layout brings its own.
    confettiName.clear();
}

void CTownBuilding::SetProfileFlag(const std::string& flag) {
    // Without an active user the change is shown but not recorded.
    if (Lark::CUserProfile* const user = Lark::gGameApp != nullptr ? Lark::gGameApp->GetActiveUser() : nullptr) {
        user->SetFlag(flag, Lark::CUserProfile::kYes);
    }
}

void CTownBuilding::Draw(Lark::Graphics* g) {
    if (hidden || scene == nullptr) {
        return;
    }
    // A pulse of 0.5 gives 127.5, and one above 1 stays at 255.
    scene->SetHighlightAll(std::min(pulse.value * kFullHighlight, kFullHighlight));
    scene->Draw(g);
}
