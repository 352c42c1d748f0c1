// The water pump: a building that puts out the level's fires while it works, one after another as
// its clock passes them, twice as fast with two workers.
#include <string>
#include <vector>

#include "framework/core/Truncate.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingLookNames.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWorldPerson.h"

namespace pump = BuildingLookNames::WaterPump;

namespace {

// The pump's y from which the second variant is used.
constexpr float kSecondVariantY = 500;
constexpr float kFireFadeStep = 1.5f;
constexpr float kWaterFadeInStep = 1.5f;
constexpr float kWaterStopFadeStep = 4;
constexpr float kWaterDryFadeStep = 2;
constexpr float kTwoWorkersTubeSpeed = 1.8f;
// A fire goes out this far (in fire intervals) before its turn comes.
constexpr float kFireHeadStart = 0.85f;

// Matches the name anywhere in the image folder's path, so it need not be the whole path.
bool InFolder(const Lark::CDrawableObject& object, const char* folder) {
    return object.GetImageFolder().find(folder) != std::string::npos;
}

// With keep the object is merely hidden and stays in the layout, where a later search can find and
// show it again. Without keep it leaves the layout. A null object is accepted, so a failed search
// can be passed straight in.
void Remove(Lark::CBaseBoard& layout, Lark::CDrawableObject* object, bool keep) {
    if (object == nullptr) {
        return;
    }
    if (keep) {
        object->HideAfter(0);
    } else {
        layout.RemoveObject(object, false);
    }
}

}  // namespace

// Variants count from 1, so the name tables are indexed with the variant minus 1. A pump at y 499
// is variant 1, at y 500 variant 2.
int32_t CBuilding::GetWaterPumpVariant() const {
    return posY < kSecondVariantY ? 1 : 2;
}

void CBuilding::MakePump() {
    isPump = true;
    SetUpWaterPump(builtPreview.get(), false);
    if (Lark::CBaseBoard* const level = board->GetSceneBoard()) {
        fires = level->FindObjectsByName(pump::kFires[GetWaterPumpVariant() - 1]);
    }
    // The count is frozen here while the fires list shrinks as fires go out. GetFireIndex needs
    // the starting number to keep its intervals equal.
    fireCount = static_cast<int32_t>(fires.size());
}

void CBuilding::SetUpWaterPump(Lark::CBaseBoard* layout, bool keep) {
    if (layout == nullptr) {
        return;
    }
    for (Lark::CDrawableObject* const worker : layout->FindObjectsByName(pump::kWorkers)) {
        Remove(*layout, worker, keep);
    }
    for (const char* water : pump::kWater) {
        Remove(*layout, layout->FindObjectByName(water), keep);
    }
    // The other variant's tubes go; this variant's working tube stands still.
    const int32_t other = 2 - GetWaterPumpVariant();
    // The index of the other variant is 1 for variant 1 and 0 for variant 2, so 1 - other below is
    // this pump's own index.
    Remove(*layout, layout->FindObjectByName(pump::kTubes[other]), keep);
    Remove(*layout, layout->FindObjectByName(pump::kWorkingTubes[other]), keep);
    if (Lark::CDrawableObject* const tube = layout->FindObjectByName(pump::kWorkingTubes[1 - other])) {
        tube->SetSpeed(0);
    }
}

Lark::CDrawableObject* CBuilding::PumpTube() const {
    return Find(pump::kWorkingTubes[GetWaterPumpVariant() - 1]);
}

Lark::CDrawableObject* CBuilding::PumpWater() const {
    return Find(pump::kWater[GetWaterPumpVariant() - 1]);
}

void CBuilding::StartPump() {
    // The clock goes on from where the pump last ran. Release sets workTimer to 0, and without the
    // saved value the remaining fires would wait until the clock had caught up again.
    workTimer = savedPumpTimer;
    if (Lark::CDrawableObject* const levers = Find(pump::kLevers)) {
        levers->HideAfter(0);
    }
    // A pump starts with one worker, so the search ends at the first layer of that kind.
    for (Lark::CDrawableObject* const worker : FindAll(pump::kWorkers)) {
        if (InFolder(*worker, pump::kOneWorker)) {
            worker->Show();
            break;
        }
    }
    if (Lark::CDrawableObject* const tube = PumpTube()) {
        tube->SetSpeed(1);
    }
    if (Lark::CDrawableObject* const water = PumpWater()) {
        water->Show();
        water->FadeIn(kWaterFadeInStep, 0, true);
    }
}

