#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world/CLevelContext.h"
#include "support/CallLog.h"

// A level for buildings and persons without a level board: every operation is recorded in `log`
// under its name with its arguments, and answered from the fields below, which a test sets. The
// way-point searches run over `wayPoints` by the level's rules: the nearest within the radius, the
// first of equals, a search for persons ending at the first point closer than a pixel.
class FakeLevelContext : public CLevelContext {
public:
    FakeLevelContext() = default;

    Lark::CBaseBoard* GetSceneBoard() override;
    float GetWorkSpeedFactor() override;
    float GetRunSpeedFactor() override;
    int32_t GetLevelNumber() override;
    bool IsLevelStarted() override;
    bool HasSheriff() override;
    bool IsHardMode() override;
    CInteractionObj* GetHoveredObject() override;
    CInteractionObj* GetSelectedObject() override;
    CPathFinder* GetPathFinder() override;
    bool IsResultShown() override;
    CWayPoint* TakeNextHappyPathPoint() override;
    float GetHappyWalkDelay() override;
    bool IsInNoPersonDrawZone(float x, float y) override;
    void DrawMarkedHighlight(Lark::Graphics* g, CInteractionObj* object) override;

    bool CanAfford(int32_t gold, int32_t food, int32_t wood, int32_t coal, int32_t workers) override;
    void SpendResources(int32_t gold, int32_t food, int32_t wood, int32_t coal, float x, float y,
                        bool displayOnly) override;
    void AddResources(int32_t gold, int32_t food, int32_t wood, int32_t coal, float x, float y) override;
    void TakeResources(int32_t gold, int32_t food, int32_t wood, int32_t coal) override;
    uint32_t SpawnResource(float x, float y, const std::string& name, int32_t amount, int32_t index,
                           float delay) override;
    bool IsSpawnedResourceWaiting(uint32_t serial) override;
    bool IsIconFlying(uint32_t serial) override;
    void OnResourceDelivered(CSpawnedResource* resource) override;
    void SpawnRandomResource(float x, float y) override;
    void PulseSourcesOfResource(const std::string& name) override;
    int32_t GetResourceCount(const std::string& name) override;

    void UpdateGoals(float x, float y, bool force) override;
    bool AreAllGoalsDone() override;
    void OnBuildingCompleted(CBuilding* building) override;
    void OnFirePutOut(float x, float y) override;
    void OnDamBuilt(CBuilding* building) override;

    void UpdateBuildingPanel(bool deferred) override;
    CWorldPerson* CreatePerson(CBuilding* building, const std::string& kind) override;
    void SetAssignedPerson(CBuilding* building, CWorldPerson* person) override;
    bool IsPersonAssigned(CPerson* person) override;
    void DeselectObject(CInteractionObj* object) override;
    bool RemoveQueuedTarget(CInteractionObj* object, bool ignored, bool keepPaid) override;
    bool IsQueuedTarget(CInteractionObj* object) override;
    int32_t GetMaxWorkers() override;
    int32_t GetWorkerCount() override;

    int32_t CountBusyPersonsAt(CInteractionObj* object) override;
    std::vector<CWorldPerson*> GetBusyPersonsAt(CInteractionObj* object) override;
    CWorldPerson* FindBusyWorkerAt(CInteractionObj* object) override;
    void ReleaseWorkersOf(CBuilding* building) override;
    int32_t CountPersonsTargeting(CInteractionObj* object, bool excludeRobbers) override;
    int32_t CountWorkers() override;
    int32_t CountFreeWorkers() override;
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* bestDistance) override;
    CWayPoint* FindNearestAnimalWayPoint(float x, float y, float radius) override;
    CWayPoint* FindWayPointById(int32_t id) override;
    CBuilding* FindNearestResidence(float x, float y, bool ignored, std::vector<CWayPoint*>* route) override;
    bool CanReachFromMainBuilding(CWayPoint* wayPoint, float* length, bool ignoreBlocked) override;
    CPerson* FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) override;
    CPerson* FindActiveRobber() override;
    CInteractionObj* PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                               float minimumLength) override;
    CWayPoint* PickRandomAnimalTarget(float x, float y, float minimumSquaredDistance) override;
    void CancelOthersTargeting(CInteractionObj* object, CPerson* except) override;
    void StopOtherResponder(CPerson* caller, CPerson* threat) override;
    void CancelResponseTo(CPerson* caller, CPerson* threat) override;
    int32_t FindFreeMinigameSlot() override;

    CGameDialog* OpenGameDialog(const std::string& path) override;
    bool HasGameDialog() override;
    bool PersonsMayUpdate() override;
    void NotifyWorkerAdded(CBuilding* building) override;
    void NotifyWolfTutorial() override;
    void HideTutorialArrow() override;
    std::string FindWantedItemInScene(Lark::CBaseBoard* scene) override;
    std::string PickMinigameDialog() override;
    CFloatPoint GetCustomerPanelPos(const std::string& name) override;

    void SetLodgeWorker(CWorldPerson* person) override;

    CallLog log{"level"};

    // Answers.
    Lark::CBaseBoard* sceneBoard = nullptr;
    float workSpeedFactor = 1;
    float runSpeedFactor = 1;
    int32_t levelNumber = 1;
    bool levelStarted = true;
    bool hasSheriff = false;
    bool hardMode = false;
    CInteractionObj* hoveredObject = nullptr;
    CInteractionObj* selectedObject = nullptr;
    CPathFinder* pathFinder = nullptr;
    bool resultShown = false;
    float happyWalkDelay = 0;
    bool noPersonDrawZone = false;
    bool affordable = true;
    // The counter of every resource not in `counters`.
    int32_t resourceCount = 0;
    // Counters by name, which spending (unless display-only) takes from, down to 0.
    std::map<std::string, int32_t> counters;
    // Dropped resources get the serial numbers 1, 2, ...; those in `waiting` lie uncollected (a
    // test collects one by erasing it). Icons in `flyingIcons` are still on their way.
    uint32_t lastSerial = 0;
    std::set<uint32_t> waiting;
    std::set<uint32_t> flyingIcons;
    bool goalsDone = false;
    // Made by the test; the fake owns nothing.
    CPerson* createdPerson = nullptr;
    int32_t maxWorkers = 0;
    int32_t workerCount = 0;
    // Persons busy at any object: busyPersons without records, and the records of busyList.
    int32_t busyPersons = 0;
    std::vector<CPerson*> busyList;
    int32_t personsTargeting = 0;
    // Whether an order for any object waits in the queue.
    bool queuedTarget = false;
    int32_t workers = 0;
    int32_t freeWorkers = 0;
    std::vector<CWayPoint*> wayPoints;
    std::vector<CWayPoint*> animalWayPoints;
    bool reachable = true;
    bool personsMayUpdate = true;

private:
    void Take(int32_t gold, int32_t food, int32_t wood, int32_t coal);
};
