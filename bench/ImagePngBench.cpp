// Decoding a 2048 x 2048 RGBA PNG: the engine's codec against libpng's simplified API on the same
// file. "matches" is 1 when both give the same R,G,B,A bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>

#include "BenchRatio.h"
#include "demo/demogen/PngWriter.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"

namespace {

// One generated picture is encoded to PNG on first use and shared by both decoders. The timed
// loops hold nothing but decoding and the release of its result. The byte comparison runs once
// after each loop, outside the measured time, and a failure on either side turns into a reported 0
// instead of stopping the run.
constexpr uint32_t kSide = 2048;

// A picture with smooth areas and noise, as game art has.
std::vector<uint8_t> makeRgba() {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    uint32_t state = 2024;
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* const p = &rgba[(y * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x / 8);
            // The top three bits of the generator add 0 to 7 to the vertical ramp, wrapping past
            // 255 near the bottom edge.
            p[1] = static_cast<uint8_t>(y / 8 + (state >> 29));
            p[2] = static_cast<uint8_t>((x ^ y) & 0xF0);
            // Alpha climbs from 0 to 255 along the diagonals, holds 255 for 44 more steps, then
            // starts again: x + y = 280 gives 255 and x + y = 310 gives 10.
            p[3] = static_cast<uint8_t>((x + y) % 300 < 256 ? (x + y) % 300 : 255);
        }
    }
    return rgba;
}

const std::vector<uint8_t>& pngFile() {
    static const std::vector<uint8_t> file = demogen::encodeRgbaPng(kSide, kSide, makeRgba());
    return file;
}

std::vector<uint8_t> peerDecode(const std::vector<uint8_t>& file) {
    png_image image{};
    // libpng checks the version before it reads anything, so this must be set ahead of the begin
    // call.
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> out;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        // The begin call fills in the format found in the file. Overriding it here asks for four
        // 8-bit channels, and PNG_IMAGE_SIZE depends on it, so the order matters.
        image.format = PNG_FORMAT_RGBA;
        out.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
            // An empty result marks failure, and the size test in engineMatchesPeer then rejects
            // it.
            out.clear();
        }
    }
    return out;
}

bool engineMatchesPeer() {
    KImageBuffer image;
    if (!image.decode(KEngineImage::kTypePng, pngFile().data(), static_cast<uint32_t>(pngFile().size()))) {
        return false;
    }
    const std::vector<uint8_t> peer = peerDecode(pngFile());
    const bool same = peer.size() == static_cast<size_t>(image.width) * image.height * 4 &&
                      std::memcmp(peer.data(), image.pixels, peer.size()) == 0;
    image.freePixels();
    return same;
}

void enginePngDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = pngFile();
    for (auto _ : state) {
        KImageBuffer image;
        benchmark::DoNotOptimize(image.decode(KEngineImage::kTypePng, file.data(), static_cast<uint32_t>(file.size())));
        image.freePixels();
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

void peerLibpngSimplified(benchmark::State& state) {
    const std::vector<uint8_t>& file = pngFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(peerDecode(file));
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(enginePngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(peerLibpngSimplified)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"enginePngDecode", "peerLibpngSimplified", 1.0, "libpng simplified API"})
