// Worker orders of the level: the persons the level makes for its buildings, hiring, the order
// queue and the building panel.

#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"

namespace Lark {

CPerson* CGameBoard::CreatePerson(CBuilding* building, const std::string& kind) {
    auto person = std::make_unique<CPerson>(this, nullptr, kind, nullptr);
    if (building != nullptr) {
        if (!building->wayPoints.empty() && building->wayPoints.front() != nullptr) {
            person->SetPosition(building->wayPoints.front()->x, building->wayPoints.front()->y);
        }
        // The person waits inside until it is sent out.
        person->EnterResidence(building, 0);
    }
    persons.push_back(std::move(person));
    return persons.back().get();
}

void CGameBoard::SetLodgeWorker(CPerson* person) {
    if (person == nullptr) {
        return;
    }
    person->lodgeWorker = 1;
    // It works for the building that made it, from the start.
    if (person->residence != nullptr) {
        person->BeginWorkAt(person->residence);
    }
}

// Until the level takes orders there is no hiring, no queue, no path preview and no sheriff to
// send; the building panel has no buttons to refresh.
void CGameBoard::UpdateWorkerHiring() {
}

void CGameBoard::UpdatePathPreviews() {
}

void CGameBoard::DispatchQueuedOrders() {
}

// The buildings' own update; the workers assigned to buildings set out once the level sends them.
void CGameBoard::UpdateBuildingsAndAssignments() {
    for (const auto& [object, building] : buildings) {
        building->Update();
    }
}

void CGameBoard::DispatchSheriff() {
}

}  // namespace Lark
