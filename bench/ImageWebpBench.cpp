// Decoding a 2048 x 2048 lossy WebP: the engine's codec against WebPDecodeRGBA on the same file.
// "matches" is 1 when both give the same R,G,B,A bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "BenchRatio.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"

namespace {

// A generated picture is compressed once by libwebp, and both decoders read that same file. Since
// the compression is lossy, the two decoded results are compared with each other and not with the
// source picture. Each benchmark fetches the file before its loop, which keeps the encoding out of
// the measured time, and makes the comparison after it.
constexpr int kSide = 2048;

const std::vector<uint8_t>& webpFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
        uint32_t state = 11;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                state = state * 1664525u + 1013904223u;
                uint8_t* const p = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
                // Noise of 0 to 3 rides on a horizontal ramp, while green is a plain vertical ramp
                // and blue a checkerboard of 64-pixel squares holding 0 or 200.
                p[0] = static_cast<uint8_t>(x / 8 + (state >> 30));
                p[1] = static_cast<uint8_t>(y / 8);
                p[2] = static_cast<uint8_t>(((x / 64 + y / 64) & 1) * 200);
            }
        }
        uint8_t* output = nullptr;
        // The stride is given in bytes, three per pixel with no padding, to match how rgb was
        // filled.
        const size_t size = WebPEncodeRGB(rgb.data(), kSide, kSide, kSide * 3, 80, &output);
        std::vector<uint8_t> out(output, output + size);
        // The encoder allocated the output, so it goes back through WebPFree, and only after the
        // copy into the vector has been made.
        WebPFree(output);
        return out;
    }();
    return file;
}

bool engineMatchesPeer() {
    KImageBuffer image;
    if (!image.decode(KEngineImage::kTypeWebp, webpFile().data(), static_cast<uint32_t>(webpFile().size()))) {
        return false;
    }
    int width = 0;
    int height = 0;
    uint8_t* const peer = WebPDecodeRGBA(webpFile().data(), webpFile().size(), &width, &height);
    // The null test stands first because a failed decode returns no buffer, and the dimensions are
    // matched before memcmp relies on them for its length.
    const bool same = peer != nullptr && width == image.width && height == image.height &&
                      std::memcmp(peer, image.pixels, static_cast<size_t>(width) * height * 4) == 0;
    WebPFree(peer);
    image.freePixels();
    return same;
}

void engineWebpDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = webpFile();
    for (auto _ : state) {
        KImageBuffer image;
        benchmark::DoNotOptimize(
                image.decode(KEngineImage::kTypeWebp, file.data(), static_cast<uint32_t>(file.size())));
        image.freePixels();
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

void peerWebPDecodeRGBA(benchmark::State& state) {
    const std::vector<uint8_t>& file = webpFile();
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        uint8_t* const pixels = WebPDecodeRGBA(file.data(), file.size(), &width, &height);
        benchmark::DoNotOptimize(pixels);
        // The library allocates a new buffer on each call, so the release belongs inside the loop
        // and is timed, as freePixels is in engineWebpDecode.
        WebPFree(pixels);
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(engineWebpDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(peerWebPDecodeRGBA)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"engineWebpDecode", "peerWebPDecodeRGBA", 1.0, "libwebp WebPDecodeRGBA"})
