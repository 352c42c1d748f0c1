// The looks of a building's work by type: the idle look, building start and finish, the start and
// end of a production cycle, and the end of work for good, on the layout's objects found by name.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "game/app/maths/GameDirections.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingLookNames.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWorldPerson.h"

namespace names = BuildingLookNames;

namespace {

// The steps are handed to FadeIn and FadeOut as the first argument, the two delays as the second.
constexpr float kWoodFadeInStep = 4;
constexpr float kSlowFadeStep = 2.5f;
constexpr float kPigFadeInStep = 10;
constexpr float kElevatorSmokeDelay = 2;
constexpr float kNeighborFadeStep = 3.5f;
constexpr float kDynamiteFadeStep = 2;
constexpr float kDynamiteDelay = 1.5f;
// The layout's animations when a sawmill stops for good.
constexpr float kSawmillWindDownSpeed = 3;
// Compared with the result of Lark::GetDirection in TurnNeighborTo, so these values must agree
// with what it returns. A result that is none of the three is treated as right.
constexpr int32_t kBuildingLooksUp = 0;
constexpr int32_t kDown = 1;
constexpr int32_t kLeft = 2;

// A lookup by name can come back null, so this helper and the ones below it accept null and then
// do nothing. Callers can pass the result of Find straight in.
void Hide(Lark::CDrawableObject* object) {
    if (object != nullptr) {
        object->HideAfter(0);
    }
}

// The alpha is set as well, so that an object left faint by an earlier fade comes back at full
// strength.
void ShowOpaque(Lark::CDrawableObject* object) {
    if (object != nullptr) {
        object->Show();
        object->SetAlpha(255);
    }
}

void SetSpeed(Lark::CDrawableObject* object, float speed) {
    if (object != nullptr) {
        object->SetSpeed(speed);
    }
}

void FadeOut(Lark::CDrawableObject* object, float step, float delay = 0) {
    if (object != nullptr) {
        object->FadeOut(step, delay);
    }
}

// Shown and fading in from where its alpha stands.
void FadeIn(Lark::CDrawableObject* object, float step) {
    if (object != nullptr) {
        object->Show();
        object->FadeIn(step, 0, false);
    }
}

// Does not cut the animation short: the current run plays out and is not begun again.
void StopLooping(Lark::CDrawableObject* object) {
    if (object != nullptr && object->GetAnimation() != nullptr) {
        object->GetAnimation()->SetLooped(false);
    }
}

// Its animation once more from the first frame, hidden when it ends.
void ReplayOnce(Lark::CDrawableObject* object) {
    if (object == nullptr) {
        return;
    }
    // An object without an animation skips the rewind but still gets the request to hide below.
    if (CAnimation* const animation = object->GetAnimation()) {
        animation->SetFrame(0);
        // Looping must be off here, since a looped animation has no end at which the object could
        // be hidden.
        animation->SetLooped(false);
    }
    object->HideWhenAnimationEnds();
}

// Shown and playing the animation once, hidden when it ends.
void PlayLookOnceThenHide(Lark::CDrawableObject* object, const std::string& path) {
    if (object != nullptr) {
        object->Show();
        object->PlayAnimation(path, false, true, false);
        object->HideWhenAnimationEnds();
    }
}

void StopEmitterAndHide(Lark::CDrawableObject* object) {
    if (object != nullptr) {
        object->StopEmitter();
        object->HideAfter(0);
    }
}

void LetDieOut(Lark::CDrawableObject* object) {
    if (object != nullptr) {
        object->LetEmitterDieOut();
    }
}

// Builds the full path from the bare name. StopGoldMine also needs the bare name by itself, to
// compare it with the name of the animation a barrow is playing.
std::string GoldMineAnimation(const char* name) {
    return std::string(names::GoldMine::kAnimations) + name + ".anm";
}

}  // namespace

// Searches the building's own layout and not the level, which is why LightNeighborDynamite asks
// the scene board instead. The result may be null.
Lark::CDrawableObject* CBuilding::Find(const char* name) const {
    return layoutBoard->FindObjectByName(name);
}

std::vector<Lark::CDrawableObject*> CBuilding::FindAll(const char* name) const {
    return layoutBoard->FindObjectsByName(name);
}

// More than a lookup: it writes the searched name back on the object it finds. The method can
// still be const because the object belongs to the layout, not to the building's own fields.
Lark::CDrawableObject* CBuilding::FindFixed(const char* name) const {
    Lark::CDrawableObject* const object = Find(name);
    if (object != nullptr) {
        object->name = name;
    }
    return object;
}

