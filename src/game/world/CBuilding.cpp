/*
 * Sets up a building of a level and draws it. The constructor builds it in a fixed order:
 * pictures, then the settings of its base type, then the state, the layout that the state calls
 * for, and the special cases of the type. Later steps read or overwrite what earlier ones set. The
 * remaining methods keep tallies of persons by kind, collect layers to switch when building starts
 * or ends, and draw the layouts with their highlight.
 */
#include "game/world/CBuilding.h"

#include <algorithm>
#include <cassert>

#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/BuildingEarlyProducts.h"
#include "game/world/CLevelContext.h"
#include "game/world/CPulse.h"
#include "game/world/QueueMarkerImage.h"

namespace {

// An image of the application's, or the placeholder picture when it is missing.
Lark::CImageInfo BuildingFixedImage(const char* name) {
    // Without an application an empty image stands in, so a building can be constructed without
    // one.
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetImage(name, true) : Lark::CImageInfo{};
}

}  // namespace

// The scene object must not be null: its position is read before the body runs and becomes the
// building's own.
CBuilding::CBuilding(Lark::CDrawableObject* sceneObject, const std::string& type, const std::string& stateName,
                     CLevelContext* board)
    : CInteractionObj(sceneObject->GetPosition().x, sceneObject->GetPosition().y, type),
      board(board),
      sceneObject(sceneObject),
      pulse(std::make_unique<CPulse>(0.3f, 0.0f)) {
    assert(board != nullptr && "a building stands on a level");
    // The anchors and the sort position all start at the building's position, before the settings
    // and the layout are loaded.
    obstaclePathX = upgradeButtonX = workerIconX = queueMarkerX = posX;
    obstaclePathY = upgradeButtonY = workerIconY = queueMarkerY = posY;
    sortY = posY;
    isMirror = typeName.find("mirror") != std::string::npos;
    queueMarkerImage = BuildingFixedImage("images/hud/queue_marker");
    foodCostImage = BuildingFixedImage("images/buildings/food_cost");
    coalCostImage = BuildingFixedImage("images/buildings/coal_cost");
    woodCostImage = BuildingFixedImage("images/buildings/wood_cost");
    goldCostImage = BuildingFixedImage("images/buildings/gold_cost");
    foodMissingImage = BuildingFixedImage("images/buildings/food_cost_contain");
    coalMissingImage = BuildingFixedImage("images/buildings/coal_cost_contain");
    woodMissingImage = BuildingFixedImage("images/buildings/wood_cost_contain");
    goldMissingImage = BuildingFixedImage("images/buildings/gold_cost_contain");
    workerImage = BuildingFixedImage("images/buildings/worker_icon");
    workerCostImage = workerImage;
    mainPersonImage = BuildingFixedImage("images/buildings/main_person_icon");
    workerEmptyImage = BuildingFixedImage("images/buildings/worker_empty");
    workerInsideImage = BuildingFixedImage("images/buildings/worker_inside");
    progressBackImage = progressBackImage2 = BuildingFixedImage("images/resource_producers/progress_back");
    progressImage = progressImage2 = BuildingFixedImage("images/resource_producers/progress");
    if (Lark::gGameApp != nullptr) {
        panelFont = Lark::gGameApp->GetFont(Lark::CGameApp::HintFont);
    }

    // Settings go by the base type, while the layout and icon paths use the full type name, so
    // variants can share rules and still look different.
    baseType = Lark::GetBuildingBaseType(typeName);
    // The table keeps an entry of defaults for a type the rules do not list.
    settings = Lark::gBuildingSettings[baseType];
    isLuggage = baseType == "luggage";
    // The assignment above copied the table's entry, so only this building's shift is turned: 30
    // becomes -30 here and stays 30 in the table.
    if (typeName == "gold_mine_mirror") {
        settings.spawnShiftX = -settings.spawnShiftX;
    }
    // Needs the settings, since the accounts start from the build costs.
    if (settings.longTimeBuildingProcces) {
        ResetLongTimeAccounts();
    }
    // The state comes first because LoadStartLayout picks the layout by it.
    SetUpForState(stateName);
    LoadStartLayout();
    RebuildInteractionPoints();
    LoadHudIcon();
    // Runs after SetUpForState, whose interaction some types replace, and before the check of
    // heroWorks below, which it may set.
    SetUpForType();
    displayName = settings.drawName;
    if (heroWorks) {
        workerCostImage = mainPersonImage;
    }
    // A worker placed inside stays unseen only when the building's own interaction is
    // "build_building".
    if (settings.workerPlacedInside && settings.interactionName == "build_building") {
        workerShownAtWork = false;
    }
    progressIcon =
            BuildingFixedImage(IsBuilt() ? "images/hud/progress_full_hourglass" : "images/hud/progress_full_hammer");
    progressIconCopy = progressIcon;
    effectX = posX;
    effectY = posY;
    ParseCommandString();
}

