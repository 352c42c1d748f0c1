#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "game/app/CImageInfo.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/CAbilitySettings.h"
#include "game/app/rules/CActionKind.h"
#include "game/level/CButtonCostLabel.h"
#include "game/level/CLevelGoal.h"
#include "game/level/CParcel.h"
#include "game/level/CShortagePanel.h"
#include "game/level/CampReachability.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/CLevelContext.h"

class CAnimal;
class CBuilding;
class CDrawableDummy;
class CFlyingIcon;
class CFloatingText;
class CGameDialog;
class CInteractionObj;
class CMinigamePerson;
class CPathFinder;
class CPerson;
class CResourceProducer;
class CSortedObject;
class CSpawnedResource;
class CWayPathPreview;

namespace Lark {

class CButterfly;
class CMyButton;
class CUserProfile;
class ImageFont;
class LarkImage;

// The level screen: one object plays one level, data/levels/level_N.xml, from its loading screen to
// its win. The board owns the level's world (way points, buildings, persons, butterflies, sort
// lists) and answers what that world asks of its level (CLevelContext). Its work runs in Update in
// a fixed order of steps, each behind its guards; the operations of each area of the level live in
// a source file of their own (CGameBoardLevelStart.cpp, ...Resources, ...Orders, ...Queries,
// ...Input, ...Drawing, ...Abilities, ...Minigame, ...Dialogs, ...Goals). An area whose objects the
// game does not make yet answers as a level without them: no dialog, no producer, no goal.
// Times are seconds stepped by 0.01 per update; positions are screen pixels of 1024 x 768.
class CGameBoard : public CBaseBoard, public CLevelContext {
public:
    // One hover label of an ability button.
    struct ButtonLabel {
        float alpha = 0;
        std::u16string text;
    };
    // A player order waiting for a free worker.
    struct CQueuedOrder {
        CInteractionObj* target = nullptr;
        CActionKind kind{};
    };

    // Reads the level number from the path, takes the HUD pictures, collects the names to preload
    // and starts preloading them behind the loading screen.
    explicit CGameBoard(const std::string& boardPath);
    // The open in-level dialog goes first; then the board's objects, each before the lists and the
    // scene that name it.
    ~CGameBoard() override;

    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    // While loading a press lets the loading screen go on; the first press of a level starts it
    // and goes on to the handlers in turn (CGameBoardInput.cpp).
    void MouseDown(int32_t x, int32_t y, int32_t code) override;
    // The base board's release handling is switched off: the level acts on presses.
    void MouseUp(int32_t /*localX*/, int32_t /*localY*/, int32_t /*code*/) override {}
    void DrawExtras(Graphics* g, float alpha) override;
    void DrawAfterObject(Graphics* g, CDrawableObject* object) override;
    // hardMode again from the active profile's "hard_mode"; normal mode without a profile.
    void OptionsChanged() override;
    void PredrawPersons(Graphics* g, CBaseBoard* board) override;
    int32_t GetBoardType() override { return 1; }
    void LevelWinDialogClosed() override;
    // Builds the level once preloading is done.
    void LevelLoaded() override;
    // "sounds/button_enter", unless the board still loads.
    void ButtonMouseEnter(int32_t id) override;

    // Level file and level start (CGameBoardLevelStart.cpp).
    //
    // levelNumber (and the season's level) from the path: the text after the last '_' and before
    // the last four characters, read as a number; a path without '_' is read whole.
    void ParseLevelNumber();
    // The keys, goals and zones of the level file; a file that cannot be read changes nothing but
    // for one log line naming it, as does a file naming no objects file or one without objects.
    void ReadLevelXml();
    // A goal that can never be met, or would be met at once, is said in one log line naming the
    // file and the goal (its index among the goal elements); a count below 1 becomes 1
    // (CGameBoardGoalChecks.cpp).
    void CheckGoal(CLevelGoal& goal, const CXmlNode& element, int32_t index);
    // Once the buildings are made: a building goal that needs more buildings of its type than the
    // board has places for can never be met, and one log line says so (CGameBoardGoalChecks.cpp).
    void CheckBuildingGoalPlaces();
    // Fills gLevelPreloadNames from the level file and its objects; nothing without the file.
    void CollectPreloadNames();
    // Path objects without links leave the scene.
    void CheckPathLinks();
    // Kind 1 builds both graphs and takes every path object off the scene; kind 2 keeps what kind
    // 1 built.
    void BuildWalkingGraph(int32_t kind);
    void CreateBuildings();
    void CreateButterflies();
    void CreateProducers();
    void CreateStartPersons();
    void CreateLevelPersons();
    void CreateAnimals();
    void SetUpLevelSpecials();
    void SortSceneObjects();
    // Tutorial, opening dialog or click-to-start sign; the hint arrow, the medals and the hidden
    // objects of the level.
    void OpenLevel();
    // Every update while there are steam objects: they puff every 35 s.
    void UpdateSteam();

    // Animals (CGameBoardAnimals.cpp).
    //
    // Appends every animal to the drawables of the depth-sorted pass.
    void GatherAnimals(std::vector<CDrawableDummy*>& world);

