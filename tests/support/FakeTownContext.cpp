/*
 * Stands in for the town by answering from lists and flags instead of a running scene. Scene,
 * dialog, way-point search and walk-target calls are logged before they are answered; the mode,
 * dialog-free, owner and path-finder queries leave no log entry. Ownership questions end in one
 * lookup over the persons.
 */
#include "support/FakeTownContext.h"

#include "game/app/maths/CWayPoint.h"
#include "game/persons/CTownPerson.h"
#include "support/NearestWayPoint.h"

namespace {

// A point closer than 10 pixels ends the search.
constexpr float kCloseEnough = 100.0f;

}  // namespace

Lark::CBaseBoard* FakeTownContext::GetSceneBoard() {
    log.record("GetSceneBoard");
    return sceneBoard;
}

bool FakeTownContext::IsTownMode() {
    return townMode;
}

bool FakeTownContext::IsDialogFree() {
    return dialogFree;
}

void FakeTownContext::StartDialog(const std::string& path) {
    log.record("StartDialog", path);
}

CWayPoint* FakeTownContext::FindNearestWayPoint(float x, float y, float radius, float* squaredDistance) {
    log.record("FindNearestWayPoint", x, y, radius);
    float best = 0;
    CWayPoint* const found = Nearest(wayPoints, x, y, radius, kCloseEnough, best);
    if (squaredDistance != nullptr) {
        *squaredDistance = best;
    }
    return found;
}

// The arguments are logged but do not affect the choice: targets A and B come out as A, then B,
// then null.
CWayPoint* FakeTownContext::PickWalkTarget(float x, float y, bool fromHomePoints, float minimumDistance) {
    log.record("PickWalkTarget", x, y, fromHomePoints, minimumDistance);
    if (walkTargets.empty()) {
        return nullptr;
    }
    CWayPoint* const next = walkTargets.front();
    walkTargets.erase(walkTargets.begin());
    return next;
}

bool FakeTownContext::IsOwnedWayPoint(CWayPoint* point) {
    return FindTownPersonOwningWayPoint(point) != nullptr;
}

CTownPerson* FakeTownContext::FindTownPersonOwningWayPoint(CWayPoint* point) {
    // If two persons claim the point, the earlier one in the list wins.
    for (CTownPerson* const person : persons) {
        if (person->IsHomeWayPoint(point)) {
            return person;
        }
    }
    return nullptr;
}

CPathFinder* FakeTownContext::GetPathFinder() {
    return &routes;
}
