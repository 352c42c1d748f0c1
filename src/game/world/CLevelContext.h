#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/maths/CFloatPoint.h"

class CBuilding;
class CGameDialog;
class CInteractionObj;
class CPathFinder;
class CPerson;
class CWorldPerson;
class CSpawnedResource;
struct CWayPoint;
namespace Lark {
class CBaseBoard;
class Graphics;
}  // namespace Lark

// What the buildings, producers and persons of a level ask of the level they stand on: the level
// board answers every operation, and nothing of the world or the persons reaches the board another
// way. Operations keep the names and arguments of the board's own, grouped by the part of the
// board that owns them. Each default is the answer of a level that has nothing to say (no
// resources, no persons, no way points, no dialog), so that a stand-in overrides only what it is
// asked. Resource amounts always run gold, food, wood, coal; distances are scene pixels.
class CLevelContext {
public:
    CLevelContext() = default;
    CLevelContext(const CLevelContext&) = delete;
    CLevelContext& operator=(const CLevelContext&) = delete;
    // Only a level board or a stand-in for one is a context.
    virtual ~CLevelContext() = 0;

    // The level as a scene.
    //
    // The level board's own scene: its level objects ("attention_icon", "border_post_sort") are
    // found there and objects made for the level are added to it. Null for none.
    virtual Lark::CBaseBoard* GetSceneBoard() { return nullptr; }

    // Level state (the level board's record and its clock).
    //
    // Factors of the level's work and walking speed; above 1 while an ability speeds them up.
    virtual float GetWorkSpeedFactor() { return 1; }
    virtual float GetRunSpeedFactor() { return 1; }
    virtual int32_t GetLevelNumber() { return 0; }
    virtual bool IsLevelStarted() { return false; }
    virtual bool HasSheriff() { return false; }
    // The active profile plays in hard mode.
    virtual bool IsHardMode() { return false; }
    // The object under the mouse, and the one whose command panel is open.
    virtual CInteractionObj* GetHoveredObject() { return nullptr; }
    virtual CInteractionObj* GetSelectedObject() { return nullptr; }
    // The route search over the persons' way points.
    virtual CPathFinder* GetPathFinder() { return nullptr; }
    virtual bool IsResultShown() { return false; }
    // The next way point of the celebration walk, taken off the list; null when none is left.
    virtual CWayPoint* TakeNextHappyPathPoint() { return nullptr; }
    // Seconds a person that has just taken a celebration way point stays hidden.
    virtual float GetHappyWalkDelay() { return 0; }
    virtual bool IsInNoPersonDrawZone(float /*x*/, float /*y*/) { return false; }
    // Draws the object's queue marker while a worker is on the way to it or an order for it waits.
    virtual void DrawMarkedHighlight(Lark::Graphics* /*g*/, CInteractionObj* /*object*/) {}

    // Resources of the level.
    //
    // Each counter holds at least its amount and enough workers are free.
    virtual bool CanAfford(int32_t /*gold*/, int32_t /*food*/, int32_t /*wood*/, int32_t /*coal*/,
                           int32_t /*workers*/) {
        return false;
    }
    // Takes the amounts (unless displayOnly) and shows them rising from (x, y).
    virtual void SpendResources(int32_t /*gold*/, int32_t /*food*/, int32_t /*wood*/, int32_t /*coal*/, float /*x*/,
                                float /*y*/, bool /*displayOnly*/) {}
    virtual void AddResources(int32_t /*gold*/, int32_t /*food*/, int32_t /*wood*/, int32_t /*coal*/, float /*x*/,
                              float /*y*/) {}
    // Takes the amounts as SpendResources does, without any rising text: payments whose texts the
    // payer shows itself, in sums.
    virtual void TakeResources(int32_t /*gold*/, int32_t /*food*/, int32_t /*wood*/, int32_t /*coal*/) {}
    // A collectable resource dropped at (x, y); its index chooses the drop animation. The level
    // owns it and deletes it once it is gone; the answer is its serial number, never handed out
    // twice in a level, or 0 when none was made. Whoever keeps a dropped resource in mind keeps
    // the number, never the object.
    virtual uint32_t SpawnResource(float /*x*/, float /*y*/, const std::string& /*name*/, int32_t /*amount*/,
                                   int32_t /*index*/, float /*delay*/) {
        return 0;
    }
    // The resource of the serial number still lies on the ground, not yet collected.
    virtual bool IsSpawnedResourceWaiting(uint32_t /*serial*/) { return false; }
    // The icon of the serial number (one of the level's spend icons) is still flying to its
    // target.
    virtual bool IsIconFlying(uint32_t /*serial*/) { return false; }
    virtual void OnResourceDelivered(CSpawnedResource* /*resource*/) {}
    virtual void SpawnRandomResource(float /*x*/, float /*y*/) {}
    // Every building and producer yielding the resource pulses.
    virtual void PulseSourcesOfResource(const std::string& /*name*/) {}
    // The counter of "gold", "food", "wood" or "coal"; 0 for any other name.
    virtual int32_t GetResourceCount(const std::string& /*name*/) { return 0; }

    // Goals.
    //
    // Counts the goals again; (x, y) is where a completion effect starts.
    virtual void UpdateGoals(float /*x*/, float /*y*/, bool /*force*/) {}
    virtual bool AreAllGoalsDone() { return false; }
    virtual void OnBuildingCompleted(CBuilding* /*building*/) {}
    virtual void OnFirePutOut(float /*x*/, float /*y*/) {}
    virtual void OnDamBuilt(CBuilding* /*building*/) {}

