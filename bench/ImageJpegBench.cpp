// Decoding a 2048 x 2048 JPEG: the engine's codec against a plain libjpeg-turbo loop (memory
// source, RGBA output) on the same file. "matches" is 1 when both give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include "BenchRatio.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"
#include "fixtures/JpegFixture.h"

namespace {

// A synthetic picture is encoded once, on first use, and the same bytes go to both decoders. Each
// benchmark times its own decoder together with the release of the decoded pixels. After the timed
// loop it runs one more decode on each side and compares the buffers, so both benchmarks report
// the outcome of the same check.
constexpr uint32_t kSide = 2048;

const std::vector<uint8_t>& jpegFile() {
    static const std::vector<uint8_t> file = [] {
        JpegFixture fixture;
        fixture.width = kSide;
        fixture.height = kSide;
        fixture.quality = 90;
        fixture.samples.resize(size_t{kSide} * kSide * 3);
        uint32_t state = 7;
        for (uint32_t y = 0; y < kSide; ++y) {
            uint8_t* const row = fixture.samples.data() + size_t{y} * kSide * 3;
            for (uint32_t x = 0; x < kSide; ++x) {
                state = state * 1664525u + 1013904223u;
                // The top two bits of the generator add noise of 0 to 3 to a ramp that steps every
                // 8 pixels. The cast wraps at the right edge: x = 2040 gives 255, and noise of 3
                // makes 258, stored as 2.
                row[3 * x] = static_cast<uint8_t>(x / 8 + (state >> 30));
                row[3 * x + 1] = static_cast<uint8_t>(y / 8);
                // Checkerboard of 64-pixel squares: x = 64, y = 0 gives 1 and so 200, while x =
                // 64, y = 64 gives 2, whose low bit is 0.
                row[3 * x + 2] = static_cast<uint8_t>(((x / 64 + y / 64) & 1) * 200);
            }
        }
        return fixture.encode();
    }();
    return file;
}

std::vector<uint8_t> peerDecode(const std::vector<uint8_t>& file) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // The output format has to be chosen after the header is read, which sets the defaults, and
    // before decompression starts, which fixes the output size used below.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> out(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out afresh on
        // each pass and the loop ends by itself.
        JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

bool engineMatchesPeer() {
    KImageBuffer image;
    if (!image.decode(KEngineImage::kTypeJpeg, jpegFile().data(), static_cast<uint32_t>(jpegFile().size()))) {
        return false;
    }
    const std::vector<uint8_t> peer = peerDecode(jpegFile());
    // The size test comes first, so memcmp never runs over buffers of different lengths.
    const bool same = peer.size() == static_cast<size_t>(image.width) * image.height * 4 &&
                      std::memcmp(peer.data(), image.pixels, peer.size()) == 0;
    image.freePixels();
    return same;
}

void engineJpegDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = jpegFile();
    for (auto _ : state) {
        KImageBuffer image;
        benchmark::DoNotOptimize(
                image.decode(KEngineImage::kTypeJpeg, file.data(), static_cast<uint32_t>(file.size())));
        image.freePixels();
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

void peerLibjpegLoop(benchmark::State& state) {
    const std::vector<uint8_t>& file = jpegFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(peerDecode(file));
    }
    state.counters["matches"] = engineMatchesPeer() ? 1 : 0;
}

}  // namespace

BENCHMARK(engineJpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(peerLibjpegLoop)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"engineJpegDecode", "peerLibjpegLoop", 1.0, "libjpeg-turbo"})
