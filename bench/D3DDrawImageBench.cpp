// 2,000 alpha-blended 64 x 64 pictures at seeded whole-pixel places, drawn the way the game draws
// them: through the framework's drawing context (Lark::Graphics::DrawImage, which turns on linear
// filtering) onto the Direct3D 9 back end on the software device; beside the same quads through
// KGraphic::drawToQuad (the engine call DrawImage makes), and SDL2's software renderer
// (SDL_CreateSoftwareRenderer, SDL_RenderCopy with blending) drawing the same sprites into a
// surface of the same size, in one run. Each iteration clears the 1024 x 768 target and draws the
// 2,000 sprites; nothing is presented on either side. The aim: DrawImage at most 1.5 times SDL2's
// time. Agreement with SDL2's frame: "mean_difference" is the mean absolute difference per
// channel, "largest_difference" the largest, and "matches" is 1 when the mean is below 1 and no
// channel differs by more than 4 (SDL rounds its blending down where we round to nearest).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "QuadScene.h"
#include "SurfacePixels.h"
#include "engine/render/KGraphic.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/D3D9TestWindow.h"
#include "support/RecordingApp.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSide = quadscene::kSpriteSide;
constexpr int32_t kSprites = 2000;
constexpr uint8_t kClear[3] = {0x1A, 0x33, 0x4D};

const std::vector<quadscene::Place>& places() {
    static const std::vector<quadscene::Place> out = quadscene::seededPlaces(kSprites, kWidth, kHeight, kSide);
    return out;
}

// Our side: the application's drawing context on a Direct3D 9 window.
class Ours {
public:
    Ours() {
        app.windowOverride = &window.window();
        const std::vector<uint32_t> pixels = quadscene::spriteRgba();
        image->SetBits(pixels.data(), kSide, kSide);
    }

    bool isReady() { return window.isOpen() && image->GetGraphic() != nullptr; }

    void clear() { window.clear(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f); }

    void drawImages() {
        clear();
        for (const quadscene::Place& place : places()) {
            graphics.DrawImage(image.get(), place.x, place.y);
        }
    }

    // The quads DrawImage makes, straight to the picture (linear filtering, blended).
    void drawQuads() {
        clear();
        KGraphic* const picture = image->GetGraphic();
        picture->setBlendMode(1);
        picture->setFiltering(true);
        for (const quadscene::Place& place : places()) {
            const auto x = static_cast<float>(place.x);
            const auto y = static_cast<float>(place.y);
            picture->drawToQuad(0, 0, kSide, 0, kSide, kSide, 0, kSide, x, y, x + kSide, y, x + kSide, y + kSide, x,
                                y + kSide);
        }
    }

    std::vector<uint32_t> frame() { return window.read(0, 0, kWidth, kHeight); }

private:
    RecordingApp app;
    D3D9TestWindow window{[] {
        D3D9TestWindow::Options options;
        options.width = kWidth;
        options.height = kHeight;
        return options;
    }()};
    std::unique_ptr<Lark::LarkImage> image = std::make_unique<Lark::LarkImage>();
    Lark::Graphics graphics{nullptr};
};

class Peer {
public:
    Peer() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer == nullptr) {
            return;
        }
        const std::vector<uint32_t> pixels = quadscene::spriteRgba();
        sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        if (sprite != nullptr) {
            SDL_UpdateTexture(sprite, nullptr, pixels.data(), kSide * 4);
            SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
        }
    }

    ~Peer() {
        if (sprite != nullptr) {
            SDL_DestroyTexture(sprite);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool isReady() const { return sprite != nullptr; }

    void draw() {
        SDL_SetRenderDrawColor(renderer, kClear[0], kClear[1], kClear[2], 255);
        SDL_RenderClear(renderer);
        for (const quadscene::Place& place : places()) {
            const SDL_Rect to{place.x, place.y, kSide, kSide};
            SDL_RenderCopy(renderer, sprite, nullptr, &to);
        }
        SDL_RenderFlush(renderer);
    }

    // Bytes R, G, B, A, opaque.
    std::vector<uint32_t> frame() const { return opaqueSurfacePixels(*surface); }

private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sprite = nullptr;
};

Ours* ours = nullptr;
Peer* peer = nullptr;

void compare(const std::vector<uint32_t>& a, benchmark::State& state) {
    peer->draw();
    const std::vector<uint32_t> b = peer->frame();
    int32_t largest = 0;
    double total = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const int32_t difference = std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) -
                                                static_cast<int32_t>((b[i] >> shift) & 0xFF));
            largest = std::max(largest, difference);
            total += difference;
        }
    }
    const double mean = a.size() == b.size() ? total / (static_cast<double>(a.size()) * 3) : 255;
    state.counters["matches"] = mean < 1 && largest <= 4 ? 1 : 0;
    state.counters["largest_difference"] = largest;
    state.counters["mean_difference"] = mean;
}

void oursDrawImage(benchmark::State& state) {
    for (auto _ : state) {
        ours->drawImages();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    ours->drawImages();
    compare(ours->frame(), state);
}

void oursDrawToQuad(benchmark::State& state) {
    for (auto _ : state) {
        ours->drawQuads();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    ours->drawQuads();
    compare(ours->frame(), state);
}

void peerRenderCopy(benchmark::State& state) {
    for (auto _ : state) {
        peer->draw();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    compare(peer->frame(), state);
}

}  // namespace

BENCHMARK(oursDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(oursDrawToQuad)->Unit(benchmark::kMillisecond);
BENCHMARK(peerRenderCopy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Ours oursSide;
    Peer peerSide;
    if (!oursSide.isReady() || !peerSide.isReady()) {
        std::printf("D3DDrawImageBench: the Direct3D 9 window or SDL's software renderer did not start; skipped\n");
        return 0;
    }
    ours = &oursSide;
    peer = &peerSide;
    return bench::runWithRatios(argc, argv,
                                {{"oursDrawImage", "peerRenderCopy", 1.5, "SDL2's software renderer"},
                                 {"oursDrawToQuad", "peerRenderCopy", 1.5, "SDL2's software renderer"}});
}
