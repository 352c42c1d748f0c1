// Loading a 1024 x 768 RGBA PNG: LarkImage::Load (the whole file read through the engine's file
// registry and decoded by the engine's OpenGL picture, which keeps the decoded image for its
// upload; no device is needed for that) against stb_image decoding the same bytes from memory
// and from the same file. "matches" is 1 when the image's pixels equal stb_image's R, G, B, A
// bytes and the sizes agree.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "demo/demogen/PngWriter.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "framework/ui/graphics/LarkImage.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

// Smooth areas, edges and some noise, as game art has.
std::vector<uint8_t> makeRgba() {
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    uint32_t state = 1977;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* const p = &rgba[(y * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x / 4);
            p[1] = static_cast<uint8_t>(y / 3 + (state >> 30));
            p[2] = static_cast<uint8_t>((x * y) >> 10);
            p[3] = static_cast<uint8_t>((x / 64 + y / 64) % 2 == 0 ? 255 : (x + y) & 0xFF);
        }
    }
    return rgba;
}

// The PNG file, written once into a folder of its own.
struct PngOnDisk {
    std::vector<uint8_t> bytes = demogen::encodeRgbaPng(kWidth, kHeight, makeRgba());
    std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("lark-image-bench-" + std::to_string(::getpid()));
    std::string path = (folder / "picture.png").string();

    PngOnDisk() {
        std::filesystem::create_directories(folder);
        FILE* const file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~PngOnDisk() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const PngOnDisk& png() {
    static const PngOnDisk file;
    return file;
}

// Pictures of the OpenGL back end without a window: enough to decode.
KGraphic* makeGraphic(int32_t) {
    return new KGraphicGL();
}

KWindow* makeNoWindow(int32_t, bool) {
    return nullptr;
}

KBatch* makeNoBatch(int32_t) {
    return nullptr;
}

class OpenGLPictures {
public:
    OpenGLPictures()
        : previous(KEngineRender::swapMakers(KEngineRender::Makers{makeNoWindow, makeGraphic, makeNoBatch})) {
        KEngineRender::createWindow(1, false);  // remembers the OpenGL type
    }
    ~OpenGLPictures() { KEngineRender::swapMakers(previous); }

private:
    KEngineRender::Makers previous;
};

std::vector<uint8_t> stbDecode(const std::vector<uint8_t>& bytes, int& width, int& height) {
    int channels = 0;
    stbi_uc* const decoded =
            stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    std::vector<uint8_t> out;
    if (decoded != nullptr) {
        out.assign(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        stbi_image_free(decoded);
    }
    return out;
}

bool agrees() {
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> reference = stbDecode(png().bytes, width, height);
    Lark::LarkImage image;
    if (!image.LoadNarrow(png().path, false) || image.GetWidth() != width || image.GetHeight() != height) {
        return false;
    }
    const uint32_t* const bits = image.GetBits();
    return bits != nullptr && std::memcmp(bits, reference.data(), reference.size()) == 0;
}

void BM_LarkImageLoad(benchmark::State& state) {
    const OpenGLPictures pictures;
    png();  // written before the timing starts
    for (auto _ : state) {
        Lark::LarkImage image;
        benchmark::DoNotOptimize(image.LoadNarrow(png().path, false));
    }
    state.counters["matches"] = agrees() ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth * kHeight * 4));
}

void BM_StbImageFromMemory(benchmark::State& state) {
    png();
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* const decoded = stbi_load_from_memory(png().bytes.data(), static_cast<int>(png().bytes.size()), &width,
                                                       &height, &channels, 4);
        benchmark::DoNotOptimize(decoded);
        stbi_image_free(decoded);
    }
    const OpenGLPictures pictures;
    state.counters["matches"] = agrees() ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth * kHeight * 4));
}

void BM_StbImageFromFile(benchmark::State& state) {
    png();
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* const decoded = stbi_load(png().path.c_str(), &width, &height, &channels, 4);
        benchmark::DoNotOptimize(decoded);
        stbi_image_free(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth * kHeight * 4));
}

}  // namespace

BENCHMARK(BM_LarkImageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbImageFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbImageFromFile)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"BM_LarkImageLoad", "BM_StbImageFromFile", 1.0, "stb_image from the file"})
