// Textured 64 x 64 quads with alpha blending, per second: the OpenGL back end through KBatch and
// through KGraphic::drawToQuad, against SDL2's own OpenGL renderer (SDL_RenderCopy) drawing the
// same quads at the same places from the same pixels, in one run on the same display. Each frame
// clears a 1024 x 768 back buffer, draws kQuads quads and waits for the driver (glFinish); nothing
// is presented. Rates count wall time, as the driver may draw on threads of its own. "matches" is
// 1 when the frames of all three agree within 2 per channel. Needs a display: without one the
// program says so and exits without running anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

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

    std::vector<uint32_t> frame() {
        std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, words.data(), kWidth * 4);
        for (uint32_t& word : words) {
            word &= 0xFFFFFFu;
        }
        return words;
    }
};

Ours* ours = nullptr;
Peer* peer = nullptr;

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

double framesAgree() {
    ours->drawBatch();
    const std::vector<uint32_t> batch = ours->frame();
    ours->drawQuads();
    const std::vector<uint32_t> quadsFrame = ours->frame();
    peer->draw();
    const std::vector<uint32_t> reference = peer->frame();
    return near(batch, reference) && near(quadsFrame, reference) ? 1 : 0;
}

void oursKBatch(benchmark::State& state) {
    for (auto _ : state) {
        ours->drawBatch();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["matches"] = framesAgree();
}

void oursDrawToQuad(benchmark::State& state) {
    for (auto _ : state) {
        ours->drawQuads();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["matches"] = framesAgree();
}

void peerSdlRenderCopy(benchmark::State& state) {
    for (auto _ : state) {
        peer->draw();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["matches"] = framesAgree();
}

}  // namespace

BENCHMARK(oursKBatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(oursDrawToQuad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(peerSdlRenderCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    Ours oursSide;
    Peer peerSide;
    if (!oursSide.open() || !peerSide.open()) {
        std::printf("OpenGLQuadsBench: no OpenGL display here (set DISPLAY, or run it under xvfb-run); skipped\n");
        return 0;
    }
    ours = &oursSide;
    peer = &peerSide;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
