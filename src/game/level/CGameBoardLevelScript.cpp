// How a level reacts to what the player finishes: completed buildings, level 8's dam and the
// burning forest's fires.

#include "framework/core/Truncate.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/NameTables.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

constexpr const char* kResearchPoint = "research_point";
constexpr const char* kGoldMine = "gold_mine";
// The count is tested with >=, so a fourth finished research point on level 1 passes as well and
// calls RevealGoldDust again; that method has to cope with the repeat.
constexpr int32_t kGoldDustResearchPoints = 3;
constexpr float kFarmFadeDelay = 3.5f;
constexpr float kObstructionFadeDelay = 4.5f;
constexpr float kSwampFadeStep = 0.5f;
constexpr float kFireSoundFadeSpeed = 1.0f;

// Reads the link that FindResearchTargets or CreateProducers stored at the level start, so it
// gives a useful answer only after both have run. A point with a null target finds nothing, and
// the null test has to stay ahead of the type comparison.
bool ResearchFinds(const CBuilding* building, const char* targetType) {
    return building->baseType == kResearchPoint && building->researchTarget != nullptr &&
           building->researchTarget->baseType == targetType;
}

}  // namespace

// Runs the reactions in a fixed order: routes first, then the tutorial and the level's own
// reaction, then the jobs, and the new sheriff last. Because AddSheriff comes after both loops
// over persons, the sheriff it creates gets neither a route check nor a job cancel from this call.
void CGameBoard::OnBuildingCompleted(CBuilding* building) {
    // By index, reading the size again: a sheriff may join the persons while they update.
    for (size_t index = 0; index < persons.size(); ++index) {
        persons[index]->CheckRouteRestored();
    }
    HideTutorialArrow();
    if (tutorialRunning && !tutorialBuildingStep && building->baseType == "obstruction" && !researchTutorialShown) {
        researchTutorialShown = true;
        // The dialog's arrow and target join it once the hint search exists.
        ReplaceGameDialog("data/game_dialogs/tutorial_research_point.xml");
    }
    ReactToCompletedBuilding(building);
    for (size_t index = 0; index < persons.size(); ++index) {
        // Jobs are matched by address, and the loop runs on after a match, so several persons
        // working on the same building are all released.
        if (persons[index]->GetJob() == building) {
            persons[index]->CancelJob();
        }
    }
    if (building->baseType == "sheriff_house") {
        AddSheriff(building);
    }
}

// Shared by OnBuildingCompleted and by CreateSheriffs at the level start. It appends to persons,
// which can reallocate the vector, so a caller must not hold an iterator into persons across this
// call.
void CGameBoard::AddSheriff(CBuilding* house) {
    hasSheriff = true;
    auto sheriff = std::make_unique<CPerson>(this, nullptr, "sheriff", nullptr);
    // A house without interaction points puts the sheriff at its own position; otherwise the first
    // point is used. Calling front() on an empty list would be undefined, hence the test.
    const CFloatPoint place =
            house->interactionPoints.empty() ? CFloatPoint{house->posX, house->posY} : house->interactionPoints.front();
    sheriff->SetPosition(place.x, place.y);
    persons.push_back(std::move(sheriff));
}

// The opened dialogs' phrase arrows and targets join them with the dialogs' phrases.
void CGameBoard::ReactToCompletedBuilding(CBuilding* building) {
    const std::string& type = building->baseType;
    // On a replay with a stored result this is false, which silences the dialogs below. The gold
    // dust of level 1 is still revealed, because that call stands outside the test.
    const bool unfinished = IsLevelUnfinished();
    // Reactions shown once per level: the first one that applies sets the flag.
    const auto once = [this, unfinished](bool applies) {
        // The flag is spent only when all three tests pass. On level 5, a research point over a
        // coal mine gives applies = false and leaves levelDialogShown clear, so a later point over
        // the hidden gold mine can still open its dialog.
        if (!unfinished || !applies || levelDialogShown) {
            return false;
        }
        levelDialogShown = true;
        return true;
    };
    switch (levelNumber) {
        case 1:
            // The type test keeps other buildings finished after the third point from reaching
            // RevealGoldDust, which needs the position of a research point to look under.
            if (type == kResearchPoint && CountBuiltOfType(kResearchPoint) >= kGoldDustResearchPoints) {
                RevealGoldDust(building);
                if (unfinished) {
                    ReplaceGameDialog("data/game_dialogs/tutorial_last_research_point.xml");
                }
            }
            break;
        case 2:
            // A second research point fails once() and falls through to the gold_river test, which
            // it fails too, so nothing opens. The gold_river dialog does not use the flag and can
            // therefore follow the first dialog in the same level.
            if (once(type == kResearchPoint)) {
                ReplaceGameDialog("data/game_dialogs/level_2_dialog_gold_river.xml");
            } else if (unfinished && type == "gold_river") {
                ReplaceGameDialog("data/game_dialogs/level_2_dialog_gold_river_builded.xml");
            }
            break;
        case 5:
            if (once(ResearchFinds(building, "hidden_goldmine"))) {
                ReplaceGameDialog("data/game_dialogs/level_5_dialog_gold_mine.xml");
            }
            break;
        case 6:
            if (once(type == kGoldMine)) {
                ReplaceGameDialog("data/game_dialogs/tutorial_add_worker_in_mine.xml");
            }
            break;
        case 7: {
            // The bridge is looked up only when a hole is finished. For other types the pointer
            // stays null, and the && in the next test then skips ChooseWorkPoint.
            CBuilding* const bridge = type == "hole" ? FindBuildingByType("bridge_rope") : nullptr;
            if (once(bridge != nullptr && ChooseWorkPoint(bridge, nullptr, 0) != nullptr)) {
                ReplaceGameDialog("data/game_dialogs/tutorial_bridge_rope.xml");
            }
            break;
        }
        case 11:
            if (once(type == kGoldMine)) {
                ReplaceGameDialog("data/game_dialogs/level_11_upgrade_dialog.xml");
            }
            break;
        case 16:
            if (once(ResearchFinds(building, "coal_mine"))) {
                ReplaceGameDialog("data/game_dialogs/level_16_dialog_coalmine.xml");
            }
            break;
        case 19:
            // There is no type test here: on an unfinished level 19 each completed building leads
            // to the foundry check, which has to decide for itself.
            if (unfinished) {
                CheckGoldenFoundryDialog();
            }
            break;
        default:
            break;
    }
}

