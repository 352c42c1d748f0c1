// The particle library's two per-frame costs. "Update": 100 emitters of 200 live particles each
// advanced by one 10 ms step ("particles" per iteration: 20,000). "Draw": 10,000 particles of one
// emitter handed through the game's atlas into the drawing context on the recording back end
// (its logs emptied between iterations): 20 flushes of 500 triangles. "Recording alone" makes the
// same 20,000 tint and triangle calls straight to the recording picture and batch: the share of the
// drawing time that is the recording back end's logging. No library runs these particles, so the figures are printed as
// particles per second; "matches" is 1 when every triangle the atlas drew reached the batch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CParticleAtlas.h"
#include "game/scenes/CParticleDevice.h"
#include "platform/particles/ParticleManager.h"
#include "support/ParticleFakes.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

namespace {

using namespace platform::particles;

// A host holding one file of long-lived particles, so that a filled emitter stays at its maximum.
MemoryHost emitterFile(int32_t maxParticles) {
    MemoryHost host;
    host.textures["spark.png"] = {16, 16};
    host.files["particles/bench.ptc"] =
            "<particles><emitter name=\"bench\" texture=\"spark.png\" rate=\"100000\" life=\"1000\" speed=\"30\""
            " speed_var=\"10\" spread=\"360\" gravity=\"0 -50\" size_start=\"8\" size_end=\"2\" max=\"" +
            std::to_string(maxParticles) + "\"/></particles>";
    return host;
}

void Update(benchmark::State& state) {
    MemoryHost host = emitterFile(200);
    ParticleManager manager(ParticleSettings{}, host);
    manager.loadFiles();
    ParticleEmitter& original = manager.getEmitter(0);
    for (int32_t i = 0; i < 99; ++i) {
        manager.duplicateEmitter(original);
    }
    for (size_t i = 0; i < manager.getEmitterCount(); ++i) {
        manager.getEmitter(i).setLoopMode(kLoopRepeat);
        manager.getEmitter(i).setState(EmitterState::Running);
    }
    manager.update(10);
    int64_t live = 0;
    for (auto _ : state) {
        manager.update(10);
    }
    for (size_t i = 0; i < manager.getEmitterCount(); ++i) {
        live += static_cast<int64_t>(manager.getEmitter(i).getParticles().size());
    }
    state.counters["particles"] = static_cast<double>(live);
    state.counters["particles_per_s"] =
            benchmark::Counter(static_cast<double>(live), benchmark::Counter::kIsIterationInvariantRate);
}

struct DrawScene {
    DrawScene() : host(emitterFile(10000)), manager(ParticleSettings{}, host) {
        device.SetGraphics(&g);
        manager.loadFiles();
        manager.buildAtlases(device);
        ParticleEmitter& emitter = manager.getEmitter(0);
        emitter.setLoopMode(kLoopRepeat);
        emitter.setPosition({512, 384, 0});
        emitter.setState(EmitterState::Running);
        emitter.update(1000);
        // Unsliced, the context hands each triangle to the batch as it is, after its alpha.
        render(1);
        picture().sliced = false;
    }

    void render(float alpha) { manager.getEmitter(0).render(alpha); }

    RecordingBatch& batch() { return *RecordingBatch::live().back(); }
    RecordingGraphic& picture() {
        return static_cast<RecordingGraphic&>(
                *static_cast<Lark::CParticleAtlas&>(manager.getAtlas(0)).GetImage()->GetGraphic());
    }
    void clearLogs() {
        batch().calls.clear();
        picture().calls.clear();
    }

    RecordingApp app;
    Lark::Graphics g{nullptr};
    Lark::CParticleDevice device{1024, 768, nullptr};
    MemoryHost host;
    ParticleManager manager;
};

void Draw(benchmark::State& state) {
    DrawScene scene;
    const ParticleEmitter& emitter = scene.manager.getEmitter(0);
    for (auto _ : state) {
        scene.clearLogs();
        emitter.render(0.8f);
    }
    const auto triangles = static_cast<int64_t>(scene.batch().calls.named("addPerspectiveTriangleColored").size());
    const auto particles = static_cast<double>(emitter.getParticles().size());
    state.counters["particles"] = particles;
    state.counters["particles_per_s"] = benchmark::Counter(particles, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["matches"] = triangles == static_cast<int64_t>(2 * particles) ? 1 : 0;
}

void RecordingAlone(benchmark::State& state) {
    DrawScene scene;
    RecordingBatch& batch = scene.batch();
    const auto particles = static_cast<int32_t>(scene.manager.getEmitter(0).getParticles().size());
    RecordingGraphic& picture = scene.picture();
    for (auto _ : state) {
        scene.clearLogs();
        for (int32_t i = 0; i < 2 * particles; ++i) {
            picture.setTint(1, 1, 1, 0.8f);
            batch.addPerspectiveTriangleColored(0, 0, 16, 0, 0, 16, 1, 2, 0, 1, 1, 1, 1, 3, 4, 0, 1, 1, 1, 1, 5, 6, 0,
                                                1, 1, 1, 1);
        }
    }
    state.counters["particles_per_s"] =
            benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(Update)->Name("Particles/Update/100x200");
BENCHMARK(Draw)->Name("Particles/Draw/10000");
BENCHMARK(RecordingAlone)->Name("Particles/Draw/Recording alone");
BENCHMARK_MAIN();
