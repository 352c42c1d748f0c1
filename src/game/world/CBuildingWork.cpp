// The building's work over time: one step of the job of the worker at it in each state, and the
// building's own update.
#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/CheatMode.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingEarlyProducts.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPulse.h"
#include "game/world/CWorldPerson.h"

namespace {

using Lark::kUpdateSeconds;
// What the clock gains per update on top while the cheat is on or the level is won.
constexpr float kHurriedStep = 0.05f;
// A worker waiting for resources waves this often.
constexpr float kBuildingWorkAttentionInterval = 10.0f;
// The glow is a fraction of full highlight. DrawOverlays multiplies it by 255, which turns this
// top value back into 120.
constexpr float kHoverGlowTop = 120.0f / 255.0f;
constexpr float kBuildingWorkHoverGlowStep = 0.025f;
constexpr float kAttentionBlinkInterval = 20.0f;
constexpr float kLuggageItemFadeStep = 2.5f;
constexpr float kIndianFadeStep = 1.5f;
constexpr float kFireplaceFadeStep = 2.0f;
constexpr float kBorderPostFadeStep = 2.0f;

}  // namespace

// The seconds one update adds to the work clocks, scaled by the board's work speed. The attention
// timers use kUpdateSeconds directly and so are not affected by that factor.
float CBuilding::UpdateStep() const {
    return kUpdateSeconds * board->GetWorkSpeedFactor();
}

bool CBuilding::IsTrader() const {
    return baseType == "indian_hut" || baseType == "sawmill_money";
}

// One step of work, at most once per update: Update clears workedThisUpdate, and a second worker
// calling in the same update gets false, so the job does not run twice as fast. True tells the
// caller that its job here is over; false means that it should go on.
bool CBuilding::DoWork(CWorldPerson* worker) {
    if (workedThisUpdate) {
        return false;
    }
    workedThisUpdate = true;
    lastWorker = worker;
    // Update calls with no worker for concentrate buildings, so everything reached from here has
    // to accept null. The progress circle then stands at the building's own place.
    const CFloatPoint progress = worker != nullptr ? worker->GetProgressPanelPosition() : GetProgressBarPos();
    progressPosX = progress.x;
    progressPosY = progress.y;
    switch (state) {
        case CBuildingState::NotBuilt:
            return StartWork(worker);
        case CBuildingState::Building:
            // The speed is applied again at each step, so a change of the work factor or of the
            // number of builders shows at once.
            ApplyLayoutSpeed();
            return WorkBuilding(worker);
        case CBuildingState::Broken:
            return StartRepair(worker);
        case CBuildingState::Repairing:
            ApplyLayoutSpeed();
            return WorkRepairing();
        case CBuildingState::Idle:
            return WorkIdle(worker);
        case CBuildingState::Working:
            ApplyLayoutSpeed();
            return WorkWorking(worker);
        case CBuildingState::Delivering:
            ApplyLayoutSpeed();
            return WorkDelivering(worker);
        case CBuildingState::WaitingForInputs:
            // Nothing to do yet: UpdateInputsInFlight starts the work when the inputs have landed.
            return false;
        case CBuildingState::Upgrading:
            ApplyLayoutSpeed();
            return WorkUpgrading(worker);
    }
    return false;
}

void CBuilding::ApplyLayoutSpeed() {
    // Computed afresh from animSpeed rather than from the current speed, so repeated calls do not
    // add up. A factor of 1, an animSpeed of 0.5 and three builders on a long build give 1.5.
    float speed = board->GetWorkSpeedFactor() * animSpeed;
    if (state == CBuildingState::Building && settings.longTimeBuildingProcces && !waitingForResources) {
        speed *= static_cast<float>(board->CountBusyPersonsAt(this));
    }
    layoutBoard->SetAnimationSpeedAll(speed);
}

// Sets the job's length. A given time can also stretch the animations to fit: 6 seconds of
// animation in a job of 3 play at speed 2. Without a time the job lasts as long as the animations.
// The layout has to be loaded first, because it is measured here.
void CBuilding::StartTimedJob(float time) {
    if (time > 0) {
        workDuration = time;
        if (settings.applayBuildTimeToBuildAnim) {
            animSpeed = GetLayoutAnimationLength() / time;
            layoutBoard->SetAnimationSpeedAll(animSpeed);
        }
    } else {
        workDuration = GetLayoutAnimationLength();
        animSpeed = 1;
    }
}

