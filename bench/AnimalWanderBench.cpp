// An animal's worst update: its rest is over at a loop end and every one of its five target searches
// draws 25 way points that lie far enough off but cannot be reached, so that one update runs 125
// route searches, each over the whole of the animal's part of the graph before it fails. The
// graph is a level's animal graph at its largest: a 6 x 6 grid of way points 40 pixels apart
// (each linked right and down) around the animal, and an island of four linked way points beyond
// it. The level board answers the searches as it does in play (PickRandomAnimalTarget over its
// path finder); the game's random numbers are replayed so that every draw lands on the island.
// The figure is printed against the budget of a whole level update, 0.2 ms ("ms_per_update",
// "aim_ms", "within_aim"), with the searches it ran ("searches_per_update") and the way points
// each expanded. No well-known library does this walk of the game's own, so no peer runs beside
// it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/GameRandomJournal.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CAnimal.h"
#include "game/persons/CPathFinder.h"
#include "game/scenes/CScreenFader.h"

namespace {

constexpr double kAimMilliseconds = 0.2;
constexpr int32_t kGridSide = 6;
constexpr float kSpacing = 40;
constexpr int32_t kIslandPoints = 4;
constexpr int32_t kSearchesPerWander = 125;

// Every draw of the game's random numbers answered with an index of the island, in turn.
class IslandDraws : public Lark::GameRandomJournal {
public:
    bool IsRecording() const override { return false; }
    bool IsPlayingBack() const override { return true; }
    void RecordRandom(float /*value*/) override {}
    float NextRecordedRandom() override {
        ++draws;
        return static_cast<float>(kGridSide * kGridSide + draws % kIslandPoints);
    }

    int64_t draws = 0;
};

IslandDraws islandDraws;

Lark::GameRandomJournal* IslandJournal() {
    return &islandDraws;
}

void Link(CWayPoint& from, CWayPoint& to) {
    from.AddLink(&to);
    to.AddLink(&from);
}

// The grid from (100, 100) on, then the island far to its right.
void BuildAnimalGraph(Lark::CGameBoard& board) {
    std::vector<std::unique_ptr<CWayPoint>>& points = board.animalWayPoints;
    for (int32_t row = 0; row < kGridSide; ++row) {
        for (int32_t column = 0; column < kGridSide; ++column) {
            points.push_back(std::make_unique<CWayPoint>(100 + kSpacing * static_cast<float>(column),
                                                         100 + kSpacing * static_cast<float>(row),
                                                         row * kGridSide + column + 1, nullptr));
        }
    }
    for (int32_t row = 0; row < kGridSide; ++row) {
        for (int32_t column = 0; column < kGridSide; ++column) {
            CWayPoint& point = *points[static_cast<size_t>(row * kGridSide + column)];
            if (column + 1 < kGridSide) {
                Link(point, *points[static_cast<size_t>(row * kGridSide + column + 1)]);
            }
            if (row + 1 < kGridSide) {
                Link(point, *points[static_cast<size_t>((row + 1) * kGridSide + column)]);
            }
        }
    }
    for (int32_t index = 0; index < kIslandPoints; ++index) {
        points.push_back(
                std::make_unique<CWayPoint>(800 + kSpacing * static_cast<float>(index), 600, 100 + index, nullptr));
        if (index > 0) {
            Link(*points[points.size() - 2], *points.back());
        }
    }
}

void AnimalWorstWander(benchmark::State& state) {
    const Lark::GameRandomJournalSource previous = Lark::SetGameRandomJournalSource(&IslandJournal);
    {
        Lark::CGameBoard board("data/levels/animal_wander_bench.xml");
        BuildAnimalGraph(board);
        // Without frames of its own the animal's stay set ends in every update.
        CAnimal animal(&board, "animal_wander_bench", 100, 100);
        int64_t updates = 0;
        bool alwaysFailed = true;
        islandDraws.draws = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            animal.restTimer = 0;
            animal.Update();
            ++updates;
            alwaysFailed = alwaysFailed && animal.state == CAnimal::Resting;
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        const double perUpdate = updates > 0 ? elapsed.count() / static_cast<double>(updates) : 0;
        const double searches = updates > 0 ? static_cast<double>(islandDraws.draws) / static_cast<double>(updates) : 0;
        state.counters["searches_per_update"] = searches;
        state.counters["worst_case"] = alwaysFailed && searches == kSearchesPerWander ? 1 : 0;
        state.counters["expanded_per_search"] = static_cast<double>(board.pathFinder->GetExpandedCount());
        state.counters["ms_per_update"] = perUpdate;
        state.counters["aim_ms"] = kAimMilliseconds;
        state.counters["within_aim"] = perUpdate < kAimMilliseconds ? 1 : 0;
    }
    Lark::SetGameRandomJournalSource(previous);
    Lark::CScreenFader::Destroy();
}

BENCHMARK(AnimalWorstWander)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
