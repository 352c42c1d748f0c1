/*
 * Stands in for a running level: each override first records its call, then answers from a public
 * field, a list or a fixed null, false, 0 or empty value. Little state changes by itself: spending
 * lowers counters, and a spawned resource takes the next serial and joins the waiting set. Other
 * orders and notices are only recorded, so a test that needs their effect sets the fields by hand.
 * Pointers are handed out as the test gave them, so its objects must outlive their use.
 */
#include "support/FakeLevelContext.h"

#include <algorithm>
#include <utility>

#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPerson.h"
#include "support/NearestWayPoint.h"

Lark::CBaseBoard* FakeLevelContext::GetSceneBoard() {
    log.record("GetSceneBoard");
    return sceneBoard;
}

float FakeLevelContext::GetWorkSpeedFactor() {
    log.record("GetWorkSpeedFactor");
    return workSpeedFactor;
}

float FakeLevelContext::GetRunSpeedFactor() {
    log.record("GetRunSpeedFactor");
    return runSpeedFactor;
}

int32_t FakeLevelContext::GetLevelNumber() {
    log.record("GetLevelNumber");
    return levelNumber;
}

bool FakeLevelContext::IsLevelStarted() {
    log.record("IsLevelStarted");
    return levelStarted;
}

bool FakeLevelContext::HasSheriff() {
    log.record("HasSheriff");
    return hasSheriff;
}

bool FakeLevelContext::IsHardMode() {
    log.record("IsHardMode");
    return hardMode;
}

CInteractionObj* FakeLevelContext::GetHoveredObject() {
    log.record("GetHoveredObject");
    return hoveredObject;
}

CInteractionObj* FakeLevelContext::GetSelectedObject() {
    log.record("GetSelectedObject");
    return selectedObject;
}

CPathFinder* FakeLevelContext::GetPathFinder() {
    log.record("GetPathFinder");
    return pathFinder;
}

bool FakeLevelContext::IsResultShown() {
    log.record("IsResultShown");
    return resultShown;
}

// There is no happy path here, so callers get the null that they must handle as "no point".
CWayPoint* FakeLevelContext::TakeNextHappyPathPoint() {
    log.record("TakeNextHappyPathPoint");
    return nullptr;
}

float FakeLevelContext::GetHappyWalkDelay() {
    log.record("GetHappyWalkDelay");
    return happyWalkDelay;
}

// One answer holds for the whole level; the coordinates matter only to the log.
bool FakeLevelContext::IsInNoPersonDrawZone(float x, float y) {
    log.record("IsInNoPersonDrawZone", x, y);
    return noPersonDrawZone;
}

void FakeLevelContext::DrawMarkedHighlight(Lark::Graphics* g, CInteractionObj* object) {
    log.record("DrawMarkedHighlight", g, object);
}

// Prices are not compared with the counters: even with every counter at 0 this says yes until a
// test clears affordable.
bool FakeLevelContext::CanAfford(int32_t gold, int32_t food, int32_t wood, int32_t coal, int32_t workers) {
    log.record("CanAfford", gold, food, wood, coal, workers);
    return affordable;
}

void FakeLevelContext::SpendResources(int32_t gold, int32_t food, int32_t wood, int32_t coal, float x, float y,
                                      bool displayOnly) {
    log.record("SpendResources", gold, food, wood, coal, x, y, displayOnly);
    // A display-only spend leaves its log entry but no change in the counters.
    if (!displayOnly) {
        Take(gold, food, wood, coal);
    }
}

// Goes through the same private helper as SpendResources, which keeps the log to one entry per
// call: spending never shows up as a TakeResources call too.
void FakeLevelContext::TakeResources(int32_t gold, int32_t food, int32_t wood, int32_t coal) {
    log.record("TakeResources", gold, food, wood, coal);
    Take(gold, food, wood, coal);
}

