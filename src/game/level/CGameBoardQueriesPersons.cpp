// Which persons of the level are near, free or at work, and who works where.

#include <algorithm>

#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

namespace {

using PersonList = std::vector<std::unique_ptr<CPerson>>;

// The list is const but the persons in it are not, so predicates may take a plain CPerson& and
// call IsBusy. The earliest match in list order wins, and null means that there is none.
template <typename Predicate>
CPerson* FindFirst(const PersonList& persons, const Predicate& predicate) {
    const auto found =
            std::find_if(persons.begin(), persons.end(),
                         [&predicate](const std::unique_ptr<CPerson>& person) { return predicate(*person); });
    return found != persons.end() ? found->get() : nullptr;
}

template <typename Predicate>
int32_t CountIf(const PersonList& persons, const Predicate& predicate) {
    return static_cast<int32_t>(
            std::count_if(persons.begin(), persons.end(),
                          [&predicate](const std::unique_ptr<CPerson>& person) { return predicate(*person); }));
}

bool IsThreatToPersons(const CPerson& person) {
    return person.isWolf != 0 || person.isBear != 0 || person.isRobber != 0;
}

// Workers, the main person and the sheriff.
bool IsCrew(const CPerson& person) {
    return !IsThreatToPersons(person);
}

// Lodge workers carry the worker flag as well, so they must be ruled out here to keep them from
// being sent to ordinary jobs by FindNearestFreeWorker.
bool IsPoolWorker(const CPerson& person) {
    return person.isWorker != 0 && person.lodgeWorker == 0;
}

// Free for a new order, or busy with a job that lets it go.
bool IsAvailable(CPerson& person) {
    return !person.IsBusy(false) || person.CanBeReassigned();
}

// Working at the object, robbers aside.
bool IsBusyAt(const CPerson& person, const CInteractionObj* object) {
    return person.GetJob() == object && person.isRobber == 0 && person.IsWorking();
}

// A robber that has left its post or does more than stand there.
bool IsActiveRobber(const CPerson& person) {
    return person.isRobber != 0 && !(person.IsIdle() && person.IsAtPost());
}

// The first person of the kind strictly nearer than the squared radius.
CPerson* FindKindNear(const PersonList& persons, uint8_t CPerson::*kind, float x, float y, float squaredRadius,
                      const CPerson* except, bool skipWorking) {
    return FindFirst(persons, [&](const CPerson& person) {
        // The kind is a pointer to a member, so one function reads whichever flag the caller
        // names, such as isWolf or isRobber.
        if (person.*kind == 0 || &person == except || (skipWorking && person.IsWorking())) {
            return false;
        }
        const float dx = person.x - x;
        const float dy = person.y - y;
        // The radius arrives already squared: for 200 pixels the caller passes 40000, and a person
        // exactly 200 away is not found. The first match is returned, which need not be the
        // nearest.
        return dx * dx + dy * dy < squaredRadius;
    });
}

}  // namespace

int32_t CGameBoard::CountPersonsOfKind(const std::string& kind) const {
    return CountIf(persons, [&kind](const CPerson& person) { return person.kindName == kind; });
}

bool CGameBoard::IsPersonAssigned(CPerson* person) {
    return std::any_of(assignedWorkers.begin(), assignedWorkers.end(),
                       [person](const auto& assigned) { return assigned.second == person; });
}

// Once the level is won no robber is reported, however near one stands. The same holds for wolves
// below.
CPerson* CGameBoard::FindRobberNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    return levelWon ? nullptr : FindKindNear(persons, &CPerson::isRobber, x, y, squaredRadius, except, skipWorking);
}

CPerson* CGameBoard::FindWolfNear(float x, float y, float squaredRadius, CPerson* except, bool skipWorking) {
    return levelWon ? nullptr : FindKindNear(persons, &CPerson::isWolf, x, y, squaredRadius, except, skipWorking);
}

CPerson* CGameBoard::FindActiveRobber() {
    return FindFirst(persons, IsActiveRobber);
}

// A busy threat is passed over even when the point lies on it.
CPerson* CGameBoard::FindThreatAt(float x, float y) {
    return FindFirst(persons, [x, y](CPerson& person) {
        return IsThreatToPersons(person) && !person.IsBusy(false) && person.ContainsPoint(x, y);
    });
}

CPerson* CGameBoard::FindFreeMainPerson() {
    return FindFirst(persons, [](CPerson& person) { return person.isMainPerson != 0 && !person.IsBusy(false); });
}

CPerson* CGameBoard::FindFreeSheriff() {
    return FindFirst(persons, [](CPerson& person) { return person.isSheriff != 0 && !person.IsBusy(false); });
}

