// Persons and buildings made the way a level makes them, on a copy of the demo's program folder:
// forty workers after the first one (whose frame sets fill the cache of numbered sequences, so
// that every later set is a cache hit; "cache_misses" counts the sets and pictures loaded while
// timing and must stay 0), and every building of the demo's layouts at each start state its
// layouts offer, all made once before timing (which converts their animations). No library makes
// these objects, so the figures are printed against their aims: 50 microseconds a worker
// ("ms_per_worker") and 1 millisecond a building ("ms_per_building").
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchDemoGame.h"
#include "game/app/CGameApp.h"
#include "game/app/GameNumberedFrames.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "support/CallLog.h"
#include "support/FakeLevelContext.h"

namespace {

constexpr int32_t kWorkers = 40;
constexpr double kAimMillisecondsPerWorker = 0.05;
constexpr double kAimMillisecondsPerBuilding = 1.0;

using Milliseconds = std::chrono::duration<double, std::milli>;

// Adds the time from its making to its end to the total: only what is made is timed, not what is
// thrown away.
class Stopwatch {
public:
    explicit Stopwatch(Milliseconds& total) : total(total), start(std::chrono::steady_clock::now()) {}
    ~Stopwatch() { total += std::chrono::steady_clock::now() - start; }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    Milliseconds& total;
    std::chrono::steady_clock::time_point start;
};

// The time per item made, in milliseconds under the name, beside its aim ("aim_ms", and
// "within_aim" 1 when under it).
void ReportPerItem(benchmark::State& state, Milliseconds total, int64_t itemsPerIteration, const std::string& name,
                   double aimMilliseconds) {
    const int64_t items = static_cast<int64_t>(state.iterations()) * itemsPerIteration;
    const double perItem = items > 0 ? total.count() / static_cast<double>(items) : 0;
    state.counters[name] = perItem;
    state.counters["aim_ms"] = aimMilliseconds;
    state.counters["within_aim"] = perItem < aimMilliseconds ? 1 : 0;
}

// The demo's program folder with the game started on it and a level of a few way points.
class DemoLevel : public BenchDemoGame {
public:
    DemoLevel() : BenchDemoGame("WorldConstructionBench") {
        for (int32_t id = 1; id <= 8; ++id) {
            points.push_back(std::make_unique<CWayPoint>(static_cast<float>(400 + id * 30), 520.0f, id, nullptr));
            level.wayPoints.push_back(points.back().get());
        }
        level.workers = 5;
    }

    // The file layer trusts its listing of a folder only once the folder has been left alone for
    // two seconds; a player's program folder has been, the fresh copy (and the caches and
    // converted animations the first requests write) not yet.
    static void LetTheFoldersSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }

    // What the cache of sets and the picture loads hold; a miss changes one of them.
    int64_t Loaded() const { return static_cast<int64_t>(Lark::gNumberedFramesCache.size()) + app.GetImageLoadCount(); }

    FakeLevelContext level;
    std::vector<std::unique_ptr<CWayPoint>> points;
};

void BM_WorkersAfterTheFirst(benchmark::State& state) {
    const CallLogMute mute;
    DemoLevel demo;
    if (!demo.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int64_t empty = demo.Loaded();
    const CPerson first(&demo.level, nullptr, "worker", nullptr);
    DemoLevel::LetTheFoldersSettle();
    const int64_t sets = static_cast<int64_t>(Lark::gNumberedFramesCache.size());
    const int64_t before = demo.Loaded();
    std::vector<std::unique_ptr<CPerson>> workers;
    workers.reserve(kWorkers);
    Milliseconds made{};
    for (auto _ : state) {
        {
            const Stopwatch stopwatch(made);
            for (int32_t index = 0; index < kWorkers; ++index) {
                workers.push_back(std::make_unique<CPerson>(&demo.level, nullptr, "worker", nullptr));
            }
            benchmark::DoNotOptimize(workers.back()->stay.frames);
        }
        workers.clear();
    }
    ReportPerItem(state, made, kWorkers, "ms_per_worker", kAimMillisecondsPerWorker);
    state.counters["frame_sets_cached"] = static_cast<double>(sets);
    state.counters["first_worker_loads"] = static_cast<double>(before - empty);
    state.counters["cache_misses"] = static_cast<double>(demo.Loaded() - before);
    state.counters["stay_frames"] = first.stay.GetCount();
}
BENCHMARK(BM_WorkersAfterTheFirst)->Unit(benchmark::kMicrosecond);

// Every type of the demo's layouts at each start state they offer: unbuilt with a place layout,
// broken with a broken one, built otherwise.
std::vector<std::pair<std::string, std::string>> DemoBuildings() {
    std::vector<std::pair<std::string, std::string>> buildings;
    for (const auto& entry : std::filesystem::directory_iterator("data/buildings")) {
        const std::string type = entry.path().filename().string();
        const bool place = std::filesystem::exists(entry.path() / "building_place");
        const bool broken = std::filesystem::exists(entry.path() / "broken");
        if (place) {
            buildings.emplace_back(type, "not_build");
        }
        if (broken) {
            buildings.emplace_back(type, "broken");
        }
        if (!place && !broken) {
            buildings.emplace_back(type, "stay");
        }
    }
    return buildings;
}

void BM_DemoBuildings(benchmark::State& state) {
    const CallLogMute mute;
    DemoLevel demo;
    if (!demo.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    const std::vector<std::pair<std::string, std::string>> buildings = DemoBuildings();
    Lark::CDrawableObject place("", nullptr);
    place.SetPosition(460, 400);
    for (const auto& [type, startState] : buildings) {
        const CBuilding first(&place, type, startState, &demo.level);
    }
    DemoLevel::LetTheFoldersSettle();
    int64_t workPoints = 0;
    std::vector<std::unique_ptr<CBuilding>> made;
    made.reserve(buildings.size());
    Milliseconds building{};
    for (auto _ : state) {
        {
            const Stopwatch stopwatch(building);
            for (const auto& [type, startState] : buildings) {
                made.push_back(std::make_unique<CBuilding>(&place, type, startState, &demo.level));
            }
        }
        workPoints = 0;
        for (const std::unique_ptr<CBuilding>& one : made) {
            workPoints += static_cast<int64_t>(one->wayPoints.size());
        }
        made.clear();
    }
    ReportPerItem(state, building, static_cast<int64_t>(buildings.size()), "ms_per_building",
                  kAimMillisecondsPerBuilding);
    state.counters["buildings"] = static_cast<double>(buildings.size());
    state.counters["work_points"] = static_cast<double>(workPoints);
}
BENCHMARK(BM_DemoBuildings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
