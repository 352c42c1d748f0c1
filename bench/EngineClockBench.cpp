// The engine's millisecond clock against a raw CLOCK_MONOTONIC reading. Both run in the same
// process; "matches" is 1 when the two clocks agree to the millisecond over the timed stretch.
#include <cstdint>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <time.h>

#include "BenchRatio.h"
#include "engine/core/KEngineSystem.h"

namespace {

int64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void engineGetMilliseconds(benchmark::State& state) {
    KEngineSystem::initialize();
    const int64_t peerStart = monotonicMilliseconds();
    const int32_t engineStart = KEngineSystem::getMilliseconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KEngineSystem::getMilliseconds());
    }
    const int64_t peerElapsed = monotonicMilliseconds() - peerStart;
    const int64_t engineElapsed = KEngineSystem::getMilliseconds() - engineStart;
    state.counters["matches"] = std::llabs(peerElapsed - engineElapsed) <= 1 ? 1 : 0;
}

void peerClockGettime(benchmark::State& state) {
    for (auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        benchmark::DoNotOptimize(now);
    }
}

}  // namespace

BENCHMARK(engineGetMilliseconds);
BENCHMARK(peerClockGettime);
VELLMARSH_BENCH_MAIN({"engineGetMilliseconds", "peerClockGettime", 1.0, "clock_gettime(CLOCK_MONOTONIC)"})