    // Small queries.
    bool IsResultShown() override { return resultShown; }
    bool AreAllGoalsDone() override { return levelWon; }
    int32_t GetMaxWorkers() override { return maxWorkers; }
    int32_t GetWorkerCount() override { return workerCount; }
    // The loading screen is up: preloading, building the level or fading to it.
    bool IsLoading() const { return loadScreenShown; }

    // The level context: what the world and its persons ask of their level.
    CBaseBoard* GetSceneBoard() override { return this; }
    float GetWorkSpeedFactor() override { return workSpeedFactor; }
    float GetRunSpeedFactor() override { return runSpeedFactor; }
    int32_t GetLevelNumber() override { return levelNumber; }
    bool IsLevelStarted() override { return levelStarted; }
    bool HasSheriff() override { return hasSheriff; }
    bool IsHardMode() override { return hardMode; }
    CInteractionObj* GetHoveredObject() override { return hoveredObject; }
    CInteractionObj* GetSelectedObject() override { return selectedObject; }
    CPathFinder* GetPathFinder() override { return pathFinder.get(); }
    CWayPoint* TakeNextHappyPathPoint() override;
    float GetHappyWalkDelay() override;
    bool IsInNoPersonDrawZone(float x, float y) override;
    int32_t GetResourceCount(const std::string& name) override;
    void UpdateGoals(float x, float y, bool force) override;

