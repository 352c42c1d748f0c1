// The level's dispatch of its order queue in one update, on a level of 400 way points (a 20 x 20
// grid, with one diagonal in every other square) and the camp in its top-left corner, with the
// game started headless on a copy of the demo's program folder. 25 workers stand over the grid,
// all but one busy; the main person is busy too. 30 orders wait: the first 29 are jobs of the
// main person, each with two work points across the grid, so that the dispatcher learns for each
// that it has a work point and passes on; the last is a worker's, and takes the one free worker.
// That is the most one update can meet with one worker free: a work point looked for in every entry.
// It prints the milliseconds per update against the aim of 0.3 ("ms_per_update", "aim_ms",
// "within_aim"), "dispatched" 1 when every update sent the free worker to the last order and
// kept the other 29 waiting, and "agrees" 1 when the dispatcher's answer for each waiting order,
// whether it has a work point, is the route searches' of ChooseWorkPoint. No library dispatches a
// queue of orders to compare with.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchAim.h"
#include "BenchWayPointGrid.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/level/CampReachability.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr double kAimMilliseconds = 0.3;
constexpr int32_t kSide = bench::kGridSide;
constexpr int32_t kWorkers = 25;
constexpr int32_t kOrders = 30;
// Long enough that no busy person becomes free while the benchmark runs (nothing updates them).
constexpr float kBusySeconds = 1.0e6f;

// An object of an order, with the work points it is given.
class OrderObject : public CInteractionObj {
public:
    explicit OrderObject(bool hero) : CInteractionObj(0, 0, "bench_object") { heroWorks = hero; }
    bool CanInteract(bool, bool, bool) override { return true; }
    bool DoWork(CWorldPerson*) override { return false; }
    std::string GetActionName() override { return {}; }
    void PayForAction(CActionKind) override {}
    void RefundAction(CActionKind) override {}
    void DrawOverSceneObject(Lark::Graphics*) override {}
    void DrawQueueMarker(Lark::Graphics*) override {}
    int32_t GetObjectKind() override { return 0; }
    void RebuildInteractionPoints() override {}
};

// The demo's program folder with the game started on it, the grid level built and the queue full.
class DispatchLevel : public AppEnvironment {
public:
    DispatchLevel() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        program.write(bench::kGridMapPath, bench::GridMap());
        // A level without goals is won at its start, and a won level sends nobody out.
        program.write("data/levels/level_3.xml",
                      bench::GridLevel("<goals><a type=\"collect_n_resources\" need_count=\"1000000\" "
                                       "need_name=\"gold\"/></goals>"));
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("OrderDispatchBench-%d-%d", getpid(), ++started)));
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
        if (!board->loadingDone || board->personWayPoints.size() != kSide * kSide ||
            board->GetMainBuilding() == nullptr) {
            return;
        }
        board->persons.clear();
        for (int32_t worker = 0; worker < kWorkers; ++worker) {
            CPerson& person = Place("worker", 1 + (worker * 16 + 7) % (kSide * kSide));
            person.busyTimer = worker == kWorkers / 2 ? 0 : kBusySeconds;
        }
        freeWorker = board->persons[kWorkers / 2].get();
        freeWorkerPlace = freeWorker->GetPosition();
        Place("main_person", bench::GridId(1, 1)).busyTimer = kBusySeconds;
        for (int32_t order = 0; order < kOrders; ++order) {
            const bool last = order + 1 == kOrders;
            objects.push_back(std::make_unique<OrderObject>(!last));
            OrderObject& object = *objects.back();
            for (const int32_t id :
                 {1 + (order * 37 + 211) % (kSide * kSide), 1 + (order * 53 + 389) % (kSide * kSide)}) {
                CWayPoint* const point = board->FindWayPointById(id);
                object.wayPoints.push_back(point);
                object.interactionPoints.push_back({point->x, point->y - 10});
            }
            queue.push_back({&object, ActionNone});
        }
        ok = true;
    }
    ~DispatchLevel() {
        board.reset();
        Lark::gGameApp = nullptr;
        app.Shutdown();
        Lark::CScreenFader::Destroy();
    }
    DispatchLevel(const DispatchLevel&) = delete;
    DispatchLevel& operator=(const DispatchLevel&) = delete;

    // The queue full again and the free worker back at its place.
    void Reset() {
        board->orderQueue = queue;
        freeWorker->GoIdle(false);
        freeWorker->SetPosition(freeWorkerPlace.x, freeWorkerPlace.y);
    }
    // Whether a work point exists, for each order but the last, as the walk back from the camp
    // answers and as the route searches of ChooseWorkPoint do.
    bool Agrees() const {
        const Lark::CampReachability reachability(*board);
        for (size_t order = 0; order + 1 < objects.size(); ++order) {
            OrderObject* const object = objects[order].get();
            const int32_t sent = board->CountPersonsTargeting(object, true);
            if (reachability.HasWorkPoint(object, sent) != (board->ChooseWorkPoint(object, nullptr, sent) != nullptr)) {
                return false;
            }
        }
        return true;
    }
    // The free worker walks to the last order, the others wait.
    bool Dispatched() const {
        return freeWorker->GetJob() == objects.back().get() && freeWorker->IsWalkingToJob() &&
               board->orderQueue.size() == queue.size() - 1 && board->orderQueue.back().target != objects.back().get();
    }

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    std::unique_ptr<Lark::CGameBoard> board;
    std::vector<std::unique_ptr<OrderObject>> objects;
    std::vector<Lark::CGameBoard::CQueuedOrder> queue;
    CPerson* freeWorker = nullptr;
    CFloatPoint freeWorkerPlace;
    bool ok = false;

private:
    CPerson& Place(const std::string& kind, int32_t wayPointId) {
        const CWayPoint* const at = board->FindWayPointById(wayPointId);
        board->persons.push_back(std::make_unique<CPerson>(board.get(), nullptr, kind, nullptr));
        board->persons.back()->SetPosition(at->x, at->y);
        return *board->persons.back();
    }
};

void BM_DispatchQueuedOrders(benchmark::State& state) {
    DispatchLevel level;
    if (!level.ok) {
        state.SkipWithError("the grid level did not start");
        return;
    }
    bool dispatched = true;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        level.Reset();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        level.board->DispatchQueuedOrders();
        spent += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        dispatched = dispatched && level.Dispatched();
        state.ResumeTiming();
    }
    // Only the dispatch counts: the time spent in it, reported as if it had run in one stretch.
    ReportAgainstAim(state, std::chrono::steady_clock::now() - spent, "ms_per_update", kAimMilliseconds);
    state.counters["dispatched"] = dispatched ? 1 : 0;
    state.counters["agrees"] = level.Agrees() ? 1 : 0;
}
BENCHMARK(BM_DispatchQueuedOrders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
