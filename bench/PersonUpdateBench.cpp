// A level update with persons only: forty workers on a graph of 60 way points, half of them
// walking from way point to way point (a new walk as each one ends, as orders would send them)
// and half working at jobs that never end, stepped 1,000 updates at a time. The main loop may run
// twenty updates in one frame, so one update of the persons aims at 0.2 ms; no library plays these
// persons, so the figure is printed against that aim ("aim_ms" and "within_aim"), with the walks
// finished and the workers still at work as a check that the scene did what it should.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/app/CImageInfo.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/CPerson.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CLevelContext.h"

namespace {

constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 6;
constexpr float kSpacing = 90;
constexpr int32_t kWorkers = 40;
constexpr int32_t kUpdates = 1000;
constexpr double kAimMilliseconds = 0.2;

// A job that keeps its worker busy for good.
class EndlessJob : public CInteractionObj {
public:
    EndlessJob(float x, float y) : CInteractionObj(x, y, "farm") { interactionPoints.push_back({x, y}); }

    bool CanInteract(bool /*checkCosts*/, bool /*force*/, bool /*showShortage*/) override { return true; }
    bool DoWork(CPerson* /*worker*/) override { return false; }
    std::string GetActionName() override { return "build_building"; }
    void PayForAction(CActionKind /*kind*/) override {}
    void RefundAction(CActionKind /*kind*/) override {}
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override {}
    void DrawQueueMarker(Lark::Graphics* /*g*/) override {}
    int32_t GetObjectKind() override { return 0; }
    void RebuildInteractionPoints() override {}
};

// The level's answers the persons ask for each update, over its way points and persons as the
// level board gives them.
class PersonsOnlyLevel : public CLevelContext {
public:
    PersonsOnlyLevel() {
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                wayPoints.push_back(std::make_unique<CWayPoint>(60 + static_cast<float>(column) * kSpacing,
                                                                100 + static_cast<float>(row) * kSpacing,
                                                                row * kColumns + column, nullptr));
            }
        }
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                CWayPoint& point = *wayPoints[static_cast<size_t>(row * kColumns + column)];
                if (column + 1 < kColumns) {
                    Link(point, *wayPoints[static_cast<size_t>(row * kColumns + column + 1)]);
                }
                if (row + 1 < kRows) {
                    Link(point, *wayPoints[static_cast<size_t>((row + 1) * kColumns + column)]);
                }
            }
        }
    }

    CPathFinder* GetPathFinder() override { return &routes; }
    CWayPoint* FindNearestWayPoint(float x, float y, float radius, float* bestDistance) override {
        float best = 10000000.0f;
        CWayPoint* found = nullptr;
        for (const std::unique_ptr<CWayPoint>& point : wayPoints) {
            const float dx = point->x - x;
            const float dy = point->y - y;
            const float distance = dx * dx + dy * dy;
            if (distance <= radius * radius && distance < best) {
                best = distance;
                found = point.get();
                if (distance < 1) {
                    break;
                }
            }
        }
        if (bestDistance != nullptr) {
            *bestDistance = best;
        }
        return found;
    }
    int32_t CountBusyPersonsAt(CInteractionObj* object) override {
        int32_t count = 0;
        for (const std::unique_ptr<CPerson>& person : persons) {
            count += person->isRobber == 0 && person->job == object && person->IsWorking() ? 1 : 0;
        }
        return count;
    }
    int32_t CountWorkers() override { return static_cast<int32_t>(persons.size()); }

    std::vector<std::unique_ptr<CWayPoint>> wayPoints;
    std::vector<std::unique_ptr<CPerson>> persons;
    std::vector<std::unique_ptr<EndlessJob>> jobs;
    CPathFinder routes;

private:
    static void Link(CWayPoint& a, CWayPoint& b) {
        a.AddLink(&b);
        b.AddLink(&a);
    }
};

// Frames without pictures, enough to run the frame machinery: stay, walk and the building action.
void GiveFrames(CPerson& person, const std::vector<Lark::CImageInfo>& stay, const std::vector<Lark::CImageInfo>& walk,
                const std::vector<Lark::CImageInfo>& work) {
    person.stay.SetFrames(stay);
    for (CFrameSequence* const set :
         {&person.walkUp, &person.walkDown, &person.walkRight, &person.walkRightUp, &person.walkRightDown}) {
        set->SetFrames(walk);
    }
    CPersonInteractionSet& build = person.interactionSets["build_building"];
    for (CFrameSequence* const set : {&build.up, &build.down, &build.right, &build.rightUp, &build.rightDown}) {
        set->SetFrames(work);
    }
}

// The way point some way across the grid from where the walker stands.
CWayPoint* NextTarget(PersonsOnlyLevel& level, const CPerson& walker, int32_t turn) {
    const CWayPoint* const here = level.FindNearestWayPoint(walker.x, walker.y, 150, nullptr);
    const int32_t from = here != nullptr ? here->id : 0;
    const int32_t to = (from + 23 + turn * 7) % (kColumns * kRows);
    return level.wayPoints[static_cast<size_t>(to)].get();
}

void PersonsUpdate(benchmark::State& state) {
    const std::vector<Lark::CImageInfo> stay(8);
    const std::vector<Lark::CImageInfo> walk(8);
    const std::vector<Lark::CImageInfo> work(12);
    PersonsOnlyLevel level;
    for (int32_t index = 0; index < kWorkers; ++index) {
        level.persons.push_back(std::make_unique<CPerson>(&level, nullptr, "worker", nullptr));
        CPerson& worker = *level.persons.back();
        GiveFrames(worker, stay, walk, work);
        const CWayPoint& place = *level.wayPoints[static_cast<size_t>(index * 3 % (kColumns * kRows))];
        worker.SetPosition(place.x, place.y);
        if (index % 2 == 0) {
            worker.WalkToWayPoint(NextTarget(level, worker, index), 0, 0);
        } else {
            level.jobs.push_back(std::make_unique<EndlessJob>(place.x + 20, place.y - 10));
            worker.WalkRouteToJob({}, level.jobs.back().get(), place.x + 20, place.y - 10);
        }
    }
    int64_t walksEnded = 0;
    int64_t updates = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int32_t update = 0; update < kUpdates; ++update) {
            for (size_t index = 0; index < level.persons.size(); ++index) {
                CPerson& person = *level.persons[index];
                person.Update(nullptr);
                if (person.state == CPerson::Idle) {
                    ++walksEnded;
                    person.WalkToWayPoint(NextTarget(level, person, update), 0, 0);
                }
            }
        }
        updates += kUpdates;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double perUpdate = updates > 0 ? elapsed.count() / static_cast<double>(updates) : 0;
    int64_t working = 0;
    for (const std::unique_ptr<CPerson>& person : level.persons) {
        working += person->state == CPerson::Work ? 1 : 0;
    }
    state.counters["us_per_update"] = perUpdate * 1000;
    state.counters["aim_ms"] = kAimMilliseconds;
    state.counters["within_aim"] = perUpdate < kAimMilliseconds ? 1 : 0;
    state.counters["walks_ended"] = static_cast<double>(walksEnded);
    state.counters["working"] = static_cast<double>(working);
}

BENCHMARK(PersonsUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
