// A level update of persons and buildings, on a copy of the demo's program folder: forty workers
// on a graph of 60 way points. Thirty of them work at thirty buildings in production: ten sheriff
// houses being built, ten fishing huts working and delivering cycle after cycle, and ten farms with
// their worker inside, whose early products are collected as soon as they fall. The other ten walk
// from way point to way point, a new walk as each one ends, as orders would send them. Each update
// runs every person's update (a worker at work takes its step of work there), sends a worker whose
// job is over straight back, then runs every building's own update, as the level board does. The
// level answers from its persons as the level board does (the busy persons at a building are found
// by walking the list of persons). The main loop may run twenty updates in one frame, so one level
// update aims at 0.2 ms; no library plays these persons and buildings, so the figure is printed
// against that aim ("us_per_update", "aim_ms", "within_aim"), with "scene_ok" 1 when the houses
// are still being built, the huts and farms produce, the walks end and every worker at a building
// stands at work.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchDemoGame.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/rules/GameRules.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "support/CallLog.h"

namespace {

constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 6;
constexpr float kSpacing = 90;
constexpr int32_t kEachKind = 10;
constexpr int32_t kWalkers = 10;
constexpr double kAimMilliseconds = 0.2;
// Updates run before timing: every building goes through its first cycles and loads what it
// shows.
constexpr int32_t kWarmUpdates = 3000;

// The level's answers the persons and buildings ask for each update, over its way points and
// persons as the level board gives them.
class BenchLevel : public CLevelContext {
public:
    BenchLevel() {
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                points.push_back(std::make_unique<CWayPoint>(60 + static_cast<float>(column) * kSpacing,
                                                             100 + static_cast<float>(row) * kSpacing,
                                                             row * kColumns + column, nullptr));
            }
        }
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                CWayPoint& point = Point(row * kColumns + column);
                if (column + 1 < kColumns) {
                    Link(point, Point(row * kColumns + column + 1));
                }
                if (row + 1 < kRows) {
                    Link(point, Point((row + 1) * kColumns + column));
                }
            }
        }
    }

    CWayPoint& Point(int32_t id) { return *points[static_cast<size_t>(id)]; }

    Lark::CBaseBoard* GetSceneBoard() override { return &scene; }
    CPathFinder* GetPathFinder() override { return &routes; }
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
    std::vector<CWorldPerson*> GetBusyPersonsAt(CInteractionObj* object) override {
        std::vector<CWorldPerson*> busy;
        for (CPerson* const person : persons) {
            if (person->job == object && person->IsWorking()) {
                busy.push_back(person);
            }
        }
        return busy;
    }
    CWorldPerson* FindBusyWorkerAt(CInteractionObj* object) override {
        for (CPerson* const person : persons) {
            if (person->job == object && person->IsWorking() && person->primaryWorker != 0) {
                return person;
            }
        }
        return nullptr;
    }
    int32_t CountWorkers() override { return static_cast<int32_t>(persons.size()); }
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
    std::vector<std::unique_ptr<CWayPoint>> points;
    std::vector<CPerson*> persons;
    CPathFinder routes;
    uint32_t lastSerial = 0;
    int64_t spawned = 0;

private:
    static void Link(CWayPoint& a, CWayPoint& b) {
        a.AddLink(&b);
        b.AddLink(&a);
    }
};

// The forty workers and thirty buildings of the level.
class LevelScene {
public:
    explicit LevelScene(BenchLevel& level) : level(level) {
        // Houses that take their time: they stay under construction while measured.
        Lark::gBuildingSettings["sheriff_house"].buildTime = 1.0e6f;
        // Fishing huts that never run out.
        Lark::gBuildingSettings["fish_river"].spawnResourceCountBeforeEmpty = -1;
        AddBuildings("sheriff_house", "not_build");
        AddBuildings("fish_river", "stay");
        AddBuildings("farm", "stay");
        for (int32_t index = 0; index < kWalkers; ++index) {
            CPerson& walker = AddWorker();
            const CWayPoint& place = level.Point(index * 7 % (kColumns * kRows));
            walker.SetPosition(place.x, place.y);
            walker.WalkToWayPoint(NextTarget(walker, index), 0, 0);
        }
    }