// Hands the current layout over to fade out, which leaves layoutBoard null. The caller must load
// the next layout before anything else uses it, as StartRepair and WorkIdle do. Update then
// advances the old one and frees it.
void CBuilding::FadeOutLayout() {
    fadingLayout = std::move(layoutBoard);
    fadingLayout->FadeOutScene();
    fadingLayout->SetHighlightTargetAll(0);
}

// Of the layout's action objects the one nearest the worker is kept, so it has to run after the
// new layout is loaded. Without a worker the layout is left as it is.
void CBuilding::KeepNearestActionObjectTo(const CWorldPerson* worker) {
    if (worker != nullptr) {
        const CFloatPoint at = worker->GetPosition();
        layoutBoard->KeepNearestActionObject(at.x, at.y);
    }
}

// Call after a change of layout: interaction points are rebuilt only if the new layout brings path
// objects of its own.
void CBuilding::RebuildIfPathObjects() {
    if (layoutBoard->HasPathObjects()) {
        RebuildInteractionPoints();
    }
}

void CBuilding::ShowBuildStartLayers() {
    for (Lark::CDrawableObject* const object : shownAtBuildStart) {
        object->Show();
        // Showing alone would not be enough for a layer that had been faded out, so its alpha is
        // set to full as well.
        object->SetAlpha(255);
    }
    for (Lark::CDrawableObject* const object : hiddenAtBuildStart) {
        object->HideAfter(0);
    }
}

// Starts the current stage of the build. It also runs again for later stages, since FinishStage
// returns the building to NotBuilt between them.
bool CBuilding::StartWork(CWorldPerson* worker) {
    LightNeighborDynamite();
    board->UpdateBuildingPanel(true);
    StartBuilding(worker);
    state = CBuildingState::Building;
    StartTimedJob(settings.buildTime);
    ShowBuildStartLayers();
    return false;
}

bool CBuilding::WorkBuilding(CWorldPerson* worker) {
    if (settings.longTimeBuildingProcces) {
        // One builder is leaving. It is still counted, so a count of 1 means it is the last: the
        // site then pauses its animations and waits. True lets this builder go, while the others
        // carry on.
        if (releaseRequested) {
            releaseRequested = false;
            board->UpdateBuildingPanel(true);
            if (board->CountBusyPersonsAt(this) == 1) {
                waitingForResources = true;
                layoutBoard->SetAnimationsPaused(true);
            }
            UpdatePumpWorkerLayers();
            return true;
        }
        // A waiting site resumes by itself once it can be supplied. Until then the worker waves
        // each time more than 10 seconds have passed.
        if (waitingForResources) {
            if (HasResourcesForLongBuild(nullptr)) {
                HideTutorialArrow();
                waitingForResources = false;
                layoutBoard->SetAnimationsPaused(false);
            } else {
                attentionTimer += kUpdateSeconds;
                if (attentionTimer > kBuildingWorkAttentionInterval) {
                    attentionTimer = 0;
                    if (worker != nullptr) {
                        worker->PlayAttention();
                    }
                }
            }
        }
    }
    // The clock itself is advanced by Update, not here. The job ends when the elapsed time exceeds
    // its duration, or at once with the cheat.
    if (!(workElapsed > workDuration) && !Lark::gCheatInstantActions) {
        return false;
    }
    return FinishStage(worker);
}

