// A level's start as the board switch makes it, on a copy of the demo's program folder: the level
// board's construction, its preloading run through and its level start (LevelLoaded), for each of
// the demo's levels 0 to 4, with the game started headless over the recording back end. Each level
// is started once before timing (which converts its animations and loads its pictures, as the
// first start of a run does); the time is then what a later start of the same level costs. No
// library builds this game's levels, so the figure stands alone against its aim of 100 ms
// ("ms_per_level", "aim_ms", "within_aim").
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchAim.h"
#include "BenchDemoGame.h"
#include "framework/core/LarkFormat.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CScreenFader.h"
#include "support/CallLog.h"

namespace {

constexpr double kAimMilliseconds = 100.0;

// The demo's program folder with the game started on it.
class DemoGame : public BenchDemoGame {
public:
    DemoGame() : BenchDemoGame("LevelStartBench", true) {}

    // Builds the level and runs its preloading through to the end of its level start; true when
    // the level was built.
    static bool StartLevel(const std::string& path) {
        Lark::CGameBoard board(path);
        for (int32_t step = 0; step < 100000 && !board.loadingDone; ++step) {
            // The fade from black that comes before preloading is not the level's own work.
            Lark::CScreenFader::Get().SetAlpha(0);
            Lark::CScreenFader::Get().EndFinishedFade();
            board.UpdateLoading(true);
        }
        return board.loadingDone && !board.buildingOrder.empty();
    }
};

void LevelStart(benchmark::State& state) {
    const CallLogMute mute;
    DemoGame game;
    const std::string path = Lark::Format("data/levels/level_%d.xml", static_cast<int32_t>(state.range(0)));
    if (!game.ok || !DemoGame::StartLevel(path)) {
        state.SkipWithError("the demo level does not start");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DemoGame::StartLevel(path));
    }
    ReportAgainstAim(state, start, "ms_per_level", kAimMilliseconds);
}

BENCHMARK(LevelStart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
