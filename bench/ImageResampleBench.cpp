// Halving a 1024 x 768 picture: KImageBuffer::resample against pixman's bilinear scaling. At half
// size both take the mean of a 2 x 2 block; the engine's blocks start one pixel up and left, so
// pixman is given that offset. "matches" is 1 when every pixel off the first row and column
// agrees to within 1 per channel (pixman rounds where the engine truncates); on those edges the
// engine repeats the sample's own pixel where pixman repeats the nearest one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BenchRatio.h"
#include "engine/core/KImageBuffer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

const std::vector<uint32_t>& source() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
        uint32_t state = 5;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                out[static_cast<size_t>(y) * kWidth + x] =
                        (x & 0xFF) | ((y & 0xFF) << 8) | ((state >> 8) & 0xFF0000) | (0xFFu << 24);
            }
        }
        return out;
    }();
    return pixels;
}

uint32_t* engineHalf() {
    KImageBuffer image;
    uint32_t* const copy = new uint32_t[source().size()];
    std::memcpy(copy, source().data(), source().size() * 4);
    image.set(kWidth, kHeight, true, copy);
    image.resample(kWidth / 2, kHeight / 2);
    return image.pixels;
}

// Scales into out (kWidth / 2 x kHeight / 2 words); the images are made once per run.
struct PixmanHalf {
    pixman_image_t* from;
    pixman_image_t* to;
    std::vector<uint32_t> out;

    PixmanHalf() : out(static_cast<size_t>(kWidth / 2) * (kHeight / 2)) {
        from = pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth, kHeight, const_cast<uint32_t*>(source().data()),
                                        kWidth * 4);
        to = pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth / 2, kHeight / 2, out.data(), kWidth / 2 * 4);
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = pixman_int_to_fixed(2);
        transform.matrix[1][1] = pixman_int_to_fixed(2);
        transform.matrix[0][2] = pixman_int_to_fixed(-1);
        transform.matrix[1][2] = pixman_int_to_fixed(-1);
        pixman_image_set_transform(from, &transform);
        pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    }
    ~PixmanHalf() {
        pixman_image_unref(from);
        pixman_image_unref(to);
    }
    void run() {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth / 2, kHeight / 2);
    }
};

bool engineMatchesPeer() {
    uint32_t* const ours = engineHalf();
    PixmanHalf peer;
    peer.run();
    bool same = true;
    for (int y = 1; y < kHeight / 2; ++y) {
        for (int x = 1; x < kWidth / 2; ++x) {
            const uint32_t a = ours[y * (kWidth / 2) + x];
            const uint32_t b = peer.out[static_cast<size_t>(y) * (kWidth / 2) + x];
            for (int shift = 0; shift < 32; shift += 8) {
                same = same &&
                       std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) <= 1;
            }
        }
    }
    delete[] ours;
    return same;
}

void engineResampleHalf(benchmark::State& state) {
    KImageBuffer image;
    for (auto _ : state) {
        state.PauseTiming();
        uint32_t* const copy = new uint32_t[source().size()];
        std::memcpy(copy, source().data(), source().size() * 4);
        image.set(kWidth, kHeight, true, copy);
        state.ResumeTiming();
        image.resample(kWidth / 2, kHeight / 2);
        benchmark::DoNotOptimize(image.pixels);
        state.PauseTiming();
        image.freePixels();
        state.ResumeTiming();
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

void peerPixmanBilinear(benchmark::State& state) {
    PixmanHalf peer;
    for (auto _ : state) {
        peer.run();
        benchmark::DoNotOptimize(peer.out.data());
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(engineResampleHalf)->Unit(benchmark::kMicrosecond);
BENCHMARK(peerPixmanBilinear)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN({"engineResampleHalf", "peerPixmanBilinear", 1.0, "pixman bilinear"})
