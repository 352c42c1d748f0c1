#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/persons/CPerson.h"
#include "game/world/CBuilding.h"
#include "support/FakeLevelContext.h"

// Runs a building update by update as a level does: first every worker at it takes its step of
// work (DoWork, in the order they came), then the building's own update. Workers are person
// records of the test; a worker arrives as the persons' walking leaves it at its job (working,
// the building as its job), counts as busy there while it works (the level's busy list is
// refreshed before every update), and stops to stand idle when its step reports the job over.
class BuildingWorkDriver {
public:
    BuildingWorkDriver(CBuilding& building, FakeLevelContext& level) : building(building), level(level) {}

    // A new worker of the level, not yet at the building.
    CPerson& NewWorker();
    // The worker stands at the building and works there from the next update.
    CPerson& Arrive(CPerson& worker);
    CPerson& ArriveNew() { return Arrive(NewWorker()); }
    // One update; true when one of the workers' steps reported its job over.
    bool Step();
    // Updates until the condition holds after one (at most limit); the number of updates run, or
    // -1 when the condition never held.
    int32_t StepUntil(const std::function<bool()>& condition, int32_t limit = 100000);
    // Workers of the building still working there, first first.
    std::vector<CPerson*> Busy() const;

    CBuilding& building;
    FakeLevelContext& level;
    std::vector<std::unique_ptr<CPerson>> workers;
    std::vector<CPerson*> atBuilding;
};
