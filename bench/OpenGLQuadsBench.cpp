// Textured 64 x 64 quads with alpha blending, per second: the OpenGL back end through KBatch,
// KGraphic::drawToQuad and KGraphic::drawBlended, against SDL2's own OpenGL renderer
// (SDL_RenderCopy) drawing the same quads at the same places from the same pixels, in one run on
// the same display. The scaled cases draw the quads 1.5 times as large about their centres
// (KBatch::addBlendedScaled, KGraphic::drawBlendedTransformedF, KGraphic::drawToQuad onto the
// larger square; SDL_RenderCopyF), a quarter pixel off the pixel grid so that no pixel centre
// samples exactly between two texels. Each frame clears a 1024 x 768 back buffer, draws kQuads
// quads and waits for the driver (glFinish); nothing is presented. The time measured is the CPU
// time of the whole process, the driver's threads included (where OpenGL draws in software, they
// do the drawing): a machine busy with other work stretches the wall time beside it (the "Time"
// column) far more, by two between runs. The rates and the ratios count that CPU time. "matches"
// is 1 when the frames of every side agree with SDL's within 2 per channel. Each benchmark runs
// five times, the runs of all of them shuffled together, so that a machine busy with other work
// weighs on every side alike; the ratios take the medians. Needs a display: without one the
// program says so and exits without running anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "QuadScene.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSide = quadscene::kSpriteSide;
constexpr int32_t kQuads = 2000;
constexpr float kZoom = 1.5f;
constexpr float kOffGrid = 0.25f;
// The scaled paths aim below the peer, as the unscaled ones already lie: at most 0.9 of its time.
constexpr double kScaledAim = 0.9;

using Quad = quadscene::Place;

// The same seeded places for every side.
const std::vector<Quad>& quads() {
    static const std::vector<Quad> places = quadscene::seededPlaces(kQuads, kWidth, kHeight, kSide);
    return places;
}

const std::vector<uint32_t>& sprite() {
    static const std::vector<uint32_t> pixels = quadscene::spriteRgba();
    return pixels;
}

struct Ours {
    std::unique_ptr<KWindowGL> window;
    std::unique_ptr<KGraphicGL> picture;
    std::unique_ptr<KBatchGL> batch;

    bool open() {
        window.reset(static_cast<KWindowGL*>(KEngineRender::createWindow(1, false)));
        window->setMaxFrameRate(-1);
        if (!window->openGameWindow(kWidth, kHeight, -1, true, "OpenGLQuadsBench", 0)) {
            return false;
        }
        picture.reset(static_cast<KGraphicGL*>(KEngineRender::createGraphic()));
        picture->createFromPixels(sprite().data(), kSide, kSide, true, true, false, nullptr);
        batch.reset(static_cast<KBatchGL*>(KEngineRender::createBatch()));
        batch->reserveQuads(kQuads);
        return true;
    }

    void begin() {
        window->makeContextCurrent();
        window->setClearColor(0.1f, 0.2f, 0.3f, 1);
        window->set2DView(0, 0, 0, 1, true);
    }

    void drawBatch() {
        begin();
        batch->begin(picture.get());
        for (const Quad& quad : quads()) {
            batch->addBlended(0, 0, kSide, kSide, static_cast<float>(quad.x), static_cast<float>(quad.y), false, false);
        }
        batch->flush();
        KGlFunctions::get().finish();
    }

    void drawQuads() {
        begin();
        for (const Quad& quad : quads()) {
            const auto x = static_cast<float>(quad.x);
            const auto y = static_cast<float>(quad.y);
            picture->drawToQuad(0, 0, kSide, 0, kSide, kSide, 0, kSide, x, y, x + kSide, y, x + kSide, y + kSide, x,
                                y + kSide);
        }
        KGlFunctions::get().finish();
    }

    void drawBatchScaled() {
        begin();
        batch->begin(picture.get());
        for (const Quad& quad : quads()) {
            batch->addBlendedScaled(0, 0, kSide, kSide, static_cast<float>(quad.x) + kOffGrid,
                                    static_cast<float>(quad.y) + kOffGrid, kZoom, 1, 0, 0);
        }
        batch->flush();
        KGlFunctions::get().finish();
    }

    void drawQuadsScaled() {
        begin();
        constexpr float grown = kSide * kZoom;
        constexpr float margin = (grown - kSide) / 2;
        for (const Quad& quad : quads()) {
            const float x = static_cast<float>(quad.x) + kOffGrid - margin;
            const float y = static_cast<float>(quad.y) + kOffGrid - margin;
            picture->drawToQuad(0, 0, kSide, 0, kSide, kSide, 0, kSide, x, y, x + grown, y, x + grown, y + grown, x,
                                y + grown);
        }
        KGlFunctions::get().finish();
    }

    void drawBlits() {
        begin();
        for (const Quad& quad : quads()) {
            picture->drawBlended(0, 0, kSide, kSide, quad.x, quad.y, false, false);
        }
        KGlFunctions::get().finish();
    }

    void drawScaledBlits() {
        begin();
        for (const Quad& quad : quads()) {
            picture->drawBlendedTransformedF(0, 0, kSide, kSide, static_cast<float>(quad.x) + kOffGrid,
                                             static_cast<float>(quad.y) + kOffGrid, 0, kZoom, 1, false, false, 0, 0);
        }
        KGlFunctions::get().finish();
    }

    std::vector<uint32_t> frame() {
        int32_t width = 0;
        int32_t height = 0;
        const std::vector<uint8_t> rgb = window->readViewport(width, height);
        std::vector<uint32_t> words(rgb.size() / 3);
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = uint32_t{rgb[i * 3]} | uint32_t{rgb[i * 3 + 1]} << 8 | uint32_t{rgb[i * 3 + 2]} << 16;
        }
        return words;
    }
};