    // Level resources (CGameBoardResources.cpp, CGameBoardSpawnedResources.cpp).
    //
    // Spent amounts rise as "-N " texts with their icons, 0.45 s apart in the order gold, food,
    // wood, coal; display-only leaves the counters, the panel and the upgrade buttons alone. A
    // counter never stays below 0 nor goes above kMaxResourceCount: the level file's start values
    // and every gain stop there.
    static constexpr int32_t kMaxResourceCount = 999999;
    bool CanAfford(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount,
                   int32_t workers) override;
    void AddResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount, float x,
                      float y) override;
    void SpendResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount, float x,
                        float y, bool displayOnly) override;
    void TakeResources(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount) override;
    // A rising text of the amount with the resource's icon (on level 0, an item's luggage
    // picture); nothing for a name without a picture.
    void ShowResourceText(float x, float y, int32_t amount, const std::string& name, float delay);
    // Where a resource's icons leave the HUD; (0, 0) for other names.
    static CFloatPoint GetResourceCounterPoint(const std::string& name);
    // One icon flies from its counter to (x, y) for each amount above 0; their serial numbers.
    std::vector<uint32_t> CreateSpendIcons(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount,
                                           int32_t coalAmount, float x, float y);
    bool IsIconFlying(uint32_t serial) override;
    uint32_t SpawnResource(float x, float y, const std::string& name, int32_t amount, int32_t index,
                           float delay) override;
    void SpawnRandomResource(float x, float y) override;
    bool IsSpawnedResourceWaiting(uint32_t serial) override;
    // The first waiting resource under the mouse point is picked up; false when there is none.
    bool CollectSpawnedResourceAtClick();
    // Every waiting resource under the mouse point is picked up.
    void CollectSpawnedResourcesUnderCursor();
    void OnResourceDelivered(CSpawnedResource* resource) override;
    // Resources still on the ground fade out uncredited.
    void DismissSpawnedResources();
    void PulseSourcesOfResource(const std::string& name) override;
    // The first building of the type in the scene's order; null for none.
    CBuilding* FindBuildingByType(const std::string& type) const;
    // On level 19, once per profile: the hint to run the golden foundry once it can.
    void CheckGoldenFoundryDialog();
    void DrawSpawnedResources(Graphics* g);
    void DrawFloatingTexts(Graphics* g);
    void DrawFlyingIcons(Graphics* g);

    // Worker orders (CGameBoardOrders.cpp, CGameBoardDispatch.cpp, CGameBoardPathPreview.cpp).
    //
    // The click handlers answer true when they took the click.
    bool OrderThreatResponse();
    bool OrderBuildingWork();
    // A built building that turns its inputs into concentrate; false for any other.
    bool OrderConcentrateWork(CBuilding* building);
    // Every queued order is refunded and dropped.
    void CancelAllQueuedOrders();
    // The hovered object when it is one of the level's buildings; null otherwise.
    CBuilding* GetHoveredBuilding();
    bool IsQueuedTarget(CInteractionObj* object) override;
    // The kind of the first order for the object; ActionNone when none waits.
    CActionKind GetQueuedActionKind(CInteractionObj* object);
    // The first order for the object leaves the queue, refunded unless keepPaid; false when none.
    bool RemoveQueuedTarget(CInteractionObj* object, bool ignored, bool keepPaid) override;
    CWorldPerson* CreatePerson(CBuilding* building, const std::string& kind) override;
    void SetLodgeWorker(CWorldPerson* person) override;
    void SetAssignedPerson(CBuilding* building, CWorldPerson* person) override;
    // The route from one way point to the other, blocked points allowed, shown as a fading
    // preview; the first blocking object on it plays the obstacle animation.
    void ShowBlockedPath(CWayPoint* from, CWayPoint* to);
    void DrawMarkedHighlight(Graphics* g, CInteractionObj* object) override;
    // Once at volume 100, at most two playing at a time.
    static void PlayLevelSound(const std::string& name);
    // The main person's start sound for a job of the main person, the worker's otherwise.
    static void PlayStartSound(bool heroJob);
    // The main person, not a worker, is sent to the object: a hero building or a person target.
    static bool IsHeroJob(const CInteractionObj* object);
    // The route from the way point within 100 of the person to the goal, blocked points avoided;
    // false without either end or a route.
    bool FindRouteFrom(const CPerson* person, CWayPoint* goal, std::vector<CWayPoint*>* route);
    // The blocked-path preview from the camp's first way point; nothing on a level without a camp.
    void ShowBlockedPathFromCamp(CWayPoint* to);

    // Building panel and command buttons (CGameBoardPanel.cpp, CGameBoardCommands.cpp,
    // CGameBoardHudButtons.cpp).
    //
    // The twelve HUD buttons join the widget tree after the base board.
    void AddedToManager(WidgetManager* newManager) override;
    bool HandleDisabledCommandClick();
    bool HandleDisabledUpgradeClick();
    void SelectBuilding(CBuilding* building, bool reachable);
    void RefreshSelectedReachability();
    // Every command button invisible.
    void HideCommandButtons();
    void FillCommandCostTexts(CBuilding* building);
    void ShowCommandShortage(CInteractionObj* object, CMyButton* button);
    void DeselectObject(CInteractionObj* object) override;
    // Null for a kind without a button.
    CMyButton* GetCommandButton(CActionKind kind) const;
    // ActionNone for a button that is no command button.
    CActionKind GetCommandButtonKind(const CMyButton* button) const;
    // What a press of a building's upgrade button orders.
    void OrderUpgrade(CBuilding* building);
    // What a press of the command button of that kind does for the selected object.
    void PressCommandButton(CActionKind kind);
    // The selected object when it is a building; null otherwise.
    CBuilding* GetSelectedBuilding() const;

    // Level input (CGameBoardInput.cpp).
    void MouseMove(int32_t x, int32_t y) override;
    void KeyDown(int32_t key) override;
    // HUD buttons act on press.
    void ButtonPress(int32_t id) override;
    void StartleAnimalUnderMouse();
    // The hint arrow fades once the player's orders take effect (tutorial and hint modes only).
    void HideTutorialArrow() override;

    // Person and route queries (CGameBoardQueries*.cpp). Squared distances unless said otherwise;
    // every search walks its list from the front and keeps the first of equals.
    //
    // Way points and routes.
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* bestDistance) override;
    // As FindNearestWayPoint over the animals' graph, stopping at the first within 10 pixels.
    CWayPoint* FindNearestAnimalWayPoint(float x, float y, float radius) override;
    CWayPoint* FindWayPointById(int32_t id) override;
    // The first built residence (the camp) in the scene's order; null without one.
    CBuilding* GetMainBuilding() const;
    // Level 0 reaches everything and leaves length alone; elsewhere a route to the camp's first way
    // point, length receiving its length along the route.
    bool CanReachFromMainBuilding(CWayPoint* wayPoint, float* length, bool ignoreBlocked) override;
    // A route leads from one to the other; length receives its length along the route. False for
    // a null end.
    bool GetPathLength(CWayPoint* from, CWayPoint* to, float* length, bool ignoreBlocked);
    // What GetWalkDistance answers without a route: above every walk that has one.
    static constexpr float kNoRoute = std::numeric_limits<float>::infinity();
    // A measure to compare walks by, not a length: from the way point within 100 of (x1, y1) to the
    // one within 100 of (x2, y2), the squared lengths of the route's segments and of the gaps at
    // both ends summed. kNoRoute when either way point or the route is missing; route receives the
    // route when there is one.
    float GetWalkDistance(float x1, float y1, float x2, float y2, std::vector<CWayPoint*>* route);

    // Work points: the pairs of the object's way point and interaction point of one index.
    //
    // The way point a worker sent to the object walks to, its interaction point written out; n
    // counts the workers already sent. Null when the lists differ in length or no work point is
    // reachable from the camp.
    CWayPoint* ChooseWorkPoint(CInteractionObj* object, CFloatPoint* interactionPoint, int32_t n);
    // The object's way point with the shortest route from the way point within 250 of the person.
    CWayPoint* ChooseWorkPointNearPerson(CInteractionObj* object, CPerson* person, CFloatPoint* interactionPoint,
                                         bool ignoreBlocked);
    // The object's way point with the shortest route from the camp.
    CWayPoint* ChooseWorkPointNearMain(CInteractionObj* object, bool ignoreBlocked);
    // A person with the object as its job stands at the point or walks to it.
    bool IsWorkPointOccupied(float x, float y, CInteractionObj* object);

    // Persons. Busy counts the level's reservations too.
    //
    // None once the level is won; the squared radius itself is outside.
    CPerson* FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindActiveRobber() override;
    // A wolf, bear or robber, not busy, whose hit box holds the point.
    CPerson* FindThreatAt(float x, float y);
    CPerson* FindFreeMainPerson();
    CPerson* FindFreeSheriff();
    // The free pool worker with the shortest walk from the point; the first one when none has a
    // route.
    CPerson* FindNearestFreeWorker(float x, float y);
    bool HasAvailableWorker();
    bool HasFreeWorkerOrHero();
    // No worker or main person is busy.
    bool AreWorkersAndHeroIdle();
    int32_t CountPersonsOfKind(const std::string& kind) const;
    int32_t CountWorkers() override;
    int32_t CountNotBusyWorkers();
    // Lodge workers included.
    int32_t CountFreeWorkers() override;
    CBuilding* FindNearestResidence(float x, float y, bool ignored, std::vector<CWayPoint*>* route) override;
    bool IsMinigameSlotTaken(int32_t slot);
    int32_t FindFreeMinigameSlot() override;
    bool IsPersonAssigned(CPerson* person) override;

    // Persons and their jobs. The crew are the persons that are no wolf, bear or robber.
    int32_t CountPersonsTargeting(CInteractionObj* object, bool excludeRobbers) override;
    int32_t CountBusyPersonsAt(CInteractionObj* object) override;
    std::vector<CWorldPerson*> GetBusyPersonsAt(CInteractionObj* object) override;
    CWorldPerson* FindBusyWorkerAt(CInteractionObj* object) override;
    bool IsTargetedByCrew(CInteractionObj* object);
    // No crew person has the object as its job and no order for it waits.
    bool IsFreeToOrder(CInteractionObj* object);
    bool IsCrewWalkingTo(CInteractionObj* object);
    // The first main person walks to the object that stands for the person.
    bool IsMainPersonWalkingTo(CPerson* target);

    // Targets persons and animals choose themselves; one draw of the game's random numbers picks
    // among several.
    //
    // An animal way point at least that far from the point, with a route from the animal way point
    // within 150 of it; up to 25 draws.
    CWayPoint* PickRandomAnimalTarget(float x, float y, float minimumSquaredDistance) override;
    // A building a robber may go for, with a route from the person's way point; without except,
    // routes shorter than minimumLength (along the route) are left out.
    CInteractionObj* PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                               float minimumLength) override;

    // Actions on persons.
    void CancelOthersTargeting(CInteractionObj* object, CPerson* except) override;
    void ReleaseWorkersOf(CBuilding* building) override;
    // The queued order against the threat goes without refund, and the first main person or
    // sheriff but the caller sent to it stands idle; a sheriff takes its stay_2 pose as its stay.
    void CancelResponseTo(CPerson* caller, CPerson* threat) override;
    // As CancelResponseTo, the sheriff's pose unchanged.
    void StopOtherResponder(CPerson* caller, CPerson* threat) override;

    // Mini-game and tutorials (CGameBoardMinigame.cpp, CGameBoardTutorials.cpp).
    //
    // Level 0: a customer for every scene object showing a town person, which leaves the scene.
    void CreateCustomers();
    // A customer without a wish whose panel is out of view, one of several by a random draw; null
    // for none.
    CMinigamePerson* FindIdleCustomer();
    // The face file for a customer about to show a wish: one of the four the others do not show.
    std::string PickMinigameDialog() override;
    bool IsWantedByCustomer(const std::string& name);
    // Empty for a null scene.
    std::string FindWantedItemInScene(CBaseBoard* scene) override;
    // (0, 0) when no customer wants the item.
    CFloatPoint GetCustomerPanelPos(const std::string& name) override;
    // No panel moves (also true without customers).
    bool AreWishPanelsHidden();
    int32_t CountCustomersWithWish();
    // A delivered item: the first customer wishing it smiles.
    void ServeCustomer(const std::string& item);
    // Once no wish is left open: one or two new wishes, the first after 1.1 s.
    void CallNextCustomers();
    // Where the level-0 hint points: a dropped item, else luggage holding a wanted item; (0, 0)
    // for nothing.
    CFloatPoint FindMinigameHintTarget();
    // The level-1 hint's target: a building a worker can start on now (only of the base type when
    // one is given), else a producer, else a dropped resource. False for none.
    bool FindHintTarget(CFloatPoint* point, const std::string& baseType, CInteractionObj** object, bool checkCosts);
    // Offered whenever a building is selected: from the fifth time an unfinished building built
    // in several visits waits for workers, the arrow points at the add-worker button.
    void ShowAddWorkerHint(CBuilding* building);
    // The tutorial arrow fades in at the point.
    void ShowTutorialArrowAt(float x, float y, float fadeStep);
    // Level 0: every customer's wish panel, drawn first in the HUD.
    void DrawWishPanels(Graphics* g);

    // Goals (CGameBoardGoals.cpp).
    void OnFirePutOut(float x, float y) override;

    // Goals and level scripting (CGameBoardGoals.cpp, CGameBoardLevelScript.cpp).
    //
    // Built buildings of the base type whose level is at least the given one; disabled buildings
    // are left out, except research points (they disable themselves once researched).
    int32_t CountBuildingsForGoal(const std::string& type, int32_t level);
    int32_t CountBuiltOfType(const std::string& type);
    // After the goals were recounted: routes rechecked, the level's reactions to the building, its
    // workers released, and a sheriff for a sheriff house.
    void OnBuildingCompleted(CBuilding* building) override;
    // Level 8's dam drains the swamp and brings back what the level start took away.
    void OnDamBuilt(CBuilding* building) override;
    // A sheriff of the house joins the persons at its first interaction point (its position
    // without one).
    void AddSheriff(CBuilding* house);

    // Dialogs (CGameBoardDialogs.cpp).
    bool HasGameDialog() override { return gameDialog != nullptr; }
    // The running dialog's update; true when it has ended, and then it is gone.
    bool UpdateGameDialog();
    // The running dialog is deleted; the new one gets the skip button and knows this board.
    CGameDialog* OpenGameDialog(const std::string& path) override;
    // False on level 0; else true without a dialog, and as the dialog allows with one.
    bool PersonsMayUpdate() override;
    void NotifyWorkerAdded(CBuilding* building) override;
    void NotifyWolfTutorial() override;
    // A hired worker arrived at the camp.
    void NotifyWorkerBought();
    // A press on the board meets the running dialog (the hovered object picked again first);
    // true when the dialog swallowed it, with "sounds/dialog_click".
    bool OfferPressToGameDialog();
    // The hovered object is dropped when the running dialog's tutorial step refuses it.
    void FilterHoveredByGameDialog();
    // A HUD button press reaches the running dialog before any button acts.
    void OfferButtonToGameDialog();
    // The skip button closes the running dialog; it stops the level-1 tutorial's later steps.
    void SkipGameDialog();
    // Once per profile, off level 0: the first lost medal explains itself.
    void OpenLoseStarTutorial();
    // The special marker of the running dialog's current phrase; empty without either.
    std::string GetGameDialogMarker() override;
    // The running dialog's first phrase, when it has an arrow, moves the arrow to (x, y).
    void PlaceGameDialogArrow(float x, float y) override;
    void DrawGameDialogArrow(Graphics* g);
    void DrawGameDialog(Graphics* g);

    // The walkers of the update order, each in list order.
    void UpdatePersons();
    void UpdateMinigamePersons();
    void UpdateAnimals();
    void UpdateButterflies();
    void UpdateProducers();
    // Hover labels of the ability buttons rise and fall at 2 per second.
    void UpdateButtonLabels();

    // Drawing (CGameBoardDrawing.cpp).
    //
    // Buildings, persons with their trails, sorted emitters, way-path dots and sorted objects,
    // lower on the screen over higher.
    void DrawWorld(Graphics* g);
    void DrawOverObjects(Graphics* g);
    void DrawButterflies(Graphics* g);
    void DrawUpgradeButtons(Graphics* g);
    void DrawProgressBars(Graphics* g);
    void DrawBuildingOverlays(Graphics* g);
    void DrawHud(Graphics* g);
    void DrawHireProgress(Graphics* g);
    void DrawSawmillTradeProgress(Graphics* g);
    void DrawIndianHutTradeProgress(Graphics* g);
    void DrawAbilityButtons(Graphics* g);
    void DrawWorldTooltips(Graphics* g);
    void DrawCommandTooltips(Graphics* g);
    void DrawShortagePanels(Graphics* g);
    void DrawButtonLabels(Graphics* g);
    void DrawDebugView(Graphics* g);
    // Level objects named to appear or vanish with a building are bound to the nearest one.
    void LinkLevelEffectsToBuildings();

    // Update steps of the later areas of the level; each answers as a level without its subject.
    void UpdateRobberTutorial();
    void UpdatePlane();
    void UpdateHoveredObject();
    void UpdateFloatingTexts();
    void UpdateGoalList();
    void UpdateLevelCompleted();
    void UpdateParcels();
    void UpdateWorkerHiring();
    void UpdateIdleHint();
    void UpdateMinigameHint();
    void UpdateTimerAndMedals();
    void UpdateAbilities();
    void UpdateHudFades();
    void UpdateMinigame();
    void UpdateCommandPanels();
    void UpdatePathPreviews();
    void DispatchQueuedOrders();
    void UpdateSpawnedResources();
    void UpdateBuildingsAndAssignments();
    void UpdateFlyingIcons();
    void PlaceUpgradeButtons();
    void RefreshUpgradeButtons();
    void DispatchSheriff();
    void UpdateBuildingPanel(bool deferred) override;
    void ShowWinStatistics(float delay);

    // Core and level state.
    bool levelStarted = false;
    std::unique_ptr<CPathFinder> pathFinder;
    CInteractionObj* selectedObject = nullptr;
    // The world object under the mouse; it hides the base board's hovered scene object, which
    // stays CBaseBoard::hoveredObject.
    CInteractionObj* hoveredObject = nullptr;
    int32_t gold = 0;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t coal = 0;
    bool hasSheriff = false;
    float runSpeedFactor = 1;
    float workSpeedFactor = 1;
    int32_t levelNumber = 0;
    bool hardMode = false;
    // Made when the board enters the widget tree; owned.
    std::unique_ptr<CMyButton> toMenuButton;
    std::unique_ptr<CMyButton> addWorkerButton;
    std::unique_ptr<CMyButton> removeWorkerButton;
    std::unique_ptr<CMyButton> spareButton;
    std::unique_ptr<CMyButton> buyFoodButton;
    std::unique_ptr<CMyButton> buyFood2Button;
    std::unique_ptr<CMyButton> buyFood3Button;
    std::unique_ptr<CMyButton> buyWoodButton;
    std::unique_ptr<CMyButton> buyWood2Button;
    std::unique_ptr<CMyButton> buyWood3Button;
    std::unique_ptr<CMyButton> buyWorkerButton;
    std::unique_ptr<CMyButton> skipDialogButton;
    // Screen rectangles where persons are not drawn.
    std::vector<Rect> noPersonZones;
    // The active profile at construction; null without one.
    CUserProfile* profile = nullptr;
    bool soundsStarted = false;
    std::map<CBuilding*, CPerson*> assignedWorkers;
    std::vector<std::unique_ptr<CFloatingText>> floatingTexts;
    // Scene objects drawn over the world; the scene owns them.
    std::vector<CDrawableObject*> overObjects;
    std::vector<std::unique_ptr<CFlyingIcon>> flyingIcons;
    std::vector<std::unique_ptr<CSortedObject>> sortedObjects;
    // Owned by the scene.
    CDrawableObject* clickToStart = nullptr;
    ImageFont* hintFont = nullptr;
    bool buildingPanelDirty = false;
    std::vector<std::unique_ptr<CWayPoint>> personWayPoints;
    std::vector<std::unique_ptr<CWayPoint>> animalWayPoints;
    std::vector<std::unique_ptr<CAnimal>> animals;
    std::vector<std::unique_ptr<CPerson>> persons;
    std::vector<std::unique_ptr<CMinigamePerson>> minigamePersons;
    // Keyed by scene object, walked in the order the scene lists the objects (buildingOrder).
    std::map<CDrawableObject*, std::unique_ptr<CBuilding>> buildings;
    std::map<CDrawableObject*, CResourceProducer*> producers;
    std::map<CBuilding*, std::unique_ptr<CMyButton>> upgradeButtons;
    std::vector<std::unique_ptr<CSpawnedResource>> spawnedResources;
    std::map<CActionKind, CMyButton*> commandButtons;
    std::vector<CQueuedOrder> orderQueue;
    std::vector<CLevelGoal> goals;

    // Clock, medals and win.
    float playTime = 0;
    bool timeFrozen = false;
    float frostLeft = 0;
    float frostAlpha = 0;
    std::vector<std::unique_ptr<CWayPathPreview>> wayPathPreviews;
    std::vector<std::unique_ptr<CButterfly>> butterflies;
    // A level file without "gold_time" keeps these.
    static constexpr float kDefaultGoldTime = 120;
    static constexpr float kDefaultSilverTime = 160;
    static constexpr float kDefaultBronzeTime = 180;
    float goldTime = kDefaultGoldTime;
    float silverTime = kDefaultSilverTime;
    float bronzeTime = kDefaultBronzeTime;
    CImageInfo timePanelOverImage;
    CImageInfo timePanelImage;
    CImageInfo timePanelBackImage;
    CImageInfo timeStickImage;
    CImageInfo frostImage;
    float timePanelAlpha = 1;
    float medalAlpha = 1;

    // HUD images.
    CImageInfo foodCostImage;
    CImageInfo woodCostImage;
    CImageInfo coalCostImage;
    CImageInfo goldCostImage;
    CImageInfo workerIconImage;
    CImageInfo mainPersonIconImage;

    // Workers.
    CBuilding* mainBuilding = nullptr;
    int32_t workerCount = 1;
    int32_t maxWorkers = 1;
    std::map<CMyButton*, CButtonCostLabel> buttonCostTexts;
    std::map<CMyButton*, ButtonLabel> buttonLabels;
    std::vector<CShortagePanel> shortagePanels;
    bool hiring = false;
    float hireTime = 0;
    CImageInfo buyWorkerProgressBackImage;
    CImageInfo buyWorkerProgressImage;
    CImageInfo buyWorkerIconImage;

    // Win state.
    bool winSequenceStarted = false;
    bool levelWon = false;
    bool resultShown = false;

    // Level script.
    std::vector<int32_t> happyPathIds;
    int32_t happyPathCount = 0;

    // Medals; owned by the scene.
    CDrawableObject* goldMedal = nullptr;
    bool goldMedalDropped = false;
    CDrawableObject* silverMedal = nullptr;
    bool silverMedalDropped = false;
    CDrawableObject* bronzeMedal = nullptr;
    bool bronzeMedalDropped = false;

    // Abilities and dialogs.
    // The running copies of the abilities that got a button.
    std::map<CMyButton*, CAbilitySettings> abilities;
    std::set<CPerson*> drawnScratch;
    // The open in-level dialog, owned by ownedGameDialog; null when none runs.
    CGameDialog* gameDialog = nullptr;
    std::unique_ptr<CGameDialog> ownedGameDialog;

    // More HUD images.
    CImageInfo checkboxOnImage;
    CImageInfo checkboxOffImage;
    CImageInfo lineLeftImage;
    CImageInfo lineRightImage;
    CImageInfo lineMiddleImage;
    CImageInfo hudImage;
    CImageInfo cuttingHudImage;
    CImageInfo resourcesPanelImage;

    // Tutorials.
    bool arrowHintMode = false;
    bool tutorialRunning = false;
    bool tutorialBuildingStep = false;
    bool resourcePanelTutorialShown = false;
    bool researchTutorialShown = false;
    float hintTimer = 0;
    // Owned by the scene.
    CDrawableObject* tutorialArrow = nullptr;

    // Fireworks.
    float fireworksDelay = 0;
    float fireworksTimer = 0;
    int32_t fireworksBurst = 0;
    float fireworksGroupPause = 0.7f;

    // Level file values.
    std::string openingDialog;
    int32_t minButterflies = 2;
    int32_t maxButterflies = 4;
    bool levelDialogShown = false;
    std::vector<std::string> minigameObjects;
    int32_t customersLeft = 1;
    float customerTimer = 0.3f;
    int32_t minigameServed = 0;
    std::vector<CDrawableObject*> steamObjects;
    float steamTimer = 35;

    // Plane, parcels and the rest.
    // The supply plane's scene once a plane has flown; null before.
    std::unique_ptr<CBaseBoard> plane;
    CFloatPoint planePosition;
    CFloatPoint planeTarget;
    bool parcelDropped = false;
    float planeLaunchDelay = 0;
    std::vector<CParcel> parcels;
    bool robberTutorialPending = true;
    int32_t firesPutOut = 0;
    int32_t arrowShowCount = 0;
    bool arrowFixed = false;
    float pulseTimer = 5;

    // Abilities, the supply plane and its parcels (CGameBoardAbilities.cpp, CGameBoardPlane.cpp).
    //
    // Ability buttons have ids from this one on, in the order they were made.
    static constexpr int32_t kFirstAbilityButtonId = 200;
    // One button per ability the level offers (from its available level on; froze_time in hard
    // mode only), disabled while it charges, drawn by the board, joined to the board's widget
    // manager, laid out left to right by the abilities' order in the rules. A board added again
    // lets go of the buttons it made before.
    void CreateAbilityButtons();
    // The ability buttons leave their widget manager and are deleted, with their states and labels.
    void RemoveAbilityButtons();
    // A press of an ability's button: the ability starts and every ability loses the used one's
    // charge time. False when no ability has the button or its charge time is not above 0.
    bool ActivateAbility(int32_t id);
    // The ability's button starts over charging from the progress left after the drain.
    void DrainAbilityCharge(float chargeTime);
    // A ready ability's introduction, the first time for the profile; the first phrase's arrow
    // moves over the button's centre.
    void IntroduceAbility(const CAbilitySettings& ability, const CMyButton& button);
    void UpdateAbilityWork(CAbilitySettings& ability);
    void UpdateSpeedFactors();
    // The ability button's work or charge bar, drawn over the button.
    void DrawAbilityBar(Graphics* g, const CMyButton& button, const CAbilitySettings& ability);
    // A plane flight over the level, from its side of the screen after 1.5 s.
    void StartSupplyPlane();
    // A falling parcel from (x, y) to a random spot of the ground below it.
    void DropParcel(float x, float y);
    // The parcel has landed: its close animations run and its resource drops twice, 5 each.
    void OpenParcel(CParcel& parcel);
    void DrawParcels(Graphics* g);
    // The counter that is lowest; ties go to food, wood, coal, then gold.
    static std::string ScarcestResource(int32_t foodCount, int32_t woodCount, int32_t coalCount, int32_t goldCount);
    // Owned here; named by button in `abilities`.
    std::vector<std::unique_ptr<CMyButton>> abilityButtons;
    // The work bar picture of each ability button.
    std::map<const CMyButton*, LarkImage*> abilityBarImages;

    // Clock, medals and win sequence (CGameBoardClock.cpp, CGameBoardWin.cpp).
    //
    // The clock counts the updates it ran; playTime is that count in seconds. The medal times are
    // compared as whole updates, so a level won at exactly its gold time keeps three stars.
    int32_t playUpdates = 0;
    // Seconds as the nearest whole number of updates.
    static int32_t SecondsToUpdates(float seconds);
    // Medal times from a level file are held to kShortestMedalTime..kLongestMedalTime seconds. A
    // time that is no number or shorter than one update would take its medal before the player
    // could act, so then the level keeps the default times; a longer one is held at the longest.
    // One log line names the file, the gold_time as written and the times it gave, when any lay
    // outside.
    void HoldMedalTimes(const std::string& writtenGoldTime);
    // One update of the clock.
    static constexpr float kShortestMedalTime = 0.01f;
    // Far beyond any level's times, and still well inside the update counter's range.
    static constexpr float kLongestMedalTime = 1e7f;
    // The gold, silver and bronze times as update counts, fixed once when the level file has
    // been read; the clock compares playUpdates with these.
    void FixMedalUpdates();
    int32_t goldUpdates = 12000;
    int32_t silverUpdates = 16000;
    int32_t bronzeUpdates = 18000;
    // 3 within the gold time, 2 within the silver, 1 within the bronze, else 0.
    int32_t GetMedalCount() const;
    // Every wolf and robber fades away.
    void FadeOutThreats();
    // Once the statistics show: bursts of one or two emitters, four to a group, until 10 s.
    void UpdateFireworks();
    // The medal turns into a star that waits, then flies to its place on the level-won dialog.
    void FlyStar(CDrawableObject& medal, CFloatPoint target, float wait);

    // The buildings in the order the scene listed their objects: upgrade-button ids, start
    // persons and research targets come out the same on every run.
    std::vector<CBuilding*> buildingOrder;
    // The last serial number given to a dropped resource or a spend icon.
    uint32_t lastResourceSerial = 0;

    // Resource producers (CGameBoardLevelStart.cpp, CGameBoardProducerOrders.cpp).
    //
    // The level's producers in the order the scene listed their objects; owned here, and named by
    // scene object in `producers`.
    std::vector<std::unique_ptr<CResourceProducer>> producerOrder;
    // The hovered object when it is one of the level's producers; null otherwise.
    CResourceProducer* GetHoveredProducer();
    // A press on a producer sends a free worker, queues the order or warns that no worker can come;
    // a press on a queued producer cancels its order. False when no producer is hovered.
    bool OrderProducerWork();

    // Order dispatch (CGameBoardDispatch.cpp).
    //
    // The camp's reach the dispatcher last walked, kept from update to update and walked again
    // only when the graph, its blocked points or the camp no longer are as it found them.
    std::optional<CampReachability> campReachability;

    // Level HUD, tooltips and the debug view (CGameBoardHud.cpp, CGameBoardTooltips.cpp,
    // CGameBoardDebugView.cpp).
    //
    // The title of a command button's panels; empty for a button that is no command button.
    std::u16string GetCommandButtonTitle(const CMyButton* button) const;
    // The clock panel with its sand, the medal sticks and the frost; nothing while its alpha is 0,
    // but the HUD's drawing state (white at that alpha, normal mode, no filtering) is set either way.
    void DrawClockPanel(Graphics* g);
    void DrawResourceCounters(Graphics* g);
    // The selected object's name, icon and info panel, else the cutting picture.
    void DrawSelectionPanel(Graphics* g);
    void DrawGoalList(Graphics* g);
    // The running effects of completed goals.
    void DrawGoalEffects(Graphics* g);
    // The trade's button picture and progress while the selected object of the type has a trade
    // of those kinds ordered, under way or queued.
    void DrawTradeProgress(Graphics* g, const char* typeName, CActionKind first, CActionKind last);
    // The parcels' scenes and the plane's.
    void DrawPlaneAndParcels(Graphics* g);
    void DrawWayPointsDebug(Graphics* g);
    // The board's path and the debug marks of its objects while F1 is held, and the cheat line.
    void DrawDebugOverlay(Graphics* g);
    // Cheat mode, F1 held and the game window active.
    static bool IsDebugViewShown();
    // The HUD's image fonts; null takes the application's.
    ImageFont* hudFont = nullptr;
    ImageFont* headerFont = nullptr;
    ImageFont* simpleFont = nullptr;

