// Renders the demo's video: a sun moving over striped water, 256 x 144 at 15 frames a second for
// three seconds, Ogg Theora without sound.
//
//     make_video <program folder>
//
// The output is the same bytes on every run.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "demo/demogen/PngWriter.h"
#include "demo/demogen/TheoraWriter.h"

namespace {

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 144;
constexpr uint32_t kFrames = 45;

// Y, Cb, Cr of the sky, the water's two stripes and the sun.
constexpr uint8_t kSky[3] = {180, 150, 100};
constexpr uint8_t kWater[2][3] = {{80, 170, 110}, {110, 160, 115}};
constexpr uint8_t kSun[3] = {220, 40, 160};

demogen::TheoraFrame drawFrame(const demogen::TheoraSettings& settings, uint32_t index) {
    demogen::TheoraFrame frame = demogen::solidFrame(settings, kSky[0], kSky[1], kSky[2]);
    const uint32_t horizon = kHeight / 2;
    const int32_t sunX = 24 + static_cast<int32_t>(index * 4);
    const int32_t sunY = 40 - static_cast<int32_t>(index / 3);
    const auto colourAt = [&](uint32_t x, uint32_t y) -> const uint8_t* {
        if (y >= horizon) {
            // Stripes that drift to the right by a pixel a frame.
            return kWater[((x + index) / 16 + (y - horizon) / 8) % 2];
        }
        const int32_t dx = static_cast<int32_t>(x) - sunX;
        const int32_t dy = static_cast<int32_t>(y) - sunY;
        return dx * dx + dy * dy <= 16 * 16 ? kSun : kSky;
    };
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            frame.y[y * kWidth + x] = colourAt(x, y)[0];
        }
    }
    const uint32_t chromaWidth = demogen::chromaWidth(settings);
    for (uint32_t y = 0; y < demogen::chromaHeight(settings); ++y) {
        for (uint32_t x = 0; x < chromaWidth; ++x) {
            const uint8_t* const colour = colourAt(x * 2, y * 2);
            frame.cb[y * chromaWidth + x] = colour[1];
            frame.cr[y * chromaWidth + x] = colour[2];
        }
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_video <program folder>\n");
        return 2;
    }
    demogen::TheoraSettings settings;
    settings.frameWidth = kWidth;
    settings.frameHeight = kHeight;
    settings.fpsNumerator = 15;
    settings.quality = 32;
    settings.keyframeInterval = 15;
    settings.serial = 7;
    std::vector<demogen::TheoraFrame> frames;
    for (uint32_t i = 0; i < kFrames; ++i) {
        frames.push_back(drawFrame(settings, i));
    }
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "images/cut_scenes/start/river.ogv";
    if (!demogen::writeContent("make_video", path.string(), demogen::encodeTheora(frames, settings))) {
        return 1;
    }
    return 0;
}
