// One level frame of the generated stress level (BenchStressLevel.h) drawn into the recording back
// end with its recording muted: the level board's whole draw as the game's widget manager calls it,
// the world in its layers and sorted by depth, the bars, overlays and HUD (the board's Draw), then
// the overlay above the widget tree (its DrawOverlay). The level is in play: the game runs on a
// copy of the demo's program folder and a scripted player keeps thirty orders queued (as
// LevelSimulationBench's stress run does), one update between two frames, untimed; the frames
// are timed alone, after 30 s of game time have filled the level with work.
//
//   - StressLevelFrame: the stress level, 25 workers busy at 39 building places and 48 bushes
//     and trees.
//   - StressLevelWithThreatsFrame: the same level with its wolves, bear and robbers, the player
//     pressing them too.
//
// No library draws this game's levels, so there is no well-known peer to run beside: each prints
// its time per frame ("ms_per_frame") against the aim of 0.3 ms ("aim_ms", "within_aim") and as a
// ratio to the frame (update and draw) of BoardFrameBench's 200-object board measured in the same
// run ("board_frame_ms", "ratio_to_board_frame"). On a shared machine the thread's CPU time per
// frame and its ratio ("cpu_ms_per_frame", "cpu_ratio_to_board_frame") leave out the time other
// processes held the core.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFrameTime.h"
#include "BenchLevelGame.h"
#include "BenchObjectBoard.h"
#include "BenchStressLevel.h"
#include "game/level/CGameBoard.h"
#include "support/CallLog.h"
#include "support/ScriptedLevelPlayer.h"

namespace {

constexpr double kAimMilliseconds = 0.3;
// The board's frames measured for the ratio.
constexpr int32_t kBoardFrames = 20000;
// Updates played before the frames are timed (30 s of game time), and the frames timed.
constexpr int32_t kWarmUpdates = 3000;
constexpr int64_t kFrames = 6000;

BenchFrameTime BoardFrame() {
    BenchObjectBoard board;
    const CallLogMute mute;
    return board.MeasureFrame(kBoardFrames);
}

void DrawLevelFrames(benchmark::State& state, const std::string& path, bool pressesThreats) {
    const BenchFrameTime boardFrame = BoardFrame();
    const CallLogMute mute;
    LevelGame game;
    if (!game.ok || !game.Start(path)) {
        state.SkipWithError("the level did not start");
        return;
    }
    ScriptedLevelPlayer player(game.Widgets(), bench::kStressQueue, bench::kStressPace, pressesThreats);
    for (int32_t update = 0; update < kWarmUpdates; ++update) {
        game.Step(player, false);
    }
    BenchFrameTime total;
    for (auto _ : state) {
        game.Step(player, false);
        const BenchFrameTime frame = game.DrawLevelFrame();
        state.SetIterationTime(frame.wall / 1000.0);
        total += frame;
    }
    const BenchFrameTime perFrame = total.Per(static_cast<double>(state.iterations()));
    const Lark::CGameBoard& board = *game.Level();
    state.counters["ms_per_frame"] = perFrame.wall;
    state.counters["cpu_ms_per_frame"] = perFrame.cpu;
    state.counters["aim_ms"] = kAimMilliseconds;
    state.counters["within_aim"] = perFrame.wall < kAimMilliseconds ? 1 : 0;
    state.counters["board_frame_ms"] = boardFrame.wall;
    state.counters["ratio_to_board_frame"] = boardFrame.wall > 0 ? perFrame.wall / boardFrame.wall : 0;
    state.counters["cpu_ratio_to_board_frame"] = boardFrame.cpu > 0 ? perFrame.cpu / boardFrame.cpu : 0;
    state.counters["persons"] = static_cast<double>(board.persons.size());
    state.counters["built"] = game.CountBuilt();
    state.counters["scene_objects"] = static_cast<double>(board.objects.size());
}

void StressLevelFrame(benchmark::State& state) {
    DrawLevelFrames(state, bench::kStressLevel, false);
}
void StressLevelWithThreatsFrame(benchmark::State& state) {
    DrawLevelFrames(state, bench::kStressLevelWithThreats, true);
}

BENCHMARK(StressLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StressLevelWithThreatsFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
