// The game's typical frame through each back end of the engine and through SDL2's renderer, in
// one run: a full-screen 1024 x 768 background, 200 textured alpha-blended 64 x 64 quads at seeded
// places, and 300 glyphs of text (ten lines of thirty characters of DejaVu Sans at 16 pixels),
// then the frame is shown. Ours: the Direct3D 9 and Direct3D 8 back ends on the software device
// (presenting into memory), and the OpenGL back end (Mesa; needs a display: run under xvfb-run).
// Peers: SDL2's software renderer into an ARGB8888 surface (its frame then copied into a
// screen-sized buffer, as the memory screen copies ours), and SDL2's OpenGL renderer on a hidden
// window; their glyphs are SDL2_ttf glyph textures of the same face and size. Every peer texture
// is made in the target's format, ARGB8888 (the pictures converted once, when the textures are
// made), so the software renderer copies and blends its pixels without converting them, as our
// device does. Each side runs five times, the runs of all of them shuffled together; the ratio
// lines at the end give our median time per frame over the peer's. The counter "fps" is frames
// per second. Agreement: "equal_to_direct3D9" is 1 when the Direct3D 8 frame is the Direct3D 9
// frame to the last bit; "mean_difference" is the mean absolute difference per channel from the
// Direct3D 9 frame (the glyphs of the peers are rasterised by another library, so they differ in
// their edges).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "QuadScene.h"
#include "engine/core/KTrueText.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "support/D3D9TestWindow.h"
#include "support/GlSceneSurface.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSide = quadscene::kSpriteSide;
constexpr int32_t kQuads = 200;
constexpr int32_t kLines = 10;
constexpr int32_t kLineLength = 30;
constexpr int32_t kFontSize = 16;
constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The peers' target and texture format.
constexpr uint32_t kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

const std::vector<quadscene::Place>& places() {
    static const std::vector<quadscene::Place> out = quadscene::seededPlaces(kQuads, kWidth, kHeight, kSide);
    return out;
}

// Picture words (red in the low byte), opaque, with gradients.
const std::vector<uint32_t>& background() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                out.push_back(static_cast<uint32_t>(x / 4) | static_cast<uint32_t>(y / 3) << 8 |
                              static_cast<uint32_t>((x + y) & 255) << 16 | 0xFF000000u);
            }
        }
        return out;
    }();
    return pixels;
}

const std::vector<uint32_t>& sprite() {
    static const std::vector<uint32_t> pixels = quadscene::spriteRgba();
    return pixels;
}

// Ten lines of thirty printable characters.
const std::vector<std::string>& lines() {
    static const std::vector<std::string> out = [] {
        std::vector<std::string> text;
        for (int32_t line = 0; line < kLines; ++line) {
            std::string row;
            for (int32_t i = 0; i < kLineLength; ++i) {
                row.push_back(static_cast<char>('A' + (line * 7 + i * 3) % 58));
            }
            text.push_back(row);
        }
        return text;
    }();
    return out;
}

// Our frame on a window of one of the back ends.
class OurFrame {
public:
    explicit OurFrame(SceneSurface& target) : surface(target) {
        back.reset(KEngineRender::createGraphic());
        quad.reset(KEngineRender::createGraphic());
        ready = back && quad &&
                back->createFromPixels(background().data(), kWidth, kHeight, true, false, false, nullptr) &&
                quad->createFromPixels(sprite().data(), kSide, kSide, true, true, false, nullptr);
        text = std::make_unique<KTrueText>(kFont);
        text->setHeight(kFontSize);
        ready = ready && text->hasFont();
    }

    bool isReady() const { return ready; }

    void draw() {
        back->drawOpaque(0, 0, kWidth, kHeight, 0, 0, false, false);
        for (const quadscene::Place& place : places()) {
            quad->drawBlended(0, 0, kSide, kSide, place.x, place.y, false, false);
        }
        text->setColor(1, 1, 1, 1);
        for (int32_t line = 0; line < kLines; ++line) {
            text->drawString(std::string_view(lines()[static_cast<size_t>(line)]), 40, 40 + line * 24, 0);
        }
    }

    // Draws a frame and shows it.
    void frame() {
        draw();
        surface.window().flipBackBuffer(false);
    }

    std::vector<uint32_t> read() {
        draw();
        return surface.read(0, 0, kWidth, kHeight);
    }

private:
    SceneSurface& surface;
    std::unique_ptr<KGraphic> back;
    std::unique_ptr<KGraphic> quad;
    std::unique_ptr<KTrueText> text;
    bool ready = false;
};