// Relies on workersInside, which StartWorkAnimations sets and may cap. At level 2 with three busy
// workers and a cap of 1, workersInside is 1 and only the first barrow runs. The start and the
// stop of the gold mine both ask this, so the count has to hold in between for the second barrow
// to be stopped too.
bool CBuilding::TwoBarrows() const {
    return level >= 2 && workersInside >= 2;
}

// Brings a finished building to its resting look: everything listed as shown when built appears
// first, then the branch for the type hides or freezes what belongs to work alone. In the other
// order, the first loop would bring back any hidden piece that is also in the list.
void CBuilding::SetUpWorkLayers() {
    for (Lark::CDrawableObject* const object : shownWhenBuilt) {
        ShowOpaque(object);
    }
    if (!settings.canBeSelectedWhenBuilded) {
        board->DeselectObject(this);
    }
    // Called for a building of any type, as nothing here checks for a dam first.
    board->OnDamBuilt(this);
    if (baseType == "sawmill_work") {
        for (const char* name : {names::Sawmill::kSawdust, names::Sawmill::kSmoke}) {
            if (Lark::CDrawableObject* const object = Find(name)) {
                StopEmitterAndHide(object);
                // StartSawmill starts these emitters itself before it shows the objects, so they
                // do not depend on visibility to begin.
                object->SetEmitterFollowsVisibility(false);
            }
        }
        Hide(Find(names::Sawmill::kWood));
        for (const char* name : {names::Sawmill::kMotor, names::Sawmill::kDoorLeft, names::Sawmill::kDoorRight}) {
            // Speed 0 freezes them where they stand. StartSawmill sets the motor back to 1, while
            // the doors are given their animations anew.
            SetSpeed(Find(name), 0);
        }
    } else if (baseType == "gold_mine") {
        const bool upgraded = level >= 2;
        if (Lark::CDrawableObject* const lamp =
                    Find(upgraded ? names::GoldMine::kLampLevel2 : names::GoldMine::kLamp)) {
            // Made transparent and not hidden, because StartGoldMine fades the lamp in from the
            // alpha it has at that moment.
            lamp->SetAlpha(0);
        }
        Hide(Find(names::GoldMine::kGoldBarrow));
        if (upgraded) {
            Hide(Find(names::GoldMine::kGoldBarrow2));
        }
        // Two names below level 2, four from level 2 on, where the second barrow and its gold come
        // in.
        std::vector<const char*> barrows = {names::GoldMine::kBarrow, names::GoldMine::kGoldBarrow};
        if (upgraded) {
            barrows.insert(barrows.end(), {names::GoldMine::kBarrow2, names::GoldMine::kGoldBarrow2});
        }
        for (const char* name : barrows) {
            if (Lark::CDrawableObject* const barrow = Find(name)) {
                barrow->SetSmoothPosition(true);
            }
        }
    } else if (baseType == "coal_mine") {
        SetUpCoalMine();
    } else if (baseType == "farm") {
        for (const char* crop : names::Farm::kCrops) {
            // Several objects may carry the same crop name, so all of them are fetched and not
            // just one.
            for (Lark::CDrawableObject* const object : FindAll(crop)) {
                Hide(object);
            }
        }
    } else if (baseType == "pigsty") {
        if (Lark::CDrawableObject* const smoke = Find(names::Pigsty::kSmoke)) {
            smoke->StopEmitter();
        }
        for (const char* pig : names::Pigsty::kPigs) {
            Hide(Find(pig));
        }
    } else if (baseType == "golden_foundry") {
        if (Lark::CDrawableObject* const furnace = Find(names::Foundry::kFurnace);
            furnace != nullptr && furnace->GetAnimation() != nullptr) {
            // The furnace rests on its last frame with looping off. BeginConcentrateWork turns
            // looping back on, and StopFoundry turns it off again.
            furnace->GetAnimation()->GoToLastFrame();
            furnace->GetAnimation()->SetLooped(false);
        }
        for (const char* name : {names::Foundry::kFire, names::Foundry::kSmoke}) {
            if (Lark::CDrawableObject* const object = Find(name)) {
                object->StopEmitter();
            }
        }
        for (const char* gold : names::Foundry::kGold) {
            Hide(Find(gold));
        }
    } else if (baseType == "elevator") {
        for (const char* name :
             {names::Elevator::kBag, names::Elevator::kSmoke, names::Elevator::kDust, names::Elevator::kFinish}) {
            Hide(Find(name));
        }
    } else if (baseType == "sawmill_money") {
        SetSpeed(Find(names::SawmillMoney::kSaw), 0);
        Hide(Find(names::SawmillMoney::kWoods1));
        Hide(Find(names::SawmillMoney::kWoods2));
        // The result is not needed: the call is made for the name it writes on the carpenter.
        FindFixed(names::SawmillMoney::kCarpenter);
    }
    // Tested on typeName and outside the chain above, so it comes on top of whichever baseType
    // branch has run.
    if (typeName == "water_pump") {
        SetUpWaterPump(layoutBoard.get(), true);
    }
}

