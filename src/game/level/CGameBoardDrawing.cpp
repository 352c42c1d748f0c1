// The level's drawing: the world in its scene layers and sorted by depth, and the overlay above
// the widget tree. The HUD, tooltips and the objects of the later areas are drawn here once the
// level has them.

#include <limits>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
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

constexpr int32_t kLevelWonDialogId = 0;
constexpr const char* kShownOnBuild = "enable_when_building_builded";
constexpr const char* kShownOnBuildStart = "enable_when_building_start_builded";
constexpr const char* kHiddenOnBuildStart = "disable_when_building_start_builded";

}  // namespace

void CGameBoard::Draw(Graphics* g) {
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
    DrawWeather(g);
    DrawHud(g);
    if (gAppBase == nullptr || gAppBase->GetWidgetManager() == nullptr ||
        gAppBase->GetWidgetManager()->GetDialog(kLevelWonDialogId) == nullptr) {
        DrawExtras(g, 1);
    }
    DrawHireProgress(g);
    DrawIndianHutTradeProgress(g);
    DrawSawmillTradeProgress(g);
    DrawAbilityButtons(g);
    DrawWorldTooltips(g);
    DrawDebugView(g);
}

void CGameBoard::DrawOverlay(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->translateX = 0;
    g->translateY = 0;
    if (loadScreenShown) {
        DrawLoadingScreen(g);
        return;
    }
    DrawSpawnedResources(g);
    DrawFloatingTexts(g);
    DrawFlyingIcons(g);
    DrawCommandTooltips(g);
    DrawShortagePanels(g);
    DrawButtonLabels(g);
    if (clickToStart != nullptr) {
        clickToStart->DrawDirect(g, this);
    }
    CBaseBoard::DrawOverlay(g);
    DrawDialogShade(g);
}

void CGameBoard::DrawWorld(Graphics* g) {
    std::vector<CDrawableDummy*> world;
    for (CBuilding* const building : buildingOrder) {
        world.push_back(building);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        world.push_back(producer.get());
    }
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (!drawnScratch.contains(person.get())) {
            world.push_back(person.get());
            person->AppendTrail(world);
        }
    }
    for (const std::unique_ptr<CSortedSpawnedEmitterInfo>& emitter : sortedEmitters) {
        world.push_back(emitter.get());
    }
    for (const std::unique_ptr<CWayPathPreview>& preview : wayPathPreviews) {
        for (const std::unique_ptr<CDrawWayPoint>& dot : preview->dots) {
            world.push_back(dot.get());
        }
    }
    for (const std::unique_ptr<CSortedObject>& object : sortedObjects) {
        world.push_back(object.get());
    }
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

void CGameBoard::DrawUpgradeButtons(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        if (const auto found = upgradeButtons.find(building);
            found != upgradeButtons.end() && found->second->IsVisible()) {
            found->second->DrawAtOwnPosition(g);
        }
    }
}

void CGameBoard::DrawAfterObject(Graphics* g, CDrawableObject* object) {
    CBaseBoard::DrawAfterObject(g, object);
    if (const auto found = buildings.find(object); found != buildings.end()) {
        found->second->DrawOverSceneObject(g);
    }
}

void CGameBoard::PredrawPersons(Graphics* /*g*/, CBaseBoard* /*board*/) {
    // Persons busy at a building are drawn before its layout once they work there.
}

// The bars, overlays, HUD, trade progress, tooltips, debug view and panels of the later areas.
void CGameBoard::DrawProgressBars(Graphics* g) {
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        producer->DrawProgress(g);
    }
}

void CGameBoard::DrawBuildingOverlays(Graphics* g) {
    for (CBuilding* const building : buildingOrder) {
        building->DrawOverlays(g);
    }
}

void CGameBoard::DrawHud(Graphics* /*g*/) {
}

void CGameBoard::DrawHireProgress(Graphics* /*g*/) {
}

void CGameBoard::DrawSawmillTradeProgress(Graphics* /*g*/) {
}

void CGameBoard::DrawIndianHutTradeProgress(Graphics* /*g*/) {
}

void CGameBoard::DrawWorldTooltips(Graphics* /*g*/) {
}

void CGameBoard::DrawCommandTooltips(Graphics* /*g*/) {
}

void CGameBoard::DrawShortagePanels(Graphics* /*g*/) {
}

void CGameBoard::DrawButtonLabels(Graphics* /*g*/) {
}

void CGameBoard::DrawDebugView(Graphics* /*g*/) {
}

void CGameBoard::LinkLevelEffectsToBuildings() {
    for (CDrawableObject* const object : objects) {
        const std::string& name = object->GetName();
        const char* marker = nullptr;
        for (const char* const candidate : {kShownOnBuild, kShownOnBuildStart, kHiddenOnBuildStart}) {
            if (name.find(candidate) != std::string::npos) {
                marker = candidate;
                break;
            }
        }
        if (marker == nullptr) {
            continue;
        }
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
            const float distance = dx * dx + dy * dy;
            if (!building->IsResearchPoint() && (nearest == nullptr || distance < best)) {
                nearest = building;
                best = distance;
            }
        }
        if (nearest == nullptr) {
            continue;
        }
        if (marker == kHiddenOnBuildStart) {
            nearest->AddLayerHiddenOnBuildStart(object);
        } else {
            nearest->AddLayerShownOnBuild(object, marker == kShownOnBuildStart);
            object->HideAfter(0);
        }
    }
}

}  // namespace Lark
