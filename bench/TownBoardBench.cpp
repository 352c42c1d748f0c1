// The demo town run headless on a copy of the demo's program folder over the recording back end
// (its recording muted, so memory stays flat), each pass the application's own update and, where
// said, its draw.
//
//   - TownFirstFrame: from the request of the town board (the board switch to data/town/town.xml,
//     as after a level) to its first frame drawn with the town itself, not the loading screen: the
//     preloading of the town's pictures and sounds behind the loading screen, the season's scene,
//     the way points, the buildings, the persons, the train and the store. The game is started
//     afresh for each run (untimed), so the town's pictures are loaded anew; its index caches are
//     present, written by a start before the runs. Printed against the aim of 0.5 s ("aim_ms",
//     "within_aim").
//   - TownTenMinutes: 60,000 updates (ten minutes of game time) of the town in town mode with 20
//     persons (the mayor, the baker and 18 passers-by), the train every 40 s and the plane every
//     40 s, at a level where both run. Printed against the aim of one second of wall time for all
//     of them ("wall_s", "aim_s", "within_aim"), with the trains and planes counted ("trains",
//     "planes") and the same figure on the thread's CPU clock ("cpu_s"), which leaves out the time
//     other processes of a shared machine held the core. TownTenMinutesDrawn draws a frame every
//     fourth update besides, as the main loop does when it keeps up.
//
// No library runs this game's town, so there is no peer to run beside; the figures stand against
// their aims.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchFrameTime.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/DemoProgramFolder.h"

namespace {

constexpr double kFirstFrameAimMilliseconds = 500;
constexpr int32_t kUpdates = 60000;
constexpr double kTenMinutesAimSeconds = 1.0;
constexpr int32_t kDrawEvery = 4;
constexpr int32_t kLoadingPasses = 20000;
// A level past the train's and the plane's first, below the one without a train.
constexpr int32_t kPlayerLevel = 10;
// Passers-by beside the two residents of the demo town.
constexpr int32_t kPassersBy = 18;

// The demo's program folder, copied once for a benchmark, with a first start that writes the
// index caches the runs then find.
class TownFolder : public AppEnvironment {
public:
    TownFolder() {
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        for (const char* const folder : {"sounds", "music"}) {
            sound.addFilesUnder(program.path(), folder);
        }
    }
};

// The game started on the folder with a player at kPlayerLevel who has seen the splashes and the
// store tutorial.
class TownGame {
public:
    TownGame() {
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
        Lark::gSplashesPending = false;
        // The rules' lists grow with every reading; each start reads them afresh.
        Lark::ResetGameRules();
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("TownBoardBench-%d-%d", getpid(), ++started)));
        if (!app.Init()) {
            return;
        }
        Lark::gGameApp = &app;
        app.SetUpParticles(device);
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        profiles.DeleteUser(u"Bench");
        profiles.CreateUser(u"Bench", false);
        Lark::CUserProfile* const user = profiles.GetActiveUser();
        if (user == nullptr) {
            return;
        }
        for (int32_t level = 0; level < kPlayerLevel; ++level) {
            user->SetLevelResult(level, 3);
        }
        user->SetFlag("was_buy_town_building_tutorial", "yes");
        ok = true;
    }
    ~TownGame() {
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
        Lark::gOpenTownInTownMode = false;
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
    }
    TownGame(const TownGame&) = delete;
    TownGame& operator=(const TownGame&) = delete;

    Lark::CTownBoard* Town() { return dynamic_cast<Lark::CTownBoard*>(app.GetBoard()); }

    void Pass(bool draw) {
        app.Update();
        if (draw) {
            app.Draw(app.GetGraphics());
        }
        app.DeleteQueuedWidgets();
    }

    // The board switch to the town in town mode and passes, each drawn, until the town has drawn
    // itself; false when it does not within the limit.
    bool OpenTown() {
        Lark::gOpenTownInTownMode = true;
        app.LoadBoard(Lark::CTownBoard::kTownBoardPath);
        app.DeleteQueuedWidgets();
        for (int32_t pass = 0; pass < kLoadingPasses; ++pass) {
            const bool shown = Town() != nullptr && !Town()->IsLoading();
            Pass(true);
            if (shown) {
                return true;
            }
        }
        return false;
    }

    Lark::CParticleDevice device{1024, 768, nullptr};
    Lark::CGameApp app;
    bool ok = false;
};

void BM_TownFirstFrame(benchmark::State& state) {
    const CallLogMute mute;
    TownFolder folder;
    {
        // Writes the index caches.
        TownGame first;
        if (!first.ok || !first.OpenTown()) {
            state.SkipWithError("the town did not show");
            return;
        }
    }
    double total = 0;
    for (auto _ : state) {
        TownGame game;
        if (!game.ok) {
            state.SkipWithError("the game did not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool shown = game.OpenTown();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown) {
            state.SkipWithError("the town did not show");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double meanMilliseconds = state.iterations() > 0 ? total * 1e3 / static_cast<double>(state.iterations()) : 0;
    state.counters["first_frame_ms"] = meanMilliseconds;
    state.counters["aim_ms"] = kFirstFrameAimMilliseconds;
    state.counters["within_aim"] = meanMilliseconds <= kFirstFrameAimMilliseconds ? 1 : 0;
}
BENCHMARK(BM_TownFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void RunTenMinutes(benchmark::State& state, bool drawn) {
    const CallLogMute mute;
    TownFolder folder;
    TownGame game;
    if (!game.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    Lark::gTownPersonsCount = {{1, kPassersBy}};
    if (!game.OpenTown() || game.Town() == nullptr) {
        state.SkipWithError("the town did not show");
        return;
    }
    const int32_t persons = static_cast<int32_t>(game.Town()->GetTownPersons().size());
    BenchFrameTime spent;
    int64_t trains = 0;
    int64_t planes = 0;
    for (auto _ : state) {
        float lastPlaneTimer = game.Town()->GetPlaneTimer();
        float lastTrainTimer = game.Town()->GetTrainTimer();
        for (int32_t update = 0; update < kUpdates; ++update) {
            const BenchFrameClock clock;
            game.Pass(drawn && update % kDrawEvery == 0);
            spent += clock.Elapsed();
            Lark::CTownBoard* const town = game.Town();
            if (town == nullptr) {
                state.SkipWithError("the town was left");
                return;
            }
            // A timer that jumps up has just started its train or plane.
            trains += town->GetTrainTimer() > lastTrainTimer ? 1 : 0;
            planes += town->GetPlaneTimer() > lastPlaneTimer ? 1 : 0;
            lastTrainTimer = town->GetTrainTimer();
            lastPlaneTimer = town->GetPlaneTimer();
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const BenchFrameTime perRun = spent.Per(iterations);
    state.counters["persons"] = persons;
    state.counters["updates"] = kUpdates;
    state.counters["trains"] = static_cast<double>(trains) / iterations;
    state.counters["planes"] = static_cast<double>(planes) / iterations;
    state.counters["wall_s"] = perRun.wall / 1e3;
    state.counters["cpu_s"] = perRun.cpu / 1e3;
    state.counters["aim_s"] = kTenMinutesAimSeconds;
    state.counters["within_aim"] = perRun.wall / 1e3 <= kTenMinutesAimSeconds ? 1 : 0;
    Lark::ResetGameRules();
}

void BM_TownTenMinutes(benchmark::State& state) {
    RunTenMinutes(state, false);
}
BENCHMARK(BM_TownTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TownTenMinutesDrawn(benchmark::State& state) {
    RunTenMinutes(state, true);
}
BENCHMARK(BM_TownTenMinutesDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