void CBuilding::SetUpCoalMine() {
    const char* const name = level >= 2 ? names::CoalMine::kMechanismLevel2 : names::CoalMine::kMechanism;
    // Held still until StartCoalMine sets the speed back to 1. The mechanism object differs by
    // level, so set-up, start and stop each choose its name by the same test, level 2 or more.
    SetSpeed(FindFixed(name), 0);
    if (Lark::CDrawableObject* const coal = Find(names::CoalMine::kCoal)) {
        coal->SetEmitterFollowsVisibility(true);
        coal->StopEmitter();
    }
}

// A neighbor has no construction layout: the figure just turns to the worker who came. Other
// buildings swap their layout for that of the current stage, and the steps after the load work on
// objects of the new layout.
void CBuilding::StartBuilding(CWorldPerson* worker) {
    if (baseType == "neighbor") {
        TurnNeighborTo(worker);
        return;
    }
    // Has to come before the load, so that it acts on the layout being left and not on the new
    // one.
    FadeOutLayout();
    // The first stage, and a building with a single stage, use the plain name. In a building of
    // several stages, buildStage 1 gives "building_process_2".
    const bool laterStage = settings.buildCountToBuild != 1 && buildStage > 0;
    LoadLayoutBoard(LayoutPath(laterStage ? Lark::Format("building_process_%i", buildStage + 1) : "building_process"));
    if (settings.workersToBuildCount == 1) {
        KeepNearestActionObjectTo(worker);
    }
    if (typeName == "gold_mine") {
        // The construction layout is searched for a barrow of its own, so the flag is set here as
        // well as in SetUpWorkLayers.
        if (Lark::CDrawableObject* const barrow = Find(names::GoldMine::kBarrow)) {
            barrow->SetSmoothPosition(true);
        }
    }
    if (typeName == "water_pump") {
        SetUpWaterPump(layoutBoard.get(), true);
    }
}

void CBuilding::TurnNeighborTo(const CWorldPerson* worker) {
    Lark::CDrawableObject* const figure = FindFixed(names::Neighbor::kFigure);
    if (figure == nullptr || worker == nullptr) {
        return;
    }
    // Where the figure stands on the level.
    const CFloatPoint offset = layoutBoard->GetScrollOffset();
    // This position is relative to the layout, and adding the scroll offset makes it comparable
    // with the worker's. Half the frame height moves the point to the figure's middle: with y 100,
    // offset 200 and height 60 it is 330, so a worker at y 300 gives a difference of -30.
    const CFloatPoint at = figure->GetPosition();
    const float height = static_cast<float>(figure->GetFrameHeight());
    const int32_t direction = Lark::GetDirection(worker->GetPosition().x - (at.x + offset.x),
                                                 worker->GetPosition().y - (at.y + offset.y + height / 2), false);
    std::string facing = "right";
    if (direction == kLeft) {
        // Left has no picture of its own: facing stays "right" and the figure is mirrored. Down
        // and up each choose their own image.
        figure->SetScale(-1, 1);
    } else if (direction == kDown) {
        facing = "down";
    } else if (direction == kBuildingLooksUp) {
        facing = "up";
    }
    figure->ChangeImage(names::Neighbor::kTrade + facing + names::Neighbor::kTradeFrame, 0, false, true);
}

