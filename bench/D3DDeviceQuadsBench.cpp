// Textured, alpha-blended 64 x 64 quads on the software Direct3D device, against SDL2's software
// renderer drawing the same quads from the same pixels into a surface of the same size, in one
// run on one core. Three scenes: 2000 quads drawn 1:1, the same quads scaled 1.5 times (point
// sampling on our side, SDL's nearest scaling on the other), and the game's frame: a full-screen
// 1024 x 768 background and 200 quads. A fourth scene scales the quads 1.5 times with linear
// filtering, against pixman's bilinear scaled composite (pixman_image_composite32 with
// PIXMAN_FILTER_BILINEAR, OVER, the sprite premultiplied and padded at its edges as our clamped
// addressing reads it): the same work, which SDL2's nearest scaling is not. Each iteration clears (or covers) the 1024
// x 768 target and draws the scene; nothing is presented. Our side draws the way the Direct3D back ends do:
// untransformed vertices through the 2D view, one DrawPrimitiveUP strip per quad, corners moved by
// half a pixel. Counters: quads or frames per second, and how far the two frames agree:
// "mean_difference" is the mean absolute difference per channel, "largest_difference" the largest,
// and "matches" is 1 when the mean is below 1 and no channel differs by more than 4 (SDL rounds
// its blending down where we round to nearest, which adds up over many layers).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BenchRatio.h"
#include "QuadScene.h"
#include "SurfacePixels.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceSetup.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/MemoryPresenter.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/window/WindowRecord.h"

namespace {

using namespace platform::d3d;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSide = quadscene::kSpriteSide;
constexpr int32_t kQuads = 2000;
constexpr int32_t kFrameQuads = 200;
constexpr uint32_t kClearColor = 0xFF1A334Du;

using quadscene::Place;

// The same seeded places for both sides; room is left for the scaled quads.
const std::vector<Place>& places() {
    static const std::vector<Place> out = quadscene::seededPlaces(kQuads, kWidth, kHeight, kSide * 3 / 2);
    return out;
}

// The sprite as 32-bit colours (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7).
const std::vector<uint32_t>& sprite() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> out = quadscene::spriteRgba();
        for (uint32_t& pixel : out) {
            pixel = colorArgb(pixel >> 24, pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
        }
        return out;
    }();
    return pixels;
}

// An opaque full-screen background with gradients.
const std::vector<uint32_t>& background() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                out.push_back(colorArgb(255, static_cast<uint32_t>(x / 4), static_cast<uint32_t>(y / 3),
                                        static_cast<uint32_t>((x + y) & 255)));
            }
        }
        return out;
    }();
    return pixels;
}

struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