// Lowers only the resources that have an entry in counters; one answered by resourceCount is left
// as it is, so spending does not show in it.
void FakeLevelContext::Take(int32_t gold, int32_t food, int32_t wood, int32_t coal) {
    const std::pair<const char*, int32_t> amounts[] = {{"gold", gold}, {"food", food}, {"wood", wood}, {"coal", coal}};
    for (const auto& [name, amount] : amounts) {
        if (const auto found = counters.find(name); found != counters.end()) {
            // Stops at 0 when the price exceeds the stock: 5 wood less 8 gives 0, not -3.
            found->second = std::max(found->second - amount, 0);
        }
    }
}

// Leaves the counters alone, unlike spending. A test that expects the income in GetResourceCount
// must raise the counter itself.
void FakeLevelContext::AddResources(int32_t gold, int32_t food, int32_t wood, int32_t coal, float x, float y) {
    log.record("AddResources", gold, food, wood, coal, x, y);
}

uint32_t FakeLevelContext::SpawnResource(float x, float y, const std::string& name, int32_t amount, int32_t index,
                                         float delay) {
    log.record("SpawnResource", x, y, name, amount, index, delay);
    // Incremented before use, so the first serial is 1. The resource counts as waiting at once,
    // whatever the delay, and stays so until the test erases it.
    waiting.insert(++lastSerial);
    return lastSerial;
}

bool FakeLevelContext::IsSpawnedResourceWaiting(uint32_t serial) {
    log.record("IsSpawnedResourceWaiting", serial);
    return waiting.count(serial) != 0;
}

// Nothing here adds to flyingIcons, not even SpawnResource, so a serial counts as flying only
// after a test inserts it.
bool FakeLevelContext::IsIconFlying(uint32_t serial) {
    log.record("IsIconFlying", serial);
    return flyingIcons.count(serial) != 0;
}

void FakeLevelContext::OnResourceDelivered(CSpawnedResource* resource) {
    log.record("OnResourceDelivered", resource);
}

void FakeLevelContext::SpawnRandomResource(float x, float y) {
    log.record("SpawnRandomResource", x, y);
}

void FakeLevelContext::PulseSourcesOfResource(const std::string& name) {
    log.record("PulseSourcesOfResource", name);
}

int32_t FakeLevelContext::GetResourceCount(const std::string& name) {
    log.record("GetResourceCount", name);
    const auto found = counters.find(name);
    // An entry in counters wins even when it is 0; the shared resourceCount serves only names
    // without one.
    return found != counters.end() ? found->second : resourceCount;
}

void FakeLevelContext::UpdateGoals(float x, float y, bool force) {
    log.record("UpdateGoals", x, y, force);
}

bool FakeLevelContext::AreAllGoalsDone() {
    log.record("AreAllGoalsDone");
    return goalsDone;
}

void FakeLevelContext::OnBuildingCompleted(CBuilding* building) {
    log.record("OnBuildingCompleted", building);
}

void FakeLevelContext::OnFirePutOut(float x, float y) {
    log.record("OnFirePutOut", x, y);
}

void FakeLevelContext::OnDamBuilt(CBuilding* building) {
    log.record("OnDamBuilt", building);
}

void FakeLevelContext::UpdateBuildingPanel(bool deferred) {
    log.record("UpdateBuildingPanel", deferred);
}

// Makes nobody: each call returns the same person the test supplied, or null if it supplied none.
CWorldPerson* FakeLevelContext::CreatePerson(CBuilding* building, const std::string& kind) {
    log.record("CreatePerson", building, kind);
    return createdPerson;
}

void FakeLevelContext::SetAssignedPerson(CBuilding* building, CWorldPerson* person) {
    // Logged as a CPerson pointer, the type IsPersonAssigned logs too, so entries for one person
    // can be matched.
    log.record("SetAssignedPerson", building, CPerson::Of(person));
}

// Assignments are not remembered: the answer stays false even after SetAssignedPerson with the
// same person.
bool FakeLevelContext::IsPersonAssigned(CPerson* person) {
    log.record("IsPersonAssigned", person);
    return false;
}