// The same frame through SDL2's renderer.
class PeerFrame {
public:
    explicit PeerFrame(bool software) {
        if (software) {
            target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, kTargetFormat);
            renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
        } else {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            window = SDL_CreateWindow("SDL peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        }
        if (renderer == nullptr) {
            return;
        }
        back = makeTexture(background().data(), kWidth, kHeight, SDL_BLENDMODE_NONE);
        quad = makeTexture(sprite().data(), kSide, kSide, SDL_BLENDMODE_BLEND);
        font = TTF_OpenFont(kFont, kFontSize);
        if (font != nullptr) {
            for (int32_t c = 32; c < 127; ++c) {
                SDL_Surface* const glyph =
                        TTF_RenderGlyph_Blended(font, static_cast<uint16_t>(c), SDL_Color{255, 255, 255, 255});
                // In the target's format, which SDL then keeps for the texture.
                SDL_Surface* const inFormat =
                        glyph != nullptr ? SDL_ConvertSurfaceFormat(glyph, kTargetFormat, 0) : nullptr;
                if (inFormat != nullptr) {
                    glyphs[static_cast<size_t>(c)] = SDL_CreateTextureFromSurface(renderer, inFormat);
                    glyphSizes[static_cast<size_t>(c)] = SDL_Point{inFormat->w, inFormat->h};
                    SDL_FreeSurface(inFormat);
                }
                SDL_FreeSurface(glyph);
                int advance = 0;
                TTF_GlyphMetrics(font, static_cast<uint16_t>(c), nullptr, nullptr, nullptr, nullptr, &advance);
                advances[static_cast<size_t>(c)] = advance;
            }
        }
        ready = back != nullptr && quad != nullptr && font != nullptr;
    }

    ~PeerFrame() {
        for (SDL_Texture* glyph : glyphs) {
            if (glyph != nullptr) {
                SDL_DestroyTexture(glyph);
            }
        }
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        for (SDL_Texture* texture : {back, quad}) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (target != nullptr) {
            SDL_FreeSurface(target);
        }
    }
    PeerFrame(const PeerFrame&) = delete;
    PeerFrame& operator=(const PeerFrame&) = delete;

    bool isReady() const { return ready; }

    void draw() {
        SDL_RenderCopy(renderer, back, nullptr, nullptr);
        for (const quadscene::Place& place : places()) {
            const SDL_Rect to{place.x, place.y, kSide, kSide};
            SDL_RenderCopy(renderer, quad, nullptr, &to);
        }
        for (int32_t line = 0; line < kLines; ++line) {
            int32_t x = 40;
            for (const char c : lines()[static_cast<size_t>(line)]) {
                const auto index = static_cast<size_t>(static_cast<unsigned char>(c));
                if (glyphs[index] != nullptr) {
                    const SDL_Rect to{x, 40 + line * 24, glyphSizes[index].x, glyphSizes[index].y};
                    SDL_RenderCopy(renderer, glyphs[index], nullptr, &to);
                }
                x += advances[index];
            }
        }
    }

    void frame() {
        draw();
        SDL_RenderPresent(renderer);
        if (target != nullptr) {
            // The software renderer's frame is shown the way our memory screen shows ours: copied
            // into a screen-sized buffer of its own.
            shown.resize(static_cast<size_t>(kWidth) * kHeight);
            const auto* const rows = static_cast<const uint8_t*>(target->pixels);
            for (int32_t y = 0; y < kHeight; ++y) {
                std::memcpy(shown.data() + static_cast<size_t>(y) * kWidth,
                            rows + static_cast<size_t>(y) * target->pitch, static_cast<size_t>(kWidth) * 4);
            }
            benchmark::DoNotOptimize(shown.data());
        }
    }

    std::vector<uint32_t> read() {
        draw();
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, words.data(), kWidth * 4);
        for (uint32_t& word : words) {
            word |= 0xFF000000u;
        }
        return words;
    }

private:
    // A texture in the target's format of the picture words (red in the low byte).
    SDL_Texture* makeTexture(const uint32_t* pixels, int32_t width, int32_t height, SDL_BlendMode mode) {
        std::vector<uint32_t> converted(static_cast<size_t>(width) * static_cast<size_t>(height));
        SDL_Texture* const texture =
                SDL_CreateTexture(renderer, kTargetFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr || SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels, width * 4,
                                                    kTargetFormat, converted.data(), width * 4) != 0) {
            return texture;
        }
        SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
        SDL_SetTextureBlendMode(texture, mode);
        return texture;
    }

    SDL_Surface* target = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;
    SDL_Texture* quad = nullptr;
    TTF_Font* font = nullptr;
    std::array<SDL_Texture*, 128> glyphs{};
    std::array<SDL_Point, 128> glyphSizes{};
    std::array<int32_t, 128> advances{};
    std::vector<uint32_t> shown;
    bool ready = false;
};