// Ends one stage of the build. The spawned resource and the settling of debts come first and so
// happen at each stage; what follows depends on whether stages remain.
bool CBuilding::FinishStage(CWorldPerson* worker) {
    if (!settings.spawnWhenBuiltName.empty()) {
        board->SpawnResource(posX + spawnShiftX, posY + spawnShiftY, settings.spawnWhenBuiltName,
                             settings.spawnWhenBuiltCount, 1, 0);
    }
    if (settings.longTimeBuildingProcces) {
        // What is still owed is paid at once; no account is ever paid beyond its cost.
        board->TakeResources(std::max(owedGold, 0), std::max(owedFood, 0), std::max(owedWood, 0),
                             std::max(owedCoal, 0));
        board->SpendResources(undisplayedGold, undisplayedFood, undisplayedWood, undisplayedCoal, effectX, effectY,
                              true);
        // Cleared after payment, so neither a following stage nor the cost panel counts the same
        // debt again.
        owedGold = owedFood = owedWood = owedCoal = 0;
        undisplayedGold = undisplayedFood = undisplayedWood = undisplayedCoal = 0;
    }
    // With a buildCountToBuild of 3 the first stage raises this to 1, and the building waits as
    // NotBuilt with the layout building_place_2. After the third, 3 > 3 fails and the building is
    // finished.
    ++buildStage;
    if (settings.buildCountToBuild > buildStage) {
        state = CBuildingState::NotBuilt;
        LoadLayoutBoard(LayoutPath(Lark::Format("building_place_%i", buildStage + 1)));
        LoadHudIcon();
        RebuildIfPathObjects();
        return true;
    }
    // A research point gives way to its target: it is switched off and the target is enabled and
    // faded in. It skips the finished look, the residents and the way point.
    if (settings.isResearchPoint) {
        SetEnabled(false);
        state = CBuildingState::Idle;
        if (researchTarget != nullptr) {
            researchTarget->SetEnabled(true);
            researchTarget->FadeInLayoutBoard(0);
        }
        if (worker != nullptr) {
            worker->PlayHappyOnce();
        }
        CompleteWork();
        board->OnBuildingCompleted(this);
        return true;
    }
    // The finished look comes before the interaction points, because RebuildIfPathObjects examines
    // the layout then in place.
    FinishBuildingLook();
    RebuildIfPathObjects();
    state = CBuildingState::Idle;
    LoadHudIcon();
    currentInteraction = settings.interactionName;
    if (baseType == "lodge") {
        MakeLodgeWorker();
    }
    MakeResidentWorker();
    UnblockWayPoint();
    CompleteWork();
    board->OnBuildingCompleted(this);
    for (Lark::CDrawableObject* const post : borderPosts) {
        post->FadeOut(kBorderPostFadeStep, 0);
    }
    // A long build may have several builders. The true returned below frees just the one whose
    // step this was, so the people still busy here are stopped explicitly.
    if (settings.longTimeBuildingProcces) {
        for (CWorldPerson* const person : board->GetBusyPersonsAt(this)) {
            person->StopAction(false);
        }
    }
    return true;
}

// The common end of a finished building and a finished research point: goals, panel, icon and work
// layers.
void CBuilding::CompleteWork() {
    board->UpdateGoals(posX, posY, false);
    board->UpdateBuildingPanel(true);
    UseHourglassIcon();
    SetUpWorkLayers();
}

void CBuilding::MakeResidentWorker() {
    if (settings.isResidence) {
        board->CreatePerson(this, "worker");
    }
}

// The new worker is registered with the board as the lodge's own and starts work there at once,
// without being sent. If no person could be made, nothing happens.
void CBuilding::MakeLodgeWorker() {
    if (CWorldPerson* const worker = board->CreatePerson(this, "worker")) {
        board->SetLodgeWorker(worker);
        worker->BeginWorkAt(this);
    }
}

// An obstacle blocks its way point until it is built or repaired. Both the block and its holder
// are cleared, so the point no longer refers to this building.
void CBuilding::UnblockWayPoint() {
    if (settings.obstacle && blockedWayPoint != nullptr) {
        blockedWayPoint->blocked = 0;
        blockedWayPoint->holder = nullptr;
    }
}

bool CBuilding::StartRepair(CWorldPerson* worker) {
    FadeOutLayout();
    state = CBuildingState::Repairing;
    LoadLayoutBoard(LayoutPath("repair_process"));
    KeepNearestActionObjectTo(worker);
    // Runs after the repair layout is loaded: without a repair time the job takes its length from
    // that layout's animations.
    StartTimedJob(settings.repairTime);
    ShowBuildStartLayers();
    return false;
}

bool CBuilding::WorkRepairing() {
    // The repair ends with its animations; its clock only moves the progress bar.
    if (!layoutBoard->AllAnimationsFinished() && !Lark::gCheatInstantActions) {
        return false;
    }
    LoadLayoutBoard(LayoutPath("stay"));
    RebuildIfPathObjects();
    state = CBuildingState::Idle;
    LoadHudIcon();
    MakeResidentWorker();
    UnblockWayPoint();
    // Frees the workers through the board, since several may be assigned to the repair; the true
    // returned below speaks to the caller alone.
    board->ReleaseWorkersOf(this);
    board->UpdateGoals(posX, posY, false);
    board->UpdateBuildingPanel(true);
    currentInteraction = settings.interactionName;
    UseHourglassIcon();
    SetUpWorkLayers();
    return true;
}

