// The colour conversion of a 640 x 480 frame of 4:2:0 Y'CbCr into RGBA pixels (video::convertFrame)
// against SDL2's SDL_ConvertPixels from IYUV to ABGR8888 (bytes R, G, B, A) on the same planes.
// Both follow BT.601 video range; ours truncates in floating point, SDL rounds in fixed point,
// so "max_difference" (largest channel difference over the frame) is small but not 0, and
// "agree" is 1 when it is at most 3.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "engine/core/video/VideoColourConversion.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// IYUV: the Y' plane, then Cb, then Cr, each without padding. Smooth gradients with noise, as a
// decoded picture has.
const std::vector<uint8_t>& frame() {
    static const std::vector<uint8_t> planes = [] {
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> noise(-6, 6);
        std::vector<uint8_t> bytes(kWidth * kHeight * 3 / 2);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                bytes[y * kWidth + x] =
                        static_cast<uint8_t>(std::clamp(16 + (x + y) * 219 / 1120 + noise(random), 0, 255));
            }
        }
        uint8_t* const cb = bytes.data() + kWidth * kHeight;
        uint8_t* const cr = cb + kWidth * kHeight / 4;
        for (int32_t y = 0; y < kHeight / 2; ++y) {
            for (int32_t x = 0; x < kWidth / 2; ++x) {
                cb[y * kWidth / 2 + x] = static_cast<uint8_t>(16 + x * 224 / 320);
                cr[y * kWidth / 2 + x] = static_cast<uint8_t>(16 + y * 224 / 240);
            }
        }
        return bytes;
    }();
    return planes;
}

video::VideoPicture picture() {
    const uint8_t* const bytes = frame().data();
    video::VideoPicture result;
    result.planes[0] = {bytes, kWidth, kWidth, kHeight};
    result.planes[1] = {bytes + kWidth * kHeight, kWidth / 2, kWidth / 2, kHeight / 2};
    result.planes[2] = {bytes + kWidth * kHeight * 5 / 4, kWidth / 2, kWidth / 2, kHeight / 2};
    result.width = kWidth;
    result.height = kHeight;
    return result;
}

std::vector<uint32_t> ours() {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    video::convertFrame(picture(), pixels.data(), 255);
    return pixels;
}

std::vector<uint32_t> peer() {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
    if (SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_IYUV, frame().data(), kWidth, SDL_PIXELFORMAT_ABGR8888,
                          pixels.data(), kWidth * 4) != 0) {
        pixels.clear();
    }
    return pixels;
}

void agreement(benchmark::State& state) {
    const std::vector<uint32_t> a = ours();
    const std::vector<uint32_t> b = peer();
    int32_t largest = 256;
    if (a.size() == b.size()) {
        largest = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int32_t difference = std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) -
                                                    static_cast<int32_t>((b[i] >> shift) & 0xFF));
                largest = std::max(largest, difference);
            }
        }
    }
    state.counters["max_difference"] = largest;
    state.counters["agree"] = largest <= 3 ? 1 : 0;
    state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ConvertFrame(benchmark::State& state) {
    const video::VideoPicture source = picture();
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (auto _ : state) {
        video::convertFrame(source, pixels.data(), 255);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    agreement(state);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMillisecond);

void BM_SdlConvertPixels(benchmark::State& state) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
    for (auto _ : state) {
        SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_IYUV, frame().data(), kWidth, SDL_PIXELFORMAT_ABGR8888,
                          pixels.data(), kWidth * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    agreement(state);
}
BENCHMARK(BM_SdlConvertPixels)->Unit(benchmark::kMillisecond);

}  // namespace

VELLMARSH_BENCH_MAIN({"BM_ConvertFrame", "BM_SdlConvertPixels", 1.5, "SDL_ConvertPixels IYUV to ABGR8888"})