// A neighbor leaves the scene when dealt with, so the figure is faded out and hidden; any other
// building goes to its idle layout.
void CBuilding::FinishBuildingLook() {
    if (typeName != "neighbor") {
        LoadIdleLayout();
        return;
    }
    Lark::CDrawableObject* const figure = FindFixed(names::Neighbor::kFigure);
    if (figure == nullptr) {
        return;
    }
    if (board->GetLevelNumber() == names::Neighbor::kDynamiteLevel) {
        figure->ChangeImage(names::Neighbor::kBoom, 0, false, true);
        // The fade waits for the sequence to end, so the sequence must not loop and has to begin
        // at frame 0.
        figure->SetLooped(false);
        figure->SetFrameIndex(0);
        figure->fadeOutWhenSequenceEnds = true;
    } else {
        figure->FadeOut(kNeighborFadeStep, 0);
    }
    // Applies to both ways out: the fade that follows the explosion and the plain one.
    figure->hideWhenFadedOut = true;
}

// Works on objects of the level, not of the building's layout. The unlit dynamite fades out while
// the lit one fades in, with the same step and delay, so that one passes into the other.
void CBuilding::LightNeighborDynamite() {
    if (baseType != "neighbor" || board->GetLevelNumber() != names::Neighbor::kDynamiteLevel) {
        return;
    }
    Lark::CBaseBoard* const level = board->GetSceneBoard();
    if (level == nullptr) {
        return;
    }
    FadeOut(level->FindObjectByName(names::Neighbor::kDynamite), kDynamiteFadeStep, kDynamiteDelay);
    if (Lark::CDrawableObject* const lit = level->FindObjectByName(names::Neighbor::kLitDynamite)) {
        lit->Show();
        // Starts from nothing, so that the lit dynamite stays unseen through the delay. The FadeIn
        // helper above takes no delay, hence the direct call.
        lit->SetAlpha(0);
        lit->FadeIn(kDynamiteFadeStep, kDynamiteDelay, false);
    }
}

// Begins the look of work and fixes workersInside for it. Most of the named types animate pieces
// of the layout already loaded, and StopWorkAnimations later undoes this by the same type names.
void CBuilding::StartWorkAnimations(CWorldPerson* worker) {
    workersInside = board->CountBusyPersonsAt(this);
    // No more workers count than there are resources to give: three busy workers with a setting of
    // 2 make 2. A setting below 1 means no cap.
    if (settings.spawnResourceCountBeforeEmpty >= 1) {
        workersInside = std::min(workersInside, settings.spawnResourceCountBeforeEmpty);
    }
    if (typeName == "water_pump") {
        StartPump();
    } else if (baseType == "sawmill_work") {
        StartSawmill();
    } else if (baseType == "gold_mine") {
        StartGoldMine();
    } else if (baseType == "coal_mine") {
        StartCoalMine();
    } else if (baseType == "pigsty") {
        if (Lark::CDrawableObject* const smoke = Find(names::Pigsty::kSmoke)) {
            smoke->StartEmitter();
            ShowOpaque(smoke);
        }
        for (const char* name : names::Pigsty::kPigs) {
            if (Lark::CDrawableObject* const pig = Find(name)) {
                FadeIn(pig, kPigFadeInStep);
                // The pig hides by itself once its single run is over; StopPigsty fades it out as
                // well when work stops.
                ReplayOnce(pig);
            }
        }
    } else if (baseType == "sawmill_money") {
        StartSawmillMoney(worker);
    } else if (baseType == "indian_hut") {
        if (Lark::CDrawableObject* const trader = FindFixed(names::IndianHut::kTrader)) {
            trader->ChangeImage(names::IndianHut::kTrading, 0, false, true);
        }
    } else if (baseType != "farm" && baseType != "golden_foundry" && baseType != "elevator" &&
               baseType != "gold_river" && baseType != "luggage") {
        // Types with no branch of their own swap the whole layout. Those excluded in the condition
        // keep the one they have; the foundry and the elevator get their working look from
        // BeginConcentrateWork.
        LoadLayoutBoard(LayoutPath("work"));
    }
}

void CBuilding::StartSawmill() {
    for (const char* name : {names::Sawmill::kSawdust, names::Sawmill::kSmoke}) {
        if (Lark::CDrawableObject* const object = Find(name)) {
            object->StartEmitter();
            ShowOpaque(object);
        }
    }
    SetSpeed(Find(names::Sawmill::kMotor), 1);
    if (Lark::CDrawableObject* const wood = Find(names::Sawmill::kWood)) {
        FadeIn(wood, kWoodFadeInStep);
        wood->SetAlpha(255);
        wood->SetAnimation(names::Sawmill::kWoodAnimation, true, true);
        // StopSawmill turns the wood's looping off, and this request then hides the wood at the
        // end of that run.
        wood->HideWhenAnimationEnds();
        wood->SetHighlightTarget(0);
    }
    if (Lark::CDrawableObject* const door = Find(names::Sawmill::kDoorRight)) {
        door->SetAnimation(names::Sawmill::kDoorRightAnimation, true, true);
    }
    if (Lark::CDrawableObject* const door = Find(names::Sawmill::kDoorLeft)) {
        door->SetAnimation(names::Sawmill::kDoorLeftAnimation, true, true);
    }
}

