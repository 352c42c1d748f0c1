// 500 scene objects of mixed kinds (still images, cels of a grid, sequences, highlighted and
// tinted images, scrolling textures and animation meshes) drawn per iteration through the
// drawing context into the recording back end of the tests (every engine call is logged, the log
// emptied between iterations). No library draws the game's scene objects, so the figure stands
// alone: objects drawn per second, with the engine calls they made ("engine calls per object").
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CDrawableObject.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

namespace {

// The kind of an object follows from its index modulo 6. 500 is 83 * 6 + 2, so the plain images
// and the cel images have 84 objects each and the other four kinds 83. Both reported figures are
// divided or multiplied by this count.
constexpr int32_t kObjects = 500;

// The objects keep a pointer to the one shared picture, so the picture is declared before them and
// outlives them.
struct Scene {
    // The process id in the name keeps two runs at the same time from deleting each other's
    // folder.
    Scene() : folder(std::filesystem::temp_directory_path() / ("vellmarsh-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        const std::string mesh = (folder / "flag.anm").string();
        // The temporary stream closes at the end of this statement, so the whole mesh is on disk
        // before SetAnimation is given its path.
        std::ofstream(mesh) << "1\n15\n0 0\n0.01 0\n2\n0 0\n1 0\n0 1\n1 0\n1 1\n0 1\n"
                               "0 0\n0.1 0\n0 0.1\n0.1 0\n0.1 0.1\n0 0.1\n"
                               "0 0\n0.1 0\n0 0.1\n0.1 0\n0.1 0.1\n0 0.1\n";
        picture.Create(256, 128);
        picture.Clear();
        uint32_t state = 4357;
        for (int32_t i = 0; i < kObjects; ++i) {
            // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same layout in
            // every run, which keeps figures comparable.
            state = state * 1664525u + 1013904223u;
            auto object = std::make_unique<Lark::CDrawableObject>("", nullptr);
            object->mainImage.image = &picture;
            object->mainImage.sourceRect = {0, 0, 256, 128};
            object->fadingIn = false;
            object->SetPosition(static_cast<float>((state >> 8) % 1024), static_cast<float>((state >> 16) % 768));
            switch (i % 6) {
                case 1:
                    object->mainImage.columns = 4;
                    object->mainImage.rows = 2;
                    // Indices of this kind are 1, 7, 13, 19 and so on, which gives cels 1, 7, 5, 3
                    // and then 1 again, all within the 4 by 2 grid.
                    object->currentCel = static_cast<float>(i % 8);
                    break;
                case 2:
                    object->highlight = 80;
                    object->tint = Lark::Color(255, 200, 100, 255);
                    break;
                case 3:
                    object->scrollU = 0.3f;
                    object->scrollV = 0.6f;
                    break;
                case 4:
                    object->SetAnimation(mesh, true, true);
                    break;
                case 5:
                    object->SetAngle(30);
                    object->SetScale(1.5f, 1.5f);
                    break;
                default:
                    break;
            }
            objects.push_back(std::move(object));
        }
    }
    ~Scene() {
        // The animated objects go before the animation cache is torn down.
        objects.clear();
        CAnimationCache::Destroy();
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    RecordingApp app;
    Lark::LarkImage picture;
    std::vector<std::unique_ptr<Lark::CDrawableObject>> objects;
};

// Returns the calls logged since the last clearing, summed over every live graphic and batch.
size_t ClearLogs() {
    size_t calls = 0;
    for (RecordingGraphic* graphic : RecordingGraphic::live()) {
        calls += graphic->calls.calls().size();
        graphic->calls.clear();
    }
    for (RecordingBatch* batch : RecordingBatch::live()) {
        calls += batch->calls.calls().size();
        batch->calls.clear();
    }
    return calls;
}

void DrawSceneObjects(benchmark::State& state) {
    Scene scene;
    Lark::Graphics g(nullptr);
    size_t calls = 0;
    for (auto _ : state) {
        for (const auto& object : scene.objects) {
            benchmark::DoNotOptimize(object->Draw(&g, 1, nullptr, 1.0f));
        }
        // Overwritten on each pass, so the counter reports the last iteration alone. Calls logged
        // while the scene was built fall into the first one.
        calls = ClearLogs();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["engine calls per object"] = static_cast<double>(calls) / kObjects;
}

BENCHMARK(DrawSceneObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