class Ours {
public:
    bool open() {
        scope = std::make_unique<DeviceSetupScope>(DeviceSetup::headless(std::make_shared<MemoryScreen>()));
        factory = Ref<Direct3D>(createDirect3D());
        PresentParameters parameters;
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        parameters.backBufferFormat = Format::x8r8g8b8;
        if (failed(factory->CreateDevice(kDefaultAdapter, DeviceType::hal, &window, create::softwareVertexProcessing,
                                         &parameters, device.put()))) {
            return false;
        }
        spriteTexture = makeTexture(kSide, kSide, sprite());
        backgroundTexture = makeTexture(kWidth, kHeight, background());
        Matrix projection = Matrix::identity();
        projection.m[0] = 2.0f / kWidth;
        projection.m[5] = 2.0f / kHeight;
        Matrix view = Matrix::identity();
        view.m[12] = -kWidth / 2.0f;
        view.m[13] = kHeight / 2.0f;
        device->SetTransform(TransformState::projection, &projection);
        device->SetTransform(TransformState::view, &view);
        device->SetRenderState(RenderState::lighting, kFalse);
        device->SetRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
        device->SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(Blend::srcAlpha));
        device->SetRenderState(RenderState::destBlend, static_cast<uint32_t>(Blend::invSrcAlpha));
        device->SetTextureStageState(0, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::modulate));
        device->SetSamplerState(0, SamplerState::addressU, static_cast<uint32_t>(TextureAddress::clamp));
        device->SetSamplerState(0, SamplerState::addressV, static_cast<uint32_t>(TextureAddress::clamp));
        device->SetFVF(fvf::xyz | fvf::diffuse | fvf::tex1);
        return spriteTexture && backgroundTexture;
    }

    void drawQuads(int32_t count, float scale, bool linear = false) {
        device->Clear(0, nullptr, clear::target, kClearColor, 1, 0);
        device->BeginScene();
        blended(true);
        device->SetTexture(0, spriteTexture.get());
        const auto filter = static_cast<uint32_t>(linear ? TextureFilter::linear : TextureFilter::point);
        device->SetSamplerState(0, SamplerState::magFilter, filter);
        device->SetSamplerState(0, SamplerState::minFilter, filter);
        // SDL's nearest scaling takes, for each target pixel, the texel under its top-left corner;
        // Direct3D the texel under its centre. Moving the texture by half a target pixel makes both
        // take the same texels (up to SDL's truncated 16.16 step). Bilinear filtering in pixman
        // weighs texels about the pixel's centre, as Direct3D does: no shift.
        const float shift = scale == 1.0f || linear ? 0.0f : -0.5f / (kSide * scale);
        for (int32_t i = 0; i < count; ++i) {
            const Place& place = places()[static_cast<size_t>(i)];
            quad(static_cast<float>(place.x), static_cast<float>(place.y), kSide * scale, kSide * scale, shift);
        }
        device->EndScene();
    }

    void drawFrame() {
        device->BeginScene();
        blended(false);
        device->SetTexture(0, backgroundTexture.get());
        quad(0, 0, kWidth, kHeight);
        blended(true);
        device->SetTexture(0, spriteTexture.get());
        for (int32_t i = 0; i < kFrameQuads; ++i) {
            const Place& place = places()[static_cast<size_t>(i)];
            quad(static_cast<float>(place.x), static_cast<float>(place.y), kSide, kSide);
        }
        device->EndScene();
    }

    std::vector<uint32_t> frame() {
        Ref<Surface> backBuffer;
        device->GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put());
        Ref<Texture> copy;
        device->CreateTexture(kWidth, kHeight, 1, 0, Format::x8r8g8b8, Pool::systemMemory, copy.put(), nullptr);
        Ref<Surface> level;
        copy->GetSurfaceLevel(0, level.put());
        device->GetRenderTargetData(backBuffer.get(), level.get());
        std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
        LockedRect locked;
        level->LockRect(&locked, nullptr, lock::readOnly);
        for (int32_t y = 0; y < kHeight; ++y) {
            unpackRow(Format::x8r8g8b8,
                      static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                      out.data() + static_cast<size_t>(y) * kWidth, kWidth);
        }
        level->UnlockRect();
        return out;
    }

private:
    Ref<Texture> makeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
        Ref<Texture> texture;
        if (failed(device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                                         Format::a8r8g8b8, Pool::managed, texture.put(), nullptr))) {
            return texture;
        }
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int32_t y = 0; y < height; ++y) {
            packRow(Format::a8r8g8b8, pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch, width);
        }
        texture->UnlockRect(0);
        return texture;
    }

    void blended(bool on) { device->SetRenderState(RenderState::alphaBlendEnable, on ? kTrue : kFalse); }

    // The whole texture onto (x, y, width, height) of the screen, as the pictures draw it.
    void quad(float x, float y, float width, float height, float shift = 0) {
        const float left = x - 0.5f;
        const float right = x + width - 0.5f;
        const float top = 0.5f - y;
        const float bottom = 0.5f - (y + height);
        const Vertex strip[4] = {{left, top, 0, 0xFFFFFFFFu, shift, shift},
                                 {right, top, 0, 0xFFFFFFFFu, 1 + shift, shift},
                                 {left, bottom, 0, 0xFFFFFFFFu, shift, 1 + shift},
                                 {right, bottom, 0, 0xFFFFFFFFu, 1 + shift, 1 + shift}};
        device->DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, strip, sizeof(Vertex));
    }

    platform::WindowRecord window;
    std::unique_ptr<DeviceSetupScope> scope;
    Ref<Direct3D> factory;
    Ref<Device> device;
    Ref<Texture> spriteTexture;
    Ref<Texture> backgroundTexture;
};