CBuilding::~CBuilding() = default;

void CBuilding::PlayBuildingSound(const std::string& name) {
    if (!name.empty() && Lark::gGameApp != nullptr) {
        Lark::PlaySoundOnce(name);
    }
}

void CBuilding::UseHourglassIcon() {
    // Changes the current icon alone; progressIconCopy keeps the one chosen at construction.
    progressIcon = BuildingFixedImage("images/hud/progress_full_hourglass");
}

// Any name other than the three known ones counts as not built and takes the general
// "build_building" interaction instead of the one in the settings.
void CBuilding::SetUpForState(const std::string& stateName) {
    if (stateName == "stay") {
        state = CBuildingState::Idle;
        currentInteraction = settings.interactionName;
    } else if (stateName == "not_build") {
        state = CBuildingState::NotBuilt;
        currentInteraction = settings.buildInteractionName;
    } else if (stateName == "broken") {
        state = CBuildingState::Broken;
        currentInteraction = settings.buildInteractionName;
    } else {
        state = CBuildingState::NotBuilt;
        currentInteraction = "build_building";
    }
}

void CBuilding::LoadStartLayout() {
    if (state == CBuildingState::Idle) {
        // Always the first level's look: a level starts with nothing upgraded.
        LoadLayoutBoard(LayoutPath("stay"));
        SetUpWorkLayers();
    } else if (state == CBuildingState::Broken) {
        LoadLayoutBoard(LayoutPath("broken"));
    } else {
        LoadLayoutBoard(LayoutPath("building_place"));
        // Only a building not yet built gets the preview of its finished look; a broken one does
        // not.
        BuildBuiltPreview();
        // Compares the full type name, so a variant with a longer name gets no pump here.
        if (typeName == "water_pump") {
            MakePump();
        }
    }
}

// The first matching branch wins, so the table of early products is asked only for types without a
// branch of their own. A "gold_mine" gets a spawn lead of 2.6 seconds this way; a type in neither
// keeps the lead from its settings.
void CBuilding::SetUpForType() {
    if (baseType == "camp") {
        settings.isResidence = true;
        residentCounts["worker"] = 1;
        residentCounts["main_person"] = 1;
    } else if (baseType == "lodge") {
        // A lodge that starts unbuilt gets no worker at this point.
        if (IsBuilt()) {
            MakeLodgeWorker();
        }
    } else if (baseType == "research_point") {
        currentInteraction = "research";
        settings.isResearchPoint = true;
        heroWorks = true;
    } else if (baseType == "neighbor") {
        heroWorks = true;
        // Without a scene board the border posts are left as they are.
        if (Lark::CBaseBoard* const level = board->GetSceneBoard()) {
            borderPosts = level->FindObjectsByName("border_post_sort");
        }
        // GetSortY returns this value instead of sortY when the settings mark the building as an
        // obstacle.
        obstacleSortY = sortY;
    } else if (baseType == "indian_hut") {
        heroWorks = true;
        currentInteraction = "trade";
        forcedDirection = "right";
        TakeTradeButton(ActionBuyFood1);
    } else if (baseType == "sawmill_money") {
        heroWorks = true;
        TakeTradeButton(ActionBuyWood1);
    } else if (const BuildingEarlyProducts* const early = FindEarlyProducts(baseType)) {
        settings.spawnLead = early->lead;
    }
}

// A trading building yields what its first command trades, when that command is of the kind.
void CBuilding::TakeTradeButton(CActionKind kind) {
    // Only the first command is looked at; if it is of another kind, or there is none, the
    // resource from the settings stays.
    if (!settings.actionButtons.empty() && settings.actionButtons.front().kind == kind) {
        settings.resourceCount = settings.actionButtons.front().produceCount;
        settings.resourceName = settings.actionButtons.front().produceName;
    }
}

