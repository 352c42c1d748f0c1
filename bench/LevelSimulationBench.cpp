// Whole levels simulated headless, as the main loop runs them: the game started on a copy of the
// demo's program folder over the recording back end (its recording muted, so memory stays flat),
// each update a pass of the application's update (the widget manager, the board and everything
// under it), a frame drawn into the back end every fourth update, and a scripted player giving
// its orders with the mouse through the widget manager (BenchLevelPlayer.h).
//
//   - LevelOneWon: the player chops, builds the farm, puts a worker in it and picks up the food
//     until both goals of level 1 are done ("won" 1; "updates" is how long it took).
//   - LevelTwo: 60,000 updates (ten minutes of game time) of level 2, the player keeping its
//     workers at the bridge, the fishing hut, the trees and the bush (its wolf roams meanwhile;
//     nothing here depends on what it meets).
//   - StressLevel: 60,000 updates of a level generated in the copied folder: 400 way points (a
//     20 x 20 grid), the camp with 25 workers, 39 building places and 48 bushes and trees, the
//     player keeping 30 orders queued for as long as there is something to order.
//
// Each prints "times_real_time" (10 ms of game time per update over the time the updates and
// draws took), "mean_ms", "p99_ms" and "max_ms" per update (the longest are the updates that load a
// building's next layout). No library plays this game's levels, so there is
// no peer to run beside; the figures stand against their aims instead: 100 times real time on the
// demo levels, 20 times real time with a 99th percentile under 2 ms on the stress level
// ("aim_times_real_time", "aim_p99_ms", "within_aim").
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchLevelPlayer.h"
#include "BenchWayPointGrid.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr int32_t kUpdates = 60000;
constexpr double kMillisecondsPerUpdate = 10.0;
constexpr int32_t kDrawEvery = 4;
constexpr double kDemoAimTimesRealTime = 100.0;
constexpr double kStressAimTimesRealTime = 20.0;
constexpr double kStressAimP99Milliseconds = 2.0;
// The passes a level may take to show itself after the switch.
constexpr int32_t kLoadingPasses = 3000;
// A player's act every quarter second on the demo levels, two or three orders waiting at most.
constexpr int32_t kDemoPace = 25;
constexpr size_t kDemoQueue = 3;
// On the stress level as fast as the pointer can go, thirty orders waiting.
constexpr int32_t kStressPace = 3;
constexpr size_t kStressQueue = 30;
constexpr std::chrono::milliseconds kFilesSettle{2100};
constexpr const char* kStressLevel = "data/levels/level_30.xml";
// Building places beside the camp, and bushes and trees.
constexpr int32_t kStressPlaces = 39;
constexpr int32_t kStressProducers = 48;

// The stress level's objects: the grid with the camp, then rows of building places over it and,
// below them, rows of bushes and trees in turn, enough of them that the workers never run out of
// work. Objects overlap as on a crowded level; the player presses where each one shows.
std::string StressObjects() {
    static const char* const kTypes[] = {"farm", "fish_river", "sheriff_house", "water_pump"};
    std::string objects = bench::GridObjects();
    for (int32_t place = 0; place < kStressPlaces; ++place) {
        objects += Lark::Format(
                "<Object image=\"images/buildings/%s/building_place/building_place\" center_pos=\"%d %d\"/>",
                kTypes[place % 4], 150 + (place % 8) * 105, 100 + (place / 8) * 60);
    }
    for (int32_t producer = 0; producer < kStressProducers; ++producer) {
        const int32_t row = producer / 12;
        const bool bush = row % 2 == 0;
        objects += Lark::Format("<Object image=\"images/resource_producers/%s\" center_pos=\"%d %d\"/>",
                                bush ? "fruits_bush/fruits_bush" : "pine_tree/pine_tree",
                                (bush ? 60 : 100) + (producer % 12) * 80, 480 + row * 60);
    }
    return "<objects bounds=\"0 0 1024 768\">" + objects + "</objects>";
}