class Peer {
public:
    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) {
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer == nullptr) {
            return false;
        }
        spriteTexture = makeTexture(kSide, kSide, sprite(), SDL_BLENDMODE_BLEND);
        backgroundTexture = makeTexture(kWidth, kHeight, background(), SDL_BLENDMODE_NONE);
        return spriteTexture != nullptr && backgroundTexture != nullptr;
    }

    ~Peer() {
        for (SDL_Texture* texture : {spriteTexture, backgroundTexture}) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }

    void drawQuads(int32_t count, int32_t side) {
        SDL_SetRenderDrawColor(renderer, 0x1A, 0x33, 0x4D, 255);
        SDL_RenderClear(renderer);
        for (int32_t i = 0; i < count; ++i) {
            const Place& place = places()[static_cast<size_t>(i)];
            const SDL_Rect to{place.x, place.y, side, side};
            SDL_RenderCopy(renderer, spriteTexture, nullptr, &to);
        }
        SDL_RenderFlush(renderer);
    }

    void drawFrame() {
        SDL_RenderCopy(renderer, backgroundTexture, nullptr, nullptr);
        for (int32_t i = 0; i < kFrameQuads; ++i) {
            const Place& place = places()[static_cast<size_t>(i)];
            const SDL_Rect to{place.x, place.y, kSide, kSide};
            SDL_RenderCopy(renderer, spriteTexture, nullptr, &to);
        }
        SDL_RenderFlush(renderer);
    }

    std::vector<uint32_t> frame() const { return opaqueSurfacePixels(*surface); }

private:
    SDL_Texture* makeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels, SDL_BlendMode mode) {
        SDL_Texture* const texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
            SDL_SetTextureBlendMode(texture, mode);
        }
        return texture;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* spriteTexture = nullptr;
    SDL_Texture* backgroundTexture = nullptr;
};

// pixman's bilinear scaled composite of the sprite onto an image of the same size.
class PixmanPeer {
public:
    PixmanPeer() : pixels(static_cast<size_t>(kWidth) * kHeight), spritePixels(sprite()) {
        // pixman's a8r8g8b8 is premultiplied; the sprite's colours are not.
        for (uint32_t& pixel : spritePixels) {
            const uint32_t alpha = pixel >> 24;
            const auto times = [alpha](uint32_t channel) {
                return (channel * alpha + 127) / 255;
            };
            pixel = alpha << 24 | times((pixel >> 16) & 0xFF) << 16 | times((pixel >> 8) & 0xFF) << 8 |
                    times(pixel & 0xFF);
        }
        target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, spritePixels.data(), kSide * 4);
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(2.0 / 3.0), pixman_double_to_fixed(2.0 / 3.0));
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    }
    ~PixmanPeer() {
        pixman_image_unref(source);
        pixman_image_unref(target);
    }
    PixmanPeer(const PixmanPeer&) = delete;
    PixmanPeer& operator=(const PixmanPeer&) = delete;

    bool isReady() const { return target != nullptr && source != nullptr; }

    void drawQuads(int32_t count) {
        std::fill(pixels.begin(), pixels.end(), kClearColor);
        const int32_t side = kSide * 3 / 2;
        for (int32_t i = 0; i < count; ++i) {
            const Place& place = places()[static_cast<size_t>(i)];
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, place.x, place.y, side, side);
        }
    }

    std::vector<uint32_t> frame() const {
        std::vector<uint32_t> out = pixels;
        for (uint32_t& pixel : out) {
            pixel |= 0xFF000000u;
        }
        return out;
    }

private:
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> spritePixels;
    pixman_image_t* target = nullptr;
    pixman_image_t* source = nullptr;
};

Ours* ours = nullptr;
Peer* peer = nullptr;
PixmanPeer* pixmanPeer = nullptr;

enum class Scene { unscaled, scaled, frame, scaledLinear };