// Decides what an arriving worker starts: an upgrade if that was the chosen action, otherwise a
// production cycle. Either way the step merely sets things up, and the work itself begins with the
// next one.
bool CBuilding::WorkIdle(CWorldPerson* worker) {
    if (actionKind == ActionUpgrade) {
        // The elapsed time restarts here so that the upgrade's progress counts from zero.
        workElapsed = 0;
        state = CBuildingState::Upgrading;
        FadeOutLayout();
        LoadLayoutBoard(LayoutPath("upgrade_process"));
        KeepNearestActionObjectTo(worker);
        StartTimedJob(settings.upgradeTime);
        return false;
    }
    // Back to normal speed before the cycle starts; ApplyCycleAnimationSpeed may then replace it
    // for the buildings it handles.
    animSpeed = 1;
    state = CBuildingState::Working;
    StartWorkAnimations(worker);
    ApplyCycleAnimationSpeed();
    board->UpdateBuildingPanel(true);
    return false;
}

// For these two buildings one run of the animations is made to last exactly one cycle: 4 seconds
// of animation with a produceTime of 8 play at half speed. Other buildings keep the speed they
// have.
void CBuilding::ApplyCycleAnimationSpeed() {
    if (baseType != "sawmill_work" && baseType != "pigsty") {
        return;
    }
    // A cycle of no length has its animations at their own pace.
    animSpeed = settings.produceTime > 0 ? GetLayoutAnimationLength() / settings.produceTime : 1.0f;
    layoutBoard->SetAnimationSpeedAll(animSpeed);
}

// Prefers the person the board knows to be busy here, since the caller may have passed null or
// somebody else.
CWorldPerson* CBuilding::WorkingPerson(CWorldPerson* worker) {
    CWorldPerson* const busy = board->FindBusyWorkerAt(this);
    return busy != nullptr ? busy : worker;
}

// One step of a production cycle: a requested release first, then the clock, then the early
// products, then the change to Delivering. The delivery itself is done by the following step.
bool CBuilding::WorkWorking(CWorldPerson* worker) {
    if (board->AreAllGoalsDone()) {
        releaseRequested = true;
    }
    // Release returns true only when the building stops. If just the second worker left, the cycle
    // goes on within this same step.
    if (releaseRequested && Release(worker)) {
        return true;
    }
    // Products waiting to be collected hold the clock, so the next batch does not ripen on top of
    // them.
    if (waitingProducts.empty()) {
        RunProductionClock(worker);
    }
    // With a produceTime of 20 and a spawnLead of 3 the products appear at 17. The flag keeps the
    // following steps from spawning them again; WorkDelivering clears it for the next cycle.
    if (settings.spawnLead > 0 && !earlySpawned && workTimer >= settings.produceTime - settings.spawnLead) {
        SpawnEarlyProducts(worker);
    }
    if (workTimer >= settings.produceTime) {
        state = CBuildingState::Delivering;
    }
    return false;
}

bool CBuilding::Release(CWorldPerson* worker) {
    // Counted before anybody is stopped, since stopping people would change the answer. Work is
    // over if this was the last worker or if everybody is driven out; otherwise one of several
    // leaves and the rest continue.
    const int32_t busy = board->CountBusyPersonsAt(this);
    const bool over = busy == 1 || releaseForce;
    if (over) {
        StopWorkAnimations(true, worker);
        // The unfinished cycle is lost. A pump still has savedPumpTimer, from which StartPump
        // resumes.
        workTimer = 0;
    }
    board->UpdateBuildingPanel(true);
    if (busy == 1) {
        if (releaseForce && worker != nullptr) {
            worker->Frighten(scareX, scareY);
        }
    } else {
        // A pump that loses its second worker returns to the one-worker look and tube speed.
        UpdatePumpWorkerLayers();
        const std::vector<CWorldPerson*> persons = board->GetBusyPersonsAt(this);
        if (releaseForce) {
            for (CWorldPerson* const person : persons) {
                // An exit of 0, 0 counts as not set, and the person then takes fright where it
                // stands.
                if (!person->IsPrimaryWorker() && (robberExitX != 0 || robberExitY != 0)) {
                    person->PlaceAt(robberExitX, robberExitY);
                }
                person->Frighten(scareX, scareY);
            }
        } else {
            // The primary worker stays at the job and the first other person is sent away. If
            // there is none, nobody is stopped.
            const auto second = std::find_if(persons.begin(), persons.end(),
                                             [](const CWorldPerson* person) { return !person->IsPrimaryWorker(); });
            if (second != persons.end()) {
                (*second)->StopAction(true);
            }
        }
    }
    // The request is used up, otherwise the next step would release another worker.
    releaseRequested = false;
    releaseForce = false;
    if (over) {
        state = CBuildingState::Idle;
    }
    return over;
}

