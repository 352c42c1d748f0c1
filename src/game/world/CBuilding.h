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
class CTooltipLayout;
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

    // The work over time (CBuildingWork.cpp).
    //
    // One update of the job of the worker here (null for a building that works by itself); true
    // when the worker's job is over. A building advances at most once per update: a second call
    // in the same update, by the same worker or another, answers false and changes nothing.
    bool DoWork(CWorldPerson* worker) override;
    // Once per update, from the level: the clocks of building, repairing and upgrading, the
    // products collected, the inputs landed, the fading layout, the glow and the attention icon.
    void Update();
    // The level has taken a concentrate building's inputs from the player and sent their icons
    // (by serial number) flying here: an idle building waits for them.
    void StartConcentrateWork(const std::vector<uint32_t>& icons);
    // Drops the inputs that have landed; when none is left, the work starts.
    void UpdateInputsInFlight();
    // While the shortage panel is open: closes it once the level can pay, else refreshes it.
    void RecheckCostWarning() override;

    // The looks of work by type (CBuildingLooks.cpp), on the layout's objects found by name; an
    // object the layout lacks is skipped.
    //
    // The idle look of a built building.
    void SetUpWorkLayers();
    // The look when building starts: the process layout, or the neighbor turning to the worker.
    void StartBuilding(CWorldPerson* worker);
    // The look when building or upgrading is over.
    void FinishBuildingLook();
    // The neighbor's dynamite, lit by the first builder on level 10.
    void LightNeighborDynamite();
    // A production cycle starts; also counts the workers whose products the cycle yields.
    void StartWorkAnimations(CWorldPerson* worker);
    // A cycle ends, or (forGood) the work stops because the worker left or production ran out.
    void StopWorkAnimations(bool forGood, CWorldPerson* worker);
    // The work look of a concentrate building whose inputs have all landed; it is then Working.
    void BeginConcentrateWork();

    // The water pump (CBuildingPump.cpp): it puts out the level's fires while it works, at double
    // speed with two workers.
    //
    // Hides (keep) or removes the pump's work objects and the other variant's tube.
    void SetUpWaterPump(Lark::CBaseBoard* layout, bool keep);
    // Production has run out: the work look goes for good and the level hears of one fire out.
    void StopWaterPump();
    // One of two workers has left: the one-worker look.
    void UpdatePumpWorkerLayers();
    // The number of fires still burning at pump time timer: 0 without fires or a produce time.
    int32_t GetFireIndex(float timer) const;
    // 1 above y 500 (tube 1, the fires "39_fire_2"), else 2 (tube 2, "39_fire_1").
    int32_t GetWaterPumpVariant() const;
    // A pool worker added to a worker-inside or long-time building is told to the level's dialog;
    // a working pump takes on its two-worker look.
    void OnWorkerArrived(CWorldPerson* worker) override;

    // Costs and commands (CBuildingCosts.cpp). Amounts run gold, food, wood, coal.
    //
    // Whether a worker may be sent now: the build or repair costs and builders while unbuilt or
    // broken, a free worker while idle. A refusal opens the shortage panel when asked and the
    // building can be reached.
    bool CanInteract(bool checkCosts, bool force, bool showShortage) override;
    // The order starts: an upgrade builds, a trade takes the bought offer as the next product.
    void BeginAction(CActionKind kind) override;
    void PayForAction(CActionKind kind) override;
    // Gives back what a dropped order cost.
    void RefundAction(CActionKind kind) override;
    // The costs of the command button of the kind; the amounts are untouched without one.
    void GetActionCost(CActionKind kind, int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal) override;
    // Whether the command of the kind is enabled now.
    bool IsActionAvailable(CActionKind kind);
    // The floating upgrade button shows: level 1, built, not empty, enabled.
    bool CanUpgrade() const;
    void GetUpgradeCost(int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal, int32_t* workers) const;
    // Opens the shortage panel with what the level lacks of the amounts; the sources of each
    // missing resource pulse.
    void ShowShortage(int32_t gold, int32_t food, int32_t wood, int32_t coal, int32_t workers, bool playSound);
    // Opens the shortage panel with nothing missing: the way is blocked.
    void ShowWayBlocked();
    // Opens the dialog of the first click, once; false when there is none (left).
    bool ShowClickDialog();
    // Pulses when the building is a source of the resource.
    void PulseIfResource(const std::string& name);
    // The production of one cycle; "resource_name_2" overwrites where it names the same resource.
    void GetProduction(int32_t* gold, int32_t* food, int32_t* wood, int32_t* coal) const;
    // Units still to produce: 0 when empty, -1 without a limit.
    int32_t GetRemainingProduction() const;

    // A long-time building, built over several visits and paid unit by unit
    // (CBuildingLongBuild.cpp).
    //
    // True unless units are still owed of a resource the level has none of; those resources'
    // missing icons go to the list when one is given.
    virtual bool HasResourcesForLongBuild(std::vector<Lark::CImageInfo>* missingIcons);
    // One update of building: progress, and for a long-time building the payment and the pause
    // while a resource is out.
    void UpdateBuildProgress();

    // The answers to CInteractionObj (CBuildingAnswers.cpp).
    //
    // The worker-inside and long-time buildings mark the workers to leave; any other only by
    // force.
    void ReleaseWorker(bool force, int32_t unused) override;
    // Uncollected products of a worker-inside building, or a long-time building out of a resource.
    bool MustWorkerWait() override;
    CFloatPoint GetProgressBarPos() override;
    // Starts the emitter of the layout's action object nearest to (x, y) on the board.
    void SpawnWorkEffect(Lark::CBaseBoard* target, float x, float y) override;
    // Replaces the overlay animation by the file's, played once.
    void PlayOverlayAnimation(const std::string& animationPath) override;
    void PlaySelectionSound() override;
    bool UseRandomWorkSpeed() override;
    int32_t GetWorkersNeeded() override;
    bool CountsWorkerAsFree() override;
    bool IsWorkerShownAtWork() override;
    bool IsExtraWorkerShownAtWork() override;
    bool ApplyForcedDirection() override;
    // 0..1 of building, repairing, upgrading or the production cycle; 1 for a cycle of no length.
    float GetProgress() override;
    bool IsLongTimeBuilding() override { return settings.longTimeBuildingProcces; }
    bool IsPump() override { return isPump; }
    int32_t GetWorkersToBuild() override { return settings.workersToBuildCount; }
    int32_t GetMaxWorkers() override;
    int32_t GetCursorType() override;
    bool IsRobberTarget(bool onlyWorking) override;
    void FadeInLayoutBoard(float delay) override;
    // The marker centred on the "queue_marker" point, shaken with the scene, unscaled and untinted.
    void DrawQueueMarker(Lark::Graphics* g) override;
    bool IsEnabled() const { return enabled; }
    bool AcceptsWorkers() const;
    bool IsWorkingInside() const;
    bool ProducesConcentrate() const;
    bool HasClickDialog() const { return !clickDialog.empty(); }
    bool OwnsLayoutBoard(const Lark::CBaseBoard* layout) const { return layout == layoutBoard.get(); }
    // The longest animation of the layout that plays once, in seconds; 10 without one.
    float GetLayoutAnimationLength() const;

    // The mouse and the overlays (CBuildingOverlays.cpp).
    //
    // Whether the point picks the building: its visible attention icon, else its layout's bounds.
    // Never while disabled, nor once built when it cannot be selected then.
    bool HitTest(int32_t x, int32_t y) const;
    // The arrow that points the player here, made on first use; it fades in from nothing.
    void ShowTutorialArrow();
    // The arrow fades out when there is one.
    void HideTutorialArrow();
    void UpdateTutorialArrow();
    // The tutorial arrow, then the attention icon lit with the building's glow.
    void DrawOverlays(Lark::Graphics* g);

    // The progress indicator and the worker slots (CBuildingPanels.cpp), drawn by the level above
    // the sorted world.
    void DrawProgressBar(Lark::Graphics* g);
    void DrawWorkerSlots(Lark::Graphics* g);
    // The five hover panels (CBuildingTooltips.cpp), drawn by the level above the HUD.
    void DrawBuildCostTooltip(Lark::Graphics* g);
    void DrawProductionTooltip(Lark::Graphics* g);
    void DrawUpgradeTooltip(Lark::Graphics* g);
    void DrawMissingResourcesTooltip(Lark::Graphics* g);
    void DrawNameTooltip(Lark::Graphics* g);

    // The panels' and the preview's alphas, the selection layers and the overlay animation
    // (CBuildingAlphas.cpp), stepped by the update. Panel alphas run -1..1 at 2 per second, a
    // value below 0 being the delay before the panel shows; the shortage alpha runs 0..1.
    //
    // The build-cost, upgrade and shortage alphas; the shortage panel closes 2.5 s after it
    // opened once the mouse has left the building.
    void UpdateCostTooltipAlphas(bool isHovered);
    // The built look over an unbuilt building rises while hovered (-1.2..0.7) and is dropped once
    // faded after the building left its place.
    void UpdatePreviewBoard(bool isHovered);
    // The mouse lies in the visible floating upgrade button's inset rectangle.
    bool IsMouseOverUpgradeButton() const;
    // The production, exhausted and upgrade alphas: which panel the mouse brings up.
    void UpdateHoverTooltipAlphas(bool isHovered, bool overUpgradeButton);
    // The "mouse_over" object is never drawn by the layout; the "selection" one only while the
    // building is selected.
    void UpdateSelectionLayers();
    // Rises at 3.5 per second while work runs, else falls.
    void UpdateProgressAlpha();
    // The running overlay animation moves the layouts with it; once done they go back.
    void UpdateOverlayAnimation();
    // The panel drawing's helpers (CBuildingPanels.cpp, CBuildingTooltips.cpp).
    //
    // A product of the building still lies on the level, uncollected.
    bool HasUncollectedProducts() const;
    // The top-left of a hover panel of content width w and size: at the "info_panel_pos" marker,
    // else 100 pixels above the scene object, kept on screen.
    CFloatPoint GetTooltipPosition(int32_t width, int32_t size) const;
    // The progress circle at the progress position, fading with the progress alpha; done draws
    // the picture kept from the work.
    void DrawProgressIndicator(Lark::Graphics* g, float fraction, bool done);
    // The production panel of a building that turns inputs into a concentrate.
    void DrawConcentrateTooltip(Lark::Graphics* g);
    // The selected building's HUD line in the HUD font (CBuildingHud.cpp).
    void DrawInfoPanel(Lark::Graphics* g) override;
    // The same in the font: from (489, 715), "No way there" first and the rest 25 lower when the
    // building cannot be reached; what a paused long-time building waits for; the production
    // left, for a building with a limit or an empty one.
    void DrawHudLine(Lark::Graphics* g, Lark::ImageFont* font);
    // The cheat view (CBuildingDebugDraw.cpp), in the context's colour: a 4 x 10 mark 5 left of
    // the building at its sort key, and the layout's rectangle on screen filled.
    void DrawSortPosMarker(Lark::Graphics* g);
    void DrawLayoutBounds(Lark::Graphics* g) const;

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
    CWorldPerson* lastWorker = nullptr;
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
    // The work by state (CBuildingWork.cpp).
    bool StartWork(CWorldPerson* worker);
    bool WorkBuilding(CWorldPerson* worker);
    bool FinishStage(CWorldPerson* worker);
    bool StartRepair(CWorldPerson* worker);
    bool WorkRepairing();
    bool WorkIdle(CWorldPerson* worker);
    bool WorkWorking(CWorldPerson* worker);
    // The workers asked to leave go; true when the job is over, false when the work goes on.
    bool Release(CWorldPerson* worker);
    void RunProductionClock(CWorldPerson* worker);
    void SpawnEarlyProducts(CWorldPerson* worker);
    bool WorkDelivering(CWorldPerson* worker);
    bool DeliverOutside(CWorldPerson* worker);
    bool DeliverInside(CWorldPerson* worker);
    bool WorkUpgrading(CWorldPerson* worker);
    // A job of time T starts: its duration, and the layout's animations sped to last it.
    void StartTimedJob(float time);
    // The layout's animations at the level's work speed.
    void ApplyLayoutSpeed();
    // The current layout fades out (the previous fading one goes) before the next one loads.
    void FadeOutLayout();
    // The worker's action object stays, the others go.
    void KeepNearestActionObjectTo(const CWorldPerson* worker);
    // A layout change that brings walking-path objects moves the work points.
    void RebuildIfPathObjects();
    void ShowBuildStartLayers();
    // The common end of building, repairing and upgrading: the goals, the panel, the idle look.
    void CompleteWork();
    void MakeResidentWorker();
    void MakeLodgeWorker();
    void UnblockWayPoint();
    // Production has run out: no more work, the empty look.
    void Deplete();
    void LoadEmptyLayout();
    void LoadIdleLayout();
    // Where products appear.
    CFloatPoint SpawnPoint() const;
    // The products split into batches; a batch count below 1 counts as 1.
    void SpawnBatches(const std::string& name, int32_t total, int32_t batchCount, float delay,
                      std::vector<uint32_t>* kept);
    // Each worker inside yields the full amount.
    void SpawnPerWorker(float delay, std::vector<uint32_t>& kept);
    // The busy worker here, or the given one.
    CWorldPerson* WorkingPerson(CWorldPerson* worker);
    float UpdateStep() const;
    bool IsTrader() const;
    // The layout's speed for a sawmill or pigsty cycle: its animation lasts the produce time.
    void ApplyCycleAnimationSpeed();
    void UpdateHoverGlow();
    bool IsBusyForGlow() const;
    void UpdateAttentionIcon();

    // Once, at volume 100, at most two at a time; nothing for no name.
    static void PlayBuildingSound(const std::string& name);
    void UseHourglassIcon();

    // The looks (CBuildingLooks.cpp).
    Lark::CDrawableObject* Find(const char* name) const;
    std::vector<Lark::CDrawableObject*> FindAll(const char* name) const;
    // The object of the name with the name kept fixed through image changes.
    Lark::CDrawableObject* FindFixed(const char* name) const;
    void StartGoldMine();
    void StopGoldMine(bool forGood);
    void SetUpCoalMine();
    void StartCoalMine();
    void StopCoalMine(bool forGood);
    void StartSawmill();
    void StopSawmill(bool forGood, CWorldPerson* worker);
    void StartSawmillMoney(CWorldPerson* worker);
    void TurnNeighborTo(const CWorldPerson* worker);
    void StopPigsty();
    void StopFoundry(bool forGood);
    void StopElevator(bool forGood);
    bool TwoBarrows() const;

    // The pump (CBuildingPump.cpp).
    void MakePump();
    void StartPump();
    void StopPump();
    void ShowPumpWorkers(bool two);
    void PutOutFires();
    Lark::CDrawableObject* PumpTube() const;
    Lark::CDrawableObject* PumpWater() const;

    // Costs (CBuildingCosts.cpp).
    const CActionButtonSettings* FindButton(CActionKind kind) const;
    int32_t WorkersForOrder() const;

    void SetUpForState(const std::string& stateName);
    void LoadStartLayout();
    void BuildBuiltPreview();
    void SetUpForType();
    void TakeTradeButton(CActionKind kind);
    // The hover panels (CBuildingTooltips.cpp).
    //
    // The "_cost" icon of "coal", "food", "gold" or "wood"; null for any other name.
    const Lark::CImageInfo* CostIcon(const std::string& resource) const;
    // Each amount of 1 or more as its icon and number, then a gap.
    void AddCosts(CTooltipLayout& layout, int32_t coal, int32_t food, int32_t gold, int32_t wood) const;
    // The panel at its place, faded by the alpha; its drawn width, and its top-left in at.
    int32_t DrawPanel(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, float alpha,
                      CFloatPoint* at) const;
    // The "_cost_contain" icon of "coal", "food", "gold" or "wood"; null for any other name.
    const Lark::CImageInfo* MissingIcon(const std::string& resource) const;
    // A building that does not show its production while it is worked or about to be.
    bool HidesHudCount();
    // The production panel's lines: 1 (title only) to 4 (with the remaining production).
    int32_t ProductionPanelSize() const;
    // The production panel, with the cycle's bar on its bottom edge while the work runs when
    // showsBar.
    void DrawPanelWithWorkBar(Lark::Graphics* g, const CTooltipLayout& layout, int32_t size, bool showsBar);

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
