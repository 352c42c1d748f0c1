// The level's person and route queries on a level of 400 way points (a 20 x 20 grid, with one
// diagonal in every other square) and the camp in its top-left corner, with the game started
// headless on a copy of the demo's program folder:
// - FindNearestFreeWorker from the camp's way point with 25 free workers spread over the grid,
//   each a route search;
// - ChooseWorkPoint of a single worker on an object with six work points in the far corner;
// - CanReachFromMainBuilding of way points across the grid, in turn.
// Each prints its microseconds per query against the aim of 50 ("us_per_query", "aim_us",
// "within_aim"). Beside the nearest-worker query runs Boost Graph's Dijkstra on the same graph and
// weights (squared link lengths, as the route search sums them): one search from the camp's way
// point measures the walk to every worker at once. Both print the worker they choose and "agree"
// is 1 when it is the same one; the ratio of their times is printed after the run.
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <unistd.h>

#include "BenchRatio.h"
#include "BenchWayPointGrid.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr double kAimMicroseconds = 50.0;
constexpr int32_t kSide = bench::kGridSide;
constexpr int32_t kWorkers = 25;

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;

// An object a worker is sent to, with the work points it is given.
class WorkObject : public CInteractionObj {
public:
    WorkObject() : CInteractionObj(0, 0, "bench_object") {}
    bool CanInteract(bool, bool, bool) override { return true; }
    bool DoWork(CWorldPerson*) override { return false; }
    std::string GetActionName() override { return {}; }
    void PayForAction(CActionKind) override {}
    void RefundAction(CActionKind) override {}
    void DrawOverSceneObject(Lark::Graphics*) override {}
    void DrawQueueMarker(Lark::Graphics*) override {}
    int32_t GetObjectKind() override { return 1; }
    void RebuildInteractionPoints() override {}
};

// The demo's program folder with the game started on it and the grid level built.
class QueryLevel : public AppEnvironment {
public:
    QueryLevel() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        program.write(bench::kGridMapPath, bench::GridMap());
        program.write("data/levels/level_3.xml", bench::GridLevel());
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("PersonQueriesBench-%d-%d", getpid(), ++started)));
        if (!app.Init()) {
            return;
        }
        Lark::gGameApp = &app;
        board = std::make_unique<Lark::CGameBoard>("data/levels/level_3.xml");
        for (int32_t step = 0; step < 100000 && !board->loadingDone; ++step) {
            Lark::CScreenFader::Get().SetAlpha(0);
            Lark::CScreenFader::Get().EndFinishedFade();
            board->UpdateLoading(true);
        }
        CBuilding* const camp = board->GetMainBuilding();
        if (!board->loadingDone || board->personWayPoints.size() != kSide * kSide || camp == nullptr ||
            camp->wayPoints.empty() || camp->wayPoints.front() == nullptr) {
            return;
        }
        campPoint = camp->wayPoints.front();
        board->persons.clear();
        for (int32_t worker = 0; worker < kWorkers; ++worker) {
            const CWayPoint* const at = board->FindWayPointById(1 + (worker * 16 + 7) % (kSide * kSide));
            board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, "worker", nullptr));
            board->persons.back()->SetPosition(at->x, at->y);
        }
        ok = true;
    }
    ~QueryLevel() {
        board.reset();
        Lark::gGameApp = nullptr;
        app.Shutdown();
        Lark::CScreenFader::Destroy();
    }
    QueryLevel(const QueryLevel&) = delete;
    QueryLevel& operator=(const QueryLevel&) = delete;

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    std::unique_ptr<Lark::CGameBoard> board;
    CWayPoint* campPoint = nullptr;
    bool ok = false;
};

void ReportMicroseconds(benchmark::State& state, std::chrono::steady_clock::time_point start, int64_t queries) {
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    const double perQuery = queries > 0 ? elapsed.count() / static_cast<double>(queries) : 0;
    state.counters["us_per_query"] = perQuery;
    state.counters["aim_us"] = kAimMicroseconds;
    state.counters["within_aim"] = perQuery < kAimMicroseconds ? 1 : 0;
}