void CBuilding::RunProductionClock(CWorldPerson* worker) {
    const bool goalsDone = board->AreAllGoalsDone();
    if (!goalsDone) {
        const float workers = isPump ? static_cast<float>(board->CountBusyPersonsAt(this)) : 1.0f;
        workTimer += UpdateStep() * workers;
        savedPumpTimer = workTimer;
        if (isPump) {
            PutOutFires();
        }
    }
    // Undoes the pause that DeliverInside puts on a farm's worker. This method runs only with no
    // products waiting, so reaching it means that they have been collected.
    if (CWorldPerson* const person = WorkingPerson(worker);
        person != nullptr && person->IsWorkPaused() && earlyProducts.empty()) {
        person->ResumeWork();
    }
    // With all goals done the ordinary clock stands still and this step alone moves the cycle;
    // with just the cheat on, it is added on top.
    if (Lark::gCheatInstantActions || goalsDone) {
        workTimer += kHurriedStep;
    }
}

// The shift from the settings and the building's own shift are added together, so either may be
// zero.
CFloatPoint CBuilding::SpawnPoint() const {
    return {posX + settings.spawnShiftX + spawnShiftX, posY + settings.spawnShiftY + spawnShiftY};
}

// Spawns a total in batches numbered from 1. A batch count below 1 is taken as one batch. Serials
// go into kept when the caller wants to wait for the products; null means that they are not
// tracked, and a serial of 0 is not recorded.
void CBuilding::SpawnBatches(const std::string& name, int32_t total, int32_t batchCount, float delay,
                             std::vector<uint32_t>* kept) {
    const CFloatPoint at = SpawnPoint();
    const std::vector<int32_t> batches = Lark::SplitIntoBatches(total, std::max(batchCount, 1));
    for (size_t index = 0; index < batches.size(); ++index) {
        const uint32_t serial =
                board->SpawnResource(at.x, at.y, name, batches[index], static_cast<int32_t>(index) + 1, delay);
        if (kept != nullptr && serial != 0) {
            kept->push_back(serial);
        }
    }
}

// Each worker inside yields the full resourceCount: two workers with a count of 5 give 10, as two
// separate spawns. With nobody inside nothing appears.
void CBuilding::SpawnPerWorker(float delay, std::vector<uint32_t>& kept) {
    const CFloatPoint at = SpawnPoint();
    for (int32_t index = 1; index <= workersInside; ++index) {
        const uint32_t serial =
                board->SpawnResource(at.x, at.y, settings.resourceName, settings.resourceCount, index, delay);
        if (serial != 0) {
            kept.push_back(serial);
        }
    }
}

// Puts the products out before the cycle ends and remembers them in earlyProducts. They do not
// hold the clock yet; DeliverInside moves them to waitingProducts when the time is up.
void CBuilding::SpawnEarlyProducts(CWorldPerson* worker) {
    const BuildingEarlyProducts* const early = FindEarlyProducts(baseType);
    const float delay = early != nullptr ? early->shownAfter : 0.0f;
    if (!settings.resourceConcentrateName.empty()) {
        SpawnBatches(settings.resourceConcentrateName, settings.resourceConcentrateCount,
                     settings.spawnResourceBatchCount, delay, &earlyProducts);
    } else {
        SpawnPerWorker(delay, earlyProducts);
    }
    // Buildings listed in the early products table also stop their work animations at this point,
    // not at delivery.
    if (early != nullptr) {
        StopWorkAnimations(false, worker);
    }
    earlySpawned = true;
}

bool CBuilding::WorkDelivering(CWorldPerson* worker) {
    earlySpawned = false;
    workTimer += UpdateStep();
    // Buildings with workers inside or with a concentrate can roll on into another cycle. The rest
    // deliver once and let their worker go.
    if (!settings.workerPlacedInside && settings.resourceConcentrateName.empty()) {
        return DeliverOutside(worker);
    }
    return DeliverInside(worker);
}