void FakeLevelContext::DeselectObject(CInteractionObj* object) {
    log.record("DeselectObject", object);
}

// Reports that nothing was removed, even while queuedTarget is true, and leaves that field
// unchanged.
bool FakeLevelContext::RemoveQueuedTarget(CInteractionObj* object, bool ignored, bool keepPaid) {
    log.record("RemoveQueuedTarget", object, ignored, keepPaid);
    return false;
}

bool FakeLevelContext::IsQueuedTarget(CInteractionObj* object) {
    log.record("IsQueuedTarget", object);
    return queuedTarget;
}

int32_t FakeLevelContext::GetMaxWorkers() {
    log.record("GetMaxWorkers");
    return maxWorkers;
}

// Answers from workerCount, while CountWorkers answers from workers. The two are not kept in step,
// so a test that uses both must set both.
int32_t FakeLevelContext::GetWorkerCount() {
    log.record("GetWorkerCount");
    return workerCount;
}

int32_t FakeLevelContext::CountBusyPersonsAt(CInteractionObj* object) {
    log.record("CountBusyPersonsAt", object);
    // Both sources add up: busyPersons 2 with three records in busyList gives 5, though
    // GetBusyPersonsAt then returns only the three records.
    return busyPersons + static_cast<int32_t>(busyList.size());
}

std::vector<CWorldPerson*> FakeLevelContext::GetBusyPersonsAt(CInteractionObj* object) {
    log.record("GetBusyPersonsAt", object);
    // Copied element by element, because a vector of CPerson pointers does not convert to one of
    // CWorldPerson pointers.
    return {busyList.begin(), busyList.end()};
}

// Gives the first record in list order with a non-zero primaryWorker. Persons counted only in
// busyPersons have no record and cannot be found, so this may be null while the busy count is
// above 0.
CWorldPerson* FakeLevelContext::FindBusyWorkerAt(CInteractionObj* object) {
    log.record("FindBusyWorkerAt", object);
    for (CPerson* const person : busyList) {
        if (person->primaryWorker != 0) {
            return person;
        }
    }
    return nullptr;
}

// Does not empty busyList; the workers stay busy until the test removes them.
void FakeLevelContext::ReleaseWorkersOf(CBuilding* building) {
    log.record("ReleaseWorkersOf", building);
}

int32_t FakeLevelContext::CountPersonsTargeting(CInteractionObj* object, bool excludeRobbers) {
    log.record("CountPersonsTargeting", object, excludeRobbers);
    return personsTargeting;
}

int32_t FakeLevelContext::CountWorkers() {
    log.record("CountWorkers");
    return workers;
}

int32_t FakeLevelContext::CountFreeWorkers() {
    log.record("CountFreeWorkers");
    return freeWorkers;
}

CWayPoint* FakeLevelContext::FindNearestWayPoint(float x, float y, float radius, float* bestDistance) {
    log.record("FindNearestWayPoint", x, y, radius);
    float best = 0;
    CWayPoint* const found = Nearest(wayPoints, x, y, radius, 1.0f, best);
    // The caller may pass null when it needs no distance. Otherwise it is written whether or not a
    // point was found, so the returned pointer is what tells success. The pointer itself is not
    // logged.
    if (bestDistance != nullptr) {
        *bestDistance = best;
    }
    return found;
}

CWayPoint* FakeLevelContext::FindNearestAnimalWayPoint(float x, float y, float radius) {
    log.record("FindNearestAnimalWayPoint", x, y, radius);
    float best = 0;
    // Searches its own list and passes 100 where the search for persons passes 1; the distance is
    // dropped.
    return Nearest(animalWayPoints, x, y, radius, 100.0f, best);
}

CWayPoint* FakeLevelContext::FindWayPointById(int32_t id) {
    log.record("FindWayPointById", id);
    // With duplicate ids the first in the list wins. Points held only in animalWayPoints are not
    // looked at.
    for (CWayPoint* const point : wayPoints) {
        if (point->id == id) {
            return point;
        }
    }
    return nullptr;
}