CPerson* CGameBoard::FindNearestFreeWorker(float x, float y) {
    CPerson* nearest = nullptr;
    float nearestDistance = kNoRoute;
    // Every walk starts at the way point nearest to (x, y): one search serves them all.
    const CPathFinder::ReuseScope oneSearch(pathFinder.get());
    for (const std::unique_ptr<CPerson>& person : persons) {
        // Lodge workers and busy ones are left out, even those that could be reassigned.
        if (!IsPoolWorker(*person) || person->IsBusy(false)) {
            continue;
        }
        const float distance = GetWalkDistance(x, y, person->x, person->y, nullptr);
        // The null test takes the first candidate even when its distance is kNoRoute. A returned
        // worker is therefore no proof of a route, and callers such as OrderProducerWork still
        // have to search for one. Among equals the earlier worker stays.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = person.get();
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Wider than the choice in FindNearestFreeWorker: lodge workers count, and so do busy workers
// whose job can be reassigned.
bool CGameBoard::HasAvailableWorker() {
    return FindFirst(persons, [](CPerson& person) { return person.isWorker != 0 && IsAvailable(person); }) != nullptr;
}

bool CGameBoard::HasFreeWorkerOrHero() {
    return FindFirst(persons, [](CPerson& person) {
               return (person.isWorker != 0 || person.isMainPerson != 0) && !person.IsBusy(false);
           }) != nullptr;
}

// Looks for a counterexample, a busy person that is neither a threat nor the sheriff. An empty
// level therefore counts as idle.
bool CGameBoard::AreWorkersAndHeroIdle() {
    return FindFirst(persons, [](CPerson& person) {
               return !IsThreatToPersons(person) && person.isSheriff == 0 && person.IsBusy(false);
           }) == nullptr;
}

int32_t CGameBoard::CountWorkers() {
    return CountIf(persons, IsPoolWorker);
}

// The three counts differ. Take an idle pool worker, a pool worker on a job that cannot be
// reassigned and a lodge worker on one that can: CountWorkers gives 2, CountNotBusyWorkers 1 and
// CountFreeWorkers 2.
int32_t CGameBoard::CountNotBusyWorkers() {
    return CountIf(persons, [](CPerson& person) { return IsPoolWorker(person) && !person.IsBusy(false); });
}

int32_t CGameBoard::CountFreeWorkers() {
    return CountIf(persons, [](CPerson& person) { return person.isWorker != 0 && IsAvailable(person); });
}

CBuilding* CGameBoard::FindNearestResidence(float x, float y, bool /*ignored*/, std::vector<CWayPoint*>* route) {
    CBuilding* nearest = nullptr;
    float nearestDistance = kNoRoute;
    std::vector<CWayPoint*> nearestRoute;
    for (CBuilding* const building : buildingOrder) {
        if (!building->IsResidence()) {
            continue;
        }
        // A residence without interaction points is measured to its own position instead.
        const CFloatPoint door = building->interactionPoints.empty() ? CFloatPoint{building->posX, building->posY}
                                                                     : building->interactionPoints.front();
        std::vector<CWayPoint*> walk;
        const float distance = GetWalkDistance(x, y, door.x, door.y, &walk);
        // As with the workers, the first residence is taken even without a walk to it. The result
        // may then be a building with an empty route, and it is null only when the level has no
        // residence.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = building;
            nearestDistance = distance;
            // The list can be moved from because each pass of the loop makes a fresh one.
            nearestRoute = std::move(walk);
        }
    }
    if (nearest != nullptr && route != nullptr) {
        *route = std::move(nearestRoute);
    }
    return nearest;
}

// Persons on their way count as well as those at work. A null object counts the persons whose
// GetJob returns null.
int32_t CGameBoard::CountPersonsTargeting(CInteractionObj* object, bool excludeRobbers) {
    return CountIf(persons, [object, excludeRobbers](const CPerson& person) {
        return person.GetJob() == object && !(excludeRobbers && person.isRobber != 0);
    });
}

// Narrower than CountPersonsTargeting: the person must already be working, and robbers are left
// out in any case.
int32_t CGameBoard::CountBusyPersonsAt(CInteractionObj* object) {
    return CountIf(persons, [object](const CPerson& person) { return IsBusyAt(person, object); });
}

// The pointers are borrowed, since the persons list keeps ownership. They are good only as long as
// those persons stay in it.
std::vector<CWorldPerson*> CGameBoard::GetBusyPersonsAt(CInteractionObj* object) {
    std::vector<CWorldPerson*> busy;
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (IsBusyAt(*person, object)) {
            busy.push_back(person.get());
        }
    }
    return busy;
}

// Several persons may work at one object; the first with the primaryWorker flag stands for them.
CWorldPerson* CGameBoard::FindBusyWorkerAt(CInteractionObj* object) {
    return FindFirst(persons,
                     [object](const CPerson& person) { return IsBusyAt(person, object) && person.primaryWorker != 0; });
}

bool CGameBoard::IsTargetedByCrew(CInteractionObj* object) {
    return FindFirst(persons, [object](const CPerson& person) {
               return IsCrew(person) && person.GetJob() == object;
           }) != nullptr;
}

// Both tests are needed: an order in the queue has no person with that job yet, and a person
// already sent may have no entry in the queue.
bool CGameBoard::IsFreeToOrder(CInteractionObj* object) {
    return !IsTargetedByCrew(object) && !IsQueuedTarget(object);
}

// Unlike IsTargetedByCrew this ends when the walk ends, so DrawMarkedHighlight drops the marker
// once work begins, unless another of its conditions holds.
bool CGameBoard::IsCrewWalkingTo(CInteractionObj* object) {
    return FindFirst(persons, [object](const CPerson& person) {
               return IsCrew(person) && person.GetJob() == object && person.IsWalkingToJob();
           }) != nullptr;
}

bool CGameBoard::IsMainPersonWalkingTo(CPerson* target) {
    const CPerson* const hero = FindFirst(persons, [](const CPerson& person) { return person.isMainPerson != 0; });
    // A person is targeted through the interaction object it owns, so the hero's job is compared
    // with ownTarget and not with the person itself. Only the first main person in the list is
    // looked at.
    return hero != nullptr && target != nullptr && target->ownTarget != nullptr &&
           hero->GetJob() == target->ownTarget.get() && hero->IsWalkingToJob();
}

}  // namespace Lark
