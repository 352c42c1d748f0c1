// The buildings' share of a level update, on a copy of the demo's program folder: thirty
// buildings in production, each with its worker, stepped as a level steps them (every worker's
// step of work, then every building's update): ten sheriff houses being built, ten fishing huts
// working and delivering cycle after cycle, and ten farms with their worker inside, whose early
// products are collected as soon as they fall. Each worker goes back to its building as soon as
// its job there is over. The level answers from its persons as the level board does (the busy
// persons at a building are found by walking the list of persons). No library does this, so the
// time per update is printed against its aim: the main loop may run twenty updates in one frame,
// so a level update should stay within 0.2 ms ("ms_per_update", "aim_ms", "within_aim").
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchAim.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/DemoProgramFolder.h"

namespace {

constexpr double kAimMilliseconds = 0.2;
constexpr int32_t kEachKind = 10;
// Updates run before timing: every building goes through its first cycles and loads what it
// shows.
constexpr int32_t kWarmUpdates = 3000;

// A level of persons and way points that answers the buildings as the level board does.
class BenchLevel : public CLevelContext {
public:
    Lark::CBaseBoard* GetSceneBoard() override { return &scene; }
    bool CanAfford(int32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
    uint32_t SpawnResource(float, float, const std::string&, int32_t, int32_t, float) override {
        ++spawned;
        return ++lastSerial;
    }
    // Collected as soon as it falls.
    bool IsSpawnedResourceWaiting(uint32_t /*serial*/) override { return false; }
    int32_t CountBusyPersonsAt(CInteractionObj* object) override {
        int32_t count = 0;
        for (const CPerson* const person : persons) {
            count += person->job == object && person->IsWorking() ? 1 : 0;
        }
        return count;
    }
    std::vector<CPerson*> GetBusyPersonsAt(CInteractionObj* object) override {
        std::vector<CPerson*> busy;
        for (CPerson* const person : persons) {
            if (person->job == object && person->IsWorking()) {
                busy.push_back(person);
            }
        }
        return busy;
    }
    CPerson* FindBusyWorkerAt(CInteractionObj* object) override {
        for (CPerson* const person : persons) {
            if (person->job == object && person->IsWorking() && person->primaryWorker != 0) {
                return person;
            }
        }
        return nullptr;
    }
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* bestDistance) override {
        CWayPoint* found = nullptr;
        float best = radius * radius;
        for (const std::unique_ptr<CWayPoint>& point : points) {
            const float distance = (point->x - x) * (point->x - x) + (point->y - y) * (point->y - y);
            if (distance <= best) {
                best = distance;
                found = point.get();
            }
        }
        if (bestDistance != nullptr) {
            *bestDistance = best;
        }
        return found;
    }

    Lark::CBaseBoard scene{"", false};
    std::vector<CPerson*> persons;
    std::vector<std::unique_ptr<CWayPoint>> points;
    uint32_t lastSerial = 0;
    int64_t spawned = 0;
};

// The demo's program folder with the game started on it.
class DemoGame : public AppEnvironment {
public:
    DemoGame() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("BuildingProductionBench-%d-%d", getpid(), ++started)));
        ok = app.Init();
        Lark::gGameApp = &app;
    }
    ~DemoGame() {
        Lark::gGameApp = nullptr;
        app.Shutdown();
    }

    Lark::CGameApp app;
    bool ok = false;
};

// Thirty buildings with their workers on the level.
class Production {
public:
    explicit Production(BenchLevel& level) : level(level) {
        // Houses that take their time: they stay under construction while measured.
        Lark::gBuildingSettings["sheriff_house"].buildTime = 1.0e6f;
        // Fishing huts that never run out.
        Lark::gBuildingSettings["fish_river"].spawnResourceCountBeforeEmpty = -1;
        Add("sheriff_house", "not_build");
        Add("fish_river", "stay");
        Add("farm", "stay");
    }

    // One level update: the workers' steps of work, then the buildings' own updates.
    void Update() {
        for (size_t index = 0; index < workers.size(); ++index) {
            CPerson& worker = *workers[index];
            CBuilding& building = *buildings[index];
            if (worker.state == CPerson::Work && building.DoWork(&worker)) {
                worker.StopAction(false);
                // Sent back at once.
                building.BeginAction(ActionNone);
                worker.BeginWorkAt(&building);
            }
        }
        for (const std::unique_ptr<CBuilding>& building : buildings) {
            building->Update();
        }
    }

    int32_t CountInState(CBuildingState state) const {
        int32_t count = 0;
        for (const std::unique_ptr<CBuilding>& building : buildings) {
            count += building->state == state ? 1 : 0;
        }
        return count;
    }

private:
    void Add(const std::string& type, const std::string& startState) {
        for (int32_t index = 0; index < kEachKind; ++index) {
            const float x = 60.0f + static_cast<float>(buildings.size() % 10) * 95.0f;
            const float y = 120.0f + static_cast<float>(buildings.size() / 10) * 220.0f;
            level.points.push_back(
                    std::make_unique<CWayPoint>(x, y + 70, static_cast<int32_t>(level.points.size()), nullptr));
            places.push_back(std::make_unique<Lark::CDrawableObject>("", nullptr));
            places.back()->SetPosition(x, y);
            buildings.push_back(std::make_unique<CBuilding>(places.back().get(), type, startState, &level));
            workers.push_back(std::make_unique<CPerson>(&level, nullptr, "worker", nullptr));
            level.persons.push_back(workers.back().get());
            workers.back()->BeginWorkAt(buildings.back().get());
        }
    }

    BenchLevel& level;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> places;
    std::vector<std::unique_ptr<CBuilding>> buildings;
    std::vector<std::unique_ptr<CPerson>> workers;
};

void BM_ThirtyBuildingsInProduction(benchmark::State& state) {
    // The recording back ends of the test environment keep nothing.
    const CallLogMute mute;
    DemoGame demo;
    if (!demo.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    BenchLevel level;
    Production production(level);
    for (int32_t update = 0; update < kWarmUpdates; ++update) {
        production.Update();
    }
    const int64_t spawnedBefore = level.spawned;
    int64_t updates = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        production.Update();
        ++updates;
    }
    ReportAgainstAim(state, start, "ms_per_update", kAimMilliseconds);
    state.counters["buildings"] = 3 * kEachKind;
    state.counters["building"] = production.CountInState(CBuildingState::Building);
    state.counters["producing"] =
            production.CountInState(CBuildingState::Working) + production.CountInState(CBuildingState::Delivering);
    // Products per thousand updates while timed: the cycles ran.
    state.counters["products_per_1000"] =
            updates > 0 ? static_cast<double>(level.spawned - spawnedBefore) * 1000.0 / static_cast<double>(updates)
                        : 0;
}
BENCHMARK(BM_ThirtyBuildingsInProduction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