void drawScene(Scene scene, bool oursSide) {
    switch (scene) {
        case Scene::unscaled:
            oursSide ? ours->drawQuads(kQuads, 1.0f) : peer->drawQuads(kQuads, kSide);
            break;
        case Scene::scaled:
            oursSide ? ours->drawQuads(kQuads, 1.5f) : peer->drawQuads(kQuads, kSide * 3 / 2);
            break;
        case Scene::frame:
            oursSide ? ours->drawFrame() : peer->drawFrame();
            break;
        case Scene::scaledLinear:
            oursSide ? ours->drawQuads(kQuads, 1.5f, true) : pixmanPeer->drawQuads(kQuads);
            break;
    }
}

void compare(Scene scene, benchmark::State& state) {
    drawScene(scene, true);
    drawScene(scene, false);
    const std::vector<uint32_t> a = ours->frame();
    const std::vector<uint32_t> b = scene == Scene::scaledLinear ? pixmanPeer->frame() : peer->frame();
    int32_t largest = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const int32_t difference = std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) -
                                                static_cast<int32_t>((b[i] >> shift) & 0xFF));
            largest = std::max(largest, difference);
            total += difference;
        }
    }
    state.counters["matches"] = total / (static_cast<double>(a.size()) * 3) < 1 && largest <= 4 ? 1 : 0;
    state.counters["largest_difference"] = largest;
    state.counters["mean_difference"] = total / (static_cast<double>(a.size()) * 3);
}

void run(benchmark::State& state, Scene scene, bool oursSide) {
    for (auto _ : state) {
        drawScene(scene, oursSide);
    }
    if (scene == Scene::frame) {
        state.counters["frames_per_second"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    } else {
        state.SetItemsProcessed(state.iterations() * kQuads);
    }
    compare(scene, state);
}

void oursQuads(benchmark::State& state) {
    run(state, Scene::unscaled, true);
}
void peerQuads(benchmark::State& state) {
    run(state, Scene::unscaled, false);
}
void oursQuadsScaled(benchmark::State& state) {
    run(state, Scene::scaled, true);
}
void peerQuadsScaled(benchmark::State& state) {
    run(state, Scene::scaled, false);
}
void oursQuadsScaledLinear(benchmark::State& state) {
    run(state, Scene::scaledLinear, true);
}
void peerPixmanScaledLinear(benchmark::State& state) {
    run(state, Scene::scaledLinear, false);
}
void oursFrame(benchmark::State& state) {
    run(state, Scene::frame, true);
}
void peerFrame(benchmark::State& state) {
    run(state, Scene::frame, false);
}

}  // namespace

// Five runs each, shuffled with the other benchmarks' runs; the ratios take their medians.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(oursQuads)->Apply(measured);
BENCHMARK(peerQuads)->Apply(measured);
BENCHMARK(oursQuadsScaled)->Apply(measured);
BENCHMARK(peerQuadsScaled)->Apply(measured);
BENCHMARK(oursQuadsScaledLinear)->Apply(measured);
BENCHMARK(peerPixmanScaledLinear)->Apply(measured);
BENCHMARK(oursFrame)->Apply(measured);
BENCHMARK(peerFrame)->Apply(measured);

int main(int argc, char** argv) {
    Ours oursSide;
    Peer peerSide;
    PixmanPeer pixmanSide;
    if (!oursSide.open() || !peerSide.open() || !pixmanSide.isReady()) {
        std::printf("D3DDeviceQuadsBench: could not set up both sides (%s)\n", SDL_GetError());
        return 1;
    }
    ours = &oursSide;
    peer = &peerSide;
    pixmanPeer = &pixmanSide;
    const int status = bench::runShuffledWithRatios(
            argc, argv,
            {{"oursQuads/repeats:5", "peerQuads/repeats:5", 1.0, "SDL2's software renderer"},
             {"oursQuadsScaled/repeats:5", "peerQuadsScaled/repeats:5", 1.0, "SDL2's software renderer"},
             {"oursQuadsScaledLinear/repeats:5", "peerPixmanScaledLinear/repeats:5", 1.0,
              "pixman's bilinear scaled composite"},
             {"oursFrame/repeats:5", "peerFrame/repeats:5", 1.0, "SDL2's software renderer"}});
    return status;
}
