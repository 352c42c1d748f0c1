// 10,000 images of 64 x 64 drawn per iteration: through the framework's drawing context
// (Graphics::DrawImage) against the same quads handed straight to KGraphic::drawToQuad, on the
// recording back end of the tests (every engine call is logged, the log emptied between
// iterations), so the difference is the framework's own cost; and against Dear ImGui's
// ImDrawList::AddImage building the same quads into its vertex list. "Direct, same state" makes
// the five state calls the drawing context makes before each quad (world matrix, scissor, tint,
// blend mode, filtering) and then the quad, so that its time against the drawing context's is
// the context's own arithmetic. "matches" is 1 when every side's quads have the corners of the
// direct quads.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "BenchRatio.h"
#include "engine/render/KMatrix.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr int32_t kQuads = 10000;
constexpr int32_t kSide = 64;
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

struct Place {
    int32_t x;
    int32_t y;
};

const std::vector<Place>& places() {
    static const std::vector<Place> out = [] {
        std::vector<Place> made;
        uint32_t state = 777;
        for (int32_t i = 0; i < kQuads; ++i) {
            state = state * 1664525u + 1013904223u;
            const auto x = static_cast<int32_t>((state >> 8) % (kWidth - kSide));
            state = state * 1664525u + 1013904223u;
            const auto y = static_cast<int32_t>((state >> 8) % (kHeight - kSide));
            made.push_back(Place{x, y});
        }
        return made;
    }();
    return out;
}

// The destination corners of quad i, in drawing order.
std::vector<float> expectedCorners() {
    std::vector<float> corners;
    for (const Place& place : places()) {
        const auto x = static_cast<float>(place.x);
        const auto y = static_cast<float>(place.y);
        const float quad[8] = {x, y, x + kSide, y, x + kSide, y + kSide, x, y + kSide};
        corners.insert(corners.end(), quad, quad + 8);
    }
    return corners;
}

// The application, its window and a 64 x 64 picture on the recording back end.
struct RecordingScene {
    RecordingApp app;
    std::unique_ptr<Lark::LarkImage> image = std::make_unique<Lark::LarkImage>();
    RecordingGraphic* picture = nullptr;

    RecordingScene() {
        const std::vector<uint32_t> pixels(kSide * kSide, 0xFF80C0FFu);
        image->SetBits(pixels.data(), kSide, kSide);
        picture = static_cast<RecordingGraphic*>(image->GetGraphic());
    }

    void clearLogs() {
        picture->calls.clear();
        app.fakeWindow().calls.clear();
    }

    std::vector<float> drawnCorners() const {
        std::vector<float> corners;
        for (const RecordedCall& call : picture->calls.named("drawToQuad")) {
            for (size_t i = 8; i < 16; ++i) {
                corners.push_back(static_cast<float>(call.number(i)));
            }
        }
        return corners;
    }
};

void drawDirect(RecordingGraphic& picture) {
    for (const Place& place : places()) {
        const auto x = static_cast<float>(place.x);
        const auto y = static_cast<float>(place.y);
        picture.drawToQuad(0, 0, kSide, 0, kSide, kSide, 0, kSide, x, y, x + kSide, y, x + kSide, y + kSide, x,
                           y + kSide);
    }
}

void BM_DirectDrawToQuad(benchmark::State& state) {
    RecordingScene scene;
    for (auto _ : state) {
        drawDirect(*scene.picture);
        state.PauseTiming();
        state.counters["matches"] = scene.drawnCorners() == expectedCorners() ? 1 : 0;
        scene.clearLogs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_DirectSameState(benchmark::State& state) {
    RecordingScene scene;
    KMatrix identity;
    identity.setIdentity();
    FakeWindow& window = scene.app.fakeWindow();
    for (auto _ : state) {
        for (const Place& place : places()) {
            const auto x = static_cast<float>(place.x);
            const auto y = static_cast<float>(place.y);
            window.setWorldMatrix(identity);
            window.setClipRect(true, 0, 0, kWidth, kHeight);
            scene.picture->setTint(1, 1, 1, 1);
            scene.picture->setBlendMode(1);
            scene.picture->setFiltering(true);
            scene.picture->drawToQuad(0, 0, kSide, 0, kSide, kSide, 0, kSide, x, y, x + kSide, y, x + kSide, y + kSide,
                                      x, y + kSide);
        }
        state.PauseTiming();
        state.counters["matches"] = scene.drawnCorners() == expectedCorners() ? 1 : 0;
        scene.clearLogs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_GraphicsDrawImage(benchmark::State& state) {
    RecordingScene scene;
    Lark::Graphics graphics(nullptr);
    scene.clearLogs();
    for (auto _ : state) {
        for (const Place& place : places()) {
            graphics.DrawImage(scene.image.get(), place.x, place.y);
        }
        state.PauseTiming();
        state.counters["matches"] = scene.drawnCorners() == expectedCorners() ? 1 : 0;
        scene.clearLogs();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_ImGuiAddImage(benchmark::State& state) {
    ImGuiContext* const context = ImGui::CreateContext();
    ImDrawList list(ImGui::GetDrawListSharedData());
    const auto texture = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(1));
    for (auto _ : state) {
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(kWidth, kHeight));
        for (const Place& place : places()) {
            const auto x = static_cast<float>(place.x);
            const auto y = static_cast<float>(place.y);
            list.AddImage(texture, ImVec2(x, y), ImVec2(x + kSide, y + kSide));
        }
        benchmark::DoNotOptimize(list.VtxBuffer.Data);
        state.PauseTiming();
        std::vector<float> corners;
        for (const ImDrawVert& vertex : list.VtxBuffer) {
            corners.push_back(vertex.pos.x);
            corners.push_back(vertex.pos.y);
        }
        state.counters["matches"] = corners == expectedCorners() ? 1 : 0;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    list._ClearFreeMemory();
    ImGui::DestroyContext(context);
}

}  // namespace

BENCHMARK(BM_DirectDrawToQuad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSameState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicsDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImGuiAddImage)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN(
        {"BM_GraphicsDrawImage", "BM_ImGuiAddImage", 1.0,
         "Dear ImGui AddImage, which only fills a vertex list while ours logs every engine call: does other work"},
        {"BM_GraphicsDrawImage", "BM_DirectDrawToQuad", 0, "our own KGraphic::drawToQuad, not a peer"})