// The figures of a run of updates.
struct UpdateTimes {
    std::vector<double> milliseconds;

    double Total() const { return std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0); }
    double Mean() const { return milliseconds.empty() ? 0 : Total() / static_cast<double>(milliseconds.size()); }
    double Percentile99() const {
        if (milliseconds.empty()) {
            return 0;
        }
        std::vector<double> sorted = milliseconds;
        const size_t rank = sorted.size() * 99 / 100;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
        return sorted[rank];
    }
    double Longest() const {
        return milliseconds.empty() ? 0 : *std::max_element(milliseconds.begin(), milliseconds.end());
    }
    double TimesRealTime() const {
        const double total = Total();
        return total > 0 ? static_cast<double>(milliseconds.size()) * kMillisecondsPerUpdate / total : 0;
    }
};

// The game started headless on a copy of the demo's program folder, with a player whose profile
// keeps the levels' tutorials and opening dialogs quiet.
class LevelGame : public AppEnvironment {
public:
    LevelGame() {
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        program.write("data/levels/bench_stress.xml", StressObjects());
        program.write(kStressLevel,
                      "<level level_type=\"game_board\" background=\"data/levels/bench_stress.xml\" "
                      "music=\"music/level_a.ogg music/level_b.ogg\" sounds=\"data/levels/level_sounds.xml\" "
                      "gold=\"100000\" wood=\"100000\" food=\"100000\" coal=\"100000\" "
                      "workers_at_main_building=\"25\" workers_at_main_building_max=\"25\" gold_time=\"600\">"
                      "<goals><g type=\"collect_n_resources\" need_name=\"gold\" need_count=\"10000000\" "
                      "text=\"301\"/></goals></level>");
        // The recording sound back end plays what the folder holds, named with either separator.
        for (const char* const folder : {"sounds", "music"}) {
            sound.addFilesUnder(program.path(), folder);
        }
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("LevelSimulationBench-%d-%d", getpid(), ++started)));
        if (!app.Init()) {
            return;
        }
        Lark::gGameApp = &app;
        app.SetUpParticles(device);
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        profiles.CreateUser(u"Bench", false);
        Lark::CUserProfile* const user = profiles.GetActiveUser();
        if (user == nullptr) {
            return;
        }
        for (int32_t level = 0; level <= 30; ++level) {
            user->SetLevelResult(level, 3);
        }
        user->SetFlag("game_tutor_completed", "yes");
        ok = true;
    }
    ~LevelGame() {
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
    }
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    Lark::CGameBoard* Level() { return dynamic_cast<Lark::CGameBoard*>(app.GetBoard()); }
    Lark::WidgetManager& Widgets() { return *app.GetWidgetManager(); }

    // The board switch to the level, the loading screen's tip clicked away as a player does; true
    // once the level shows itself.
    bool Start(const std::string& path) {
        app.LoadBoard(path);
        for (int32_t pass = 0; pass < kLoadingPasses; ++pass) {
            Pass(pass % 50 == 1);
            if (Level() != nullptr && !Level()->IsLoading()) {
                Pass(false);
                return true;
            }
        }
        return false;
    }
    // One update with the player's input around it, and a frame drawn on every fourth; its time
    // in milliseconds.
    double Step(BenchLevelPlayer& player) {
        player.BeforeUpdate(*Level());
        const auto start = std::chrono::steady_clock::now();
        app.Update();
        if (++updates % kDrawEvery == 0) {
            app.Draw(app.GetGraphics());
        }
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        app.DeleteQueuedWidgets();
        player.AfterUpdate();
        return spent.count();
    }

    RecordingGraphic::RealSizes realSizes;
    // Declared before the application, which draws its particles through it until it is gone.
    Lark::CParticleDevice device{1024, 768, nullptr};
    Lark::CGameApp app;
    bool ok = false;