void CBuilding::StartGoldMine() {
    FadeIn(Find(level >= 2 ? names::GoldMine::kLampLevel2 : names::GoldMine::kLamp), kSlowFadeStep);
    // Both barrows use the same animation, which differs only for a mirrored building.
    const std::string path =
            GoldMineAnimation(isMirror ? names::GoldMine::kBarrowWorkMirror : names::GoldMine::kBarrowWork);
    PlayLookOnceThenHide(Find(names::GoldMine::kBarrow), path);
    if (TwoBarrows()) {
        PlayLookOnceThenHide(Find(names::GoldMine::kBarrow2), path);
    }
}

void CBuilding::StartCoalMine() {
    const bool upgraded = level >= 2;
    Lark::CDrawableObject* const mechanism =
            FindFixed(upgraded ? names::CoalMine::kMechanismLevel2 : names::CoalMine::kMechanism);
    if (mechanism == nullptr) {
        return;
    }
    mechanism->ChangeImage(upgraded ? names::CoalMine::kStartLevel2 : names::CoalMine::kStart, 0, false, true);
    // Begins the start-up from its first frame, whatever frame an earlier stop left the mechanism
    // on, and undoes the speed of 0 from SetUpCoalMine.
    mechanism->SetFrameIndex(0);
    mechanism->SetSpeed(1);
    mechanism->SetLooped(true);
    // The work sequence waits behind the start-up one. StopCoalMine counts on this and clears the
    // queue if the start-up is still showing.
    mechanism->QueueSequence(upgraded ? names::CoalMine::kWorkLevel2 : names::CoalMine::kWork, false, true);
}

void CBuilding::StartSawmillMoney(CWorldPerson* worker) {
    SetSpeed(Find(names::SawmillMoney::kSaw), 1);
    Lark::CDrawableObject* const carpenter = FindFixed(names::SawmillMoney::kCarpenter);
    // Stays 0 when there is no carpenter, and the woods then keep their own speed.
    float frameTime = 0;
    if (carpenter != nullptr) {
        carpenter->ChangeImage(names::SawmillMoney::kSawing, 0, false, true);
        frameTime = carpenter->GetFrameTime() * names::SawmillMoney::kWoodsFrameFactor;
    }
    for (const auto& [name, path] : {std::pair{names::SawmillMoney::kWoods2, names::SawmillMoney::kWoods2Animation},
                                     std::pair{names::SawmillMoney::kWoods1, names::SawmillMoney::kWoods1Animation}}) {
        Lark::CDrawableObject* const woods = Find(name);
        if (woods == nullptr) {
            continue;
        }
        woods->Show();
        woods->SetAnimation(path, true, true);
        CAnimation* const animation = woods->GetAnimation();
        // Fits the woods to the carpenter's saw strokes. For example, at 20 frames per second and
        // a frameTime of 0.1, the speed is 1 / (20 * 0.1) = 0.5, which makes 10 frames a second.
        // The test also keeps the division away from zero.
        if (frameTime > 0 && animation->GetFps() > 0) {
            // One animation frame lasts frameTime seconds.
            animation->SetSpeed(1.0f / (animation->GetFps() * frameTime));
        }
    }
    if (worker != nullptr) {
        worker->QueueStayUp();
    }
}

