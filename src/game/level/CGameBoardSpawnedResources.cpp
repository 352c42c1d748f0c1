// Resources dropped on the level: made, picked up, credited and cleared away.

#include <algorithm>
#include <memory>

#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CSpawnedResource.h"

namespace Lark {

namespace {

constexpr const char* kSpawnSound = "sounds/spawn_resourse/spawn_resourse_0000";
constexpr const char* kCollectSound = "sounds/collect_resourse/collect_resourse_0000";
constexpr int32_t kSoundVolume = 100;
// Every drop and every pick-up is heard.
constexpr int32_t kGameBoardSpawnedResourcesUnlimitedCopies = 10;
// Each further drop of one delivery lands this much later.
constexpr float kDropInterval = 0.25f;
constexpr int32_t kRandomDropAmount = 5;
constexpr const char* kResourcePanelDialog = "data/game_dialogs/tutorial_resource_panel.xml";

}  // namespace

// The index counts the drops of one delivery from 1. It adds to the delay, so three drops with
// delay 0 come at 0, 0.25 and 0.5, and it also picks the animation, so there has to be a
// spawn_resource file for each index in use. The returned serial is for IsSpawnedResourceWaiting.
uint32_t CGameBoard::SpawnResource(float x, float y, const std::string& name, int32_t amount, int32_t index,
                                   float delay) {
    HideTutorialArrow();
    if (index > 1) {
        delay += static_cast<float>(index - 1) * kDropInterval;
    }
    // Tested after the index has been added, so the sound comes together with its own drop and not
    // with the first one.
    if (delay <= 0) {
        if (gGameApp != nullptr) {
            gGameApp->PlaySound(kSpawnSound, false, kSoundVolume, kGameBoardSpawnedResourcesUnlimitedCopies, nullptr);
        }
    } else {
        AddDelayedSound(kSpawnSound, delay, kGameBoardSpawnedResourcesUnlimitedCopies);
    }
    const std::string folder = levelNumber == 0 ? "images/minigame_resources/" : "images/resources/";
    auto object = std::make_unique<CDrawableObject>(folder + name, this);
    object->SetPosition(x, y);
    // The board draws its drops itself, over the world, and picks them up by their rectangles.
    object->SetDrawnByOwner(true);
    object->ownerDrawnNotHit = false;
    object->SetSmoothPosition(true);
    object->keepAnimationResult = true;
    object->PlayAnimation(Format("data/animations/spawn_resource_%i.anm", index), false, true, false);
    object->Update(false);
    // The scene object is handed to the board by release, so only this plain pointer is left for
    // the resource. UpdateSpawnedResources takes the object out of the scene before it erases the
    // resource.
    CDrawableObject* const sceneObject = object.get();
    AddObject(object.release());
    auto resource = std::make_unique<CSpawnedResource>(this, sceneObject, amount);
    // The full delay, with the part for the index. IsCollectable refuses the drop until this has
    // run down to 0.
    resource->delay = delay;
    resource->serial = NextResourceSerial();
    // Read before the move below, which leaves the local pointer empty.
    const uint32_t serial = resource->serial;
    spawnedResources.push_back(std::move(resource));
    return serial;
}

// Splits draws from 0 to 99 into four equal quarters: below 25 gold, below 50 wood, below 75 food,
// the rest coal. A draw of 50 fails the second test and gives food.
void CGameBoard::SpawnRandomResource(float x, float y) {
    const int32_t draw = GameRandomInt(100);
    const char* const name = draw < 25 ? "gold" : draw < 50 ? "wood" : draw < 75 ? "food" : "coal";
    SpawnResource(x, y, name, kRandomDropAmount, 1, 0);
}

// False covers a drop that has left its waiting state as well as one already erased. Serial 0
// stands for no drop.
bool CGameBoard::IsSpawnedResourceWaiting(uint32_t serial) {
    return serial != 0 && std::any_of(spawnedResources.begin(), spawnedResources.end(),
                                      [serial](const std::unique_ptr<CSpawnedResource>& resource) {
                                          return resource->serial == serial && resource->IsWaiting();
                                      });
}

// Uses the current mouse position, not one passed in with a click. A drop still on its way in,
// with some delay left, can't be picked up.
bool CGameBoard::IsCollectable(const CSpawnedResource& resource) const {
    return resource.IsWaiting() && resource.delay <= 0 && resource.GetSceneObject()->HitTestRect(gMouseX, gMouseY);
}

// Starts the pick-up and credits nothing: the counter rises in OnResourceDelivered. The floating
// text therefore runs ahead of the counter.
void CGameBoard::CollectSpawnedResource(CSpawnedResource& resource) {
    HideTutorialArrow();
    resource.StartFlight();
    CDrawableObject* const object = resource.GetSceneObject();
    object->SetCollidable(false);
    // In the mini-game the goods go to customers, not into a counter, so no amount is shown.
    if (levelNumber != 0) {
        const CFloatPoint at = object->GetPosition();
        ShowResourceText(at.x, at.y, resource.GetAmount(), resource.GetResourceName(), 0);
    }
    if (gGameApp != nullptr) {
        gGameApp->PlaySound(kCollectSound, false, kSoundVolume, kGameBoardSpawnedResourcesUnlimitedCopies, nullptr);
    }
}

// Takes at most one drop per click, the one earliest in the list when several overlap. True tells
// the caller that the click is used up.
bool CGameBoard::CollectSpawnedResourceAtClick() {
    // By index: a pick-up may drop another resource.
    for (size_t index = 0; index < spawnedResources.size(); ++index) {
        if (IsCollectable(*spawnedResources[index])) {
            CollectSpawnedResource(*spawnedResources[index]);
            return true;
        }
    }
    return false;
}

// Unlike a click, this takes all collectable drops under the cursor in one pass. It goes by index
// for the same reason.
void CGameBoard::CollectSpawnedResourcesUnderCursor() {
    for (size_t index = 0; index < spawnedResources.size(); ++index) {
        if (IsCollectable(*spawnedResources[index])) {
            CollectSpawnedResource(*spawnedResources[index]);
        }
    }
}

// Credits a delivered resource and refreshes what depends on the counts. Level 0 leaves at once,
// as its goods are served in UpdateSpawnedResources.
void CGameBoard::OnResourceDelivered(CSpawnedResource* resource) {
    if (levelNumber == 0) {
        return;
    }
    // The flag is set before the dialog opens, so later deliveries don't open it again. During the
    // tutorial's building step the dialog waits for a later delivery.
    if (tutorialRunning && !resourcePanelTutorialShown && !tutorialBuildingStep) {
        resourcePanelTutorialShown = true;
        gameDialog = OpenGameDialog(kResourcePanelDialog);
    }
    // A name without a counter credits nothing, but the refreshes below still run.
    if (int32_t* const counter = ResourceCounter(resource->GetResourceName())) {
        *counter = BoundResourceCount(int64_t{*counter} + resource->GetAmount());
    }
    const CFloatPoint at = resource->GetSceneObject()->GetPosition();
    UpdateGoals(at.x, at.y, false);
    UpdateBuildingPanel(false);
    CheckGoldenFoundryDialog();
    // After the credit, because warnings about missing resources may end with the new counts.
    for (size_t index = 0; index < buildingOrder.size(); ++index) {
        buildingOrder[index]->RecheckCostWarning();
    }
    for (size_t index = 0; index < persons.size(); ++index) {
        persons[index]->RecheckFeedCost();
    }
}

void CGameBoard::UpdateSpawnedResources() {
    // By index, reading the size again: crediting a resource may drop another one.
    for (size_t index = 0; index < spawnedResources.size();) {
        // Refers to the resource itself and not to the list's entry, so it stays valid if the list
        // grows during this pass.
        CSpawnedResource& resource = *spawnedResources[index];
        // Fading can last several updates; the counted mark makes each item serve one customer and
        // raise minigameServed once. That number also lengthens the wait in UpdateMinigameHint.
        if (levelNumber == 0 && resource.IsFading() && !resource.counted) {
            resource.counted = true;
            ++minigameServed;
            ServeCustomer(resource.GetResourceName());
            const CFloatPoint at = resource.GetSceneObject()->GetPosition();
            UpdateGoals(at.x, at.y, false);
        }
        // Only an unfinished resource moves the index on. After an erase the next entry slides
        // into the same place: with three entries, erasing index 1 puts the last one there.
        if (!resource.Update()) {
            ++index;
            continue;
        }
        if (levelNumber == 0) {
            CallNextCustomers();
        }
        // Comes before the erase, since the resource is needed to name its scene object.
        RemoveObject(resource.GetSceneObject(), false);
        spawnedResources.erase(spawnedResources.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CGameBoard::DrawSpawnedResources(Graphics* g) {
    for (const std::unique_ptr<CSpawnedResource>& resource : spawnedResources) {
        resource->Draw(g);
    }
}

// The entries stay in the list; UpdateSpawnedResources removes them once their Update reports the
// end. Dismiss must not add or remove entries while this loop runs.
void CGameBoard::DismissSpawnedResources() {
    for (const std::unique_ptr<CSpawnedResource>& resource : spawnedResources) {
        resource->Dismiss();
    }
}

}  // namespace Lark