private:
    void Pass(bool click) {
        if (click) {
            Widgets().MouseMove(20, 120);
            Widgets().MouseDown(20, 120, 1);
        }
        app.Update();
        app.Draw(app.GetGraphics());
        app.DeleteQueuedWidgets();
        if (click) {
            Widgets().MouseUp(20, 120, 1);
        }
    }

    int64_t updates = 0;
};

int32_t CountBuilt(const Lark::CGameBoard& board) {
    return static_cast<int32_t>(std::count_if(board.buildingOrder.begin(), board.buildingOrder.end(),
                                              [](const CBuilding* building) { return building->IsBuilt(); }));
}

void Report(benchmark::State& state, const UpdateTimes& times, const BenchLevelPlayer& player,
            const Lark::CGameBoard& board, double aimTimesRealTime, double aimP99) {
    const double timesRealTime = times.TimesRealTime();
    const double p99 = times.Percentile99();
    state.counters["updates"] = static_cast<double>(times.milliseconds.size());
    state.counters["times_real_time"] = timesRealTime;
    state.counters["aim_times_real_time"] = aimTimesRealTime;
    state.counters["mean_ms"] = times.Mean();
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = times.Longest();
    if (aimP99 > 0) {
        state.counters["aim_p99_ms"] = aimP99;
    }
    state.counters["within_aim"] = timesRealTime >= aimTimesRealTime && (aimP99 <= 0 || p99 < aimP99) ? 1 : 0;
    state.counters["presses"] = static_cast<double>(player.presses);
    state.counters["pick_ups"] = static_cast<double>(player.pickUps);
    state.counters["missed"] = static_cast<double>(player.missed);
    state.counters["longest_queue"] = static_cast<double>(player.longestQueue);
    state.counters["mean_queue"] = times.milliseconds.empty() ? 0
                                                              : static_cast<double>(player.queuedSum) /
                                                                        static_cast<double>(times.milliseconds.size());
    state.counters["built"] = CountBuilt(board);
}

// Runs the level for the given number of updates, or until it is won when untilWon.
void PlayLevel(benchmark::State& state, const std::string& path, int32_t updates, bool untilWon, size_t queue,
               int32_t pace, double aimTimesRealTime, double aimP99) {
    const CallLogMute mute;
    LevelGame game;
    if (!game.ok || !game.Start(path)) {
        state.SkipWithError("the level did not start");
        return;
    }
    // The engine walks a folder's listing again on every look-up while the folder changed less than
    // two seconds ago; the copy and the game's start wrote into every folder just now, which an
    // installed game's folders never did.
    std::this_thread::sleep_for(kFilesSettle);
    UpdateTimes times;
    times.milliseconds.reserve(static_cast<size_t>(updates));
    BenchLevelPlayer player(game.Widgets(), queue, pace);
    for (auto _ : state) {
        times.milliseconds.clear();
        for (int32_t update = 0; update < updates && !(untilWon && game.Level()->levelWon); ++update) {
            times.milliseconds.push_back(game.Step(player));
        }
    }
    Lark::CGameBoard& board = *game.Level();
    Report(state, times, player, board, aimTimesRealTime, aimP99);
    if (untilWon) {
        state.counters["won"] = board.levelWon ? 1 : 0;
    }
}

void LevelOneWon(benchmark::State& state) {
    PlayLevel(state, "data/levels/level_1.xml", kUpdates, true, kDemoQueue, kDemoPace, kDemoAimTimesRealTime, 0);
}
void LevelTwo(benchmark::State& state) {
    PlayLevel(state, "data/levels/level_2.xml", kUpdates, false, kDemoQueue, kDemoPace, kDemoAimTimesRealTime, 0);
}
void StressLevel(benchmark::State& state) {
    PlayLevel(state, kStressLevel, kUpdates, false, kStressQueue, kStressPace, kStressAimTimesRealTime,
              kStressAimP99Milliseconds);
}

BENCHMARK(LevelOneWon)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelTwo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StressLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
