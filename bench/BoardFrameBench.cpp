// One update and one draw of a board with 200 scene objects (64 x 64 pictures over ten layers,
// every fifth one hit-testable) into the recording back end with its recording muted, as a level
// frame costs the board itself. The aim is under 1 ms, a tenth of an update's 10 ms budget:
// "aim_ms" and "within_aim" print the comparison beside the time.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "BenchObjectBoard.h"
#include "support/CallLog.h"

namespace {

constexpr double kAimMilliseconds = 1.0;

void BoardUpdateAndDraw(benchmark::State& state) {
    BenchObjectBoard board;
    const CallLogMute mute;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        board.Frame();
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["objects"] = BenchObjectBoard::kObjects;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["aim_ms"] = kAimMilliseconds;
    state.counters["within_aim"] = perFrame < kAimMilliseconds ? 1 : 0;
}

BENCHMARK(BoardUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
