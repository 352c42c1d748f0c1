// One update and one draw of a board with 200 scene objects (64 x 64 pictures over ten layers,
// every fifth one hit-testable) into the recording back end with its recording muted, as a level
// frame costs the board itself. The aim is under 1 ms, a tenth of an update's 10 ms budget:
// "aim_ms" and "within_aim" print the comparison beside the time.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "support/CallLog.h"
#include "support/RecordingApp.h"

namespace {

constexpr int32_t kObjects = 200;
constexpr int32_t kLayers = 10;
constexpr double kAimMilliseconds = 1.0;

void BoardUpdateAndDraw(benchmark::State& state) {
    RecordingApp app;
    const CallLogMute mute;
    auto picture = std::make_unique<Lark::LarkImage>();
    picture->Create(64, 64);
    picture->Clear();
    Lark::CBaseBoard board("", false);
    for (int32_t index = 0; index < kObjects; ++index) {
        auto* const object = new Lark::CDrawableObject("", &board);
        object->mainImage.image = picture.get();
        object->mainImage.sourceRect = Lark::Rect{0, 0, 64, 64};
        object->center = {static_cast<float>(32 + index * 37 % 960), static_cast<float>(32 + index * 53 % 704)};
        object->renderQueue = index % kLayers;
        object->collideByRect = index % 5 == 0;
        board.AddObject(object);
    }
    Lark::Graphics g(nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        board.Update();
        board.Draw(&g);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["objects"] = kObjects;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["aim_ms"] = kAimMilliseconds;
    state.counters["within_aim"] = perFrame < kAimMilliseconds ? 1 : 0;
    Lark::CScreenFader::Destroy();
}

BENCHMARK(BoardUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