// With forGood false a production cycle has ended and its product may be shown; with true the work
// is over and the pieces only wind down. Some types, such as the pigsty, make no difference
// between the two.
void CBuilding::StopWorkAnimations(bool forGood, CWorldPerson* worker) {
    if (isLuggage) {
        return;
    }
    if (typeName == "water_pump") {
        StopPump();
    } else if (baseType == "sawmill_work") {
        StopSawmill(forGood, worker);
    } else if (baseType == "gold_mine") {
        StopGoldMine(forGood);
    } else if (baseType == "coal_mine") {
        StopCoalMine(forGood);
    } else if (baseType == "farm") {
        if (!forGood) {
            for (const char* crop : names::Farm::kCrops) {
                for (Lark::CDrawableObject* const object : FindAll(crop)) {
                    // The crops were hidden by SetUpWorkLayers. Each finished cycle shows them for
                    // one run, after which they hide again.
                    ShowOpaque(object);
                    ReplayOnce(object);
                }
            }
        }
    } else if (baseType == "pigsty") {
        StopPigsty();
    } else if (baseType == "golden_foundry") {
        StopFoundry(forGood);
    } else if (baseType == "elevator") {
        StopElevator(forGood);
    } else if (baseType == "sawmill_money") {
        SetSpeed(Find(names::SawmillMoney::kSaw), 0);
        for (const char* name : {names::SawmillMoney::kWoods1, names::SawmillMoney::kWoods2}) {
            if (Lark::CDrawableObject* const woods = Find(name)) {
                // Looping goes off first, so that the run now playing can end and the woods hide
                // with it.
                StopLooping(woods);
                woods->HideWhenAnimationEnds();
            }
        }
        if (Lark::CDrawableObject* const carpenter = FindFixed(names::SawmillMoney::kCarpenter)) {
            carpenter->ChangeImage(names::SawmillMoney::kStanding, 0, false, true);
        }
    } else if (baseType == "indian_hut") {
        if (Lark::CDrawableObject* const trader = FindFixed(names::IndianHut::kTrader)) {
            trader->ChangeImage(names::IndianHut::kStanding, 0, false, true);
        }
    } else if (baseType != "gold_river") {
        // The counterpart of loading the "work" layout: types with no branch of their own return
        // to the idle one.
        LoadIdleLayout();
    }
}

void CBuilding::StopSawmill(bool forGood, CWorldPerson* worker) {
    if (forGood) {
        // Raises the speed of the whole layout, so the motor must be set to 0 after this, as the
        // last line does. The other way round it would be running again at 3.
        layoutBoard->SetAnimationSpeedAll(kSawmillWindDownSpeed);
    } else if (CWorldPerson* const person = WorkingPerson(worker)) {
        person->PauseWork();
    }
    if (Lark::CDrawableObject* const wood = Find(names::Sawmill::kWood)) {
        StopLooping(wood);
        if (!forGood) {
            // Between cycles the wood fades away. At the end for good it is left to finish its run
            // at the raised speed.
            wood->FadeOut(kSlowFadeStep, 0);
        }
    }
    StopLooping(Find(names::Sawmill::kDoorLeft));
    StopLooping(Find(names::Sawmill::kDoorRight));
    StopEmitterAndHide(Find(names::Sawmill::kSawdust));
    StopEmitterAndHide(Find(names::Sawmill::kSmoke));
    SetSpeed(Find(names::Sawmill::kMotor), 0);
}

void CBuilding::StopGoldMine(bool forGood) {
    const char* const endName = isMirror ? names::GoldMine::kBarrowEndMirror : names::GoldMine::kBarrowEnd;
    const std::string endPath = GoldMineAnimation(endName);
    // At the end of a cycle the gold barrow plays its run and hides, while the plain barrow plays
    // its end animation and stays in view.
    if (!forGood) {
        const std::string goldPath =
                GoldMineAnimation(isMirror ? names::GoldMine::kGoldProduceMirror : names::GoldMine::kGoldProduce);
        PlayLookOnceThenHide(Find(names::GoldMine::kGoldBarrow), goldPath);
        if (Lark::CDrawableObject* const barrow = Find(names::GoldMine::kBarrow)) {
            barrow->Show();
            barrow->PlayAnimation(endPath, false, true, false);
        }
        if (TwoBarrows()) {
            PlayLookOnceThenHide(Find(names::GoldMine::kGoldBarrow2), goldPath);
            if (Lark::CDrawableObject* const barrow = Find(names::GoldMine::kBarrow2)) {
                barrow->Show();
                barrow->PlayAnimation(endPath, false, true, false);
            }
        }
        return;
    }
    FadeOut(Find(level >= 2 ? names::GoldMine::kLampLevel2 : names::GoldMine::kLamp), kSlowFadeStep);
    const auto windDown = [&](const char* name) {
        Lark::CDrawableObject* const barrow = Find(name);
        if (barrow == nullptr) {
            return;
        }
        const CAnimation* const animation = barrow->GetAnimation();
        // A barrow already on the end animation, as after a finished cycle, is left alone so that
        // it does not play that animation twice. The comparison uses the bare name, without folder
        // or extension.
        if (animation == nullptr || animation->GetName() != endName) {
            barrow->Show();
            // Queued and not played at once, so the barrow can finish the run it is in.
            barrow->QueueAnimation(endPath, false, 0, true);
        }
    };
    windDown(names::GoldMine::kBarrow);
    if (TwoBarrows()) {
        windDown(names::GoldMine::kBarrow2);
    }
}

