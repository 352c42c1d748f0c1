#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "game/app/CImageInfo.h"
#include "game/app/maths/CDrawableDummy.h"
#include "game/app/rules/CBuildingSettings.h"
#include "game/world/CBuildingState.h"
#include "game/world/CInteractionObj.h"

class CAnimation;
class CLevelContext;
class CPulse;
namespace Lark {
class CDrawableObject;
class CMyButton;
class ImageFont;
}  // namespace Lark

// One building of a level: a mine, a farm, the workers' camp, a bridge to repair, an obstacle to
// clear. Each state is drawn by a small board of its own, its layout, read from
// data/buildings/<type name>/<folder>/back.xml, whose marker objects tell where workers stand and
// where the queue marker, worker icons, upgrade button and info panel go. The type name (as the
// level gives it, "gold_mine_mirror") names the folders; the base type chooses the settings and
// the per-type behaviour. The building owns its layout, fading and preview boards, its pulse, its
// overlay animation and its tutorial arrow; the level owns the building, its scene object, the way
// points and the persons it points to. Times are seconds; positions scene pixels.
class CBuilding : public CInteractionObj, public CDrawableDummy {
public:
    // Builds the building of a level scene object: state "stay" (built), "not_build" or "broken"
    // (any other state starts unbuilt). Layout files that are missing or unreadable leave an empty
    // layout: no markers, the building's own position as its only interaction point.
    CBuilding(Lark::CDrawableObject* sceneObject, const std::string& type, const std::string& stateName,
              CLevelContext* board);
    ~CBuilding() override;

    // Applies the scene object's "command_2" options, then empties its text. Runs of blanks count
    // as one; an option short of words is dropped and the words after it are read as options; a
    // word that names no option is dropped. Numbers read from their leading digits ("12abc" is 12,
    // "abc" 0).
    void ParseCommandString();
    // Replaces the layout by the board of the file (the old one survives only as fadingLayout),
    // takes its "selection" and "mouse_over" objects to draw them itself, and reads and removes its
    // markers; a marker the file lacks leaves its field as it was.
    void LoadLayoutBoard(const std::string& path);
    // The HUD icon of the current state and level.
    void LoadHudIcon();
    // Once every building and obstacle of the level exists: a building whose one way point is
    // blocked looks for a free one again from its place layout (only while not built).
    void RecheckBlockedPlacement();
    // Level objects shown or hidden as the building is built (the level board binds them).
    void AddLayerHiddenOnBuildStart(Lark::CDrawableObject* object);
    void AddLayerShownOnBuild(Lark::CDrawableObject* object, bool atBuildStart);
    // Persons of a kind at home here; counts start at 1 and are not clamped; taking from a kind not
    // present does nothing.
    void AddPersonInside(const std::string& kind);
    void RemovePersonInside(const std::string& kind);
    void SetResidentCount(const std::string& kind, int32_t count);

    // The answers the level start needs.
    //
    // State 4 or above.
    bool IsBuilt() const { return state >= CBuildingState::Idle; }
    bool IsResearchPoint() const { return typeName == "research_point"; }
    // The layout board's rectangle on screen; empty without a layout.
    Lark::Rect GetLayoutBounds() const;
    // "data/buildings/<type name>/<folder>/back.xml".
    std::string LayoutPath(const std::string& folder) const;
    // "images/buildings/<type name>/<folder>/hud_icon".
    std::string HudIconPath(const std::string& folder) const;

    // Answers to CInteractionObj that this part of the building gives.
    std::string GetActionName() override { return currentInteraction; }
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override {}
    // Only a built idle residence takes persons in.
    bool IsResidence() override { return settings.isResidence && state == CBuildingState::Idle; }
    void AddIncomingResident(const std::string& kind) override;
    void RemoveIncomingResident(const std::string& kind) override;
    Lark::CBaseBoard* GetLayoutBoard() override { return layoutBoard.get(); }
    int32_t GetLevel() override { return level; }
    int32_t GetObjectKind() override { return 0; }
    // Also the level scene object's collidable flag.
    void SetEnabled(bool flag) override;
    // Work points from the layout's walking-path objects: each finds the level's nearest way point
    // within 25 units (150 with one candidate; 250 while unbuilt with as many candidates as
    // builders needed); a blocked way point counts only for a single candidate. Without any, the
    // building's own position paired with the nearest way point within 150, which may be none
    // (null): the two lists always have the same length.
    void RebuildInteractionPoints() override;