// Both accounts of each resource start at the full build cost: with a gold cost of 50, owedGold
// and undisplayedGold are both 50.
void CBuilding::ResetLongTimeAccounts() {
    owedGold = undisplayedGold = settings.goldBuildCost;
    owedFood = undisplayedFood = settings.foodBuildCost;
    owedWood = undisplayedWood = settings.woodBuildCost;
    owedCoal = undisplayedCoal = settings.coalBuildCost;
}

// For the type "sawmill" and the folder "stay" this gives "data/buildings/sawmill/stay/back.xml".
std::string CBuilding::LayoutPath(const std::string& folder) const {
    return "data/buildings/" + typeName + "/" + folder + "/back.xml";
}

std::string CBuilding::HudIconPath(const std::string& folder) const {
    return "images/buildings/" + typeName + "/" + folder + "/hud_icon";
}

Lark::Rect CBuilding::GetLayoutBounds() const {
    return layoutBoard != nullptr ? layoutBoard->GetBoundsOnScreen() : Lark::Rect{};
}

// Draw skips a disabled building, and its scene object stops being collidable with it, so the two
// change together.
void CBuilding::SetEnabled(bool flag) {
    enabled = flag;
    sceneObject->SetCollidable(flag);
}

void CBuilding::AddLayerHiddenOnBuildStart(Lark::CDrawableObject* object) {
    hiddenAtBuildStart.push_back(object);
}

void CBuilding::AddLayerShownOnBuild(Lark::CDrawableObject* object, bool atBuildStart) {
    (atBuildStart ? shownAtBuildStart : shownWhenBuilt).push_back(object);
}

namespace {

// A kind not yet in the map starts at zero, so its first person makes the count 1.
void AddOne(std::map<std::string, int32_t>& counts, const std::string& kind) {
    ++counts[kind];
}

// An unknown kind is not added. A known one keeps its entry when the count returns to 0, so
// finding the kind does not mean that someone is there.
void TakeOne(std::map<std::string, int32_t>& counts, const std::string& kind) {
    if (const auto found = counts.find(kind); found != counts.end()) {
        --found->second;
    }
}

}  // namespace

// Incoming residents and persons inside are separate tallies; an arrival has to be taken from the
// first and added to the second by the caller.
void CBuilding::AddIncomingResident(const std::string& kind) {
    AddOne(incomingResidents, kind);
}

void CBuilding::RemoveIncomingResident(const std::string& kind) {
    TakeOne(incomingResidents, kind);
}

void CBuilding::AddPersonInside(const std::string& kind) {
    AddOne(personsInside, kind);
}

void CBuilding::RemovePersonInside(const std::string& kind) {
    TakeOne(personsInside, kind);
}

void CBuilding::SetResidentCount(const std::string& kind, int32_t count) {
    residentCounts[kind] = count;
}

void CBuilding::Draw(Lark::Graphics* g) {
    if (!enabled || layoutBoard == nullptr) {
        return;
    }
    // The fading layout is drawn first, so it lies beneath the current one.
    if (fadingLayout != nullptr) {
        fadingLayout->Draw(g);
    }
    // Pulse and hover add up and are capped at full strength: 0.3 and 0.2 give 127.5, while a sum
    // of 1.2 would give 306 and becomes 255.
    layoutBoard->SetHighlightAll(std::min((pulse->value + hoverAlpha) * 255.0f, 255.0f));
    layoutBoard->Draw(g);
    // A negative alpha switches the preview off. It is drawn after the layout and so lies over it.
    if (builtPreview != nullptr && previewAlpha >= 0) {
        builtPreview->SetSceneAlpha(previewAlpha);
        builtPreview->Draw(g);
    }
    board->DrawMarkedHighlight(g, this);
}

void CBuilding::DrawQueueMarker(Lark::Graphics* g) {
    DrawQueueMarkerImage(g, queueMarkerImage, queueMarkerX, queueMarkerY);
}

float CBuilding::GetSortY() {
    return settings.obstacle ? obstacleSortY : sortY;
}
