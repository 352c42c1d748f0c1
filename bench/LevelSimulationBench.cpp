// Whole levels simulated headless, as the main loop runs them: the game started on a copy of the
// demo's program folder over the recording back end (its recording muted, so memory stays flat),
// each update a pass of the application's update (the widget manager, the board and everything
// under it), a frame drawn into the back end every fourth update, and a scripted player giving
// its orders with the mouse through the widget manager (tests/support/ScriptedLevelPlayer.h).
//
//   - LevelZeroWon: the demo's first level as it runs: its introduction (skipped through its skip
//     button, as a player may), the travellers on the platform wishing for the items the level
//     names, the butterflies; the player presses the luggage that holds a wished item and passes
//     over the item until every wish is answered ("won" 1, "served" the wishes answered).
//   - LevelOneWon: the player chops, builds the farm, puts a worker in it and picks up the food
//     until both goals of level 1 are done ("won" 1; "updates" is how long it took).
//   - LevelTwo: 60,000 updates (ten minutes of game time) of level 2, the player keeping its
//     workers at the bridge, the fishing hut, the trees and the bush (its wolf roams meanwhile;
//     nothing here depends on what it meets).
//   - LevelFourWon: the demo's level of the burning forest as it runs: its story dialog and the
//     abilities' introductions skipped, the rain coming and going, the supply plane called by its
//     ability; the player chops, builds the water pump, puts a worker in it and presses the
//     abilities in turn (the plane's first) as soon as each is charged, until the fire is out
//     and the wood gathered ("won" 1 within the 60,000 updates; "fires_out", "weather_spells",
//     "parcels", "dialog_skips", "ability_presses"). The level is won before the first parcel
//     falls.
//   - LevelFourFireLeftBurning: 60,000 updates of the same level by a player who never builds the
//     pump, so the level runs its ten minutes: the fire burns on, the rain comes and goes, the
//     plane drops its parcels whenever the player calls it, the abilities take their turns.
//   - StressLevel: 60,000 updates of a level generated in the copied folder: 400 way points (a
//     20 x 20 grid), the camp with 25 workers, 39 building places and 48 bushes and trees, the
//     player keeping 30 orders queued for as long as there is something to order.
//   - StressLevelWithThreats: the same on the stress level with three wolves at their posts, a
//     bear holding a way point and two robbers, one of them at a hideout no route from the camp
//     reaches (BenchStressLevel.h); the player presses the threats too. The crew runs from them,
//     the hero answers them and the robbers rob, each counted ("frights", "robberies",
//     "encounters", "threat_presses"). A sheriff whose house stands built from the start chases
//     the cut-off robber all along: every update he searches for a route to it, finds none and
//     stands ("unreachable_chase_updates", the updates he stood on its trail; the run fails when
//     he ever left it).
//
// Each prints "times_real_time" (10 ms of game time per update over the time the updates and
// draws took), "mean_ms", "p99_ms" and "max_ms" per update (the longest are the updates that load a
// building's next layout), and the same on the thread's CPU clock ("cpu_times_real_time",
// "cpu_p99_ms"), which leaves out the time other processes of a shared machine held the core. No library plays this
// game's levels, so there is no peer to run beside; the figures stand against their aims instead: 100 times real time
// on the demo levels, 20 times real time with a 99th percentile under 2 ms on the stress levels
// ("aim_times_real_time", "aim_p99_ms", "within_aim").
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFrameTime.h"
#include "BenchLevelGame.h"
#include "BenchStressLevel.h"
#include "BenchThreatTally.h"
#include "game/level/CGameBoard.h"
#include "support/CallLog.h"
#include "support/ScriptedLevelPlayer.h"

