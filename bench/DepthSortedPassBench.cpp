// The depth-sorted pass of a level frame: 300 drawables gathered in a fixed order, each sort key
// read once, sorted stably and drawn (the dots of route previews, whose drawing without a picture
// costs only the call, so the figure is the pass itself). No library orders a frame's drawables,
// so the figure is printed against its aim of 20 microseconds a frame ("aim_ms" and
// "within_aim"); "sorted" checks the order the pass left.
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchAim.h"
#include "game/world/CDrawWayPoint.h"
#include "game/world/DepthSortedDraw.h"

namespace {

constexpr int32_t kDrawables = 300;
constexpr double kAimMilliseconds = 0.02;

void DepthSortedPass(benchmark::State& state) {
    std::mt19937 random(44);
    std::uniform_int_distribution<int32_t> y(0, 767);
    std::vector<std::unique_ptr<CDrawWayPoint>> drawables;
    std::vector<CDrawableDummy*> gathered;
    for (int32_t index = 0; index < kDrawables; ++index) {
        drawables.push_back(std::make_unique<CDrawWayPoint>(static_cast<float>(index), static_cast<float>(y(random)),
                                                            Lark::CImageInfo{}));
        gathered.push_back(drawables.back().get());
    }
    std::vector<CDrawableDummy*> frame;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame = gathered;
        DrawDepthSorted(nullptr, frame);
        benchmark::ClobberMemory();
    }
    ReportAgainstAim(state, start, "ms_per_frame", kAimMilliseconds);
    bool sorted = true;
    for (size_t index = 1; index < frame.size(); ++index) {
        sorted = sorted && frame[index - 1]->GetSortY() <= frame[index]->GetSortY();
    }
    state.counters["drawables"] = kDrawables;
    state.counters["sorted"] = sorted ? 1 : 0;
}

BENCHMARK(DepthSortedPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