    // Worker orders.
    //
    // Refreshes the selected building's command buttons, at once or (deferred) at the next update.
    virtual void UpdateBuildingPanel(bool /*deferred*/) {}
    // A new person of the kind living in the building, placed at its first way point. Owned by
    // the level; null when the level makes none.
    virtual CWorldPerson* CreatePerson(CBuilding* /*building*/, const std::string& /*kind*/) { return nullptr; }
    virtual void SetAssignedPerson(CBuilding* /*building*/, CWorldPerson* /*person*/) {}
    virtual bool IsPersonAssigned(CPerson* /*person*/) { return false; }
    virtual void DeselectObject(CInteractionObj* /*object*/) {}
    // Removes the first queued order for the object; false when there was none.
    virtual bool RemoveQueuedTarget(CInteractionObj* /*object*/, bool /*ignored*/, bool /*keepPaid*/) { return false; }
    virtual bool IsQueuedTarget(CInteractionObj* /*object*/) { return false; }
    virtual int32_t GetMaxWorkers() { return 0; }
    virtual int32_t GetWorkerCount() { return 0; }

    // Person and route queries; radii and distances squared where the names say so.
    //
    // Persons working at the object (robbers left out).
    virtual int32_t CountBusyPersonsAt(CInteractionObj* /*object*/) { return 0; }
    virtual std::vector<CWorldPerson*> GetBusyPersonsAt(CInteractionObj* /*object*/) { return {}; }
    virtual CWorldPerson* FindBusyWorkerAt(CInteractionObj* /*object*/) { return nullptr; }
    virtual void ReleaseWorkersOf(CBuilding* /*building*/) {}
    virtual int32_t CountPersonsTargeting(CInteractionObj* /*object*/, bool /*excludeRobbers*/) { return 0; }
    // The player's workers (lodge workers are not).
    virtual int32_t CountWorkers() { return 0; }
    // Workers not busy, or busy but free to be sent elsewhere.
    virtual int32_t CountFreeWorkers() { return 0; }
    // The persons' way point nearest to (x, y) within the radius; bestDistance, when given,
    // receives its squared distance (10000000 when none is found).
    virtual CWayPoint* FindNearestWayPoint(float /*x*/, float /*y*/, float /*radius*/, float* bestDistance) {
        if (bestDistance != nullptr) {
            *bestDistance = 10000000.0f;
        }
        return nullptr;
    }
    virtual CWayPoint* FindNearestAnimalWayPoint(float /*x*/, float /*y*/, float /*radius*/) { return nullptr; }
    virtual CWayPoint* FindWayPointById(int32_t /*id*/) { return nullptr; }
    // The nearest built residence by walking distance; its route is copied to route when given.
    virtual CBuilding* FindNearestResidence(float /*x*/, float /*y*/, bool /*ignored*/,
                                            std::vector<CWayPoint*>* /*route*/) {
        return nullptr;
    }
    // A route leads from the way point to the main building; length, when given, receives its
    // length along the route.
    virtual bool CanReachFromMainBuilding(CWayPoint* /*wayPoint*/, float* /*length*/, bool /*ignoreBlocked*/) {
        return false;
    }
    virtual CPerson* FindWolfNear(float /*x*/, float /*y*/, float /*squaredRadius*/, CPerson* /*except*/,
                                  bool /*skipWorking*/) {
        return nullptr;
    }
    virtual CPerson* FindRobberNear(float /*x*/, float /*y*/, float /*squaredRadius*/, CPerson* /*except*/,
                                    bool /*skipWorking*/) {
        return nullptr;
    }
    virtual CPerson* FindActiveRobber() { return nullptr; }
    virtual CInteractionObj* PickRandomReachableTarget(CPerson* /*person*/, CInteractionObj* /*except*/,
                                                       bool /*onlyWorking*/, float /*minimumLength*/) {
        return nullptr;
    }
    virtual CWayPoint* PickRandomAnimalTarget(float /*x*/, float /*y*/, float /*minimumSquaredDistance*/) {
        return nullptr;
    }
    // Every person but except gives up the object as its job.
    virtual void CancelOthersTargeting(CInteractionObj* /*object*/, CPerson* /*except*/) {}
    virtual void StopOtherResponder(CPerson* /*caller*/, CPerson* /*threat*/) {}
    virtual void CancelResponseTo(CPerson* /*caller*/, CPerson* /*threat*/) {}
    virtual int32_t FindFreeMinigameSlot() { return 0; }

    // Dialogs, tutorials and the mini-game.
    //
    // Replaces the running dialog by the one of the file.
    virtual CGameDialog* OpenGameDialog(const std::string& /*path*/) { return nullptr; }
    virtual bool HasGameDialog() { return false; }
    // Persons do their own timed work (their idle timers run).
    virtual bool PersonsMayUpdate() { return true; }
    virtual void NotifyWorkerAdded(CBuilding* /*building*/) {}
    virtual void NotifyWolfTutorial() {}
    virtual void HideTutorialArrow() {}
    // The name of the first object of the scene that a customer wants; empty for none.
    virtual std::string FindWantedItemInScene(Lark::CBaseBoard* /*scene*/) { return {}; }
    virtual std::string PickMinigameDialog() { return {}; }
    virtual CFloatPoint GetCustomerPanelPos(const std::string& /*name*/) { return {}; }

    // Mini-game and tutorials: what they ask of the running dialog.
    //
    // The marker of the running dialog's current phrase; empty without a dialog.
    virtual std::string GetGameDialogMarker() { return {}; }
    // The running dialog's first phrase points its arrow at (x, y); nothing when it has none.
    virtual void PlaceGameDialogArrow(float /*x*/, float /*y*/) {}

    // What the level board passes on to its persons for the buildings, which do not know them.
    //
    // The person works for the building that made it and is none of the player's workers.
    virtual void SetLodgeWorker(CWorldPerson* /*person*/) {}
};

inline CLevelContext::~CLevelContext() = default;