// The route is logged but never filled, so a caller's vector keeps what it held.
CBuilding* FakeLevelContext::FindNearestResidence(float x, float y, bool ignored, std::vector<CWayPoint*>* route) {
    log.record("FindNearestResidence", x, y, ignored, route);
    return nullptr;
}

bool FakeLevelContext::CanReachFromMainBuilding(CWayPoint* wayPoint, float* length, bool ignoreBlocked) {
    log.record("CanReachFromMainBuilding", wayPoint, length, ignoreBlocked);
    // A null way point is unreachable even when reachable is true. The length is never written, so
    // a caller that reads it must have set it beforehand.
    return reachable && wayPoint != nullptr;
}

CPerson* FakeLevelContext::FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    log.record("FindWolfNear", x, y, squaredRadius, except, skipWorking);
    return nullptr;
}

CPerson* FakeLevelContext::FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    log.record("FindRobberNear", x, y, squaredRadius, except, skipWorking);
    return nullptr;
}

CPerson* FakeLevelContext::FindActiveRobber() {
    log.record("FindActiveRobber");
    return nullptr;
}

// No target is ever picked, so the random choice cannot make a test vary; the animal version below
// does the same.
CInteractionObj* FakeLevelContext::PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                                             float minimumLength) {
    log.record("PickRandomReachableTarget", person, except, onlyWorking, minimumLength);
    return nullptr;
}

CWayPoint* FakeLevelContext::PickRandomAnimalTarget(float x, float y, float minimumSquaredDistance) {
    log.record("PickRandomAnimalTarget", x, y, minimumSquaredDistance);
    return nullptr;
}

// The persons are not touched; a test checks the log to see that the order was given.
void FakeLevelContext::CancelOthersTargeting(CInteractionObj* object, CPerson* except) {
    log.record("CancelOthersTargeting", object, except);
}

void FakeLevelContext::StopOtherResponder(CPerson* caller, CPerson* threat) {
    log.record("StopOtherResponder", caller, threat);
}

void FakeLevelContext::CancelResponseTo(CPerson* caller, CPerson* threat) {
    log.record("CancelResponseTo", caller, threat);
}

// Slot 0 is free on every call, since no slot is ever marked as taken.
int32_t FakeLevelContext::FindFreeMinigameSlot() {
    log.record("FindFreeMinigameSlot");
    return 0;
}

// Opens nothing and returns null, which agrees with HasGameDialog answering false afterwards.
CGameDialog* FakeLevelContext::OpenGameDialog(const std::string& path) {
    log.record("OpenGameDialog", path);
    return nullptr;
}

bool FakeLevelContext::HasGameDialog() {
    log.record("HasGameDialog");
    return false;
}

bool FakeLevelContext::PersonsMayUpdate() {
    log.record("PersonsMayUpdate");
    return personsMayUpdate;
}

void FakeLevelContext::NotifyWorkerAdded(CBuilding* building) {
    log.record("NotifyWorkerAdded", building);
}

void FakeLevelContext::NotifyWolfTutorial() {
    log.record("NotifyWolfTutorial");
}

void FakeLevelContext::HideTutorialArrow() {
    log.record("HideTutorialArrow");
}

std::string FakeLevelContext::FindWantedItemInScene(Lark::CBaseBoard* scene) {
    log.record("FindWantedItemInScene", scene);
    return {};
}

std::string FakeLevelContext::PickMinigameDialog() {
    log.record("PickMinigameDialog");
    return {};
}

// Every name gets the same default-constructed point.
CFloatPoint FakeLevelContext::GetCustomerPanelPos(const std::string& name) {
    log.record("GetCustomerPanelPos", name);
    return {};
}

void FakeLevelContext::SetLodgeWorker(CWorldPerson* person) {
    // Converted for the log as in SetAssignedPerson.
    log.record("SetLodgeWorker", CPerson::Of(person));
}
