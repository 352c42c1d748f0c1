// The game's cold start on a copy of the demo program folder, from the application's construction
// to its first board built (Init with the texts, rules, profiles, fonts, cursors and index caches;
// the particles loaded and pre-warmed; the technical profile; the first board), once with the five
// index caches present and once with them deleted before each start, so that Init walks the
// folders and writes them again. No library does the same job: the figure is printed against the
// aim of 0.5 s with the caches present ("within_aim" is 1 when the mean start meets it).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"

namespace {

constexpr double kAimSeconds = 0.5;
constexpr const char* kCaches[] = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                   "town_resources.xml", "all_animations.xml"};

// Everything the application touches, over a copy of the demo's program folder.
class DemoStart : public AppEnvironment {
public:
    DemoStart() {
        const std::filesystem::path demo = VELLMARSH_DEMO_GAME;
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            if (entry.path().filename() != "vellmarsh") {
                std::filesystem::copy(entry.path(), program.path() / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
            }
        }
    }

    void DeleteCaches() const {
        for (const char* cache : kCaches) {
            std::filesystem::remove(program.path() / cache);
        }
    }

    // Seconds from the application's construction to its first board; false when it did not start.
    bool StartOnce(double& seconds, int32_t& boardKind) {
        static int32_t started = 0;
        const auto begin = std::chrono::steady_clock::now();
        Lark::CGameApp app;
        Lark::gGameApp = &app;
        app.SetTitle(Lark::WidenString(Lark::Format("ColdStartBench-%d-%d", getpid(), ++started)));
        bool ok = app.Init();
        Lark::CParticleDevice device{Lark::gScreenSize[0], Lark::gScreenSize[1], &app};
        if (ok) {
            app.SetUpParticles(device);
            if (app.GetActiveUser() == nullptr) {
                app.EnsureTechnicalUser();
            }
            app.LoadBoard(Lark::CGameApp::ChooseFirstBoard(app.IsNewPlayer(), Lark::gShowSplashes));
            ok = app.GetBoard() != nullptr;
            boardKind = ok ? app.GetBoard()->GetBoardType() : 0;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        app.Shutdown();
        Lark::gGameApp = nullptr;
        return ok;
    }
};

void Run(benchmark::State& state, bool withCaches) {
    DemoStart demo;
    double seconds = 0;
    int32_t boardKind = 0;
    // A first start writes the caches (and converts the animations) for the cached runs.
    if (!demo.StartOnce(seconds, boardKind)) {
        state.SkipWithError("the game did not start");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        if (!withCaches) {
            demo.DeleteCaches();
        }
        if (!demo.StartOnce(seconds, boardKind)) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["first_board_kind"] = boardKind;
    state.counters["aim_s"] = kAimSeconds;
    state.counters["within_aim"] = mean <= kAimSeconds ? 1 : 0;
}

void BM_ColdStartWithCaches(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_ColdStartWithCaches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartCachesDeleted(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_ColdStartCachesDeleted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
