// A walker's path made and resampled: 10 control points over 1,500 pixels, as a long walk across
// the level, the cost paid once per walk. No library resamples a polyline the same way, so the
// figure is printed against its aim of 20 microseconds ("aim_ms" and "within_aim").
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchAim.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/world/CWalkPath.h"

namespace {

constexpr int32_t kControlPoints = 10;
constexpr float kPathLength = 1500;
constexpr double kAimMilliseconds = 0.02;

// A zigzag of nine equal segments, 20 degrees either side of the x axis.
std::vector<CFloatPoint> Zigzag() {
    const float segment = kPathLength / static_cast<float>(kControlPoints - 1);
    const float turn = 20.0f * 3.1415927f / 180.0f;
    std::vector<CFloatPoint> points = {{20, 300}};
    for (int32_t index = 1; index < kControlPoints; ++index) {
        const float side = index % 2 == 0 ? 1.0f : -1.0f;
        points.push_back(
                {points.back().x + segment * std::cos(turn), points.back().y + side * segment * std::sin(turn)});
    }
    return points;
}

void WalkPathRebuild(benchmark::State& state) {
    const std::vector<CFloatPoint> points = Zigzag();
    size_t samples = 0;
    float length = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CWalkPath path;
        for (const CFloatPoint& point : points) {
            path.AddPoint(point.x, point.y, 1);
        }
        path.Rebuild();
        samples = path.GetSamples().size();
        length = path.GetLength();
        benchmark::DoNotOptimize(path.PointAt(0.5f, nullptr));
    }
    ReportAgainstAim(state, start, "ms_per_path", kAimMilliseconds);
    state.counters["length"] = length;
    state.counters["samples"] = static_cast<double>(samples);
}

BENCHMARK(WalkPathRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