private:
    // The scene objects whose image names a person kind become persons.
    void CreatePersonsFromObjects();
    void CreateSheriffs();
    void CreateUpgradeButtons();
    void FindResearchTargets();
    // The tutorial arrow of level 1 and the level-0 hint: a looped arrow, invisible at first.
    void MakeTutorialArrow();
    void MakeMedals();
    void HideSpecialObjects();
    // A scene object of the picture owned by the scene, centred on (x, y).
    CDrawableObject* AddSceneObject(const std::string& image, float x, float y);
    void LoadHudImages();
    // Goals and level scripting.
    //
    // The goal's effect starts at (x, y) and flies to the goal's line of the list.
    void LaunchGoalEffect(CLevelGoal& goal, size_t line, float x, float y);
    void FillGoalText(CLevelGoal& goal);
    void AdvanceGoalEffect(CLevelGoal& goal);
    void AdvanceGoalStrike(CLevelGoal& goal);
    // The reactions of the level to a completed building (levels 1 to 19).
    void ReactToCompletedBuilding(CBuilding* building);
    // Level 1: the gold dust under the third researched point becomes a building.
    void RevealGoldDust(CBuilding* researchPoint);
    // The player has not finished this level before.
    bool IsLevelUnfinished() const;
    // The in-level dialog of the file replaces the open one.
    void ReplaceGameDialog(const std::string& path);

    // Level input (CGameBoardInput.cpp).
    //
    // A tutorial arrow standing at a fixed point fades at the next press.
    void FadeFixedArrow();
    // The object under the mouse as the hover order finds it, before a dialog filters it.
    CInteractionObj* FindHoveredObject();
    static bool IsButton(const CMyButton* button, int32_t id);

    // Removes a scene object and forgets the lists that name it.
    void DeleteSceneObject(CDrawableObject* object);
    void StopResponder(CPerson* caller, CPerson* threat, bool sheriffTakesStay2);
    // The counter of "gold", "food", "wood" or "coal"; null for other names.
    int32_t* ResourceCounter(const std::string& name);
    // The count held to 0..kMaxResourceCount; sums are taken wide, so no gain can wrap a counter.
    static int32_t BoundResourceCount(int64_t count);
    // The amounts added to the counters alone, with no recount or panel refresh.
    void AddToCounters(int32_t goldAmount, int32_t foodAmount, int32_t woodAmount, int32_t coalAmount);
    // The cost picture of a counter's resource; null for other names.
    const CImageInfo* ResourceIcon(const std::string& name) const;
    uint32_t NextResourceSerial();
    bool IsCollectable(const CSpawnedResource& resource) const;
    void CollectSpawnedResource(CSpawnedResource& resource);

    // Building panel and command buttons.
    //
    // The panel shows the command of the kind for the building (still subject to availability).
    bool IsCommandShown(CBuilding* building, CActionKind kind);
    void AddWorkerToSelected();
    void OrderTrade(CActionKind kind);
};

}  // namespace Lark