bool CBuilding::DeliverOutside(CWorldPerson* worker) {
    if (isLuggage) {
        // Luggage gives up one item that is still wanted from its scene and fades its picture. If
        // nothing wanted is left, the worker shows that it found nothing.
        const std::string item = board->FindWantedItemInScene(layoutBoard.get());
        if (!item.empty()) {
            const CFloatPoint at = SpawnPoint();
            board->SpawnResource(at.x, at.y, item, 1, 1, 0);
            if (Lark::CDrawableObject* const object = Find(item.c_str())) {
                object->FadeOut(kLuggageItemFadeStep, 0);
            }
        } else if (worker != nullptr) {
            worker->PlayFoundEmpty();
        }
    } else {
        SpawnBatches(settings.resourceName, settings.resourceCount, settings.spawnResourceBatchCount, 0, nullptr);
    }
    // The products of the cycle are out; none of them is waited for.
    earlyProducts.clear();
    bool emptied = false;
    if (settings.spawnResourceCountBeforeEmpty > 0) {
        // A cycle normally uses up one unit of supply. A trader uses one for each portion sold: a
        // resourceCount of 10 with a produceCount of 5 uses 2. The test for a positive
        // produceCount also guards the division.
        int32_t used = 1;
        if (IsTrader() && !settings.actionButtons.empty() && settings.actionButtons.front().produceCount > 0) {
            used = settings.resourceCount / settings.actionButtons.front().produceCount;
        }
        settings.spawnResourceCountBeforeEmpty -= used;
        emptied = settings.spawnResourceCountBeforeEmpty <= 0;
    }
    state = CBuildingState::Idle;
    workTimer = 0;
    if (emptied) {
        PlayBuildingSound(settings.emptySound);
        depleted = true;
        // The hut keeps its layout when exhausted: the picture changes and the trader and the fire
        // fade. Other buildings go through Deplete, which closes them to interaction and changes
        // their look.
        if (baseType == "indian_hut") {
            if (Lark::CDrawableObject* const hut = Find("indian_hut")) {
                hut->ChangeImage("images/buildings/indian_hut/empty/indian_hut_empty", 0, false, true);
            }
            if (Lark::CDrawableObject* const trader = Find("stay_0000")) {
                trader->FadeOut(kIndianFadeStep, 0);
            }
            if (Lark::CDrawableObject* const fire = Find("indian_fireplace")) {
                fire->FadeOut(kFireplaceFadeStep, 0);
                fire->SetEmitterFollowsVisibility(true);
            }
            StopWorkAnimations(true, worker);
            LoadHudIcon();
        } else {
            Deplete();
        }
    } else {
        StopWorkAnimations(false, worker);
    }
    if (typeName == "indian_hut" || typeName == "sawmill_money") {
        board->UpdateBuildingPanel(true);
    }
    return true;
}

// The settings are this building's running state as well: closing it to interaction here lasts
// beyond this cycle, just as the supply counter is reduced in place.
void CBuilding::Deplete() {
    settings.interactipable = false;
    if (isPump) {
        // The pump reports its fire out itself, once.
        StopWaterPump();
    } else {
        LoadEmptyLayout();
    }
    LoadHudIcon();
}

// Level 1 has its own picture and any higher level shares the second; LoadIdleLayout makes the
// same choice.
void CBuilding::LoadEmptyLayout() {
    LoadLayoutBoard(LayoutPath(level == 1 ? "empty" : "empty_level_2"));
}

void CBuilding::LoadIdleLayout() {
    LoadLayoutBoard(LayoutPath(level == 1 ? "stay" : "stay_level_2"));
}

