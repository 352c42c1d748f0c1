// CGameApp::GetImage hits: 100,000 requests cycling over 1,000 names whose pictures are loaded
// already (each name given in another form than its key: upper case, '/' separators and an
// extension), on a started application over the recording back end. The aim ("aim_us") is 0.5
// microseconds a hit; "per_hit_us" is the measured figure. The peer ("Map") looks the same names
// up, normalised the same way, in a std::unordered_map of the records: the floor a by-name cache
// can reach. "matches" is 1 when both give the same picture for every name.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "framework/core/LarkFormat.h"
#include "game/app/CGameApp.h"
#include "game/app/GameAppStarter.h"
#include "game/app/rules/NameTables.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/PngFixture.h"

namespace {

constexpr int32_t kNames = 1000;
constexpr int32_t kHits = 100000;
constexpr double kAimMicroseconds = 0.5;

struct Scene {
    Scene() {
        PngFixture png;
        png.width = 4;
        png.height = 4;
        png.samples.assign(64, 0xFF);
        const std::vector<uint8_t> bytes = png.encode();
        for (int32_t i = 0; i < kNames; ++i) {
            const std::string key = Lark::Format("images/bench/set_%02d/picture_%04d", i / 100, i);
            environment.program.write(key + ".png", std::string(bytes.begin(), bytes.end()));
            names.push_back(Lark::Format("Images/Bench/SET_%02d/Picture_%04d.png", i / 100, i));
        }
        Lark::gGameApp = &app;
        started = StartGameApp(app);
        for (const std::string& name : names) {
            app.GetImage(name, false);
        }
    }
    ~Scene() {
        app.Shutdown();
        Lark::gGameApp = nullptr;
    }

    AppEnvironment environment;
    Lark::CGameApp app;
    std::vector<std::string> names;
    bool started = false;
};

void GetImageHits(benchmark::State& state) {
    Scene scene;
    const CallLogMute mute;
    std::unordered_map<std::string, Lark::CImageInfo> map;
    for (const std::string& name : scene.names) {
        map.emplace(Lark::NormalizePath(name.substr(0, name.size() - 4)), scene.app.GetImage(name, false));
    }
    bool same = scene.started;
    for (auto _ : state) {
        for (int32_t i = 0; i < kHits; ++i) {
            const Lark::CImageInfo info = scene.app.GetImage(scene.names[static_cast<size_t>(i % kNames)], false);
            benchmark::DoNotOptimize(info.image);
        }
    }
    for (const std::string& name : scene.names) {
        const Lark::CImageInfo info = scene.app.GetImage(name, false);
        same = same && info.image != nullptr &&
               info.image == map.at(Lark::NormalizePath(name.substr(0, name.size() - 4))).image;
    }
    state.counters["per_hit_us"] =
            benchmark::Counter(static_cast<double>(kHits) * 1e-6,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["aim_us"] = kAimMicroseconds;
    state.counters["matches"] = same ? 1 : 0;
}

void MapHits(benchmark::State& state) {
    Scene scene;
    std::unordered_map<std::string, Lark::CImageInfo> map;
    for (const std::string& name : scene.names) {
        map.emplace(Lark::NormalizePath(name.substr(0, name.size() - 4)), scene.app.GetImage(name, false));
    }
    for (auto _ : state) {
        for (int32_t i = 0; i < kHits; ++i) {
            const std::string& name = scene.names[static_cast<size_t>(i % kNames)];
            const Lark::CImageInfo info = map.at(Lark::NormalizePath(name.substr(0, name.size() - 4)));
            benchmark::DoNotOptimize(info.image);
        }
    }
    state.counters["per_hit_us"] =
            benchmark::Counter(static_cast<double>(kHits) * 1e-6,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["matches"] = scene.started ? 1 : 0;
}

}  // namespace

BENCHMARK(GetImageHits)->Unit(benchmark::kMillisecond);
BENCHMARK(MapHits)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"GetImageHits", "MapHits", 0, "a plain unordered_map of the records: the floor, not a peer"})
