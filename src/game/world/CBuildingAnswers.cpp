// The building's answers to what the workers, the order queue and the level ask of any object a
// worker can be sent to.
#include <algorithm>
#include <limits>
#include <string>

#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWorldPerson.h"

namespace {

// Without a layout animation that plays once, a timed job lasts this long.
constexpr float kDefaultAnimationLength = 10.0f;

bool IsBuildingUp(CBuildingState state) {
    return state == CBuildingState::NotBuilt || state == CBuildingState::Building || state == CBuildingState::Broken ||
           state == CBuildingState::Repairing;
}

bool IsProducing(CBuildingState state) {
    return state == CBuildingState::Working || state == CBuildingState::Delivering;
}

}  // namespace

// Releases nobody itself, but records the request in releaseRequested and releaseForce. A building
// with its worker inside accepts it while producing, a long-time one while Building, and any other
// only when forced and producing.
void CBuilding::ReleaseWorker(bool force, int32_t /*unused*/) {
    const bool producing = IsProducing(state);
    if (settings.workerPlacedInside) {
        if (!producing) {
            return;
        }
    } else if (settings.longTimeBuildingProcces) {
        if (state != CBuildingState::Building) {
            return;
        }
    } else if (!force) {
        return;
    } else if (!producing) {
        // A forced call outside production records no request; the last worker, if there is one,
        // is frightened instead.
        if (lastWorker != nullptr) {
            lastWorker->Frighten(scareX, scareY);
        }
        return;
    }
    releaseRequested = true;
    releaseForce = force;
}

bool CBuilding::MustWorkerWait() {
    if (settings.workerPlacedInside) {
        if (actionKind == ActionUpgrade) {
            return false;
        }
        // One product still waiting on the board is enough to hold the worker. An upgrade has
        // already been let through above without this test.
        for (const uint32_t product : waitingProducts) {
            if (board->IsSpawnedResourceWaiting(product)) {
                return true;
            }
        }
        return false;
    }
    return settings.longTimeBuildingProcces && !HasResourcesForLongBuild(nullptr);
}

CFloatPoint CBuilding::GetProgressBarPos() {
    if (state == CBuildingState::Building) {
        // Only the pair -1, -1 means that no place is set: shifts of -1 and 20 still give posX - 1
        // and posY + 20. Without a place the function falls through to its own -1, -1.
        if (settings.buildProgressDrawShiftX != -1 || settings.buildProgressDrawShiftY != -1) {
            return {posX + settings.buildProgressDrawShiftX, posY + settings.buildProgressDrawShiftY};
        }
    } else if (IsProducing(state) && (settings.workerPlacedInside || !settings.resourceConcentrateName.empty())) {
        return {posX + settings.produceProgressDrawShiftX, posY + settings.produceProgressDrawShiftY};
    }
    return {-1, -1};
}

void CBuilding::SpawnWorkEffect(Lark::CBaseBoard* target, float x, float y) {
    if (layoutBoard == nullptr || target == nullptr) {
        return;
    }
    const CFloatPoint offset = layoutBoard->GetScrollOffset();
    const Lark::CDrawableObject* chosen = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    CFloatPoint place;
    for (const Lark::CDrawableObject* const object : layoutBoard->objects) {
        if (!object->actionEmitter) {
            continue;
        }
        const CFloatPoint at = object->GetPosition();
        // Object positions are relative to the layout, so its scroll offset is added before they
        // are compared with x and y.
        const CFloatPoint here{at.x + offset.x, at.y + offset.y};
        // On a board with resolved action objects the first emitter is taken, whatever its
        // distance.
        if (layoutBoard->actionObjectsResolved) {
            chosen = object;
            place = here;
            break;
        }
        // Squared distances are enough for the comparison: offsets of (3, 4) and (6, 0) give 25
        // and 36, so the first wins. On a tie the earlier object stays.
        const float distance = (here.x - x) * (here.x - x) + (here.y - y) * (here.y - y);
        if (distance < nearest) {
            nearest = distance;
            chosen = object;
            place = here;
        }
    }
    if (chosen != nullptr) {
        const bool sorted = chosen->GetName().find("_sort") != std::string::npos;
        target->SpawnEmitter(place.x, place.y, chosen->GetName(), false, nullptr, sorted);
    }
}

