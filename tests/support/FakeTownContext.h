#pragma once

#include <string>
#include <vector>

#include "game/persons/CPathFinder.h"
#include "game/persons/CTownContext.h"
#include "support/CallLog.h"

// A town for town persons and buildings without a town board: every operation is recorded in `log`
// under its name with its arguments, and answered from the fields below, which a test sets. The
// way-point search runs over `wayPoints` by the town's rule (the nearest within the radius, the
// first of equals, the search ending at the first point closer than 10 pixels); home points and
// their owners are looked up over `persons`; routes are searched over the way points' links.
class FakeTownContext : public CTownContext {
public:
    FakeTownContext() = default;

    Lark::CBaseBoard* GetSceneBoard() override;
    bool IsTownMode() override;
    bool IsDialogFree() override;
    void StartDialog(const std::string& path) override;
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* squaredDistance) override;
    // The front of walkTargets, taken off the list; null once it is empty.
    CWayPoint* PickWalkTarget(float x, float y, bool fromHomePoints, float minimumDistance) override;
    bool IsOwnedWayPoint(CWayPoint* point) override;
    CTownPerson* FindTownPersonOwningWayPoint(CWayPoint* point) override;
    CPathFinder* GetPathFinder() override;

    CallLog log{"town"};
    Lark::CBaseBoard* sceneBoard = nullptr;
    bool townMode = false;
    bool dialogFree = true;
    // Not owned.
    std::vector<CWayPoint*> wayPoints;
    std::vector<CWayPoint*> walkTargets;
    std::vector<CTownPerson*> persons;
    CPathFinder routes;
};
