// The level's drawing: the world in its scene layers and sorted by depth, the bars and overlays of
// its objects, and the overlay above the widget tree. The HUD, the tooltips and the debug view
// have files of their own.

#include <algorithm>
#include <limits>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CMinigamePerson.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CButterfly.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CDrawWayPoint.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSortedObject.h"
#include "game/world/CWayPathPreview.h"
#include "game/world/DepthSortedDraw.h"

namespace Lark {

namespace {

// Draws a running level from back to front and ties marked effect layers to buildings. Draw puts
// the scene layers of CBaseBoard down first, then the depth-sorted world, then bars, overlays and
// the HUD, so each step covers the ones before it. DrawOverlay is a second pass with its
// translation reset to zero. PredrawPersons and DrawWorld share drawnScratch, which keeps a person
// already drawn with a building's layout from being gathered again. LinkLevelEffectsToBuildings
// draws nothing and needs buildingOrder to be filled before it runs.
constexpr int32_t kLevelWonDialogId = 0;
constexpr const char* kShownOnBuild = "enable_when_building_builded";
constexpr const char* kShownOnBuildStart = "enable_when_building_start_builded";
constexpr const char* kHiddenOnBuildStart = "disable_when_building_start_builded";

}  // namespace

void CGameBoard::Draw(Graphics* g) {
    // The loading screen is painted by DrawOverlay, so this pass only queues the overlay and
    // leaves the world undrawn.
    if (loadScreenShown) {
        QueueOverlay(0);
        return;
    }
    CBaseBoard::Draw(g);
    DrawWorld(g);
    DrawOverObjects(g);
    DrawButterflies(g);
    DrawUpgradeButtons(g);
    DrawProgressBars(g);
    DrawBuildingOverlays(g);
    DrawPlaneAndParcels(g);
    DrawWeather(g);
    DrawHud(g);
    // The extras are left out while the won dialog is open. Without an app or a widget manager no
    // dialog can be found and they are drawn; the null tests come first because GetDialog is
    // called through both pointers.
    if (gAppBase == nullptr || gAppBase->GetWidgetManager() == nullptr ||
        gAppBase->GetWidgetManager()->GetDialog(kLevelWonDialogId) == nullptr) {
        DrawExtras(g, 1);
    }
    DrawHireProgress(g);
    DrawIndianHutTradeProgress(g);
    DrawSawmillTradeProgress(g);
    DrawAbilityButtons(g);
    DrawGameDialogArrow(g);
    if (tutorialArrow != nullptr) {
        tutorialArrow->DrawDirect(g, this);
    }
    DrawWorldTooltips(g);
    DrawDebugView(g);
}

void CGameBoard::DrawOverlay(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    // Drops any translation left on g, so that the loading screen and all the layers below are
    // placed from the same origin.
    g->translateX = 0;
    g->translateY = 0;
    if (loadScreenShown) {
        DrawLoadingScreen(g);
        return;
    }
    DrawSpawnedResources(g);
    DrawFloatingTexts(g);
    DrawFlyingIcons(g);
    DrawGameDialog(g);
    DrawCommandTooltips(g);
    DrawShortagePanels(g);
    DrawButtonLabels(g);
    if (clickToStart != nullptr) {
        clickToStart->DrawDirect(g, this);
    }
    // What the base class draws here covers the texts, panels and the start sign above, while the
    // goal effects and the dialog shade still lie over it.
    CBaseBoard::DrawOverlay(g);
    DrawGoalEffects(g);
    DrawDialogShade(g);
    DrawDebugOverlay(g);
}

// Gathers borrowed pointers from all the world's containers into one list and leaves their order
// to DrawDepthSorted. The containers own the objects, so nothing may be removed from them until
// that call returns.
void CGameBoard::DrawWorld(Graphics* g) {
    std::vector<CDrawableDummy*> world;
    for (CBuilding* const building : buildingOrder) {
        world.push_back(building);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        world.push_back(producer.get());
    }
    for (const std::unique_ptr<CPerson>& person : persons) {
        // A person already drawn by PredrawPersons is passed over together with its trail, or it
        // would appear twice.
        if (!drawnScratch.contains(person.get())) {
            world.push_back(person.get());
            // The trail goes into the same list as the person, so its parts are sorted by depth on
            // their own and can fall behind other objects.
            person->AppendTrail(world);
        }
    }
    for (const std::unique_ptr<CMinigamePerson>& customer : minigamePersons) {
        world.push_back(customer.get());
    }
    for (const std::unique_ptr<CSortedSpawnedEmitterInfo>& emitter : sortedEmitters) {
        world.push_back(emitter.get());
    }
    GatherAnimals(world);
    for (const std::unique_ptr<CWayPathPreview>& preview : wayPathPreviews) {
        for (const std::unique_ptr<CDrawWayPoint>& dot : preview->dots) {
            world.push_back(dot.get());
        }
    }
    for (const std::unique_ptr<CSortedObject>& object : sortedObjects) {
        world.push_back(object.get());
    }
    // Emptied after the gathering and before the drawing, so an entry made while DrawDepthSorted
    // runs is kept for the next gathering.
    drawnScratch.clear();
    DrawDepthSorted(g, world);
}

void CGameBoard::DrawOverObjects(Graphics* g) {
    for (CDrawableObject* const object : overObjects) {
        object->DrawDirect(g, this);
    }
}

void CGameBoard::DrawButterflies(Graphics* g) {
    for (const std::unique_ptr<CButterfly>& butterfly : butterflies) {
        butterfly->Draw(g);
    }
}

// Walks buildingOrder instead of the map, so overlapping buttons are drawn in the order of their
// buildings and not of the map's keys.
void CGameBoard::DrawUpgradeButtons(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        if (const auto found = upgradeButtons.find(building);
            found != upgradeButtons.end() && found->second->IsVisible()) {
            found->second->DrawAtOwnPosition(g);
        }
    }
}

