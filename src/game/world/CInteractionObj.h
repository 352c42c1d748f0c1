#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/maths/CFloatPoint.h"
#include "game/app/rules/CActionKind.h"

class CWorldPerson;
struct CWayPoint;
namespace Lark {
class CBaseBoard;
class Graphics;
class LarkImage;
}  // namespace Lark

// Every object of a level that a person can be sent to: buildings, resource producers and the
// persons that are targets themselves (wolves, bears, robbers). Workers, the order queue and the
// level board reach them only through these operations, in this order. A default here is the
// answer of an object that has no say in the matter; pure operations are answered by each kind.
// The object owns its strings and lists, not the way points, the icon or the person.
class CInteractionObj {
public:
    // Position and face point at (x, y); the type name is also the base type; no action ordered.
    CInteractionObj(float x, float y, const std::string& type);
    virtual ~CInteractionObj() = default;
    CInteractionObj(const CInteractionObj&) = delete;
    CInteractionObj& operator=(const CInteractionObj&) = delete;

    // May a worker start here now.
    virtual bool CanInteract(bool checkCosts, bool force, bool showShortage) = 0;
    // One update of the worker's job here; true when the job is finished.
    virtual bool DoWork(CWorldPerson* worker) = 0;
    // The action animation a worker plays here.
    virtual std::string GetActionName() = 0;
    virtual void PayForAction(CActionKind kind) = 0;
    // Gives back the cost of a cancelled order.
    virtual void RefundAction(CActionKind kind) = 0;
    // Drawn after the object's level scene object.
    virtual void DrawOverSceneObject(Lark::Graphics* g) = 0;
    virtual void OnWorkerArrived(CWorldPerson* /*worker*/) {}
    // The texts of the HUD info panel while the object is selected.
    virtual void DrawInfoPanel(Lark::Graphics* /*g*/) {}
    // Persons arriving here go inside and are counted.
    virtual bool IsResidence() { return false; }
    // The marker of a queued order.
    virtual void DrawQueueMarker(Lark::Graphics* g) = 0;
    // One person of that kind more, or less, on the way home here.
    virtual void AddIncomingResident(const std::string& /*kind*/) {}
    virtual void RemoveIncomingResident(const std::string& /*kind*/) {}
    // The player takes a worker away; the second argument is never read.
    virtual void ReleaseWorker(bool /*force*/, int32_t /*unused*/) {}
    // The board's off-screen command; no object acts on it.
    virtual void OnExtraCommand() {}
    virtual void PlayOverlayAnimation(const std::string& /*animationPath*/) {}
    // Writes the costs of the action into the four amounts; an object without costs leaves them
    // as the caller set them, so callers start from zero.
    virtual void GetActionCost(CActionKind /*kind*/, int32_t* /*gold*/, int32_t* /*food*/, int32_t* /*wood*/,
                               int32_t* /*coal*/) {}
    virtual void BeginAction(CActionKind /*kind*/) {}
    virtual void SetActionKind(CActionKind kind) { actionKind = kind; }
    // The object's current layout board; null for none.
    virtual Lark::CBaseBoard* GetLayoutBoard() { return nullptr; }
    // The upgrade level.
    virtual int32_t GetLevel() { return 1; }
    virtual void SpawnWorkEffect(Lark::CBaseBoard* /*board*/, float /*x*/, float /*y*/) {}
    virtual void PlaySelectionSound() {}
    // The worker's action animation runs at a slightly random speed.
    virtual bool UseRandomWorkSpeed() { return true; }
    // Workers that must be present before work starts.
    virtual int32_t GetWorkersNeeded() { return 1; }
    // A worker sent here still counts as free for new orders.
    virtual bool CountsWorkerAsFree() { return true; }
    virtual bool IsWorkerShownAtWork() { return true; }
    virtual bool IsExtraWorkerShownAtWork() { return true; }
    // An arriving worker stands and waits instead of starting.
    virtual bool MustWorkerWait() { return false; }
    // Tests the cost again while the shortage panel is up.
    virtual void RecheckCostWarning() {}
    // Where the progress bar is drawn; (-1, -1) for none.
    virtual CFloatPoint GetProgressBarPos() { return {-1, -1}; }
    // forcedDirection applies now.
    virtual bool ApplyForcedDirection() { return true; }
    // 0..1 of the current job.
    virtual float GetProgress() { return 0; }
    // Built over several visits, paying as it goes.
    virtual bool IsLongTimeBuilding() { return false; }
    virtual bool IsPump() { return false; }
    virtual int32_t GetWorkersToBuild() { return 1; }
    // Workers that can work here at once.
    virtual int32_t GetMaxWorkers() { return 1; }
    virtual bool IsUsable() { return true; }
    // 0 building, 1 resource producer, 2 person.
    virtual int32_t GetObjectKind() = 0;
    virtual void SetEnabled(bool /*enabled*/) {}
    // The mouse cursor kind over the object; 4 is the ordinary pointer.
    virtual int32_t GetCursorType() { return 4; }
    // A robber may choose this object (with onlyWorking, only while it works).
    virtual bool IsRobberTarget(bool /*onlyWorking*/) { return false; }
    // The layout board's scene alpha drops to 0 and fades in after the delay in seconds.
    virtual void FadeInLayoutBoard(float /*delay*/) {}
    // Recomputes interactionPoints and wayPoints.
    virtual void RebuildInteractionPoints() = 0;

    // The person the object stands for; only person targets set it.
    CWorldPerson* person = nullptr;
    // Set by a worker who starts to work at a "hole".
    bool holeWorked = false;
    // Where spent and returned resources are shown.
    float effectX = 0;
    float effectY = 0;
    // The point a worker turns towards on arrival.
    float faceX = 0;
    float faceY = 0;
    // The object is the one under the mouse; refreshed by the object's own update.
    bool hovered = false;
    // The type name as the level gives it ("gold_mine_mirror").
    std::string typeName;
    // The type that chooses settings and per-type behaviour.
    std::string baseType;
    float posX = 0;
    float posY = 0;
    // For each interaction point, the nearest way point of the walking graph; not owned.
    std::vector<CWayPoint*> wayPoints;
    // Where workers stand while they work here.
    std::vector<CFloatPoint> interactionPoints;
    std::u16string displayName;
    // The object's icon in the HUD info panel; from the image cache, not owned.
    Lark::LarkImage* hudIcon = nullptr;
    // A worker aims at faceY plus half of it.
    int32_t faceHeight = 0;
    // The main hero does the job here, so no worker of the pool is needed or counted.
    bool heroWorks = false;
    CActionKind actionKind = ActionNone;
    // The direction name a worker must face here; empty for none.
    std::string forcedDirection;
    // Extra shift of the point where produced resources appear.
    float spawnShiftX = 0;
    float spawnShiftY = 0;
    // Where the person stood who last drove the workers out (a robber); they flee from it.
    float scareX = 0;
    float scareY = 0;
};
