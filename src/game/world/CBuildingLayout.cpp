// The building's layout boards: loading them with their markers, the work points they give, and
// the HUD icon of each look.
#include <string_view>
#include <vector>

#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/LayoutBoardFile.h"

namespace {

// Search radii for the way point of a work point.
constexpr float kWorkPointRadius = 25;
constexpr float kSingleWorkPointRadius = 150;
constexpr float kBuildersRadius = 250;
// For the building's own position when the layout gives no work point.
constexpr float kFallbackRadius = 150;

// Objects of the built look that an unbuilt building's preview must not show.
constexpr const char* kPreviewRemoved[] = {"selection",
                                           "mouse_over",
                                           "worker_icon",
                                           "button_upgrade",
                                           "remove_by_robber_path",
                                           "info_panel_pos",
                                           "interaction_dircetion_marker",
                                           "queue_marker",
                                           "y_sort_pos"};

// Sets the look-up switches for the reading of a layout and puts them off again afterwards.
class LayoutReadingSwitches {
public:
    LayoutReadingSwitches() { Set(true); }
    ~LayoutReadingSwitches() { Set(false); }
    LayoutReadingSwitches(const LayoutReadingSwitches&) = delete;
    LayoutReadingSwitches& operator=(const LayoutReadingSwitches&) = delete;

private:
    static void Set(bool on) {
        Lark::gUseSeasonVariants = on;
        Lark::gDeferActionEmitters = on;
    }
};

}  // namespace

void CBuilding::LoadLayoutBoard(const std::string& path) {
    {
        const LayoutReadingSwitches switches;
        layoutBoard = LoadLayoutBoardFile(path, sceneObject->GetTopLeft());
        selectionLayer = layoutBoard->FindObjectByName("selection");
        mouseOverLayer = layoutBoard->FindObjectByName("mouse_over");
        for (Lark::CDrawableObject* const layer : {selectionLayer, mouseOverLayer}) {
            if (layer != nullptr) {
                layer->SetDrawnByOwner(true);
            }
        }
    }
    ReadMarkers();
}

void CBuilding::BuildBuiltPreview() {
    builtPreview = LoadLayoutBoardFile(LayoutPath("stay"), sceneObject->GetTopLeft());
    for (const char* name : kPreviewRemoved) {
        for (Lark::CDrawableObject* const object : builtPreview->FindObjectsByName(name)) {
            builtPreview->RemoveObject(object, false);
        }
    }
}

CFloatPoint CBuilding::MarkerPosition(const Lark::CDrawableObject& marker) const {
    const CFloatPoint offset = layoutBoard->GetScrollOffset();
    const CFloatPoint at = marker.GetPosition();
    return {offset.x + at.x, offset.y + at.y};
}

bool CBuilding::TakeMarker(const char* name, CFloatPoint& position) {
    Lark::CDrawableObject* const marker = layoutBoard->FindObjectByName(name);
    if (marker == nullptr) {
        return false;
    }
    position = MarkerPosition(*marker);
    // The upgrade button is placed by its top-left.
    if (std::string_view(name) == "button_upgrade") {
        position.x -= static_cast<float>(marker->GetFrameWidth()) / 2;
        position.y -= static_cast<float>(marker->GetFrameHeight()) / 2;
    }
    layoutBoard->RemoveObject(marker, false);
    return true;
}

void CBuilding::ReadMarkers() {
    struct Marker {
        const char* name;
        float* x;
        float* y;
    };
    const Marker markers[] = {
            {"queue_marker", &queueMarkerX, &queueMarkerY},
            {"worker_icon", &workerIconX, &workerIconY},
            {"button_upgrade", &upgradeButtonX, &upgradeButtonY},
            {"remove_by_robber_path", &robberExitX, &robberExitY},
            {"info_panel_pos", &infoPanelX, &infoPanelY},
            {"interaction_dircetion_marker", &faceX, &faceY},
            {"y_sort_pos", nullptr, &sortY},
    };
    for (const Marker& marker : markers) {
        CFloatPoint position;
        if (TakeMarker(marker.name, position)) {
            if (marker.x != nullptr) {
                *marker.x = position.x;
            }
            *marker.y = position.y;
        }
    }
}

void CBuilding::RebuildInteractionPoints() {
    interactionPoints.clear();
    wayPoints.clear();
    std::vector<CFloatPoint> candidates;
    if (layoutBoard != nullptr) {
        const std::vector<Lark::CDrawableObject*> objects(layoutBoard->objects.begin(), layoutBoard->objects.end());
        for (Lark::CDrawableObject* const object : objects) {
            if (object->pathObject) {
                candidates.push_back(object->GetDrawPosition(true));
                layoutBoard->RemoveObject(object, false);
            } else if (object->GetName() == "obstacle_path") {
                const CFloatPoint position = MarkerPosition(*object);
                obstaclePathX = position.x;
                obstaclePathY = position.y;
                layoutBoard->RemoveObject(object, false);
            }
        }
    }
    const size_t count = candidates.size();
    // The rules in this order, a later one winning: one candidate alone may be 150 away, but a
    // candidate for each builder of an unbuilt building even 250.
    float radius = kWorkPointRadius;
    if (count == 1) {
        radius = kSingleWorkPointRadius;
    }
    if (state == CBuildingState::NotBuilt && static_cast<int64_t>(count) == settings.workersToBuildCount) {
        radius = kBuildersRadius;
    }
    for (const CFloatPoint& candidate : candidates) {
        CWayPoint* const wayPoint = board->FindNearestWayPoint(candidate.x, candidate.y, radius, nullptr);
        if (wayPoint != nullptr && (wayPoint->blocked == 0 || count == 1)) {
            interactionPoints.push_back(candidate);
            wayPoints.push_back(wayPoint);
        }
    }
    if (interactionPoints.empty()) {
        // The way point may be missing: the pair is kept, so that both lists keep one length, and
        // every reader of wayPoints checks for null.
        interactionPoints.push_back({posX, posY});
        wayPoints.push_back(board->FindNearestWayPoint(posX, posY, kFallbackRadius, nullptr));
    }
}

void CBuilding::RecheckBlockedPlacement() {
    if (wayPoints.size() != 1 || wayPoints.front() == nullptr || wayPoints.front()->blocked == 0) {
        return;
    }
    // Reading a layout takes its markers off it, so only the unbuilt place is read again.
    if (state == CBuildingState::NotBuilt) {
        LoadLayoutBoard(LayoutPath("building_place"));
    }
    RebuildInteractionPoints();
}

void CBuilding::LoadHudIcon() {
    std::string folder;
    if (depleted) {
        folder = level == 1 ? "empty" : "empty_level_2";
    } else if (state == CBuildingState::NotBuilt) {
        folder = buildStage > 0 ? Lark::Format("building_place_%i", buildStage + 1) : "building_place";
    } else if (state == CBuildingState::Broken) {
        folder = "broken";
    } else if (level != 1) {
        folder = "stay_level_2";
    } else if (isLuggage) {
        if (Lark::gGameApp != nullptr) {
            hudIcon = Lark::gGameApp->GetImage("images/buildings/luggage/hud_icon", true).image;
        }
        return;
    } else {
        // A missing built icon keeps the one there was.
        if (Lark::gGameApp != nullptr) {
            if (Lark::LarkImage* const icon = Lark::gGameApp->GetImage(HudIconPath("stay"), false).image) {
                hudIcon = icon;
            }
        }
        return;
    }
    if (Lark::gGameApp != nullptr) {
        hudIcon = Lark::gGameApp->GetImage(HudIconPath(folder), true).image;
    }
}