// Ends a cycle for workers inside or for a concentrate. Tracked products move to waitingProducts,
// which holds the next cycle until they are collected. The result is false while production goes
// on, and true after a single-cycle building or an exhausted supply.
bool CBuilding::DeliverInside(CWorldPerson* worker) {
    const auto keepEarlyProducts = [this] {
        waitingProducts.insert(waitingProducts.end(), earlyProducts.begin(), earlyProducts.end());
        earlyProducts.clear();
    };
    if (baseType == "lodge") {
        const CFloatPoint at = SpawnPoint();
        if (const uint32_t serial =
                    board->SpawnResource(at.x, at.y, settings.resourceName, settings.resourceCount, 1, 0)) {
            waitingProducts.push_back(serial);
        }
    } else if (baseType == "sawmill_work" || baseType == "pigsty") {
        SpawnPerWorker(0, waitingProducts);
        StopWorkAnimations(false, worker);
    } else if (baseType == "farm") {
        keepEarlyProducts();
        // The farm's worker pauses while the products lie uncollected; RunProductionClock resumes
        // it.
        if (CWorldPerson* const person = WorkingPerson(worker)) {
            person->PauseWork();
        }
    } else if (baseType == "gold_mine" || baseType == "coal_mine") {
        keepEarlyProducts();
    } else if (baseType == "golden_foundry" || baseType == "elevator") {
        if (baseType == "golden_foundry") {
            keepEarlyProducts();
        }
        // These two run one cycle per set of inputs: they return to Idle and skip the supply count
        // below.
        workTimer = 0;
        state = CBuildingState::Idle;
        return true;
    }
    bool emptied = false;
    // A counter below 1 means that the supply is not limited. Otherwise a cycle takes one unit per
    // worker inside: 5 with two workers goes to 3, 1 and then -1, which counts as empty.
    if (settings.spawnResourceCountBeforeEmpty >= 1) {
        settings.spawnResourceCountBeforeEmpty -= workersInside;
        emptied = settings.spawnResourceCountBeforeEmpty < 1;
    }
    workTimer = 0;
    if (!emptied) {
        // The next cycle follows without the worker leaving, though its clock waits for
        // waitingProducts to empty.
        state = CBuildingState::Working;
        return false;
    }
    PlayBuildingSound(settings.emptySound);
    depleted = true;
    state = CBuildingState::Idle;
    Deplete();
    // The calling worker is freed by the true returned below, so just the others are stopped here.
    if (board->CountBusyPersonsAt(this) > 1) {
        for (CWorldPerson* const person : board->GetBusyPersonsAt(this)) {
            if (person != worker) {
                person->StopAction(true);
            }
        }
    }
    return true;
}

bool CBuilding::WorkUpgrading(CWorldPerson* worker) {
    if (!(workElapsed > workDuration) && !Lark::gCheatInstantActions) {
        return false;
    }
    // Raised before the look is finished, since the choice of layout goes by level.
    ++level;
    state = CBuildingState::Idle;
    // Without this the next idle step would see the upgrade still chosen and start another one.
    actionKind = ActionNone;
    FinishBuildingLook();
    RebuildIfPathObjects();
    board->UpdateGoals(posX, posY, false);
    board->UpdateBuildingPanel(true);
    LoadHudIcon();
    currentInteraction = settings.interactionName;
    board->SetAssignedPerson(this, worker);
    SetUpWorkLayers();
    return true;
}

// One update of the building. Its clocks and overlays advance here, while the work is mostly
// driven by workers calling DoWork; clearing workedThisUpdate first is what permits the next such
// step.
void CBuilding::Update() {
    workedThisUpdate = false;
    // Done before the test for enabled, so the indicator can still change on a research point that
    // has just switched itself off.
    UpdateProgressAlpha();
    // Kept only while that person stands idle.
    if (lastWorker != nullptr && !lastWorker->IsIdle()) {
        lastWorker = nullptr;
    }
    if (!enabled) {
        return;
    }
    UpdateTutorialArrow();
    pulse->Update();
    hovered = board->GetHoveredObject() == this;
    if (!waitingProducts.empty()) {
        std::erase_if(waitingProducts, [this](uint32_t serial) { return !board->IsSpawnedResourceWaiting(serial); });
        // The last product has been picked up, so the animations stopped at delivery start again
        // for the next cycle. Concentrate buildings are left out, as each of their cycles starts
        // from new inputs.
        if (waitingProducts.empty() && settings.workerPlacedInside && state == CBuildingState::Working &&
            settings.resourceConcentrateName.empty()) {
            animSpeed = 1;
            ApplyCycleAnimationSpeed();
            StartWorkAnimations(nullptr);
        }
    }
    if (state == CBuildingState::Building) {
        UpdateBuildProgress();
    } else if (state == CBuildingState::Repairing || state == CBuildingState::Upgrading) {
        workElapsed += UpdateStep();
    } else {
        // In any other state the elapsed time is held at zero, so the next timed job starts from
        // there.
        workElapsed = 0;
    }
    if (fadingLayout != nullptr) {
        fadingLayout->Update();
        if (fadingLayout->GetSceneAlpha() <= 0) {
            fadingLayout.reset();
        }
    }
    UpdateOverlayAnimation();
    layoutBoard->Update();
    UpdateHoverGlow();
    UpdateCostTooltipAlphas(hovered);
    UpdatePreviewBoard(hovered);
    UpdateHoverTooltipAlphas(hovered, IsMouseOverUpgradeButton());
    UpdateSelectionLayers();
    UpdateInputsInFlight();
    // No worker calls DoWork for a concentrate building, so it drives its own cycle from here.
    if (!settings.resourceConcentrateName.empty() &&
        (state == CBuildingState::Working || state == CBuildingState::Delivering)) {
        DoWork(nullptr);
    }
    UpdateAttentionIcon();
}