void CBuilding::StopCoalMine(bool forGood) {
    const bool upgraded = level >= 2;
    Lark::CDrawableObject* const mechanism =
            FindFixed(upgraded ? names::CoalMine::kMechanismLevel2 : names::CoalMine::kMechanism);
    if (mechanism == nullptr) {
        return;
    }
    if (!forGood) {
        // The stop sequence plays once from its first frame and is not followed by another.
        mechanism->ChangeImage(upgraded ? names::CoalMine::kStopLevel2 : names::CoalMine::kStop, 0, false, true);
        mechanism->SetLooped(false);
        mechanism->SetFrameIndex(0);
        return;
    }
    const std::string start = upgraded ? names::CoalMine::kStartLevel2 : names::CoalMine::kStart;
    // Work ended before the start-up gave way to the work sequence, so dropping the queued one is
    // enough to keep it from following.
    if (Lark::PathsEqual(mechanism->GetImagePath(), start)) {
        mechanism->ClearQueuedSequence();
        return;
    }
    mechanism->ChangeImage(start, 0, false, true);
    mechanism->SetLooped(false);
    // Rests on the last frame of the start-up sequence, without looping.
    mechanism->SetFrameIndex(static_cast<float>(mechanism->GetLastFrameIndex()));
}

void CBuilding::StopPigsty() {
    LetDieOut(Find(names::Pigsty::kSmoke));
    for (const char* pig : names::Pigsty::kPigs) {
        FadeOut(Find(pig), kSlowFadeStep);
    }
}

void CBuilding::StopFoundry(bool forGood) {
    StopLooping(Find(names::Foundry::kFurnace));
    LetDieOut(Find(names::Foundry::kFire));
    LetDieOut(Find(names::Foundry::kSmoke));
    // Gold appears only for a finished cycle; when work ends for good the fire and smoke just die
    // out.
    if (!forGood) {
        for (const char* name : names::Foundry::kGold) {
            if (Lark::CDrawableObject* const gold = Find(name)) {
                ShowOpaque(gold);
                ReplayOnce(gold);
            }
        }
    }
}

void CBuilding::StopElevator(bool forGood) {
    FadeOut(Find(names::Elevator::kBag), kSlowFadeStep);
    FadeOut(Find(names::Elevator::kDust), kSlowFadeStep);
    // The smoke lingers: its fade begins after a delay of 2, while the bag and the dust start
    // fading at once.
    FadeOut(Find(names::Elevator::kSmoke), kSlowFadeStep, kElevatorSmokeDelay);
    if (!forGood) {
        if (Lark::CDrawableObject* const finish = Find(names::Elevator::kFinish)) {
            ShowOpaque(finish);
            finish->SetEmitterFollowsVisibility(false);
            // The finishing effect is started anew for each completed cycle, even if its emitter
            // has run before.
            finish->RestartEmitter();
        }
    }
}

// Marks the building as working and then gives it the working look. This is where the foundry and
// the elevator come to life, since StartWorkAnimations passes them over.
void CBuilding::BeginConcentrateWork() {
    state = CBuildingState::Working;
    if (typeName == "golden_foundry") {
        if (Lark::CDrawableObject* const furnace = Find(names::Foundry::kFurnace);
            furnace != nullptr && furnace->GetAnimation() != nullptr) {
            furnace->GetAnimation()->SetLooped(true);
        }
        for (const char* name : {names::Foundry::kFire, names::Foundry::kSmoke}) {
            if (Lark::CDrawableObject* const object = Find(name)) {
                object->StartEmitter();
            }
        }
    } else if (baseType == "elevator") {
        for (const char* name : {names::Elevator::kBag, names::Elevator::kSmoke, names::Elevator::kDust}) {
            FadeIn(Find(name), kSlowFadeStep);
        }
    } else {
        // Loads a new layout, so objects found in the former one should be looked up again.
        LoadLayoutBoard(LayoutPath("work"));
    }
}