void CBuilding::PlayOverlayAnimation(const std::string& animationPath) {
    overlayAnimation = std::make_unique<CAnimation>(animationPath, nullptr);
    // Played once, so that UpdateOverlayAnimation can find it finished and drop it. An overlay
    // still running is replaced at once.
    overlayAnimation->SetLooped(false);
}

void CBuilding::PlaySelectionSound() {
    // The range test relies on the order of the CBuildingState values from Idle to
    // WaitingForInputs.
    if (!depleted && state >= CBuildingState::Idle && state <= CBuildingState::WaitingForInputs) {
        PlayBuildingSound(settings.selectionSound);
    }
}

bool CBuilding::UseRandomWorkSpeed() {
    return IsBuildingUp(state);
}

int32_t CBuilding::GetWorkersNeeded() {
    return state == CBuildingState::NotBuilt || state == CBuildingState::Broken ? settings.workersToBuildCount : 1;
}

bool CBuilding::CountsWorkerAsFree() {
    // Tested before IsBuildingUp, which also covers Building and would count the worker of a
    // long-time building as free.
    if (state == CBuildingState::Building) {
        return !settings.longTimeBuildingProcces;
    }
    if (IsBuildingUp(state)) {
        return true;
    }
    return !settings.workerPlacedInside;
}

bool CBuilding::IsWorkerShownAtWork() {
    return IsProducing(state) ? workerShownAtWork : true;
}

bool CBuilding::IsExtraWorkerShownAtWork() {
    return !(IsProducing(state) && level >= 2);
}

bool CBuilding::ApplyForcedDirection() {
    if (typeName == "neighbor") {
        return true;
    }
    return IsBuildingUp(state) ? settings.applayForceInteractionDirOnBuildInteraction : true;
}

float CBuilding::GetProgress() {
    if (state == CBuildingState::Building || state == CBuildingState::Repairing || state == CBuildingState::Upgrading) {
        // A job of no length reports 0, which avoids dividing by zero; 3 s done out of 12 give
        // 0.25.
        return workDuration == 0 ? 0 : workElapsed / workDuration;
    }
    if (IsProducing(state)) {
        // A cycle of no length is always complete.
        return settings.produceTime > 0 ? workTimer / settings.produceTime : 1.0f;
    }
    return 0;
}

int32_t CBuilding::GetMaxWorkers() {
    // The level doubles as the worker limit, so a level 2 building takes two; a pump takes two at
    // any level.
    return isPump ? 2 : level;
}

int32_t CBuilding::GetCursorType() {
    return state == CBuildingState::NotBuilt || state == CBuildingState::Broken ? settings.notBuildedCursorType
                                                                                : settings.cursorType;
}

bool CBuilding::IsRobberTarget(bool onlyWorking) {
    if (!enabled || !settings.canBeRobberTarget) {
        return false;
    }
    // An idle building counts only when the caller does not insist on working ones.
    return IsProducing(state) || (state == CBuildingState::Idle && !onlyWorking);
}

void CBuilding::FadeInLayoutBoard(float delay) {
    // The board must already be loaded, as there is no null check. Its alpha is zeroed first, so
    // that the fade starts from nothing.
    layoutBoard->SetSceneAlpha(0);
    layoutBoard->FadeInScene(delay);
}

bool CBuilding::AcceptsWorkers() const {
    if (settings.longTimeBuildingProcces) {
        return state == CBuildingState::NotBuilt || state == CBuildingState::Building;
    }
    return IsBuilt();
}

bool CBuilding::IsWorkingInside() const {
    return settings.workerPlacedInside && state == CBuildingState::Working;
}

bool CBuilding::ProducesConcentrate() const {
    return !settings.resourceConcentrateName.empty() && state == CBuildingState::Idle;
}

float CBuilding::GetLayoutAnimationLength() const {
    float longest = 0;
    if (layoutBoard != nullptr) {
        for (const Lark::CDrawableObject* const object : layoutBoard->objects) {
            const CAnimation* const animation = object->GetAnimation();
            if (animation != nullptr && !animation->IsLooped() && animation->GetFps() > 0) {
                // The longest animation sets the length: 48 frames at 12 per second last 4 s.
                // Looped ones have no end and a rate of 0 would divide by zero, so both are passed
                // over.
                longest = std::max(longest, static_cast<float>(animation->GetFrameCount()) / animation->GetFps());
            }
        }
    }
    return longest > 0 ? longest : kDefaultAnimationLength;
}