// Swaps the one-worker and two-worker layers and sets the tube's speed to match. Worker layers in
// neither folder are left as they are.
void CBuilding::ShowPumpWorkers(bool two) {
    for (Lark::CDrawableObject* const worker : FindAll(pump::kWorkers)) {
        if (InFolder(*worker, two ? pump::kTwoWorkers : pump::kOneWorker)) {
            worker->Show();
        } else if (InFolder(*worker, two ? pump::kOneWorker : pump::kTwoWorkers)) {
            worker->HideAfter(0);
        }
    }
    if (Lark::CDrawableObject* const tube = PumpTube()) {
        tube->SetSpeed(two ? kTwoWorkersTubeSpeed : 1.0f);
    }
}

void CBuilding::UpdatePumpWorkerLayers() {
    if (isPump) {
        ShowPumpWorkers(false);
    }
}

// The pause that StartPump can undo: the levers return and the tube halts, but the fires and the
// saved clock are left alone. StopWaterPump is the final stop, called when the supply has run out.
void CBuilding::StopPump() {
    if (Lark::CDrawableObject* const levers = Find(pump::kLevers)) {
        levers->Show();
    }
    for (Lark::CDrawableObject* const worker : FindAll(pump::kWorkers)) {
        if (InFolder(*worker, pump::kOneWorker)) {
            worker->HideAfter(0);
            break;
        }
    }
    if (Lark::CDrawableObject* const tube = PumpTube()) {
        tube->SetSpeed(0);
    }
    if (Lark::CDrawableObject* const water = PumpWater()) {
        water->FadeOut(kWaterStopFadeStep, 0);
    }
}

void CBuilding::StopWaterPump() {
    if (Lark::CDrawableObject* const levers = Find(pump::kLevers)) {
        levers->Show();
    }
    // Hides both the one-worker and two-worker layers, since either may be showing at this point.
    for (Lark::CDrawableObject* const worker : FindAll(pump::kWorkers)) {
        worker->HideAfter(0);
    }
    if (Lark::CDrawableObject* const tube = PumpTube()) {
        tube->SetSpeed(0);
    }
    if (Lark::CDrawableObject* const water = PumpWater()) {
        water->FadeOut(kWaterDryFadeStep, 0);
        water->hideWhenFadedOut = true;
    }
    board->OnFirePutOut(posX, posY);
}

// Counts down from fireCount as the clock advances. With a produceTime of 100 and 5 fires the
// interval is 20: at timer 0 the result is 5, just after 17 it is 4, just after 37 it is 3.
// Without fires or a duration it is 0, which also avoids dividing by zero.
int32_t CBuilding::GetFireIndex(float timer) const {
    if (fireCount <= 0 || settings.produceTime <= 0) {
        return 0;
    }
    const float interval = settings.produceTime / static_cast<float>(fireCount);
    return Lark::TruncateToInt((settings.produceTime - timer) / interval + kFireHeadStart);
}

// Puts out at most one fire per call. With 5 fires left the first goes once the index drops to 4;
// then 4 are left and the next waits for index 3. Erasing drops just the pointer, so the object
// can finish its fade on the level.
void CBuilding::PutOutFires() {
    if (!fires.empty() && GetFireIndex(workTimer) < static_cast<int32_t>(fires.size())) {
        fires.front()->FadeOut(kFireFadeStep, 0);
        fires.erase(fires.begin());
    }
}

void CBuilding::OnWorkerArrived(CWorldPerson* worker) {
    if (worker == nullptr || !worker->IsWorker() || worker->IsLodgeWorker() || actionKind != ActionAddWorker ||
        (!settings.workerPlacedInside && !settings.longTimeBuildingProcces)) {
        return;
    }
    board->NotifyWorkerAdded(this);
    // The pump is already being worked, so the newcomer is the second worker. The clock needs no
    // change here, as RunProductionClock counts the workers at each step.
    if (isPump && state == CBuildingState::Working) {
        ShowPumpWorkers(true);
    }
}
