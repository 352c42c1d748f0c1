#pragma once

#include <string>

class CPathFinder;
class CTownPerson;
struct CWayPoint;
namespace Lark {
class CBaseBoard;
}  // namespace Lark

// What the town persons and the town buildings ask of the town they stand in: the town board
// answers every operation, and nothing of the persons or the buildings reaches the board another
// way. Each default is the answer of a town that has nothing to say (the main menu showing, no way
// points, no persons), so that a stand-in overrides only what it is asked. Distances are scene
// pixels.
class CTownContext {
public:
    CTownContext() = default;
    CTownContext(const CTownContext&) = delete;
    CTownContext& operator=(const CTownContext&) = delete;
    // Only a town board or a stand-in for one is a context.
    virtual ~CTownContext() = 0;

    // The town as a scene: confetti is spawned on it. Null for none.
    virtual Lark::CBaseBoard* GetSceneBoard() { return nullptr; }
    // The town itself shows rather than the main menu's buttons.
    virtual bool IsTownMode() { return false; }
    // No town dialog runs and no store tutorial waits to start.
    virtual bool IsDialogFree() { return true; }
    // Starts the dialog of the file as the town's running dialog.
    virtual void StartDialog(const std::string& /*path*/) {}

    // The persons' walking graph.
    //
    // The way point nearest to (x, y) within the radius; squaredDistance (when given) receives the
    // best squared distance found. Null for none.
    virtual CWayPoint* FindNearestWayPoint(float /*x*/, float /*y*/, float /*radius*/, float* /*squaredDistance*/) {
        return nullptr;
    }
    // The next point a passer-by at (x, y) walks to, preferably a home point of some person; null
    // when the town offers none (the passer-by then stands).
    virtual CWayPoint* PickWalkTarget(float /*x*/, float /*y*/, bool /*fromHomePoints*/, float /*minimumDistance*/) {
        return nullptr;
    }
    // The point is a home way point of some town person.
    virtual bool IsOwnedWayPoint(CWayPoint* /*point*/) { return false; }
    // The first town person, in the town's order, whose home way points include the point.
    virtual CTownPerson* FindTownPersonOwningWayPoint(CWayPoint* /*point*/) { return nullptr; }
    // The route search over the walking graph; null for none.
    virtual CPathFinder* GetPathFinder() { return nullptr; }

    // Plays "sounds/new_building" the first time it is called on this town, and nothing after:
    // buildings that change in the same visit are heard once.
    void PlayNewBuildingSound();

private:
    bool newBuildingSoundPlayed = false;
};

inline CTownContext::~CTownContext() = default;
