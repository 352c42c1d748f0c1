// The town built once its resources are loaded: season, sounds, walking graphs, buildings,
// persons, the tutorial arrow and the train; and the town buildings' own update.

#include <iterator>
#include <string>

#include "game/app/CGameApp.h"
#include "game/app/rules/NameTables.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CTownBoard.h"
#include "game/town/CTownBuilding.h"

namespace Lark {

namespace {

constexpr const char* kTutorialArrowName = "arrow_tutorial";
constexpr const char* kPasserByNames[] = {"man_1", "man_2", "woman_1", "woman_2"};

}  // namespace

void CTownBoard::LevelLoaded() {
    sceneLoaded = true;
    forceRectHits = true;
    if (gUseSeasonVariants && gUseNumberedSpringBack) {
        LoadSeasonBackground();
        gUseNumberedSpringBack = false;
    }
    LoadBoardSounds();
    InitMusic();
    // The graphs must stand before SpawnTownPersons, which looks up home points and starting
    // places in them.
    BuildWayPointGraph(1);
    BuildWayPointGraph(2);
    CreateTownBuildings();
    gUseSeasonVariants = false;
    gUseNumberedSpringBack = false;

    if (gOpenTownInTownMode) {
        gOpenTownInTownMode = false;
        // The fade is set to its end together with the mode, so the town opens in town mode at
        // once, without the cross-fade.
        hudFade = 1;
        townMode = true;
        if (IsLevelUnplayed(1)) {
            arrowPending = true;
        }
    }

    // Filled before the persons are made: with an empty list SpawnTownPersons makes no passers-by.
    passerByNames.assign(std::begin(kPasserByNames), std::end(kPasserByNames));
    SpawnTownPersons();

    // A scene without the arrow leaves this null, which Draw checks. Otherwise it starts hidden
    // and fully transparent.
    tutorialArrow = FindObjectByName(kTutorialArrowName);
    if (tutorialArrow != nullptr) {
        tutorialArrow->HideAfter(0);
        tutorialArrow->SetAlpha(0);
        tutorialArrow->SetDrawnByOwner(true);
    }
    CollectTrain();
}

void CTownBoard::CreateTownBuildings() {
    for (CDrawableObject* const object : objects) {
        std::string name;
        if (!GetTownBuildingByImage(object->GetImagePath(), name)) {
            continue;
        }
        // The building draws it; the mouse still finds it.
        object->SetDrawnByOwner(true);
        object->ownerDrawnNotHit = false;
        // The placeholder stays the key because BuildStore matches its name with the store items.
        townBuildings[object] = std::make_unique<CTownBuilding>(this, object, name);
    }
}

void CTownBoard::UpdateTownBuildings() {
    // The map is ordered by placeholder address, so no building may count on being updated before
    // another.
    for (const auto& [placeholder, building] : townBuildings) {
        building->Update();
    }
}

}  // namespace Lark