namespace {

constexpr int32_t kUpdates = 60000;
constexpr double kMillisecondsPerUpdate = 10.0;
constexpr int32_t kDrawEvery = 4;
constexpr double kDemoAimTimesRealTime = 100.0;
constexpr double kStressAimTimesRealTime = 20.0;
constexpr double kStressAimP99Milliseconds = 2.0;
// A player's act every quarter second on the demo levels, two or three orders waiting at most.
constexpr int32_t kDemoPace = 25;
constexpr size_t kDemoQueue = 3;

// The times of a run of updates on one clock.
struct TimeSeries {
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

// The figures of a run of updates: on the wall clock, which the aims are for, and on the thread's
// CPU clock, which leaves out the time other processes of a shared machine held the core.
struct UpdateTimes {
    TimeSeries wall;
    TimeSeries cpu;

    void Reserve(size_t updates) {
        wall.milliseconds.reserve(updates);
        cpu.milliseconds.reserve(updates);
    }
    void Clear() {
        wall.milliseconds.clear();
        cpu.milliseconds.clear();
    }
    void Add(const BenchFrameTime& update) {
        wall.milliseconds.push_back(update.wall);
        cpu.milliseconds.push_back(update.cpu);
    }
    size_t Count() const { return wall.milliseconds.size(); }
};

// What the level brings by itself while it runs, counted as it starts: spells of its weather and
// the parcels its supply plane drops.
struct LevelEventTally {
    int64_t weatherSpells = 0;
    int64_t parcels = 0;

