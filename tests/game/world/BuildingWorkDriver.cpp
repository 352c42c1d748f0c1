/*
 * Stands in for the level's update loop: workers that have arrived are filtered into the busy
 * list, take their work step, and then the building updates.
 */
#include "game/world/BuildingWorkDriver.h"

CPerson& BuildingWorkDriver::NewWorker() {
    workers.push_back(std::make_unique<CPerson>(&level, nullptr, "worker", nullptr));
    return *workers.back();
}

CPerson& BuildingWorkDriver::Arrive(CPerson& worker) {
    worker.job = &building;
    worker.state = CPerson::Work;
    atBuilding.push_back(&worker);
    // Only a worker that starts alone at its job is the job's primary worker.
    worker.primaryWorker = Busy().size() < 2 ? 1 : 0;
    return worker;
}

std::vector<CPerson*> BuildingWorkDriver::Busy() const {
    std::vector<CPerson*> busy;
    for (CPerson* const worker : atBuilding) {
        if (worker->job == &building && worker->IsWorking()) {
            busy.push_back(worker);
        }
    }
    return busy;
}

bool BuildingWorkDriver::Step() {
    bool over = false;
    level.busyList = Busy();
    for (CPerson* const worker : level.busyList) {
        // Checked again because an earlier worker's step may have changed this one's state.
        if (worker->state == CPerson::Work && building.DoWork(worker)) {
            over = true;
            // DoWork may already have moved the worker on, and that new state must be kept.
            if (worker->state == CPerson::Work) {
                worker->StopAction(false);
            }
        }
    }
    level.busyList = Busy();
    building.Update();
    return over;
}

int32_t BuildingWorkDriver::StepUntil(const std::function<bool()>& condition, int32_t limit) {
    for (int32_t update = 1; update <= limit; ++update) {
        Step();
        if (condition()) {
            return update;
        }
    }
    return -1;
}