// The index of the worker in the level's list, -1 for none.
int32_t WorkerIndex(const Lark::CGameBoard& board, const CPerson* worker) {
    for (size_t index = 0; index < board.persons.size(); ++index) {
        if (board.persons[index].get() == worker) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

// The peer's choice: Dijkstra from the order's way point, then the worker with the smallest walk
// (route plus the squared gap to the worker), the earlier among equals.
int32_t PeerNearestWorker(const QueryLevel& level, const BoostGraph& graph, std::vector<double>& distances,
                          const std::vector<size_t>& workerPoints) {
    const auto start = static_cast<size_t>(level.campPoint->id - 1);
    boost::dijkstra_shortest_paths(graph, start,
                                   boost::distance_map(boost::make_iterator_property_map(
                                           distances.begin(), boost::get(boost::vertex_index, graph))));
    int32_t nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t worker = 0; worker < workerPoints.size(); ++worker) {
        const CPerson& person = *level.board->persons[worker];
        const CWayPoint& point = *level.board->personWayPoints[workerPoints[worker]];
        const double gap = static_cast<double>((person.x - point.x) * (person.x - point.x) +
                                               (person.y - point.y) * (person.y - point.y));
        const double walk = distances[workerPoints[worker]] + gap;
        if (nearest < 0 || walk < best) {
            nearest = static_cast<int32_t>(worker);
            best = walk;
        }
    }
    return nearest;
}

BoostGraph PeerGraph(const Lark::CGameBoard& board) {
    BoostGraph graph(board.personWayPoints.size());
    for (const std::unique_ptr<CWayPoint>& from : board.personWayPoints) {
        for (const CWayPoint* const to : from->links) {
            if (from->id < to->id) {
                const double dx = static_cast<double>(to->x - from->x);
                const double dy = static_cast<double>(to->y - from->y);
                boost::add_edge(static_cast<size_t>(from->id - 1), static_cast<size_t>(to->id - 1), dx * dx + dy * dy,
                                graph);
            }
        }
    }
    return graph;
}

// The level, made once for all the benchmarks; null (the benchmark skipped) when it does not start.
QueryLevel* ReadyLevel(benchmark::State& state) {
    static QueryLevel level;
    if (!level.ok) {
        state.SkipWithError("the grid level does not start");
        return nullptr;
    }
    return &level;
}

// The way point under each worker, as an index into the level's list and the peer's vertices.
std::vector<size_t> WorkerPoints(Lark::CGameBoard& board) {
    std::vector<size_t> points;
    for (const std::unique_ptr<CPerson>& person : board.persons) {
        points.push_back(static_cast<size_t>(board.FindNearestWayPoint(person->x, person->y, 100, nullptr)->id - 1));
    }
    return points;
}

void FindNearestFreeWorker(benchmark::State& state) {
    const CallLogMute mute;
    QueryLevel* const ready = ReadyLevel(state);
    if (ready == nullptr) {
        return;
    }
    QueryLevel& level = *ready;
    const float x = level.campPoint->x;
    const float y = level.campPoint->y;
    int64_t queries = 0;
    const CPerson* chosen = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        chosen = level.board->FindNearestFreeWorker(x, y);
        benchmark::DoNotOptimize(chosen);
        ++queries;
    }
    ReportMicroseconds(state, start, queries);
    // The peer's answer, for the agreement.
    std::vector<double> distances(level.board->personWayPoints.size());
    const int32_t peer = PeerNearestWorker(level, PeerGraph(*level.board), distances, WorkerPoints(*level.board));
    state.counters["worker"] = WorkerIndex(*level.board, chosen);
    state.counters["agree"] = WorkerIndex(*level.board, chosen) == peer ? 1 : 0;
}

void BoostDijkstraNearestWorker(benchmark::State& state) {
    const CallLogMute mute;
    QueryLevel* const ready = ReadyLevel(state);
    if (ready == nullptr) {
        return;
    }
    QueryLevel& level = *ready;
    const BoostGraph graph = PeerGraph(*level.board);
    std::vector<double> distances(level.board->personWayPoints.size());
    int32_t chosen = -1;
    int64_t queries = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The workers' way points are looked up each time, as ours does.
        const std::vector<size_t> workerPoints = WorkerPoints(*level.board);
        chosen = PeerNearestWorker(level, graph, distances, workerPoints);
        benchmark::DoNotOptimize(chosen);
        ++queries;
    }
    ReportMicroseconds(state, start, queries);
    const int32_t ours =
            WorkerIndex(*level.board, level.board->FindNearestFreeWorker(level.campPoint->x, level.campPoint->y));
    state.counters["worker"] = chosen;
    state.counters["agree"] = chosen == ours ? 1 : 0;
}

void ChooseWorkPoint(benchmark::State& state) {
    const CallLogMute mute;
    QueryLevel* const ready = ReadyLevel(state);
    if (ready == nullptr) {
        return;
    }
    QueryLevel& level = *ready;
    WorkObject object;
    for (const auto& [column, row] :
         std::vector<std::pair<int32_t, int32_t>>{{19, 19}, {18, 19}, {19, 18}, {17, 19}, {18, 18}, {19, 17}}) {
        CWayPoint* const point = level.board->FindWayPointById(bench::GridId(column, row));
        object.wayPoints.push_back(point);
        object.interactionPoints.push_back({point->x, point->y + 10});
    }
    int64_t queries = 0;
    CWayPoint* chosen = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CFloatPoint interaction;
        chosen = level.board->ChooseWorkPoint(&object, &interaction, 0);
        benchmark::DoNotOptimize(chosen);
        ++queries;
    }
    ReportMicroseconds(state, start, queries);
    state.counters["chosen_id"] = chosen != nullptr ? chosen->id : 0;
}

void CanReachFromMainBuilding(benchmark::State& state) {
    const CallLogMute mute;
    QueryLevel* const ready = ReadyLevel(state);
    if (ready == nullptr) {
        return;
    }
    QueryLevel& level = *ready;
    std::vector<CWayPoint*> targets;
    for (int32_t index = 0; index < 16; ++index) {
        targets.push_back(level.board->FindWayPointById(1 + (index * 97 + 53) % (kSide * kSide)));
    }
    int64_t queries = 0;
    int64_t reached = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        float length = 0;
        reached += level.board->CanReachFromMainBuilding(targets[static_cast<size_t>(queries % 16)], &length, false)
                           ? 1
                           : 0;
        benchmark::DoNotOptimize(length);
        ++queries;
    }
    ReportMicroseconds(state, start, queries);
    state.counters["reached"] = queries > 0 ? static_cast<double>(reached) / static_cast<double>(queries) : 0;
}

BENCHMARK(FindNearestFreeWorker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoostDijkstraNearestWorker)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChooseWorkPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(CanReachFromMainBuilding)->Unit(benchmark::kMicrosecond);

}  // namespace

VELLMARSH_BENCH_MAIN({"FindNearestFreeWorker", "BoostDijkstraNearestWorker", 0,
                      "does other work: one Dijkstra from the camp's way point measures every worker's walk at once"})