    void Observe(const Lark::CGameBoard& level) {
        weatherSpells += level.weatherActive && !weatherWasActive ? 1 : 0;
        parcels += level.parcelDropped && !parcelWasDropped ? 1 : 0;
        weatherWasActive = level.weatherActive;
        parcelWasDropped = level.parcelDropped;
    }

private:
    bool weatherWasActive = false;
    bool parcelWasDropped = false;
};

void Report(benchmark::State& state, const UpdateTimes& times, const ScriptedLevelPlayer& player, LevelGame& game,
            double aimTimesRealTime, double aimP99) {
    const double timesRealTime = times.wall.TimesRealTime();
    const double p99 = times.wall.Percentile99();
    state.counters["updates"] = static_cast<double>(times.Count());
    state.counters["times_real_time"] = timesRealTime;
    state.counters["aim_times_real_time"] = aimTimesRealTime;
    state.counters["mean_ms"] = times.wall.Mean();
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = times.wall.Longest();
    state.counters["cpu_times_real_time"] = times.cpu.TimesRealTime();
    state.counters["cpu_p99_ms"] = times.cpu.Percentile99();
    if (aimP99 > 0) {
        state.counters["aim_p99_ms"] = aimP99;
    }
    state.counters["within_aim"] = timesRealTime >= aimTimesRealTime && (aimP99 <= 0 || p99 < aimP99) ? 1 : 0;
    state.counters["presses"] = static_cast<double>(player.presses);
    state.counters["pick_ups"] = static_cast<double>(player.pickUps);
    state.counters["missed"] = static_cast<double>(player.missed);
    state.counters["longest_queue"] = static_cast<double>(player.longestQueue);
    state.counters["mean_queue"] =
            times.Count() == 0 ? 0 : static_cast<double>(player.queuedSum) / static_cast<double>(times.Count());
    state.counters["built"] = game.CountBuilt();
}

// One case: the level, how long it runs and how the player plays it, and its aims.
struct LevelRun {
    std::string path;
    // Runs for this many updates, or until the level is won when untilWon.
    int32_t updates = kUpdates;
    bool untilWon = false;
    size_t queue = kDemoQueue;
    int32_t pace = kDemoPace;
    bool pressesThreats = false;
    // The level's dialogs skipped and its abilities pressed, as a player who meets them does.
    bool playsDialogsAndAbilities = false;
    // A type of building the player leaves unbuilt; empty for none.
    std::string leavesUnbuilt = {};
    double aimTimesRealTime = kDemoAimTimesRealTime;
    // No aim on the 99th percentile when 0.
    double aimP99 = 0;
};

void PlayLevel(benchmark::State& state, const LevelRun& run) {
    const CallLogMute mute;
    LevelGame game;
    if (!game.ok || !game.Start(run.path)) {
        state.SkipWithError("the level did not start");
        return;
    }
    UpdateTimes times;
    times.Reserve(static_cast<size_t>(run.updates));
    ScriptedLevelPlayer player(game.Widgets(), run.queue, run.pace, run.pressesThreats);
    player.skipsDialogs = run.playsDialogsAndAbilities;
    player.pressesAbilities = run.playsDialogsAndAbilities;
    player.leavesUnbuilt = run.leavesUnbuilt;
    BenchThreatTally threats;
    BenchUnreachableChase chase;
    if (run.pressesThreats && !chase.Start(*game.Level())) {
        state.SkipWithError("the level has no sheriff to chase the cut-off robber");
        return;
    }
    LevelEventTally events;
    for (auto _ : state) {
        times.Clear();
        for (int32_t update = 0; update < run.updates && !(run.untilWon && game.Level()->levelWon); ++update) {
            if (run.pressesThreats) {
                threats.Observe(*game.Level());
                chase.Observe();
            }
            if (run.playsDialogsAndAbilities) {
                events.Observe(*game.Level());
            }
            times.Add(game.Step(player, (update + 1) % kDrawEvery == 0));
        }
    }
    Report(state, times, player, game, run.aimTimesRealTime, run.aimP99);
    if (run.untilWon) {
        state.counters["won"] = game.Level()->levelWon ? 1 : 0;
    }
    if (run.playsDialogsAndAbilities) {
        const Lark::CGameBoard& level = *game.Level();
        state.counters["dialog_skips"] = static_cast<double>(player.dialogSkips);
        state.counters["ability_presses"] = static_cast<double>(player.abilityPresses);
        state.counters["served"] = level.minigameServed;
        state.counters["fires_out"] = level.firesPutOut;
        state.counters["weather_spells"] = static_cast<double>(events.weatherSpells);
        state.counters["parcels"] = static_cast<double>(events.parcels);
    }
    if (run.pressesThreats) {
        state.counters["threat_presses"] = static_cast<double>(player.threatPresses);
        state.counters["frights"] = static_cast<double>(threats.frights);
        state.counters["robberies"] = static_cast<double>(threats.robberies);
        state.counters["encounters"] = static_cast<double>(threats.encounters);
        state.counters["unreachable_chase_updates"] = static_cast<double>(chase.standingUpdates);
        if (chase.leftTrail || chase.standingUpdates != static_cast<int64_t>(times.Count())) {
            state.SkipWithError("the sheriff left the trail of the robber no route reaches");
        }
    }
}

void LevelZeroWon(benchmark::State& state) {
    PlayLevel(state, {.path = "data/levels/level_0.xml", .untilWon = true, .playsDialogsAndAbilities = true});
}
void LevelOneWon(benchmark::State& state) {
    PlayLevel(state, {.path = "data/levels/level_1.xml", .untilWon = true});
}
void LevelTwo(benchmark::State& state) {
    PlayLevel(state, {.path = "data/levels/level_2.xml"});
}
void LevelFourWon(benchmark::State& state) {
    PlayLevel(state, {.path = "data/levels/level_4.xml", .untilWon = true, .playsDialogsAndAbilities = true});
}
void LevelFourFireLeftBurning(benchmark::State& state) {
    PlayLevel(state,
              {.path = "data/levels/level_4.xml", .playsDialogsAndAbilities = true, .leavesUnbuilt = "water_pump"});
}
void StressLevel(benchmark::State& state) {
    PlayLevel(state, {.path = bench::kStressLevel,
                      .queue = bench::kStressQueue,
                      .pace = bench::kStressPace,
                      .aimTimesRealTime = kStressAimTimesRealTime,
                      .aimP99 = kStressAimP99Milliseconds});
}
void StressLevelWithThreats(benchmark::State& state) {
    PlayLevel(state, {.path = bench::kStressLevelWithThreats,
                      .queue = bench::kStressQueue,
                      .pace = bench::kStressPace,
                      .pressesThreats = true,
                      .aimTimesRealTime = kStressAimTimesRealTime,
                      .aimP99 = kStressAimP99Milliseconds});
}

BENCHMARK(LevelZeroWon)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOneWon)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelTwo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFourWon)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFourFireLeftBurning)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StressLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StressLevelWithThreats)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
