#pragma once

#include <cstdint>
#include <string>

#include "game/world/CInteractionObj.h"

// A job whose answers the test sets, counting what persons ask of it: a worker may start unless
// told otherwise; DoWork reports the end after workUpdates calls (never with -1).
class JobDouble : public CInteractionObj {
public:
    JobDouble(float x, float y, const std::string& type = "farm") : CInteractionObj(x, y, type) {
        interactionPoints.push_back({x, y});
    }

    bool CanInteract(bool /*checkCosts*/, bool /*force*/, bool /*showShortage*/) override { return canInteract; }
    bool DoWork(CWorldPerson* /*worker*/) override {
        ++workCalls;
        return workUpdates >= 0 && workCalls >= workUpdates;
    }
    std::string GetActionName() override { return actionName; }
    void PayForAction(CActionKind /*kind*/) override {}
    void RefundAction(CActionKind /*kind*/) override {}
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override {}
    void DrawQueueMarker(Lark::Graphics* /*g*/) override {}
    int32_t GetObjectKind() override { return 0; }
    void RebuildInteractionPoints() override {}
    void OnWorkerArrived(CWorldPerson* /*worker*/) override { ++arrivals; }
    bool UseRandomWorkSpeed() override { return randomWorkSpeed; }
    int32_t GetWorkersNeeded() override { return workersNeeded; }
    bool CountsWorkerAsFree() override { return workerFree; }
    bool MustWorkerWait() override { return mustWait; }
    bool ApplyForcedDirection() override { return forcedDirectionApplies; }
    bool IsLongTimeBuilding() override { return longTime; }
    CFloatPoint GetProgressBarPos() override { return progressBar; }

    bool canInteract = true;
    int32_t workUpdates = -1;
    int32_t workCalls = 0;
    std::string actionName = "build_building";
    int32_t arrivals = 0;
    bool randomWorkSpeed = true;
    int32_t workersNeeded = 1;
    bool workerFree = true;
    bool mustWait = false;
    bool forcedDirectionApplies = true;
    bool longTime = false;
    CFloatPoint progressBar{-1, -1};
};