struct Peer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    void (*finish)() = nullptr;

    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window = SDL_CreateWindow("SDL peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer == nullptr) {
            return false;
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(texture, nullptr, sprite().data(), kSide * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        return texture != nullptr && finish != nullptr;
    }

    ~Peer() {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }

    void draw() {
        SDL_SetRenderDrawColor(renderer, 26, 51, 77, 255);
        SDL_RenderClear(renderer);
        for (const Quad& quad : quads()) {
            const SDL_Rect to{quad.x, quad.y, kSide, kSide};
            SDL_RenderCopy(renderer, texture, nullptr, &to);
        }
        SDL_RenderFlush(renderer);
        finish();
    }

    void drawScaled() {
        SDL_SetRenderDrawColor(renderer, 26, 51, 77, 255);
        SDL_RenderClear(renderer);
        constexpr float grown = kSide * kZoom;
        constexpr float margin = (grown - kSide) / 2;
        for (const Quad& quad : quads()) {
            const SDL_FRect to{static_cast<float>(quad.x) + kOffGrid - margin,
                               static_cast<float>(quad.y) + kOffGrid - margin, grown, grown};
            SDL_RenderCopyF(renderer, texture, nullptr, &to);
        }
        SDL_RenderFlush(renderer);
        finish();
    }

    std::vector<uint32_t> frame() {
        std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, words.data(), kWidth * 4);
        for (uint32_t& word : words) {
            word &= 0xFFFFFFu;
        }
        return words;
    }
};

Ours* ourWindow = nullptr;
Peer* peerWindow = nullptr;

bool near(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) - static_cast<int32_t>((b[i] >> shift) & 0xFF)) >
                2) {
                return false;
            }
        }
    }
    return true;
}

// Every side's frame against SDL's, unscaled and scaled.
double framesAgree() {
    const auto agrees = [](void (Ours::*draw)(), const std::vector<uint32_t>& reference) {
        (ourWindow->*draw)();
        return near(ourWindow->frame(), reference);
    };
    peerWindow->draw();
    const std::vector<uint32_t> reference = peerWindow->frame();
    peerWindow->drawScaled();
    const std::vector<uint32_t> scaledReference = peerWindow->frame();
    const bool unscaled = agrees(&Ours::drawBatch, reference) && agrees(&Ours::drawQuads, reference) &&
                          agrees(&Ours::drawBlits, reference);
    const bool scaled = agrees(&Ours::drawBatchScaled, scaledReference) &&
                        agrees(&Ours::drawScaledBlits, scaledReference) &&
                        agrees(&Ours::drawQuadsScaled, scaledReference);
    return unscaled && scaled ? 1 : 0;
}

template <typename Side>
void frames(benchmark::State& state, Side& side, void (Side::*draw)()) {
    for (auto _ : state) {
        (side.*draw)();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["matches"] = framesAgree();
}

void ours(benchmark::State& state, void (Ours::*draw)()) {
    frames(state, *ourWindow, draw);
}

void peerSdl(benchmark::State& state, void (Peer::*draw)()) {
    frames(state, *peerWindow, draw);
}

// Milliseconds of the process's CPU time, five runs each, reported as their mean, median, spread
// and range.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}

}  // namespace

BENCHMARK_CAPTURE(ours, KBatch, &Ours::drawBatch)->Apply(measured);
BENCHMARK_CAPTURE(ours, DrawToQuad, &Ours::drawQuads)->Apply(measured);
BENCHMARK_CAPTURE(ours, DrawBlended, &Ours::drawBlits)->Apply(measured);
BENCHMARK_CAPTURE(peerSdl, RenderCopy, &Peer::draw)->Apply(measured);
BENCHMARK_CAPTURE(ours, KBatchScaled, &Ours::drawBatchScaled)->Apply(measured);
BENCHMARK_CAPTURE(ours, DrawBlendedScaled, &Ours::drawScaledBlits)->Apply(measured);
BENCHMARK_CAPTURE(ours, DrawToQuadScaled, &Ours::drawQuadsScaled)->Apply(measured);
BENCHMARK_CAPTURE(peerSdl, RenderCopyScaled, &Peer::drawScaled)->Apply(measured);

int main(int argc, char** argv) {
    Ours oursSide;
    Peer peerSide;
    if (!oursSide.open() || !peerSide.open()) {
        std::printf("OpenGLQuadsBench: no OpenGL display here (set DISPLAY, or run it under xvfb-run); skipped\n");
        return 0;
    }
    ourWindow = &oursSide;
    peerWindow = &peerSide;
    const int status = bench::runShuffledWithRatios(
            argc, argv,
            {{"ours/KBatch/repeats:5/process_time", "peerSdl/RenderCopy/repeats:5/process_time", 1.0, "SDL_RenderCopy"},
             {"ours/DrawToQuad/repeats:5/process_time", "peerSdl/RenderCopy/repeats:5/process_time", 1.0,
              "SDL_RenderCopy"},
             {"ours/DrawBlended/repeats:5/process_time", "peerSdl/RenderCopy/repeats:5/process_time", 1.0,
              "SDL_RenderCopy"},
             {"ours/KBatchScaled/repeats:5/process_time", "peerSdl/RenderCopyScaled/repeats:5/process_time", kScaledAim,
              "SDL_RenderCopy, scaled"},
             {"ours/DrawBlendedScaled/repeats:5/process_time", "peerSdl/RenderCopyScaled/repeats:5/process_time",
              kScaledAim, "SDL_RenderCopy, scaled"},
             {"ours/DrawToQuadScaled/repeats:5/process_time", "peerSdl/RenderCopyScaled/repeats:5/process_time",
              kScaledAim, "SDL_RenderCopy, scaled"}});
    return status;
}