// Tells when hovering should not light the building up, because a click has nothing to start. A
// long build stays responsive since more builders can join it, and an exhausted trader still
// glows.
bool CBuilding::IsBusyForGlow() const {
    if (!settings.canBeSelectedWhenBuilded && (IsBuilt() || state == CBuildingState::Building)) {
        return true;
    }
    if ((state == CBuildingState::Building && !settings.longTimeBuildingProcces) ||
        state == CBuildingState::Repairing || state == CBuildingState::Upgrading) {
        return true;
    }
    return depleted && !IsTrader();
}

void CBuilding::UpdateHoverGlow() {
    const float target = hovered && !IsBusyForGlow() ? kHoverGlowTop : 0.0f;
    Lark::MoveValueTowards(&hoverAlpha, target, kBuildingWorkHoverGlowStep);
}

void CBuilding::UpdateAttentionIcon() {
    if (attentionIcon == nullptr) {
        return;
    }
    attentionBlinkTimer -= kUpdateSeconds;
    // The timer counts down, so a starting value of 0 makes the icon blink on the first update and
    // then every 20 seconds.
    if (attentionBlinkTimer <= 0) {
        attentionBlinkTimer = kAttentionBlinkInterval;
        attentionIcon->StartBlink("", 2);
        attentionIcon->PlayAnimation("data/animations/attention.anm", false, true, false);
    }
}

void CBuilding::StartConcentrateWork(const std::vector<uint32_t>& icons) {
    PlayBuildingSound(settings.startWorkSound);
    // The sound plays in any case, but inputs are accepted only by an idle building, so a running
    // cycle is not disturbed.
    if (state == CBuildingState::Idle) {
        inputsInFlight = icons;
        state = CBuildingState::WaitingForInputs;
    }
}

void CBuilding::UpdateInputsInFlight() {
    if (state != CBuildingState::WaitingForInputs) {
        return;
    }
    // Icons that have landed are dropped from the list, and work begins when none is left. An
    // empty list from the start therefore begins work at the first check.
    std::erase_if(inputsInFlight, [this](uint32_t serial) { return !board->IsIconFlying(serial); });
    if (inputsInFlight.empty()) {
        BeginConcentrateWork();
    }
}

void CBuilding::RecheckCostWarning() {
    // The blocked-way message does not depend on resources, so it is left alone while the building
    // is unreachable.
    if (!shortageShown || !reachable) {
        return;
    }
    int32_t gold = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t coal = 0;
    // The cost follows the state: building or repair. In other states the amounts stay 0 and only
    // the workers are checked.
    if (state == CBuildingState::NotBuilt) {
        gold = settings.goldBuildCost;
        food = settings.foodBuildCost;
        wood = settings.woodBuildCost;
        coal = settings.coalBuildCost;
    } else if (state == CBuildingState::Broken) {
        gold = settings.goldRepairCost;
        food = settings.foodRepairCost;
        wood = settings.woodRepairCost;
        coal = settings.coalRepairCost;
    }
    // When the hero does the work no ordinary workers are needed.
    const int32_t workers = heroWorks ? 0 : settings.workersToBuildCount;
    if (board->CanAfford(gold, food, wood, coal, workers)) {
        shortageShown = false;
    } else {
        // Still short, but perhaps of other things than before, so the warning is set again with
        // the current amounts.
        ShowShortage(gold, food, wood, coal, workers, false);
    }
}