    // One level update: the persons, then the buildings' own updates.
    void Update() {
        for (size_t index = 0; index < workers.size(); ++index) {
            CPerson& person = *workers[index];
            person.Update(nullptr);
            if (person.state != CPerson::Idle) {
                continue;
            }
            if (index < buildings.size()) {
                // Its job there is over: sent back at once.
                buildings[index]->BeginAction(ActionNone);
                person.BeginWorkAt(buildings[index].get());
            } else {
                ++walksEnded;
                person.WalkToWayPoint(NextTarget(person, ++turn), 0, 0);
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
    int32_t CountAtWork() const {
        int32_t count = 0;
        for (size_t index = 0; index < buildings.size(); ++index) {
            count += workers[index]->state == CPerson::Work && workers[index]->job == buildings[index].get() ? 1 : 0;
        }
        return count;
    }

    int64_t walksEnded = 0;

private:
    CPerson& AddWorker() {
        workers.push_back(std::make_unique<CPerson>(&level, nullptr, "worker", nullptr));
        level.persons.push_back(workers.back().get());
        return *workers.back();
    }
    // Ten buildings of the type, each above a way point of the grid, each with its worker at work.
    void AddBuildings(const std::string& type, const std::string& startState) {
        for (int32_t index = 0; index < kEachKind; ++index) {
            const int32_t cell = static_cast<int32_t>(buildings.size()) * 2;
            const CWayPoint& below = level.Point(cell);
            places.push_back(std::make_unique<Lark::CDrawableObject>("", nullptr));
            places.back()->SetPosition(below.x, below.y - 70);
            buildings.push_back(std::make_unique<CBuilding>(places.back().get(), type, startState, &level));
            AddWorker().BeginWorkAt(buildings.back().get());
        }
    }
    // The way point some way across the grid from where the walker stands.
    CWayPoint* NextTarget(const CPerson& walker, int32_t walk) {
        const CWayPoint* const here = level.FindNearestWayPoint(walker.x, walker.y, 150, nullptr);
        const int32_t from = here != nullptr ? here->id : 0;
        return &level.Point((from + 23 + walk * 7) % (kColumns * kRows));
    }

    BenchLevel& level;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> places;
    std::vector<std::unique_ptr<CBuilding>> buildings;
    // The workers of the buildings in the buildings' order, then the walkers.
    std::vector<std::unique_ptr<CPerson>> workers;
    int32_t turn = 0;
};

void LevelUpdate(benchmark::State& state) {
    // The recording back ends of the test environment keep nothing.
    const CallLogMute mute;
    BenchDemoGame demo("PersonUpdateBench");
    if (!demo.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    BenchLevel level;
    LevelScene scene(level);
    for (int32_t update = 0; update < kWarmUpdates; ++update) {
        scene.Update();
    }
    const int64_t spawnedBefore = level.spawned;
    const int64_t walksBefore = scene.walksEnded;
    int64_t updates = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Update();
        ++updates;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double perUpdate = updates > 0 ? elapsed.count() / static_cast<double>(updates) : 0;
    const int32_t building = scene.CountInState(CBuildingState::Building);
    const int32_t producing =
            scene.CountInState(CBuildingState::Working) + scene.CountInState(CBuildingState::Delivering);
    const int64_t products = level.spawned - spawnedBefore;
    const int64_t walks = scene.walksEnded - walksBefore;
    const int32_t atWork = scene.CountAtWork();
    state.counters["us_per_update"] = perUpdate * 1000;
    state.counters["aim_ms"] = kAimMilliseconds;
    state.counters["within_aim"] = perUpdate < kAimMilliseconds ? 1 : 0;
    state.counters["building"] = building;
    state.counters["producing"] = producing;
    // Products per thousand updates while timed: the cycles ran.
    state.counters["products_per_1000"] =
            updates > 0 ? static_cast<double>(products) * 1000.0 / static_cast<double>(updates) : 0;
    state.counters["walks_ended"] = static_cast<double>(walks);
    state.counters["at_work"] = atWork;
    // Long enough to see a cycle and a walk end (about 1,000 updates each).
    const bool seen = updates < 2000 || (products > 0 && walks > 0);
    state.counters["scene_ok"] = building == kEachKind && producing > 0 && atWork == 3 * kEachKind && seen ? 1 : 0;
}
BENCHMARK(LevelUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