// Looks for the gold_dust object whose hit rectangle holds the research point's position, cut to
// whole pixels, and turns it into a building in the same steps as CreateBuildings. It stops at the
// first match; with no match it changes nothing.
void CGameBoard::RevealGoldDust(CBuilding* researchPoint) {
    const int32_t x = TruncateToInt(researchPoint->posX);
    const int32_t y = TruncateToInt(researchPoint->posY);
    for (CDrawableObject* const object : objects) {
        if (object->GetName() != "gold_dust" || !object->GetHitRect(0, 0).Contains(x, y)) {
            continue;
        }
        // A fourth research point finds the dust already a building; a second one would replace
        // it under the lists that name it.
        if (buildings.contains(object)) {
            return;
        }
        auto dust = std::make_unique<CBuilding>(object, "gold_dust", "stay", this);
        object->SetDrawnByOwner(true);
        object->SetCollidable(true);
        object->ownerDrawnNotHit = false;
        dust->FadeInLayoutBoard(0);
        // The raw pointer has to be taken before the move on the next line, because dust is null
        // afterwards. The buildings map owns the object and buildingOrder merely refers to it.
        buildingOrder.push_back(dust.get());
        buildings[object] = std::move(dust);
        return;
    }
}

// A missing profile counts as unfinished, so the level's dialogs are shown then. The null result
// pointer means that only the existence of a result is asked for.
bool CGameBoard::IsLevelUnfinished() const {
    return profile == nullptr || !profile->GetLevelResult(levelNumber, nullptr);
}

void CGameBoard::ReplaceGameDialog(const std::string& path) {
    gameDialog = OpenGameDialog(path);
}

// Undoes what SetUpLevelSpecials did on level 8: the buildings disabled there are enabled here.
// The two methods must select the same buildings, or some would stay disabled after the dam is
// built.
void CGameBoard::OnDamBuilt(CBuilding* building) {
    if (!PathsEqual(boardPath, "data/levels/level_8.xml") || building->baseType != "dam") {
        return;
    }
    if (CDrawableObject* const swamp = FindObjectByName("swamp")) {
        swamp->FadeOut(kSwampFadeStep, 0);
    }
    for (CBuilding* const other : buildingOrder) {
        const CFloatPoint at = other->sceneObject->GetPosition();
        const int32_t x = TruncateToInt(at.x);
        const int32_t y = TruncateToInt(at.y);
        // These inclusive bounds on truncated numbers match the float test in SetUpLevelSpecials.
        // A position of x = 659.7 becomes 659 and is inside here, and it is below 660 there; x =
        // 660 is outside in both.
        const bool inDamArea = x >= 450 && x <= 659 && y >= 330 && y <= 469;
        // Farms come back wherever they stand, while obstructions and fallen trees must also lie
        // in the dam area, as when they were disabled.
        if (other->baseType == "farm") {
            other->SetEnabled(true);
            other->FadeInLayoutBoard(kFarmFadeDelay);
        } else if ((other->baseType == "obstruction" || other->baseType == "fallen_tree") && inDamArea) {
            other->SetEnabled(true);
            other->FadeInLayoutBoard(kObstructionFadeDelay);
        }
    }
}

void CGameBoard::OnFirePutOut(float x, float y) {
    // Counted before the sound is chosen, so the first fire sees 1 and fades fire_1, and later
    // fires see 2 or more and fade fire_2.
    ++firesPutOut;
    FadeSoundsByPath(firesPutOut == 1 ? "sounds/level_39_fire/fire_1" : "sounds/level_39_fire/fire_2", true, 0,
                     kFireSoundFadeSpeed);
    UpdateGoals(x, y, false);
}

}  // namespace Lark