// Adds what belongs directly over one scene object. Producers are looked up first, so an object
// entered in both maps is drawn as a producer only; an object in neither gets just the base class
// drawing.
void CGameBoard::DrawAfterObject(Graphics* g, CDrawableObject* object) {
    CBaseBoard::DrawAfterObject(g, object);
    if (const auto producer = producers.find(object); producer != producers.end()) {
        producer->second->DrawOverSceneObject(g);
    } else if (const auto building = buildings.find(object); building != buildings.end()) {
        building->second->DrawOverSceneObject(g);
    }
}

// Draws the persons busy at the building whose layout is this board, so that they appear among
// that layout's layers. A board that no building owns draws nobody.
void CGameBoard::PredrawPersons(Graphics* g, CBaseBoard* board) {
    const auto owner = std::find_if(buildingOrder.begin(), buildingOrder.end(),
                                    [board](const CBuilding* building) { return building->OwnsLayoutBoard(board); });
    if (owner == buildingOrder.end()) {
        return;
    }
    for (CWorldPerson* const busy : GetBusyPersonsAt(*owner)) {
        CPerson* const person = CPerson::Of(busy);
        person->Draw(g);
        // Recorded so that DrawWorld leaves this person out of its list.
        drawnScratch.insert(person);
    }
}

void CGameBoard::DrawProgressBars(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        // The slots come before the bar of the same building, so the bar stays on top of them.
        building->DrawWorkerSlots(g);
        building->DrawProgressBar(g);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        producer->DrawProgress(g);
    }
    for (const std::unique_ptr<CPerson>& person : persons) {
        person->DrawProgressBar(g);
    }
}

void CGameBoard::DrawBuildingOverlays(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        building->DrawOverlays(g);
    }
}

void CGameBoard::DrawGoalEffects(Graphics* g) {
    for (const CLevelGoal& goal : goals) {
        // The effect is null until the goal is reached, and again once AdvanceGoalEffect has let
        // it go.
        if (goal.effect != nullptr) {
            goal.effect->DrawDirect(g, this);
        }
    }
}

// Finds scene objects whose name contains one of the three markers and hands each to the nearest
// building that is not a research point. Objects without a marker are left untouched.
void CGameBoard::LinkLevelEffectsToBuildings() {
    for (CDrawableObject* const object : objects) {
        const std::string& name = object->GetName();
        const char* marker = nullptr;
        // None of the markers contains another, so the order of the tests matters only for a name
        // that holds several; the first one listed then wins.
        for (const char* const candidate : {kShownOnBuild, kShownOnBuildStart, kHiddenOnBuildStart}) {
            if (name.find(candidate) != std::string::npos) {
                marker = candidate;
                break;
            }
        }
        if (marker == nullptr) {
            continue;
        }
        // Cleared before the emitter is tested, so a marked object without an emitter loses its
        // name too. With the marker gone, a second run would not link the same object again.
        object->name.clear();
        if (object->emitter == nullptr) {
            continue;
        }
        const CFloatPoint position = object->GetPosition();
        CBuilding* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (CBuilding* const building : buildingOrder) {
            const float dx = building->posX - position.x;
            const float dy = building->posY - position.y;
            // The squared distance is enough for a comparison and saves the root: an offset of (3,
            // 4) gives 25 and loses to an offset of (0, 4), which gives 16.
            const float distance = dx * dx + dy * dy;
            // The null test accepts the first suitable building at any distance. On a tie the
            // building earlier in buildingOrder is kept.
            if (!building->IsResearchPoint() && (nearest == nullptr || distance < best)) {
                nearest = building;
                best = distance;
            }
        }
        if (nearest == nullptr) {
            continue;
        }
        // Comparing pointers works because marker was copied from these same constants and never
        // points into the name.
        if (marker == kHiddenOnBuildStart) {
            nearest->AddLayerHiddenOnBuildStart(object);
        } else {
            nearest->AddLayerShownOnBuild(object, marker == kShownOnBuildStart);
            // These layers start out hidden; those hidden at the start of building are left as
            // they are.
            object->HideAfter(0);
        }
    }
}

}  // namespace Lark