const std::vector<uint32_t>* direct3D9Frame = nullptr;

double meanDifference(const std::vector<uint32_t>& frame) {
    if (direct3D9Frame == nullptr || frame.size() != direct3D9Frame->size()) {
        return -1;
    }
    uint64_t total = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            total += static_cast<uint64_t>(std::abs(static_cast<int32_t>((frame[i] >> shift) & 0xFF) -
                                                    static_cast<int32_t>(((*direct3D9Frame)[i] >> shift) & 0xFF)));
        }
    }
    return static_cast<double>(total) / static_cast<double>(frame.size() * 3);
}

template <typename Frame>
void run(benchmark::State& state, Frame& frame) {
    const std::vector<uint32_t> pixels = frame.read();
    for (auto _ : state) {
        frame.frame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mean_difference"] = meanDifference(pixels);
    if (direct3D9Frame != nullptr) {
        state.counters["equal_to_direct3D9"] = pixels == *direct3D9Frame ? 1 : 0;
    }
}

void direct3D(benchmark::State& state, bool direct3D8) {
    D3D9TestWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.direct3D8 = direct3D8;
    options.desktop = platform::DisplayMode{1280, 1024, 32, 60};
    D3D9TestWindow window(options);
    OurFrame frame(window);
    if (!window.isOpen() || !frame.isReady()) {
        state.SkipWithError("the Direct3D window did not open");
        return;
    }
    run(state, frame);
}

void oursDirect3D9(benchmark::State& state) {
    direct3D(state, false);
}

void oursDirect3D8(benchmark::State& state) {
    direct3D(state, true);
}

void oursOpenGL(benchmark::State& state) {
    GlSceneSurface window(kWidth, kHeight);
    if (!window.isOpen()) {
        state.SkipWithError("no OpenGL display (run under xvfb-run)");
        return;
    }
    window.window().setMaxFrameRate(-1);
    OurFrame frame(window);
    if (!frame.isReady()) {
        state.SkipWithError("the OpenGL pictures were not made");
        return;
    }
    run(state, frame);
}

void peer(benchmark::State& state, bool software) {
    PeerFrame frame(software);
    if (!frame.isReady()) {
        state.SkipWithError(software ? "SDL's software renderer did not start" : "no SDL OpenGL renderer here");
        return;
    }
    run(state, frame);
}

void peerSdlSoftware(benchmark::State& state) {
    peer(state, true);
}

void peerSdlOpenGL(benchmark::State& state) {
    peer(state, false);
}

// Milliseconds of wall time per frame, five runs each, reported as their mean, median, spread and range.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}

}  // namespace

BENCHMARK(oursDirect3D9)->Apply(measured);
BENCHMARK(oursDirect3D8)->Apply(measured);
BENCHMARK(oursOpenGL)->Apply(measured);
BENCHMARK(peerSdlSoftware)->Apply(measured);
BENCHMARK(peerSdlOpenGL)->Apply(measured);

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::printf("RenderFrameBench: SDL did not start; skipped\n");
        return 0;
    }
    // The Direct3D 9 frame is the one the others are compared with.
    std::vector<uint32_t> reference;
    {
        D3D9TestWindow::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.desktop = platform::DisplayMode{1280, 1024, 32, 60};
        D3D9TestWindow window(options);
        OurFrame frame(window);
        if (window.isOpen() && frame.isReady()) {
            reference = frame.read();
            direct3D9Frame = &reference;
        }
    }
    const int status = bench::runShuffledWithRatios(
            argc, argv,
            {{"oursDirect3D9/repeats:5/real_time", "peerSdlSoftware/repeats:5/real_time", 1.0,
              "SDL2's software renderer, textures in the target's format"},
             {"oursDirect3D8/repeats:5/real_time", "peerSdlSoftware/repeats:5/real_time", 1.0,
              "SDL2's software renderer, textures in the target's format"},
             {"oursOpenGL/repeats:5/real_time", "peerSdlOpenGL/repeats:5/real_time", 1.0, "SDL2's OpenGL renderer"}});
    TTF_Quit();
    SDL_Quit();
    return status;
}