    // Until the state machine, costs and panels of the building are built: no worker may start, a
    // job ends at once, nothing is paid or given back, and no queue marker of its own is drawn.
    bool CanInteract(bool /*checkCosts*/, bool /*force*/, bool /*showShortage*/) override { return false; }
    bool DoWork(CPerson* /*worker*/) override { return true; }
    void PayForAction(CActionKind /*kind*/) override {}
    void RefundAction(CActionKind /*kind*/) override {}
    void DrawQueueMarker(Lark::Graphics* /*g*/) override {}

    // The sorted pass: the fading layout, the layout with its glow, the built look over an
    // unbuilt building, then the level's queue marker. Nothing while disabled or without layout.
    void Draw(Lark::Graphics* g) override;
    // An obstacle sorts at obstacleSortY, every other building at sortY.
    float GetSortY() override;

    // Private copy of the type's settings.
    CBuildingSettings settings;
    // The way point this unbuilt obstacle blocks (set by the level board).
    CWayPoint* blockedWayPoint = nullptr;
    // What a research point enables when finished (set by the level board).
    CInteractionObj* researchTarget = nullptr;
    // The floating upgrade button the level board made; not owned.
    Lark::CMyButton* upgradeButton = nullptr;
    bool isLuggage = false;
    float obstaclePathX = 0;
    float obstaclePathY = 0;
    // The top-left of the "button_upgrade" marker.
    float upgradeButtonX = 0;
    float upgradeButtonY = 0;
    float robberExitX = 0;
    float robberExitY = 0;
    // A worker can get here (refreshed by the level board).
    bool reachable = true;
    bool depleted = false;
    CLevelContext* board = nullptr;
    float workerIconX = 0;
    float workerIconY = 0;
    // Owned by the level.
    Lark::CDrawableObject* sceneObject = nullptr;
    CBuildingState state = CBuildingState::NotBuilt;
    std::unique_ptr<Lark::CBaseBoard> layoutBoard;
    // The previous layout while it fades out.
    std::unique_ptr<Lark::CBaseBoard> fadingLayout;
    // The built look shown over an unbuilt building while the mouse is on it.
    std::unique_ptr<Lark::CBaseBoard> builtPreview;
    float previewAlpha = 0;
    // Objects of the current layout, drawn by the building; either may be null.
    Lark::CDrawableObject* selectionLayer = nullptr;
    Lark::CDrawableObject* mouseOverLayer = nullptr;
    bool enabled = true;
    bool workedThisUpdate = false;
    Lark::ImageFont* panelFont = nullptr;
    float sortY = 0;
    // The neighbor sorts at its y; any other obstacle at 0, behind everything.
    float obstacleSortY = 0;
    float workersIconShiftX = 0;
    float workersIconShiftY = 0;
    Lark::CImageInfo queueMarkerImage;
    float queueMarkerX = 0;
    float queueMarkerY = 0;
    // Level objects bound to the building (not owned).
    std::vector<Lark::CDrawableObject*> shownWhenBuilt;
    std::vector<Lark::CDrawableObject*> shownAtBuildStart;
    std::vector<Lark::CDrawableObject*> hiddenAtBuildStart;
    // Workers whose products one production cycle yields.
    int32_t workersInside = 1;
    float hoverAlpha = 0;
    float buildCostTipAlpha = 0;
    float upgradeTipAlpha = 0;
    float productionTipAlpha = 0;
    float nameTipAlpha = 0;
    Lark::CImageInfo foodCostImage;
    Lark::CImageInfo coalCostImage;
    Lark::CImageInfo woodCostImage;
    Lark::CImageInfo goldCostImage;
    // The worker icon, or the main person's where the hero works.
    Lark::CImageInfo workerCostImage;
    Lark::CImageInfo foodMissingImage;
    Lark::CImageInfo coalMissingImage;
    Lark::CImageInfo woodMissingImage;
    Lark::CImageInfo goldMissingImage;
    Lark::CImageInfo workerImage;
    Lark::CImageInfo mainPersonImage;
    Lark::CImageInfo workerEmptyImage;
    Lark::CImageInfo workerInsideImage;
    bool isMirror = false;
    float infoPanelX = 0;
    float infoPanelY = 0;
    float shortageAlpha = 0;
    float shortageTimer = 0;
    bool shortageShown = false;
    // The missing gold, food, wood, coal and workers shown by the shortage panel.
    std::array<std::u16string, 5> missingTexts;
    bool workerShownAtWork = true;
    int32_t level = 1;
    float workTimer = 0;
    // By person kind.
    std::map<std::string, int32_t> personsInside;
    std::map<std::string, int32_t> incomingResidents;
    std::map<std::string, int32_t> residentCounts;
    // The action animation arriving workers play.
    std::string currentInteraction = "build_building";
    // The level's serial numbers of the flying inputs of a concentrate building, and of the
    // products not yet collected: the level deletes the objects themselves.
    std::vector<uint32_t> inputsInFlight;
    Lark::CImageInfo progressBackImage;
    Lark::CImageInfo progressImage;
    // The hammer while unbuilt or broken, the hourglass otherwise.
    Lark::CImageInfo progressIcon;
    Lark::CImageInfo progressIconCopy;
    Lark::CImageInfo progressBackImage2;
    Lark::CImageInfo progressImage2;
    // Length and progress of the current build stage, repair or upgrade.
    float workDuration = 1.0f;
    float workElapsed = 0;
    bool releaseRequested = false;
    bool releaseForce = false;
    float progressPosX = 0;
    float progressPosY = 0;
    std::vector<uint32_t> waitingProducts;
    std::vector<uint32_t> earlyProducts;
    bool earlySpawned = false;
    float animSpeed = 1.0f;
    // Glow that points the player at the building: between 0 and 0.3.
    std::unique_ptr<CPulse> pulse;
    // A long-time building's accounts: units still owed, owed as last shown, the fraction of the
    // next unit paid and the units paid but not yet shown.
    int32_t owedGold = 0;
    int32_t owedWood = 0;
    int32_t owedFood = 0;
    int32_t owedCoal = 0;
    int32_t undisplayedGold = 0;
    int32_t undisplayedWood = 0;
    int32_t undisplayedFood = 0;
    int32_t undisplayedCoal = 0;
    float payFractionGold = 0;
    float payFractionWood = 0;
    float payFractionFood = 0;
    float payFractionCoal = 0;
    float paidUnshownGold = 0;
    float paidUnshownWood = 0;
    float paidUnshownFood = 0;
    float paidUnshownCoal = 0;
    bool paying = false;
    bool waitingForResources = false;
    float attentionTimer = 0;
    std::unique_ptr<CAnimation> overlayAnimation;
    float progressAlpha = 0;
    // Build stages finished.
    int32_t buildStage = 0;
    CPerson* lastWorker = nullptr;
    // The in-level dialog the first click opens.
    std::string clickDialog;
    // Drawn by the building; a level object (not owned).
    Lark::CDrawableObject* attentionIcon = nullptr;
    float attentionBlinkTimer = 10.0f;
    // The level's "border_post_sort" objects of a neighbor.
    std::vector<Lark::CDrawableObject*> borderPosts;
    bool isPump = false;
    std::vector<Lark::CDrawableObject*> fires;
    int32_t fireCount = 0;
    float savedPumpTimer = 0;
    std::unique_ptr<Lark::CDrawableObject> tutorialArrow;

private:
    void SetUpForState(const std::string& stateName);
    void LoadStartLayout();
    void BuildBuiltPreview();
    void SetUpForType();
    void TakeTradeButton(CActionKind kind);
    // Reads the layout's markers into their fields and removes them from the board.
    void ReadMarkers();
    // A marker's place on the level: the layout's offset plus its own position.
    CFloatPoint MarkerPosition(const Lark::CDrawableObject& marker) const;
    // The place of the layout's first marker of the name, which is then removed; false without one.
    bool TakeMarker(const char* name, CFloatPoint& position);
    void UseAttentionIcon();
    // The long-time accounts start again from the build costs.
    void ResetLongTimeAccounts();
};
