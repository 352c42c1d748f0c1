// Where animals and robbers go of their own accord, and how persons are told to give up a job.

#include "game/app/profile/GameRandom.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"

namespace Lark {

namespace {

// An animal starts from the animal way point this near to it.
constexpr float kAnimalStartRadius = 150.0f;
// Bounds the path searches of one call to PickRandomAnimalTarget.
constexpr int32_t kAnimalTargetTries = 25;
// A person starts from the way point this near to it.
constexpr float kPersonStartRadius = 250.0f;

}  // namespace

// Null is an ordinary result, so callers need an answer for it. It is returned with fewer than two
// animal way points, with none near (x, y), or after too many unlucky draws.
CWayPoint* CGameBoard::PickRandomAnimalTarget(float x, float y, float minimumSquaredDistance) {
    if (animalWayPoints.size() < 2 || pathFinder == nullptr) {
        return nullptr;
    }
    CWayPoint* const start = FindNearestAnimalWayPoint(x, y, kAnimalStartRadius);
    if (start == nullptr) {
        return nullptr;
    }
    const auto count = static_cast<int32_t>(animalWayPoints.size());
    std::vector<CWayPoint*> route;
    // Points are drawn with repetition, so all tries may fail although a suitable point exists.
    for (int32_t attempt = 0; attempt < kAnimalTargetTries; ++attempt) {
        CWayPoint* const candidate = animalWayPoints[static_cast<size_t>(GameRandomInt(count))].get();
        const float dx = candidate->x - x;
        const float dy = candidate->y - y;
        // The minimum is squared, 90000 for 300 pixels, and is measured from (x, y) and not from
        // the start way point. The cheap distance test comes first and saves a path search for
        // points that are too near.
        if (dx * dx + dy * dy >= minimumSquaredDistance && pathFinder->FindPath(start, candidate, route, false)) {
            return candidate;
        }
    }
    return nullptr;
}

CInteractionObj* CGameBoard::PickRandomReachableTarget(CPerson* person, CInteractionObj* except, bool onlyWorking,
                                                       float minimumLength) {
    if (person == nullptr) {
        return nullptr;
    }
    CWayPoint* const start = FindNearestWayPoint(person->x, person->y, kPersonStartRadius, nullptr);
    // This also covers a missing start, because a null way point is answered with false.
    if (!CanReachFromMainBuilding(start, nullptr, false)) {
        return nullptr;
    }
    // Buildings first, then producers.
    std::vector<CInteractionObj*> candidates;
    const auto consider = [&](CInteractionObj* object) {
        // The empty test must stand before front() is used below.
        if (!object->IsRobberTarget(onlyWorking) || object == except || object->wayPoints.empty()) {
            return;
        }
        float length = 0;
        if (!GetPathLength(start, object->wayPoints.front(), &length, false)) {
            return;
        }
        // The minimum length holds only when no object is excluded. With minimumLength 500 and
        // except null, a target 300 away is dropped; with an object in except, the same target
        // stays.
        if (except == nullptr && minimumLength > 0 && length < minimumLength) {
            return;
        }
        candidates.push_back(object);
    };
    for (CBuilding* const building : buildingOrder) {
        consider(building);
    }
    for (const std::unique_ptr<CResourceProducer>& producer : producerOrder) {
        consider(producer.get());
    }
    // Sorts out the empty list before a random index is drawn, and a single candidate needs no
    // draw.
    if (candidates.size() < 2) {
        return candidates.empty() ? nullptr : candidates.front();
    }
    return candidates[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(candidates.size())))];
}

// All persons but the excepted one are told, whatever their job is; what follows is up to
// OnJobRemoved. The loop goes by index and reads the size anew each time, so it stays valid if the
// list grows during a call.
void CGameBoard::CancelOthersTargeting(CInteractionObj* object, CPerson* except) {
    for (size_t index = 0; index < persons.size(); ++index) {
        CPerson* const person = persons[index].get();
        if (person != except) {
            person->OnJobRemoved(object);
        }
    }
}

void CGameBoard::ReleaseWorkersOf(CBuilding* building) {
    HideTutorialArrow();
    for (size_t index = 0; index < persons.size(); ++index) {
        CPerson* const person = persons[index].get();
        // Only persons whose job is this very building are released; others keep theirs.
        if (person->GetJob() == building) {
            person->CancelJob();
        }
    }
}

void CGameBoard::CancelResponseTo(CPerson* caller, CPerson* threat) {
    StopResponder(caller, threat, true);
}

void CGameBoard::StopOtherResponder(CPerson* caller, CPerson* threat) {
    StopResponder(caller, threat, false);
}

// Ends the reaction of the main person or the sheriff to a threat, first in the order queue and
// then among the persons. The caller is passed over, so it can call this and keep its own job.
void CGameBoard::StopResponder(CPerson* caller, CPerson* threat, bool sheriffTakesStay2) {
    if (threat == nullptr) {
        return;
    }
    if (threat->ownTarget != nullptr) {
        // The order is withdrawn as it stands; what it cost is not given back.
        RemoveQueuedTarget(threat->ownTarget.get(), false, true);
    }
    for (size_t index = 0; index < persons.size(); ++index) {
        CPerson* const responder = persons[index].get();
        const CInteractionObj* const job = responder->GetJob();
        // The null test on the job has to precede job->person. A responder is recognised by its
        // job object belonging to the threat.
        if (responder == caller || (responder->isMainPerson == 0 && responder->isSheriff == 0) || job == nullptr ||
            job->person != threat) {
            continue;
        }
        // Done ahead of GoIdle, so the switch is already in place when the sheriff goes idle.
        if (sheriffTakesStay2 && responder->isSheriff != 0) {
            responder->UseStay2AsStay();
        }
        responder->GoIdle(true);
        // One call stops at most one responder, the first in list order.
        return;
    }
}

}  // namespace Lark
